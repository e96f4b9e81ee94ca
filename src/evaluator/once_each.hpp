// A scope in which each distinct record is written once. Internal to the
// evaluator.
#pragma once

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "common/io.hpp"

namespace kestrom {

// For its lifetime, each distinct record once: summations of one
// evaluation (the band's nodes, a series after its split form) would repeat
// the same set-up warnings.
class OnceEach {
 public:
  OnceEach() : previous_(set_unit6_sink([this](std::string_view line) { forward(line); })) {}
  ~OnceEach() { set_unit6_sink(std::move(previous_)); }
  OnceEach(const OnceEach&) = delete;
  OnceEach& operator=(const OnceEach&) = delete;

 private:
  void forward(std::string_view line) {
    if (!seen_.emplace(line).second) return;
    if (previous_) {
      previous_(line);
    } else {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    }
  }

  std::set<std::string, std::less<>> seen_;
  RecordSink previous_;
};

}  // namespace kestrom
