// 2F1 on the annulus 0.9 < |z| <= 1: the choice of route and the routes.
// Internal to the evaluator.
#pragma once

#include "common/types.hpp"
#include "evaluator/f21_one_minus_z.hpp"
#include "evaluator/log_gamma.hpp"

namespace kestrom {

enum class F21Route {
  Direct,     // the series itself: terminating, c a non-positive integer,
              // settled within a hundred terms, or a or b near zero where it settles
  Gauss,      // z = 1, Re(c - a - b) > 0: Gauss's sum
  Euler,      // c - a or c - b a non-positive integer (and |1 - z| <= |z/(z - 1)|, or
              // both beyond 0.97): a polynomial times (1 - z)^(c-a-b)
  OneMinusZ,  // the connection formula in 1 - z
  Integer,    // c - a - b an integer: the limit of that formula, with digamma terms
  Band,       // c - a - b near an integer: an expansion in the distance to it
  Pfaff,      // |z/(z - 1)| < |1 - z|: (1 - z)^(-a) 2F1(a, c - b; c; z/(z - 1))
  Ode,        // no transformed series converges fast enough: continuation along the
              // differential equation from an inner point (pfq_ode.hpp)
};

// Im x = 0, Re x <= 0 and Re x within 2 MACHEPS of its nearest integer (the
// pole test of cgamma).
bool non_positive_integer(const Complex& x);

// Whether the series of 2F1(a, b; c; z) itself settles within `within`
// terms and stays settled: its terms fall below 2^-56 of the largest one by
// then, and no later term ratio exceeds F21_RHO_MAX, so that the
// summation's relative test finishes with a tail below 33 times the last
// term.
bool f21_series_settles(const Complex& a, const Complex& b, const Complex& c, const Complex& z,
                        int within);

// A series that settles within this many terms is summed as it is (a large c).
inline constexpr int F21_FAST_TERMS = 100;

// Where the two halves of the 1 - z formula cancel by more than this factor,
// a series that settles within F21_SLOW_TERMS terms is summed as it is
// instead: its own error does not grow with the cancellation.
inline constexpr double F21_CANCELLATION = 10.0;
inline constexpr int F21_SLOW_TERMS = 20000;

// A numerator parameter below this modulus carries a split error of 1e-9 of
// itself or more.
inline constexpr double F21_NEAR_ZERO = 2e-3;

// Within this distance of a non-positive integer, c's split (2^-38) moves
// Pfaff's series by more than 1e-10: those calls are continued instead.
inline constexpr double F21_NEAR_POLE = 0.04;

// The route for 2F1(a, b; c; z) with 0.9 < |z| <= 1. A pure function.
F21Route f21_route(const Complex& a, const Complex& b, const Complex& c, const Complex& z);

// The largest modulus of a transformed argument that is summed.
inline constexpr double F21_RHO_MAX = 0.97;

// Half-width of the band around an integer value of c - a - b, and the
// distance below which c - a - b counts as that integer.
inline constexpr double F21_BAND = 0.05;
inline constexpr double F21_INTEGER_TOL = 1e-13;

// 2F1 for 0.9 < |z| <= 1 by its route, and by another where that route's
// result cannot be trusted; pfq's entry for that case.
Complex f21_annulus(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
                    int NTERMS, int& nsig);

// One call of f21_annulus: pfq's arguments, and a = A[0], b = A[1], c = B[0],
// z = Z as the call received them.
struct F21Call {
  const Complex* A;
  const Complex* B;
  int IP, IQ;
  Complex& Z;
  int LNPFQ, NTERMS;
  int& NSIG;
  Complex a, b, c, z;
};

// The routes of F21Route, each for the call as it is: the value, or its
// logarithm for LNPFQ = 1.
Complex f21_series(F21Call& f);  // Direct
Complex f21_ode(F21Call& f);     // Ode
Complex f21_gauss(F21Call& f);   // Gauss
Complex f21_euler(F21Call& f);   // Euler
Complex f21_pfaff(F21Call& f);   // Pfaff

// The 1 - z formula (OneMinusZ): the value form for LNPFQ = 0, else the
// logarithm of its halves.
F21Halves f21_halves(F21Call& f);

// The route's value or logarithm as the call returns it: real where the
// function is real, and stopped where it left the double range.
Complex f21_finish(const F21Call& f, Complex r);

// A logarithm L handed out as the call asked (its value e^L for LNPFQ = 0).
Complex f21_from_log(const F21Call& f, const Complex& L);

// The same formula as a logarithm, for parameters a, b, c. Each summation
// runs as a value (its logarithm taken after) where its terms stay inside
// the double range, else as a logarithm, so that no part overflows.
// *lost (if given): ln of the halves' sum of moduli over the result's.
Complex f21_one_minus_z_log(const Complex& a, const Complex& b, const Complex& c,
                            const Complex& z, int NTERMS, int& nsig, double* lost = nullptr);

// ln(|e^L[0]| + |e^L[1]|) - Re(sum), sum = ln(e^L[0] + e^L[1]): how much the
// two halves cancel.
double f21_halves_lost(const Complex L[2], const Complex& sum);

// Its two halves as logarithms: L[0] the one with G(c - a - b), L[1] the
// one with (1 - z)^(c - a - b). z1 = 1 - z is the summations' argument,
// shared by every call of one evaluation: a part a summation set to zero
// stays zero, with one warning.
void f21_halves_log(const Complex& a, const Complex& b, const Complex& c, const Complex& z,
                    Complex& z1, int NTERMS, int& nsig, Complex L[2]);

// c = a + b + m, m an integer: ln 2F1 by the limit formula; false when its
// double sums lost too many digits to cancellation (the caller then
// interpolates).
bool f21_integer_log(const Complex& a, const Complex& b, int m, const Complex& z, Complex& out);

// Whether the expansion of f21_band_log reaches c - a - b: its distance to
// the integer lies within half the radius of its circle of nodes.
bool f21_band_reaches(const Complex& a, const Complex& b, const Complex& c);

// c - a - b within F21_BAND of an integer (or at it), where
// f21_band_reaches: ln 2F1 by an expansion in the distance to the integer.
// *lost (if given): ln of the largest half on its circle of nodes over the
// result's modulus.
Complex f21_band_log(const Complex& a, const Complex& b, const Complex& c, const Complex& z,
                     int NTERMS, int& nsig, double* lost = nullptr);

}  // namespace kestrom
