/*
 * Gathers the diagnostic lines of a fatal stop and turns them into one exception. StopRecords
 * writes each line out as it arrives and keeps a copy; stop() moves the copies into a Stop and
 * throws it. Stop builds its what() text from them at construction, and message() rebuilds that
 * text with a place inserted.
 */
#include "common/stop.hpp"

#include <utility>

#include "common/io.hpp"

namespace kestrom {

const char* stop_kind_text(StopKind kind) noexcept {
  switch (kind) {
    case StopKind::bad_argument: return "argument refused";
    case StopKind::divergent_series: return "series does not converge";
    case StopKind::pole: return "parameter at a pole";
    case StopKind::out_of_range: return "value beyond the double range";
    case StopKind::digit_limit: return "more digits needed than the arrays hold";
    case StopKind::exactness_bound: return "terms beyond the exact range of the digits";
    case StopKind::search_failure: return "largest term not found";
    case StopKind::slow_convergence: return "no transformed series converges fast enough";
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // about a kind left out.
  return "unknown stop";
}

namespace {

std::string describe(StopKind kind, const std::string& code, const std::string& reason,
                     std::string_view where) {
  std::string s = "evaluation stopped";
  s += where;
  if (!code.empty()) s += " with stop code " + code;
  s += ": ";
  s += stop_kind_text(kind);
  if (!reason.empty()) s += " (" + reason + ")";
  return s;
}

std::string one_line(const std::vector<std::string>& records) {
  std::string s;
  for (const std::string& r : records) {
    bool blank = true;  // pending blank before the next word
    for (char ch : r) {
      if (ch == ' ') {
        blank = true;
        continue;
      }
      // A pending blank is written only before a following word, so the records " IP= 3 ", "" and
      // "IQ" give "IP= 3 IQ".
      if (blank && !s.empty()) s += ' ';
      blank = false;
      s += ch;
    }
  }
  return s;
}

}  // namespace

// The base class is initialised first, so describe reads code and records before they are moved
// into the members.
Stop::Stop(StopKind kind, std::vector<std::string> records, std::string code)
    : std::runtime_error(describe(kind, code, one_line(records), {})),
      kind_(kind),
      code_(std::move(code)),
      records_(std::move(records)) {}

std::string Stop::reason() const { return one_line(records_); }

std::string Stop::message(std::string_view where) const {
  return describe(kind_, code_, reason(), where);
}

StopRecords& StopRecords::record(std::string_view line) {
  write_record(line);
  lines_.emplace_back(line);
  return *this;
}

StopRecords& StopRecords::free_format(std::string_view text) {
  std::string line = " ";
  line += text;
  return record(line);
}

void StopRecords::stop(StopKind kind, std::string code) {
  throw Stop(kind, std::move(lines_), std::move(code));
}

}  // namespace kestrom
