// The diagnostic output unit and the sink its records go to.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kestrom {

// Receives one record (a line, without its newline).
using RecordSink = std::function<void(std::string_view)>;

// Routes the records of unit 6 to `sink`; an empty sink restores the default,
// the process's standard output. Returns the sink that was in force.
RecordSink set_unit6_sink(RecordSink sink);

// Writes one record to unit 6.
void write_record(std::string_view line);

// Writes a free-format record: one blank column, then the text.
void write_free(std::string_view text);

// Redirects unit 6 for the lifetime of the guard.
class SinkGuard {
 public:
  explicit SinkGuard(RecordSink sink) : previous_(set_unit6_sink(std::move(sink))) {}
  ~SinkGuard() { set_unit6_sink(std::move(previous_)); }
  SinkGuard(const SinkGuard&) = delete;
  SinkGuard& operator=(const SinkGuard&) = delete;

 private:
  RecordSink previous_;
};

}  // namespace kestrom
