// The three phases of hyper and what they hand to each other.
#pragma once

#include <cstdint>

#include "common/types.hpp"
#include "summation/storage.hpp"

namespace kestrom::detail {

// The values of one call of hyper that outlive a phase.
struct HyperCall {
  int IP = 0;
  int IQ = 0;
  int LNPFQ = 0;

  // Index of the last term of a terminating series, -1 otherwise.
  std::int64_t NLAST = -1;

  // Split parts of z.
  double ZR = 0.0, ZR2 = 0.0, ZR3 = 0.0, ZI = 0.0, ZI2 = 0.0, ZI3 = 0.0;

  // Every split part of the parameters and z holds its value exactly.
  bool exact_split = false;

  // Digit count and tolerance of the summation; NSIG as reduced (nsig:
  // <signal.h> defines the macro NSIG).
  int L = 0;
  double TOL = 0.0;
  int nsig = 0;

  // The loop forms the quotient SUM/DENOM only on passes where the
  // convergence test could succeed; false forms it on every pass (the
  // results are the same).
  bool skip_quotients = true;
};

// The parameter tables hold ten entries each.
inline constexpr int MAXPARAM = 10;

// The integer test on the value: x rounded to the nearest whole number n
// (halves away from zero) lies within `tiny` of x.
bool value_is_integer(double x, double tiny, double& n);

// The integer test on the split parts: high + low/RADIX + low2/RADIX^2 is
// PSCALE times the whole number n.
bool split_is_integer(double high, double low, double low2, double& n);

// The accuracy warnings of the set-up (summation/accuracy_warnings.cpp):
// the parts whose split form may leave fewer digits than nsig asks for;
// `tiny` is 10^-MACHDIG.
void accuracy_warnings(const Complex* A, const Complex* B, const Complex& Z, const HyperCall& c,
                       const HyperStorage& h, int nsig, double tiny);

// For IP > IQ + 1, the series diverges: a warning where the loop's sum ends
// near the smallest term (with that sum's estimated error), else a stop of
// kind divergent_series (summation/divergent_series.cpp).
void divergent_series(const Complex* A, const Complex* B, const Complex& Z, const HyperCall& c,
                      int nsig);

// Split form of one real part: PSCALE * x ~ high + low / RADIX + low2 / RADIX^2,
// on the grid 1/(PSCALE RADIX^2). Returns whether the parts hold x exactly.
bool split_part(double x, double& high, double& low, double& low2);
// The steps of split_part after the whole part high = trunc(t), t = PSCALE x:
// low and low2, and whether they hold x exactly.
bool split_steps(double t, double high, double& low, double& low2);

// Stops unless the probed precision `probed` (bits()) is the NBITS that the
// digit arithmetic is built for.
void check_precision(double probed);

// Set-up: precision constants, split tables, warnings, screening. Returns
// true when the series is 1 (a zero numerator parameter); `early` then
// holds the result. nsig is the caller's NSIG, for the accuracy warnings.
bool hyper_setup(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
                 int nsig, HyperCall& c, HyperStorage& h, Complex& early);

// The digit count L for a largest term of modulus e^LNTMAX; 777 or more
// means too many digits.
std::int64_t digit_count(double LNTMAX, int nsig, int NTERMS);

// std::log(Z).real(), the ln |z| of the digit count: for a real z, the real
// steps that the C library's complex logarithm takes for it, alone (the same
// double without the complex steps around them).
double ln_abs_z(const Complex& Z);

// Digit count: reduces nsig (also in the caller's variable), sets TOL and L.
void hyper_digits(const Complex* A, const Complex* B, const Complex& Z, int NTERMS, int& nsig,
                  HyperCall& c, FactorTables& factors);

// Summation loop and result, with the check of the digit count against the
// cancellation the sum met.
Complex hyper_sum(HyperCall& c, EvalStorage& s);

// The digit-count error; stops the run.
[[noreturn]] void digit_count_error();

}  // namespace kestrom::detail
