// Parsing of the command-line evaluator's arguments: complex numbers,
// parameter lists, integer controls, whole command lines and batch lines.
// Nothing here evaluates anything; every function only reads its text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/types.hpp"

namespace kestrom::cli {

// Most parameters a list may hold (the capacity of the evaluator's tables).
inline constexpr std::size_t MAX_PARAMETERS = 10;

// A parsed value, or the reason it could not be parsed.
template <class T>
struct Parsed {
  T value{};
  std::string error;  // empty on success

  bool ok() const noexcept { return error.empty(); }
};

// A complex number written as `1.5`, `-2i`, `1+2i`, `1.5e-3-2.5e2i`, `i`, `-i`.
// Decimal numbers only, no blanks inside; infinite and NaN values, and
// numbers beyond the double range, are refused. Surrounding blanks are allowed.
Parsed<Complex> parse_complex(std::string_view text);

// Complex numbers separated by commas or blanks; an empty or blank text is the
// empty list. At most MAX_PARAMETERS entries.
Parsed<std::vector<Complex>> parse_list(std::string_view text);

// A decimal integer in the 32-bit signed range, optional sign, surrounding
// blanks allowed.
Parsed<int> parse_int(std::string_view text);

// One call of the evaluator.
struct Call {
  std::vector<Complex> a;
  std::vector<Complex> b;
  Complex z{};
  int lnpfq = 0;
  int nterms = 0;
  int nsig = 15;
};

// What the command line asks for.
struct Options {
  enum class Mode { single, batch, help };
  Mode mode = Mode::single;
  Call call;          // for Mode::single
  unsigned jobs = 0;  // --jobs: the threads of a batch; 0 is every CPU the process may use
  // --continue: every call evaluates the function wherever it is defined,
  // not the series; --regularized (only with it): pFq / prod Gamma(b).
  bool function = false;
  bool regularized = false;
};

// Parses argv[1..argc-1]. Errors name the offending argument. Texts quoted
// in a message show control bytes (a NUL among them) escaped as \xHH.
Parsed<Options> parse_command_line(int argc, const char* const* argv);

// Parses one line of batch input: `A | B | Z` or `A | B | Z | LNPFQ NTERMS NSIG`.
// `#` starts a comment; a blank or comment-only line gives no call (nullopt).
Parsed<std::optional<Call>> parse_batch_line(std::string_view line);

// The help text of the program.
std::string help_text();

}  // namespace kestrom::cli
