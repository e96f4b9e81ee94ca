#include "common/format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kestrom {

namespace {

std::string fit(std::string s, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (s.size() > w) return std::string(w, '*');
  return std::string(w - s.size(), ' ') + s;
}

// Fortran's exponent field: E+dd for two digits, +ddd for three (letter
// dropped), nothing that fits beyond that.
bool exponent_field(long e, char letter, std::string& out) {
  const long a = std::labs(e);
  if (a > 999) return false;
  char buf[8];
  if (a <= 99) {
    std::snprintf(buf, sizeof buf, "%c%c%02ld", letter, e < 0 ? '-' : '+', a);
  } else {
    std::snprintf(buf, sizeof buf, "%c%03ld", e < 0 ? '-' : '+', a);
  }
  out = buf;
  return true;
}

std::string non_finite(double x, int width) {
  if (std::isnan(x)) return fit("NaN", width);
  return fit(x < 0 ? "-Infinity" : "Infinity", width);
}

// Splits |x| into `digits` correctly rounded significant decimal digits and
// the decimal exponent of the first one (x = d.ddd * 10^exp).
void decimal_digits(double x, int digits, std::string& mant, long& exp10) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(x));
  std::string_view s(buf);
  const auto epos = s.find('e');
  mant.clear();
  for (char c : s.substr(0, epos)) {
    if (c != '.') mant += c;
  }
  exp10 = std::strtol(buf + epos + 1, nullptr, 10);
}

// A Fortran E or D field of `width` columns with `digits` significant
// digits: 0.ddddd (the exponent one higher) or d.ddddddd.
std::string float_field(double x, int width, int digits, char letter, bool leading_zero) {
  if (!std::isfinite(x)) return non_finite(x, width);
  std::string mant;
  long e = 0;
  decimal_digits(x, digits, mant, e);
  if (leading_zero && x != 0.0) e += 1;
  std::string ef;
  if (!exponent_field(e, letter, ef)) return std::string(width, '*');
  std::string s = std::signbit(x) && x != 0.0 ? "-" : "";
  s += leading_zero ? "0." + mant : mant.substr(0, 1) + "." + mant.substr(1);
  s += ef;
  return fit(s, width);
}

}  // namespace

std::string fmt_int(long long n, int width) {
  return fit(std::to_string(n), width);
}

std::string fmt_e12(double x) { return float_field(x, 12, 5, 'E', true); }

std::string fmt_d14(double x) { return float_field(x, 14, 8, 'D', false); }

}  // namespace kestrom
