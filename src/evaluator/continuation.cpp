// 2F1 near the unit circle through the connection formula for z -> 1 - z:
//
// 2F1(a1, a2; c; z) = G(c) G(c-a1-a2) / (G(c-a1) G(c-a2)) 2F1(a1, a2; a1+a2-c+1; 1-z)
//   + (1-z)^(c-a1-a2) G(c) G(a1+a2-c) / (G(a1) G(a2)) 2F1(c-a1, c-a2; c-a1-a2+1; 1-z)
#include <cmath>
#include <cstdint>

#include "common/consts.hpp"
#include "common/probes.hpp"
#include "evaluator/cgamma.hpp"
#include "common/cplx_ops.hpp"
#include "evaluator/continuation.hpp"
#include "evaluator/nearest_int.hpp"
#include "summation/hyper.hpp"

namespace kestrom {

namespace {

// Im x = 0, Re x <= 0 and Re x within 2 MACHEPS of its nearest integer.
bool non_positive_integer(const Complex& x, double macheps) {
  if (x.imag() != CONSTS.ZERO || x.real() > CONSTS.ZERO) return false;
  return near_int32(x.real(), CONSTS.TWO * macheps);
}

// c - a1 - a2 next to an integer: the two halves of the formula cancel and
// the transformed denominator sits by a pole. Complex distance to the nearest
// integer, below 0.05 for a non-zero one, below 1e-4 for zero.
bool exponent_near_integer(const Complex& s) {
  std::int32_t n = 0;
  if (!nearest_int32(s.real(), n)) return false;
  const double dist = std::hypot(s.real() - static_cast<double>(n), s.imag());
  return n != 0 ? dist < 0.05 : dist < 1e-4;
}

// A complex gamma argument in the left half-plane with |x| >= 10 goes into
// Stirling's series unshifted and unreflected; there the series misses a term
// of order exp(-2 pi |Im x|), far above rounding until |Im x| reaches about 6
// (2F1(0.5, 0.3; -15 + 0.5i; 0.95) came back 4 % off). Such a case is summed
// directly.
bool stirling_unreliable(const Complex& x) {
  return x.imag() != CONSTS.ZERO && x.real() < CONSTS.ZERO && std::fabs(x.imag()) < 6.0 &&
         std::hypot(x.real(), x.imag()) >= CONSTS.TEN;
}

}  // namespace

Complex f21_continuation(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z,
                         int LNPFQ, int NTERMS, int& NSIG) {
  const double macheps = machine_eps();
  const Complex a1 = A[0];
  const Complex a2 = A[1];
  const Complex c = B[0];
  const Complex one(CONSTS.ONE, CONSTS.ZERO);

  // The seven gamma arguments; a non-positive integer among them sends the
  // case to direct summation.
  const Complex args[7] = {c, c - (a1 + a2), c - a1, c - a2, (a1 + a2) - c, a1, a2};
  for (const Complex& x : args) {
    if (non_positive_integer(x, macheps)) return hyper(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG);
  }
  // At z = 1 the second half vanishes and nothing cancels.
  const bool z_is_one = Z.real() == CONSTS.ONE && Z.imag() == CONSTS.ZERO;
  if (!z_is_one && exponent_near_integer(args[1])) {
    return hyper(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG);
  }
  for (const Complex& x : args) {
    if (stirling_unreliable(x)) return hyper(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG);
  }

  Complex G[7];
  for (int i = 0; i < 7; ++i) G[i] = cgamma(args[i], LNPFQ);

  // The parameters of the two transformed series.
  const Complex A1[2] = {a1, a2};
  const Complex B1[1] = {((a1 + a2) - c) + one};
  Complex z1(CONSTS.ONE - Z.real(), CONSTS.ZERO - Z.imag());
  const Complex h1 = hyper(A1, B1, IP, IQ, z1, LNPFQ, NTERMS, NSIG);

  // Same z1: a part the first summation set to zero stays zero.
  const Complex A2[2] = {c - a1, c - a2};
  const Complex B2[1] = {((one - a1) - a2) + c};
  const Complex h2 = hyper(A2, B2, IP, IQ, z1, LNPFQ, NTERMS, NSIG);

  const Complex p =
      std::pow(Complex(CONSTS.ONE - Z.real(), CONSTS.ZERO - Z.imag()), c - (a1 + a2));

  const Complex t1 = cdiv(cmul(cmul(G[0], G[1]), h1), cmul(G[2], G[3]));
  const Complex t2 = cdiv(cmul(cmul(cmul(G[0], p), G[4]), h2), cmul(G[5], G[6]));
  const Complex result = t1 + t2;

  // The gamma products can overflow although each factor was representable.
  if (!finite(result)) return hyper(A, B, IP, IQ, Z, LNPFQ, NTERMS, NSIG);
  return result;
}

}  // namespace kestrom
