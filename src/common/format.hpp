// Fixed-format fields of the diagnostic records.
#pragma once

#include <string>

namespace kestrom {

// An integer right-aligned in `width` columns; asterisks when it does not fit.
std::string fmt_int(long long n, int width);

// A real in 12 columns as 0.15000E+01 (five digits after a leading "0.").
// A three-digit exponent drops the letter (0.10000+101); asterisks beyond.
std::string fmt_e12(double x);

// A real in 14 columns as -3.0000000D+00 (one digit, seven after the point).
// A three-digit exponent drops the letter (8.5793367+102); asterisks beyond.
std::string fmt_d14(double x);

}  // namespace kestrom
