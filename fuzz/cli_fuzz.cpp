// libFuzzer target over the command-line parser: the bytes are given to each
// parsing function as text, and split at NUL bytes into a command line. No
// input may crash; whatever is accepted must be finite, within the list
// limit, and read as the C library reads the same digits.
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli_parse.hpp"

namespace {

using kestrom::Complex;
namespace cli = kestrom::cli;

// Reports a broken rule and aborts, which libFuzzer treats as a crash, so the input is kept for
// replay.
[[noreturn]] void broken(const char* what, std::string_view text) {
  std::fprintf(stderr, "cli parser: %s\n  input (%zu bytes): \"", what, text.size());
  // The bytes are read as unsigned char; where char is signed, 0xff would be negative and print as
  // ffffffff instead of ff.
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", c);
    }
  }
  std::fprintf(stderr, "\"\n");
  std::abort();
}

bool finite(const Complex& c) { return std::isfinite(c.real()) && std::isfinite(c.imag()); }

// Unlike ==, this tells 0.0 from -0.0, so a lost sign of zero is noticed.
bool same_bits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Returns a view into the same text, valid only as long as the caller's buffer.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool plain_decimal(std::string_view s) {
  // [+-]? digits with an optional fraction and exponent, the only real form
  // the parser promises to read.
  std::size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // Counts digits on both sides of the point, so ".5" and "5." pass while "." and a lone sign do
  // not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // An exponent needs at least one digit: "1e" and "1e+" are rejected.
    if (i == start) return false;
  }
  return i == s.size();
}

void check_complex(std::string_view text) {
  const auto p = cli::parse_complex(text);
  const std::string_view t = trimmed(text);
  if (!p.ok()) {
    if (plain_decimal(t)) {
      // Refused only when the C library finds it beyond the double range.
      const std::string copy(t);
      // strtod needs a terminated string, hence the copy. "1e999" gives infinity and may be
      // refused, but "1e-999" underflows to a finite value and must be accepted.
      if (std::isfinite(std::strtod(copy.c_str(), nullptr))) {
        broken("parse_complex refused a finite decimal number", text);
      }
    }
    return;
  }
  if (!finite(p.value)) broken("parse_complex accepted a non-finite value", text);
  if (plain_decimal(t)) {
    const std::string copy(t);
    // A plain real must keep its sign of zero, and its imaginary part must be +0.0 exactly.
    if (!same_bits(p.value.real(), std::strtod(copy.c_str(), nullptr)) ||
        !same_bits(p.value.imag(), 0.0)) {
      broken("parse_complex read a real number differently from strtod", text);
    }
  }
  // What is printed back in the documented syntax reads as the same value.
  char again[96];
  // 17 significant digits identify a double uniquely, so reading them back must restore every bit.
  // Each number takes at most 24 characters, well within the buffer.
  std::snprintf(again, sizeof again, "%.17g%+.17gi", p.value.real(), p.value.imag());
  const auto q = cli::parse_complex(again);
  if (!q.ok() || !same_bits(q.value.real(), p.value.real()) ||
      !same_bits(q.value.imag(), p.value.imag())) {
    broken("parse_complex does not read its own value back", text);
  }
}

void check_list(std::string_view text) {
  const auto p = cli::parse_list(text);
  // A refusal ends the check; only accepted lists have rules to meet here.
  if (!p.ok()) return;
  if (p.value.size() > cli::MAX_PARAMETERS) broken("parse_list accepted too many entries", text);
  for (const Complex& c : p.value) {
    if (!finite(c)) broken("parse_list accepted a non-finite value", text);
  }
}

void check_int(std::string_view text) {
  const auto p = cli::parse_int(text);
  const std::string_view t = trimmed(text);
  bool digits_only = !t.empty();
  for (std::size_t k = 0; k < t.size(); ++k) {
    const char c = t[k];
    if (!((c >= '0' && c <= '9') || (k == 0 && (c == '+' || c == '-')))) digits_only = false;
  }
  // A lone sign passes the loop above but is not a number.
  if (t.size() == 1 && (t[0] == '+' || t[0] == '-')) digits_only = false;
  long long expected = 0;
  bool in_range = false;
  if (digits_only) {
    const std::string copy(t);
    errno = 0;
    expected = std::strtoll(copy.c_str(), nullptr, 10);
    // errno catches values beyond long long, where strtoll returns its limit. 2147483648 converts
    // without an error but exceeds INT32_MAX, so it is out of range as well.
    in_range = errno == 0 && expected >= INT32_MIN && expected <= INT32_MAX;
  }
  // Checks both directions: a valid number must not be refused, and anything else, empty text
  // included, must not be accepted.
  if (p.ok() != in_range) broken("parse_int disagrees with strtoll on acceptance", text);
  if (p.ok() && p.value != expected) broken("parse_int read another value than strtoll", text);
}

void check_call(const cli::Call& call, std::string_view text) {
  if (call.a.size() > cli::MAX_PARAMETERS || call.b.size() > cli::MAX_PARAMETERS) {
    broken("a call with too many parameters was accepted", text);
  }
  for (const Complex& c : call.a) {
    if (!finite(c)) broken("a call with a non-finite parameter was accepted", text);
  }
  for (const Complex& c : call.b) {
    if (!finite(c)) broken("a call with a non-finite parameter was accepted", text);
  }
  if (!finite(call.z)) broken("a call with a non-finite z was accepted", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The view carries its length because the bytes need not end in NUL and may contain some.
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  check_complex(text);
  check_list(text);
  check_int(text);

  const auto line = cli::parse_batch_line(text);
  // A line can be accepted without holding a call, so the value is tested before it is
  // dereferenced.
  if (line.ok() && line.value) check_call(*line.value, text);

  // The same bytes as a command line, arguments separated by NUL bytes.
  std::vector<std::string> args{"kestrom"};
  std::size_t start = 0;
  // Runs one step past the end to close the last argument; k == size is tested first, so
  // text[size] is not read. The bytes a, NUL, b give two arguments, and empty input gives one
  // empty argument.
  for (std::size_t k = 0; k <= size; ++k) {
    if (k == size || text[k] == '\0') {
      args.emplace_back(text.substr(start, k - start));
      start = k + 1;
    }
  }
  std::vector<const char*> argv;
  // The pointers are taken only once args is complete, because growing the vector could move its
  // strings and leave them dangling.
  for (const std::string& a : args) argv.push_back(a.c_str());
  const auto opt = cli::parse_command_line(static_cast<int>(argv.size()), argv.data());
  // Only single mode is checked for a call; in the other modes the parser just has to return
  // without crashing.
  if (opt.ok() && opt.value.mode == cli::Options::Mode::single) check_call(opt.value.call, text);
  return 0;
}
