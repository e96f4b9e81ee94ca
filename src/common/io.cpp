/*
 * Hands each diagnostic record to the calling thread's own sink, or to standard output while that
 * sink is empty.
 */
#include "common/io.hpp"

#include <cstdio>
#include <utility>

namespace kestrom {

namespace {

thread_local RecordSink unit6_sink;

void write_stdout(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

RecordSink set_unit6_sink(RecordSink sink) {
  // The move leaves unit6_sink in an unspecified state, so the assignment after it is needed even
  // for an empty sink.
  RecordSink previous = std::move(unit6_sink);
  unit6_sink = std::move(sink);
  return previous;
}

void write_record(std::string_view line) {
  if (unit6_sink) {
    unit6_sink(line);
  } else {
    write_stdout(line);
  }
}

void write_free(std::string_view text) {
  std::string record;
  record.reserve(text.size() + 1);
  record += ' ';
  record += text;
  write_record(record);
}

}  // namespace kestrom
