// Captures the diagnostic records of unit 6 for the lifetime of the object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/io.hpp"

namespace kestrom::testing {

class RecordCapture {
 public:
  RecordCapture() : guard_([this](std::string_view line) { lines.emplace_back(line); }) {}

  std::vector<std::string> lines;

 private:
  SinkGuard guard_;
};

}  // namespace kestrom::testing
