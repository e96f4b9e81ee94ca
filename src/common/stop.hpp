// The fatal stop of the evaluator: thrown after the message records are written.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrom {

class Stop : public std::runtime_error {
 public:
  // code: "010801", "010802", or empty for a stop without a code.
  explicit Stop(std::string code = {});

  const std::string& code() const noexcept { return code_; }
  bool has_code() const noexcept { return !code_.empty(); }

 private:
  std::string code_;
};

// Ends the evaluation. Call only after the diagnostic records are written.
[[noreturn]] void stop_run(std::string_view code = {});

}  // namespace kestrom
