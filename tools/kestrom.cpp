// kestrom: evaluates pFq(a; b; z) from the shell, one call from the command
// line or many from standard input (--batch). See kestrom --help.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli_parse.hpp"
#include "common/stop.hpp"
#include "evaluator/pfq.hpp"

namespace {

using kestrom::cli::Call;

constexpr int EXIT_STOPPED = 1;
constexpr int EXIT_USAGE = 2;

int usage_error(const std::string& message) {
  std::fprintf(stderr, "kestrom: %s; see kestrom --help\n", message.c_str());
  return EXIT_USAGE;
}

// Evaluates one call: its records go to standard output as pfq writes them,
// then the result line. Returns false after a stop, having reported it.
bool evaluate(const Call& call, const std::string& where) {
  std::vector<kestrom::Complex> a = call.a;
  std::vector<kestrom::Complex> b = call.b;
  kestrom::Complex z = call.z;
  int nsig = call.nsig;
  try {
    const kestrom::Complex r =
        kestrom::pfq(a.data(), b.data(), static_cast<int>(a.size()), static_cast<int>(b.size()),
                     z, call.lnpfq, call.nterms, nsig);
    std::printf("%.17g %.17g\n", r.real(), r.imag());
    std::fflush(stdout);
    return true;
  } catch (const kestrom::Stop& stop) {
    std::fflush(stdout);
    std::fprintf(stderr, "kestrom: %s\n", stop.message(where).c_str());
    return false;
  }
}

int run_batch() {
  // Every line is checked before anything is evaluated.
  std::vector<std::pair<int, Call>> calls;
  std::string line;
  int number = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    kestrom::cli::Parsed<std::optional<Call>> parsed = kestrom::cli::parse_batch_line(line);
    if (!parsed.ok()) return usage_error("line " + std::to_string(number) + ": " + parsed.error);
    if (parsed.value) calls.emplace_back(number, std::move(*parsed.value));
  }
  for (const auto& [at, call] : calls) {
    if (!evaluate(call, " at batch line " + std::to_string(at))) return EXIT_STOPPED;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const kestrom::cli::Parsed<kestrom::cli::Options> parsed =
      kestrom::cli::parse_command_line(argc, argv);
  if (!parsed.ok()) return usage_error(parsed.error);

  switch (parsed.value.mode) {
    case kestrom::cli::Options::Mode::help:
      std::fputs(kestrom::cli::help_text().c_str(), stdout);
      return 0;
    case kestrom::cli::Options::Mode::batch:
      return run_batch();
    case kestrom::cli::Options::Mode::single:
      break;
  }
  return evaluate(parsed.value.call, "") ? 0 : EXIT_STOPPED;
}
