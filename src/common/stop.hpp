// The fatal stop of the evaluator: a C++ exception thrown after its
// diagnostic records are written.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrom {

// Why an evaluation stopped; every stop has exactly one kind.
enum class StopKind {
  bad_argument,      // LNPFQ not 0 or 1, a part not finite, IP or IQ outside 0..10
  divergent_series,  // IP > IQ and |z| > 1; IP > IQ + 1 with no term below the tolerance
  pole,              // a denominator parameter the series reaches is zero or a
                     // negative integer, or a gamma argument lies at a pole ("010801")
  out_of_range,      // a value needs an exponent beyond the double range, or a gamma
                     // value's exponential does ("010802")
  digit_limit,       // the summation needs more digits than the arrays hold
  exactness_bound,   // the terms' multipliers leave the exact range of the digits
  search_failure,    // the search for the largest term found none
  slow_convergence,  // p = q + 1 near |z| = 1: the continuation cannot bound its error
};

// The kind in words, e.g. "series does not converge".
const char* stop_kind_text(StopKind kind) noexcept;

class Stop : public std::runtime_error {
 public:
  // `records` are the records the stop wrote, as written; `code` is "010801",
  // "010802" or empty for a stop without a code.
  Stop(StopKind kind, std::vector<std::string> records, std::string code = {});

  StopKind kind() const noexcept { return kind_; }
  const std::string& code() const noexcept { return code_; }
  bool has_code() const noexcept { return !code_.empty(); }
  const std::vector<std::string>& records() const noexcept { return records_; }

  // The records' text on one line: each record without its outer blanks,
  // empty ones left out, runs of blanks as one, joined by one blank.
  std::string reason() const;

  // "evaluation stopped<where>[ with stop code C]: <kind text> (<reason>)",
  // e.g. with where = " at z(3)": "evaluation stopped at z(3): series does not
  // converge (IP= 3 IQ= 2 AND ABS(Z)= 0.15000E+01 WHICH IS ...)". what() is
  // the message without a place.
  std::string message(std::string_view where = {}) const;

 private:
  StopKind kind_;
  std::string code_;
  std::vector<std::string> records_;
};

// The records of one stop: each is written to unit 6 when it is added and
// kept for the Stop that stop() throws.
class StopRecords {
 public:
  // A record as it is (write_record).
  StopRecords& record(std::string_view line);
  // A free-format record: one blank column, then the text (write_free).
  StopRecords& free_format(std::string_view text);
  // Ends the evaluation.
  [[noreturn]] void stop(StopKind kind, std::string code = {});

 private:
  std::vector<std::string> lines_;
};

}  // namespace kestrom
