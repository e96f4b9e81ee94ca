// Accuracy report: a fixed-seed grid of pFq calls in twenty-one families, each
// evaluated by our pfq, Arb's double wrappers, Boost.Math (real calls) and a
// naive double sum, and compared with Arb ball arithmetic at 256 bits (more
// when the ball is wider than 64 bits). Prints Markdown tables per family: the
// median and worst relative error, the digits gained, and the failures. A
// "silent" failure is a result more than 1e-6 off with no record written and
// no stop.
//
//   accuracy [CSV]   also writes one line per call to CSV (for the plot)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "peers.hpp"

namespace kb = kestrom::bench;
using kb::Complex;
using kb::Problem;

namespace {

// Tests against this limit are written as !(err <= kSilent), so a NaN error counts as off by too
// much.
constexpr double kSilent = 1e-6;

// Uniform doubles from a fixed-seed generator, the same on every platform.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : gen_(seed) {}
  double uniform(double lo, double hi) {
    // The shift keeps the top 53 of 64 bits, which a double holds exactly, so u is a multiple of
    // 2^-53 in [0, 1). The standard fixes the output of mt19937_64 but not the algorithm of
    // uniform_real_distribution, hence the conversion by hand.
    const double u = static_cast<double>(gen_() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * u;
  }
  // Both ends are included. integer(1, 30) draws from 0 to just under 30, truncates to 0..29 and
  // adds 1. The truncated value is never negative, so a negative lo such as -2 works the same way.
  int integer(int lo, int hi) { return lo + static_cast<int>(uniform(0, hi - lo + 1 - 1e-9)); }
  bool coin(double p = 0.5) { return uniform(0, 1) < p; }

 private:
  std::mt19937_64 gen_;
};

// Four decimals, as a user would type them.
double r4(double x) { return std::round(x * 1e4) / 1e4; }

// True within 0.05 of 0, -1, -2 and so on, in both the real and the imaginary direction. For
// -2.97, n is -3 and the distance 0.03, so it is near; 1.0 is not, because n must be <= 0.
bool near_non_positive_integer(Complex x) {
  if (std::abs(x.imag()) > 0.05) return false;
  const double n = std::round(x.real());
  return n <= 0 && std::abs(x.real() - n) < 0.05;
}

// The imaginary part costs a second draw only when complex_part is set, so this flag also moves
// the generator for whatever is drawn next.
Complex numerator(Rng& g, double lo, double hi, bool complex_part) {
  Complex x(r4(g.uniform(lo, hi)), 0.0);
  if (complex_part) x.imag(r4(g.uniform(-3, 3)));
  return x;
}

// Redraws until the value is clear of the poles at 0, -1, -2, ... The range must contain such
// values: lo = hi = 0 with no complex part would loop forever, and the families that pass 0, 0 for
// b have q = 0.
Complex denominator(Rng& g, double lo, double hi, bool complex_part) {
  for (;;) {
    Complex x = numerator(g, lo, hi, complex_part);
    if (!near_non_positive_integer(x)) return x;
  }
}

// z with modulus in [rlo, rhi]: on the real axis, or anywhere in the plane.
Complex argument(Rng& g, double rlo, double rhi, bool real) {
  const double r = r4(g.uniform(rlo, rhi));
  if (real) return g.coin() ? r : -r;
  const double t = g.uniform(0, 2 * std::numbers::pi);
  return {r4(r * std::cos(t)), r4(r * std::sin(t))};
}

// Draws the numerators, then the denominators, then z. In a complex call each parameter becomes
// complex with probability one half; a real call skips those coins. With rlo = rhi = 0 z is zero
// but still uses up its draws, and the caller then sets z itself. A caller that wants the
// logarithm sets lnpfq afterwards.
Problem make(Rng& g, int p, int q, double alo, double ahi, double blo, double bhi, double rlo,
             double rhi, bool cplx) {
  Problem pr;
  for (int i = 0; i < p; ++i) pr.a.push_back(numerator(g, alo, ahi, cplx && g.coin()));
  for (int j = 0; j < q; ++j) pr.b.push_back(denominator(g, blo, bhi, cplx && g.coin()));
  pr.z = argument(g, rlo, rhi, !cplx);
  return pr;
}

// The name is also the key by which main sorts calls into table rows, so two families must not
// share one.
struct Family {
  std::string name;
  std::function<Problem(Rng&, int)> draw;  // the k-th call of the family
};

// One generator runs through the families in this order. A change in how many numbers one of them
// draws changes its own later problems and those of all families after it; a new family at the end
// leaves the earlier ones as they were.
std::vector<Family> families() {
  return {
      {"0F0, 0F1",
       [](Rng& g, int k) { return make(g, 0, k % 2, 0, 0, 0.2, 6, 0, 50, k % 3 != 0); }},
      {"1F0", [](Rng& g, int k) { return make(g, 1, 0, -4, 4, 0, 0, 0, 0.95, k % 2 == 0); }},
      {"1F1 real", [](Rng& g, int) { return make(g, 1, 1, -10, 10, -10, 10, 0, 50, false); }},
      {"1F1 complex", [](Rng& g, int) { return make(g, 1, 1, -6, 6, -6, 6, 0, 50, true); }},
      {"2F1, |z| <= 0.9",
       [](Rng& g, int k) { return make(g, 2, 1, -5, 5, -5, 5, 0, 0.9, k % 2 == 0); }},
      {"2F1, 0.9 < |z| <= 1",
       [](Rng& g, int k) { return make(g, 2, 1, -5, 5, -5, 5, 0.9001, 1, k % 2 == 0); }},
      {"pFq, p <= q, q >= 2",
       [](Rng& g, int k) {
         // Thirty calls visit each of the ten pairs three times, at k, k + 10 and k + 20. Those
         // three differ modulo 3, so each pair gets one real call and two complex ones.
         static const int pq[][2] = {{1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 4},
                                     {4, 4}, {4, 5}, {0, 2}, {1, 3}, {5, 5}};
         const int* s = pq[k % 10];
         return make(g, s[0], s[1], 0.1, 5, 0.1, 5, 0, 50, k % 3 != 0);
       }},
      {"3F2, 4F3, 5F4",
       [](Rng& g, int k) {
         const int q = 2 + k % 3;
         return make(g, q + 1, q, 0.1, 4, 0.5, 6, 0, 0.95, k % 2 == 0);
       }},
      {"terminating",
       [](Rng& g, int k) {
         static const int pq[][2] = {{1, 1}, {2, 1}, {3, 2}, {2, 0}, {1, 2}};
         const int* s = pq[k % 5];
         // With more numerators than denominators the argument stays within the unit disc; the
         // pairs {1, 1} and {1, 2} go up to 50.
         const double rmax = s[0] > s[1] ? 1.0 : 50.0;
         Problem pr = make(g, s[0], s[1], -5, 5, 0.2, 8, 0, rmax, k % 3 == 0);
         // A numerator parameter -n makes every term after z^n zero, so the sum is a polynomial:
         // with -3 it ends at z^3. This replaces the parameter that make drew.
         pr.a[0] = Complex(-g.integer(1, 30), 0.0);
         return pr;
       }},
      {"cancellation",
       [](Rng& g, int k) {
         static const int pq[][2] = {{0, 0}, {1, 1}, {0, 1}, {2, 2}, {1, 2}};
         const int* s = pq[k % 5];
         Problem pr = make(g, s[0], s[1], 0.1, 3, 0.5, 6, 0, 0, false);
         // At negative z large terms cancel to a small value. For 0F0 at z = -15 the largest term
         // is about 3.3e5 and the result 3.1e-7, so a plain double sum loses about twelve digits.
         pr.z = Complex(-r4(g.uniform(15, 50)), k % 4 == 3 ? r4(g.uniform(-2, 2)) : 0.0);
         return pr;
       }},
      {"large parameters",
       [](Rng& g, int k) {
         // The shape has period 3 and the choice of real or complex period 2, so each of the three
         // shapes is drawn in both kinds.
         switch (k % 3) {
           case 0: return make(g, 1, 1, 20, 200, 20, 200, 0, 50, k % 2 == 0);
           case 1: return make(g, 2, 1, 10, 100, 10, 100, 0, 0.9, k % 2 == 0);
           default: return make(g, 0, 1, 0, 0, 20, 200, 0, 50, k % 2 == 0);
         }
       }},
      {"LNPFQ = 1",
       [](Rng& g, int k) {
         // Reuses the ranges of earlier families, so results for the logarithm can be set beside
         // those for the value itself.
         Problem pr;
         switch (k % 5) {
           case 0: pr = make(g, 0, 1, 0, 0, 0.2, 6, 0, 50, k % 2 == 0); break;
           case 1: pr = make(g, 1, 1, -10, 10, -10, 10, 0, 50, k % 2 == 0); break;
           case 2: pr = make(g, 2, 1, -5, 5, -5, 5, 0, 0.9, k % 2 == 0); break;
           case 3: pr = make(g, 2, 1, -5, 5, -5, 5, 0.9001, 1, k % 2 == 0); break;
           default: pr = make(g, 2, 3, 0.1, 5, 0.1, 5, 0, 50, k % 2 == 0); break;
         }
         pr.lnpfq = 1;
         return pr;
       }},
      {"near-singular parameters",
       [](Rng& g, int k) {
         // Drawn before the switch for every k, also for the cases that do not use it, so moving
         // it into the cases would change the problems drawn.
         const double sign = g.coin() ? 1.0 : -1.0;
         // Distances from -n (or from 0) of 1e-3 to 1e-11.
         auto distance = [&g] { return std::pow(10.0, -g.uniform(3, 11)); };
         Problem pr;
         switch (k % 7) {
           case 0: {  // a numerator parameter next to -n: the terms dip and rise
             pr = make(g, 1, 1, 0, 1, 0.5, 5, 0, 50, k % 4 == 0);
             // With a = -3 + 1e-5 the factor a + 3 scales every term from z^4 on by 1e-5, yet at
             // large |z| those terms can still matter. The distance is left unrounded, since r4
             // would turn this value into exactly -3.
             pr.a[0] = -g.integer(1, 8) + sign * distance();
             break;
           }
           case 1: {  // a denominator parameter next to a pole
             pr = make(g, 1, 1, -3, 3, 0, 1, 0, 10, k % 4 == 1);
             // Here the small factor divides. With b = -2 + 1e-6 every term from z^3 on is
             // multiplied by 1e6, so an error in b + 2 goes straight into the result.
             pr.b[0] = -g.integer(0, 6) + sign * distance();
             break;
           }
           case 2: {  // 2F1 near the unit circle with c - a - b next to an integer
             pr = make(g, 2, 1, -2, 2, 0, 1, 0.9001, 1, k % 4 == 2);
             const double delta = std::pow(10.0, -g.uniform(1, 8));
             // c - a - b ends up delta away from an integer, with delta between 1e-1 and 1e-8. The
             // formula that carries 2F1 from z to 1 - z has gamma functions with poles at those
             // integers, so its two parts grow like 1/delta and nearly cancel.
             pr.b[0] = pr.a[0] + pr.a[1] + static_cast<double>(g.integer(-2, 2)) + sign * delta;
             break;
           }
           case 3: {  // 2F1 at z = 1 with Re(c - a - b) > 0
             pr = make(g, 2, 1, -2, 2, 0, 1, 0, 0, false);
             // The excess of at least 0.2 keeps the series convergent at z = 1, where Gauss's
             // formula gives its sum.
             pr.b[0] = pr.a[0] + pr.a[1] + r4(g.uniform(0.2, 4));
             pr.z = 1.0;
             break;
           }
           case 4: {  // a part too small for the split form
             pr = make(g, 1, 1, 0.1, 3, 0.5, 4, 0, 20, true);
             if (g.coin()) {
               // Overwrites an imaginary part that make may have drawn at ordinary size, leaving
               // one between 1e-13 and 9e-13.
               pr.a[0].imag(r4(g.uniform(1, 9)) * 1e-13);
             } else {
               pr.z.imag(r4(g.uniform(1, 9)) * 1e-13);
             }
             break;
           }
           case 5: {  // a denominator parameter next to zero
             pr = make(g, g.integer(0, 2), 2, 0.1, 3, 0.5, 4, 1, 30, false);
             // Every term but the constant one has b[0] as a factor in its denominator, so b[0] =
             // 1e-6 multiplies all of them by a million.
             pr.b[0] = sign * distance();
             break;
           }
           default: {  // a small z: a value near 1, or its logarithm
             pr = make(g, 1, 1, 0.1, 3, 0.5, 4, 0, 0, false);
             pr.z = sign * distance();
             // For the logarithm a sum near 1 is the hard case: with z = 1e-10 a double holding 1
             // + z keeps only about six digits of z, and log returns no more than that.
             pr.lnpfq = g.coin() ? 1 : 0;
             break;
           }
         }
         return pr;
       }},
      {"2F1 on the arc around e^(+-i pi/3)",
       [](Rng& g, int k) {
         // |z| from 0.95 to 1 within 8 degrees of +-60, where neither 1 - z nor
         // z/(z - 1) is small; real, complex and integer c - a - b.
         Problem pr = make(g, 2, 1, -5, 5, -5, 5, 0, 0, k % 2 == 1);
         if (k % 5 == 2) pr.b[0] = pr.a[0] + pr.a[1] + static_cast<double>(g.integer(-2, 3));
         // At e^(+-i pi/3) the numbers z, 1 - z and z/(z - 1) all have modulus 1, so none of the
         // usual changes of variable gives a fast series. The 0.14 is in radians, about 8 degrees.
         const double t = (g.coin() ? 1.0 : -1.0) * (std::numbers::pi / 3 + g.uniform(-0.14, 0.14));
         const double r = k % 3 == 0 ? 1.0 : g.uniform(0.95, 1.0);
         pr.z = Complex(r * std::cos(t), r * std::sin(t));
         // Rounding in cos and sin can leave a point meant for the circle just outside it.
         // Dividing by slightly more than the modulus brings it back: 1 + 2.2e-16 becomes about 1
         // - 2.2e-16.
         if (std::abs(pr.z) > 1.0) pr.z /= std::abs(pr.z) * (1.0 + 0x1p-52);
         pr.lnpfq = k % 4 == 3 ? 1 : 0;
         return pr;
       }},
      {"3F2, 4F3 on and near |z| = 1",
       [](Rng& g, int k) {
         // Re(sum b - sum a) > 0: z = 1, z = -1, the circle, 0.999 <= |z| < 1.
         const int q = 2 + k % 2;
         Problem pr;
         // Draws whole problems again until the real part of sum b - sum a exceeds 0.1. The terms
         // at |z| = 1 fall like n^(-1 - s) with s this excess, so without the condition the series
         // could diverge there. The zero z from make is replaced in the switch below.
         for (;;) {
           pr = make(g, q + 1, q, 0.1, 3, 0.5, 4, 0, 0, k % 3 == 2);
           Complex s = 0.0;
           for (const Complex& b : pr.b) s += b;
           for (const Complex& a : pr.a) s -= a;
           if (s.real() > 0.1) break;
         }
         switch (k % 4) {
           case 0: pr.z = 1.0; break;
           case 1: pr.z = -1.0; break;
           case 2: {
             const double t = g.uniform(-std::numbers::pi, std::numbers::pi);
             // The factor pulls the point inward by 2^-52 to make up for rounding in cos and sin.
             pr.z = Complex(std::cos(t), std::sin(t)) * (1.0 - 0x1p-52);
             break;
           }
           default: {
             const double r = g.uniform(0.999, 0.9999);
             const double t = g.uniform(-std::numbers::pi, std::numbers::pi);
             pr.z = Complex(r * std::cos(t), r * std::sin(t));
             break;
           }
         }
         return pr;
       }},
      {"2F1 near z = 1 and on |z| = 1",
       [](Rng& g, int k) {
         // Of the six cases below only those with odd k can be complex. Case 1, for instance,
         // comes up at k = 1, 7, 13, 19 and 25 and is complex at 1, 13 and 25.
         const bool cplx = k % 4 == 1;
         Problem pr = make(g, 2, 1, -3, 3, 0.2, 4, 0, 0, cplx);
         // Drawn for every call, though only cases 0 and 1 use it as the exponent of the distance
         // from 1.
         const double u = g.uniform(1, 12);
         switch (k % 6) {
           case 0:  // K and E: 2F1(1/2, +-1/2; 1; m), m near 1
             // The complete elliptic integrals are pi/2 times these functions. K grows like a
             // logarithm as m nears 1, and m comes as close as 1 - 1e-12.
             pr.a = {0.5, g.coin() ? 0.5 : -0.5};
             pr.b = {1.0};
             pr.z = 1.0 - std::pow(10.0, -u);
             break;
           case 1: {  // c - a - b an integer, z near 1 inside the disc
             pr.b[0] = pr.a[0] + pr.a[1] + static_cast<double>(g.integer(-3, 5));
             // The angle of at most 1 radian keeps z inside the disc: 1 - rho e^(it) has modulus
             // below 1 while rho < 2 cos t, which is at least 1.08 here, and rho is at most 0.1.
             const double t = cplx ? g.uniform(-1.0, 1.0) : 0.0;
             pr.z = 1.0 - std::pow(10.0, -u) * Complex(std::cos(t), std::sin(t));
             break;
           }
           case 2:  // c - a - b near an integer
             pr.b[0] = pr.a[0] + pr.a[1] + static_cast<double>(g.integer(-2, 3)) +
                       (g.coin() ? 1.0 : -1.0) * std::pow(10.0, -g.uniform(2, 12));
             pr.z = 1.0 - std::pow(10.0, -g.uniform(0.5, 4));
             break;
           case 3: {  // on the unit circle
             const double t = g.uniform(-std::numbers::pi, std::numbers::pi);
             pr.z = Complex(std::cos(t), std::sin(t)) * (1.0 - 0x1p-52);
             break;
           }
           case 4:  // Gauss's sum at z = 1, integer c - a - b or not
             // The excess is positive on both branches, as convergence at z = 1 requires.
             pr.b[0] = pr.a[0] + pr.a[1] + (g.coin() ? static_cast<double>(g.integer(1, 4)) : r4(g.uniform(0.1, 3)));
             pr.z = 1.0;
             break;
           default: {  // the left part: z = -1, +-i, and between
             const double t = g.uniform(0.5, 1.0) * std::numbers::pi * (g.coin() ? 1.0 : -1.0);
             pr.z = Complex(r4(std::cos(t)), r4(std::sin(t)));
             // Four-decimal rounding can move a point off the circle to the outside: (-0.9950,
             // 0.1000) has squared modulus 1.000025. Such a point is scaled back to the edge of
             // the disc.
             if (std::abs(pr.z) > 1.0) pr.z /= std::abs(pr.z) * (1.0 + 0x1p-52);
             break;
           }
         }
         // The last six calls, k = 24 to 29, go through each case once more and ask for the
         // logarithm.
         if (k >= 24) pr.lnpfq = 1;
         return pr;
       }},
      {"complex z near the exponent limit",
       [](Rng& g, int k) {
         // Re z from 690 to 745: values from 1e300 to beyond the double range.
         Problem pr = make(g, k % 3 == 0 ? 0 : 1, k % 3 == 0 ? 0 : 1, 0.5, 4, 0.5, 4, 0, 0, false);
         pr.z = Complex(r4(g.uniform(690, 745)), r4(g.uniform(-60, 60)));
         // e^x leaves the double range near x = 709.78, inside the interval drawn here; the
         // logarithm stays an ordinary number on both sides of that limit.
         if (k % 5 == 4) pr.lnpfq = 1;
         return pr;
       }},
      {"p = q + 1, 0.99 <= |z| < 1",
       [](Rng& g, int k) {
         static const int qs[] = {0, 2, 3};
         // Gives 1F0, 3F2 and 4F3; 2F1 near the circle has families of its own.
         const int q = qs[k % 3];
         Problem pr = make(g, q + 1, q, 0.2, 6, 0.5, 6, 0, 0, false);
         const double r = g.uniform(0.99, 0.9995);
         // Even k lies in the plane and asks for the value; odd k lies on the positive real axis
         // and, through lnpfq = k % 2 below, asks for the logarithm.
         const double t = k % 2 == 0 ? g.uniform(-std::numbers::pi, std::numbers::pi) : 0.0;
         pr.z = Complex(r4(r * std::cos(t)), r4(r * std::sin(t)));
         if (std::abs(pr.z) >= 1.0) pr.z *= 0.999;
         pr.lnpfq = k % 2;
         return pr;
       }},
      {"p > q + 1 (divergent series)",
       [](Rng& g, int k) {
         const int q = k % 2;
         Problem pr = make(g, q + 2, q, 0.2, 3, 0.5, 3, 0, 0, false);
         // The terms of such a series shrink only until n is about 1/|z| and then grow without
         // bound. At |z| = 0.01 that leaves about a hundred useful terms, at 0.3 only about three,
         // so larger |z| is harder.
         const double r = std::pow(10.0, -g.uniform(0.5, 4));
         const double t = g.uniform(-std::numbers::pi, std::numbers::pi);
         pr.z = Complex(r4(r * std::cos(t)), r4(r * std::sin(t)));
         if (pr.z == Complex(0.0, 0.0)) pr.z = 0.25;
         pr.lnpfq = k % 4 == 3 ? 1 : 0;
         return pr;
       }},
      {"0F0, 1F0 far out (closed forms)",
       [](Rng& g, int k) {
         // e^z with |z| up to 700 and (1 - z)^(-a) with |a| up to 60 and
         // 0.5 <= |z| <= 0.999: the sums have large terms there, or many.
         Problem pr;
         if (k % 2 == 0) {
           pr = make(g, 0, 0, 0, 0, 0, 0, 50, 700, k % 4 == 2);
         } else {
           pr = make(g, 1, 0, -60, 60, 0, 0, 0.5, 0.999, k % 4 == 3);
         }
         if (k % 3 == 2) pr.lnpfq = 1;
         return pr;
       }},
      {"1F1, 0F1 at large |z|",
       [](Rng& g, int k) {
         // 1F1 with 50 <= |z| <= 2000 and 0F1 with 100 <= |z| <= 10^4, where
         // the asymptotic expansion reaches or the series needs many terms;
         // the logarithm where the value may leave the double range.
         Problem pr = k % 3 == 2 ? make(g, 0, 1, 0, 0, -6, 6, 100, 10000, k % 2 == 0)
                                 : make(g, 1, 1, -10, 10, -10, 10, 50, 2000, k % 2 == 0);
         // 1F1 grows like e^z for large positive z, so the logarithm is requested from 600 on,
         // well before the range ends near 709.
         if (pr.z.real() > 600.0 || k % 5 == 4) pr.lnpfq = 1;
         return pr;
       }},
  };
}

// A multiple of 2, 3, 5, 6 and 10, so choices with those periods come up equally often. Those with
// period 4 or 7 do not, and a different count shifts the balance.
constexpr int kCallsPerFamily = 30;
constexpr std::uint64_t kSeed = 20240611;

// Correct decimal digits of a relative error, 0 to 16.
double digits(double err) {
  if (!(err >= 0)) return 0;  // NaN
  if (err == 0) return 16;
  return std::clamp(-std::log10(err), 0.0, 16.0);
}

// ok is a value without records and warned a value with them. stopped is used for our pfq, failed
// for a peer that gave no value.
enum class Status { ok, warned, stopped, failed, none };

struct Outcome {
  Status status = Status::none;  // none: not applicable (Boost on complex calls)
  // Stays NaN when there is no value to compare, and the tables then show a dash.
  double err = std::nan("");
  std::string note;
};

struct Call {
  std::string family;
  Problem problem;
  long ref_bits = 0;
  Outcome ours, arb, boost, naive;
};

// Takes a copy because it sorts. The input must hold no NaN, which would break the ordering
// std::sort relies on; stats turns NaN into infinity first. An empty list gives NaN, printed as a
// dash.
double median(std::vector<double> v) {
  if (v.empty()) return std::nan("");
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string e(double x) {
  if (std::isnan(x)) return "—";
  if (std::isinf(x)) return "inf";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1e", x);
  return buf;
}

std::string f1(double x) {
  if (std::isnan(x)) return "—";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%+.1f", x);
  return buf;
}

bool returned(const Outcome& o) { return o.status == Status::ok || o.status == Status::warned; }
// A result with a record is warned and therefore not silent, however far off it is.
bool silent(const Outcome& o) { return o.status == Status::ok && !(o.err <= kSilent); }

// A stop returns before any error is computed and notes the last record; a result with records
// notes the first. In a peers-only build the outcome stays none, so the counts skip it and its
// error columns show dashes.
Outcome measure_ours(const Problem& p, Complex ref) {
  Outcome o;
#ifndef KESTROM_BENCH_PEERS_ONLY
  kb::OursResult r = kb::run_ours(p);
  if (r.stopped) {
    o.status = Status::stopped;
    o.note = r.stop_code.empty() ? "stop" : "stop " + r.stop_code;
    if (!r.records.empty()) o.note += ": " + r.records.back();
    return o;
  }
  o.status = r.records.empty() ? Status::ok : Status::warned;
  if (!r.records.empty()) o.note = r.records.front();
  o.err = kb::relative_error(r.value, ref, p.lnpfq);
#else
  (void)p;
  (void)ref;
#endif
  return o;
}

Outcome measure_arb(const Problem& p, Complex ref) {
  Outcome o;
  if (auto v = kb::arb_double(p)) {
    o.status = Status::ok;
    o.err = kb::relative_error(*v, ref, p.lnpfq);
  } else {
    o.status = Status::failed;
    o.note = "unable";
  }
  return o;
}

Outcome measure_boost(const Problem& p, Complex ref) {
  Outcome o;
  // Complex calls keep the status none, so they count neither as Boost failures nor among its
  // calls.
  if (!kb::is_real(p)) return o;
  std::string error;
  if (auto v = kb::boost_pfq(p, &error)) {
    o.status = Status::ok;
    o.err = kb::relative_error(*v, ref, p.lnpfq);
  } else {
    o.status = Status::failed;
    o.note = error;
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Call> calls;
  int no_reference = 0;
  std::vector<std::string> unreferenced;
  Rng rng(kSeed);
  const std::vector<Family> fams = families();
  for (const Family& fam : fams) {
    for (int k = 0; k < kCallsPerFamily; ++k) {
      Call c;
      c.family = fam.name;
      c.problem = fam.draw(rng, k);
      // Without a reference the call is dropped for all four methods, so they are compared on the
      // same problems. Its random numbers are already spent, so the calls after it do not change.
      auto ref = kb::arb_reference(c.problem);
      if (!ref) {
        ++no_reference;
        unreferenced.push_back(kb::describe(c.problem));
        continue;
      }
      c.ref_bits = ref->bits;
      c.ours = measure_ours(c.problem, ref->value);
      c.arb = measure_arb(c.problem, ref->value);
      c.boost = measure_boost(c.problem, ref->value);
      // The naive sum is always taken as returned, so a useless result stays in its median as a
      // large error.
      c.naive.status = Status::ok;
      c.naive.err = kb::relative_error(kb::naive_direct(c.problem), ref->value, c.problem.lnpfq);
      calls.push_back(std::move(c));
    }
  }

  if (argc > 1) {
    std::ofstream csv(argv[1]);
    csv << "family,problem,abs_z,lnpfq,ref_bits,ours_status,ours_err,arb_status,arb_err,"
           "boost_status,boost_err,naive_err\n";
    auto st = [](Status s) {
      switch (s) {
        case Status::ok: return "ok";
        case Status::warned: return "warned";
        case Status::stopped: return "stopped";
        case Status::failed: return "failed";
        case Status::none: return "n/a";
      }
      return "";
    };
    csv.precision(6);
    for (const Call& c : calls) {
      // The first two fields are quoted because family names such as "0F0, 0F1" contain commas.
      csv << '"' << c.family << "\",\"" << kb::describe(c.problem) << "\"," << std::abs(c.problem.z)
          << ',' << c.problem.lnpfq << ',' << c.ref_bits << ',' << st(c.ours.status) << ','
          << c.ours.err << ',' << st(c.arb.status) << ',' << c.arb.err << ','
          << st(c.boost.status) << ',' << c.boost.err << ',' << c.naive.err << '\n';
    }
  }

  std::cout << "### Relative error against Arb at 256 bits\n\n"
               "| family | calls | ours median | ours worst | Arb-double median | Arb-double worst | "
               "Boost median | Boost worst | naive median | digits gained over naive | "
               "digits vs Arb-double |\n"
               "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n";
  struct Count {
    int silent = 0, warned = 0, stopped = 0, failed = 0, n = 0;
  };
  // pick selects whose outcome is counted. An outcome raises at most one of the four failure
  // counters, and n leaves out calls that do not apply.
  auto count = [](const std::vector<const Call*>& cs, auto pick) {
    Count k;
    for (const Call* c : cs) {
      const Outcome& o = pick(*c);
      if (o.status == Status::none) continue;
      ++k.n;
      if (silent(o)) ++k.silent;
      if (o.status == Status::warned) ++k.warned;
      if (o.status == Status::stopped) ++k.stopped;
      if (o.status == Status::failed) ++k.failed;
    }
    return k;
  };
  auto stats = [](const std::vector<const Call*>& cs, auto pick) {
    std::vector<double> errs;
    for (const Call* c : cs) {
      const Outcome& o = pick(*c);
      // NaN becomes infinity, so it sorts last and shows up as the worst error. Stops and failures
      // are left out here and appear only in the failure table.
      if (returned(o)) errs.push_back(std::isnan(o.err) ? INFINITY : o.err);
    }
    double worst = errs.empty() ? std::nan("") : *std::max_element(errs.begin(), errs.end());
    return std::pair(median(errs), worst);
  };
  // The explicit reference return type avoids copying an Outcome and its note on each use.
  auto ours = [](const Call& c) -> const Outcome& { return c.ours; };
  auto arb = [](const Call& c) -> const Outcome& { return c.arb; };
  auto boost = [](const Call& c) -> const Outcome& { return c.boost; };
  auto naive = [](const Call& c) -> const Outcome& { return c.naive; };

  // groups and names share an index, with the row for all calls last. The groups point into calls,
  // which must not grow from here on.
  std::vector<std::vector<const Call*>> groups;
  std::vector<std::string> names;
  for (const Family& fam : fams) {
    names.push_back(fam.name);
    groups.emplace_back();
    for (const Call& c : calls)
      if (c.family == fam.name) groups.back().push_back(&c);
  }
  names.push_back("**all**");
  groups.emplace_back();
  for (const Call& c : calls) groups.back().push_back(&c);

  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& cs = groups[g];
    auto [om, ow] = stats(cs, ours);
    auto [am, aw] = stats(cs, arb);
    auto [bm, bw] = stats(cs, boost);
    auto [nm, nw] = stats(cs, naive);
    std::vector<double> gain_naive, gain_arb;
    for (const Call* c : cs) {
      if (!returned(c->ours)) continue;
      // The gain is taken call by call and the median afterwards. Errors of 1e-15 for ours and
      // 1e-3 for the naive sum give +12 digits.
      gain_naive.push_back(digits(c->ours.err) - digits(c->naive.err));
      if (returned(c->arb)) gain_arb.push_back(digits(c->ours.err) - digits(c->arb.err));
    }
    std::cout << "| " << kb::md(names[g]) << " | " << cs.size() << " | " << e(om) << " | " << e(ow)
              << " | " << e(am) << " | " << e(aw) << " | " << e(bm) << " | " << e(bw) << " | "
              << e(nm) << " | " << f1(median(gain_naive)) << " | " << f1(median(gain_arb))
              << " |\n";
  }

  std::cout << "\n### Failures\n\n"
               "A silent failure is a result more than 1e-6 off (relative) with no record and no "
               "stop. Arb-double \"unable\" is the wrapper's own report that it could not reach "
               "double accuracy; Boost \"throws\" is an exception.\n\n"
               "| family | ours silent | ours with records | ours stops | Arb-double silent | "
               "Arb-double unable | Boost calls | Boost silent | Boost throws |\n"
               "|---|--:|--:|--:|--:|--:|--:|--:|--:|\n";
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& cs = groups[g];
    Count o = count(cs, ours), a = count(cs, arb), b = count(cs, boost);
    std::cout << "| " << kb::md(names[g]) << " | " << o.silent << " | " << o.warned << " | " << o.stopped
              << " | " << a.silent << " | " << a.failed << " | " << b.n << " | " << b.silent
              << " | " << b.failed << " |\n";
  }

  // keep sees the outcome that pick chose. An empty selection still prints its heading with a
  // count of 0, but no table.
  auto listing = [&](const char* title, auto pick, auto keep) {
    std::vector<const Call*> rows;
    for (const Call& c : calls)
      if (keep(pick(c))) rows.push_back(&c);
    std::cout << "\n### " << title << " (" << rows.size() << ")\n\n";
    if (rows.empty()) return;
    std::cout << "| family | call | rel. error | note |\n|---|---|--:|---|\n";
    for (const Call* c : rows) {
      const Outcome& o = pick(*c);
      std::cout << "| " << kb::md(c->family) << " | `" << kb::md(kb::describe(c->problem)) << "` | "
                << e(o.err) << " | " << kb::md(o.note) << " |\n";
    }
  };
  listing("Our silent failures", ours, [](const Outcome& o) { return silent(o); });
  listing("Our results with records, off by more than 1e-6", ours,
          [](const Outcome& o) { return o.status == Status::warned && !(o.err <= kSilent); });
  listing("Our stops", ours, [](const Outcome& o) { return o.status == Status::stopped; });
  listing("Arb-double silent failures", arb, [](const Outcome& o) { return silent(o); });

  std::cout << "\n" << calls.size() << " calls compared (seed " << kSeed << ", "
            << kCallsPerFamily << " drawn per family)";
  if (no_reference > 0) {
    std::cout << "; " << no_reference << " drawn calls had no reference to 64 bits and were left out:";
    for (const std::string& s : unreferenced) std::cout << " `" << s << "`";
  }
  std::cout << ".\n";
  // The exit status does not depend on the failures found; they are only reported.
  return 0;
}
