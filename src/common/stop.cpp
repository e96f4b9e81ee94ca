#include "common/stop.hpp"

namespace kestrom {

namespace {
std::string describe(const std::string& code) {
  if (code.empty()) return "kestrom: evaluation stopped";
  return "kestrom: evaluation stopped with stop code " + code;
}
}  // namespace

Stop::Stop(std::string code) : std::runtime_error(describe(code)), code_(std::move(code)) {}

void stop_run(std::string_view code) { throw Stop(std::string(code)); }

}  // namespace kestrom
