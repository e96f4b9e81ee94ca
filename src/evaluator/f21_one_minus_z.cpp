// 2F1 near z = 1 through the connection formula for z -> 1 - z:
//
// 2F1(a1, a2; c; z) = G(c) G(c-a1-a2) / (G(c-a1) G(c-a2)) 2F1(a1, a2; a1+a2-c+1; 1-z)
//   + (1-z)^(c-a1-a2) G(c) G(a1+a2-c) / (G(a1) G(a2)) 2F1(c-a1, c-a2; c-a1-a2+1; 1-z)
//
// f21_route has made sure that no gamma argument is a pole and that
// c - a1 - a2 keeps its distance from the integers.
#include <cmath>

#include "common/consts.hpp"
#include "common/cplx_ops.hpp"
#include "evaluator/cgamma.hpp"
#include "evaluator/complex_log.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/log_gamma.hpp"
#include "summation/hyper.hpp"

namespace kestrom {

namespace {

// ln of the largest term's modulus of 2F1(a, b; c; w), |w| < 1, from the
// term ratios in doubles: below the double range's end the sum is summed as a
// value, whose summation judges its accuracy by the value (a logarithm near
// zero would make the accuracy warning of a small w speak for the logarithm).
double largest_term_log(const Complex& a, const Complex& b, const Complex& c, const Complex& w) {
  const double lw = std::log(std::abs(w));
  double lt = 0.0, top = 0.0;
  for (int n = 0; n < 100000; ++n) {
    const double dn = n;
    const double ratio = std::log(std::abs((a + dn) * (b + dn) / ((c + dn) * (dn + 1.0)))) + lw;
    if (std::isnan(ratio) || ratio == INFINITY) return INFINITY;
    lt += ratio;
    top = std::fmax(top, lt);
    if (ratio < 0.0 && lt < top - 50.0 && dn > std::abs(a) + std::abs(b) + std::abs(c)) return top;
  }
  return INFINITY;  // not settled: summed as a logarithm
}

// The sum 2F1(a, b; c; w) as a logarithm: summed as a value where its terms
// stay well inside the double range, else as a logarithm.
Complex log_of_sum(const Complex* A, const Complex* B, Complex& z1, int NTERMS, int& NSIG) {
  if (largest_term_log(A[0], A[1], B[0], z1) < 600.0) {
    return std::log(hyper(A, B, 2, 1, z1, 0, NTERMS, NSIG));
  }
  return hyper(A, B, 2, 1, z1, 1, NTERMS, NSIG);
}

}  // namespace

void f21_halves_log(const Complex& a1, const Complex& a2, const Complex& c, const Complex& Z,
                    Complex& z1, int NTERMS, int& NSIG, Complex L[2]) {
  const Complex one(CONSTS.ONE, CONSTS.ZERO);
  const Complex s = c - (a1 + a2);
  const Complex lw = std::log(Complex(CONSTS.ONE - Z.real(), CONSTS.ZERO - Z.imag()));

  const Complex A1[2] = {a1, a2};
  const Complex B1[1] = {((a1 + a2) - c) + one};
  const Complex h1 = log_of_sum(A1, B1, z1, NTERMS, NSIG);
  const Complex A2[2] = {c - a1, c - a2};
  const Complex B2[1] = {((one - a1) - a2) + c};
  const Complex h2 = log_of_sum(A2, B2, z1, NTERMS, NSIG);

  const Complex lc = log_gamma(c);
  L[0] = lc + log_gamma(s) - log_gamma(c - a1) - log_gamma(c - a2) + h1;
  L[1] = lc + s * lw + log_gamma(-s) - log_gamma(a1) - log_gamma(a2) + h2;
}

double f21_halves_lost(const Complex L[2], const Complex& sum) {
  return std::log(std::exp(L[0].real() - sum.real()) + std::exp(L[1].real() - sum.real()));
}

Complex f21_one_minus_z_log(const Complex& a1, const Complex& a2, const Complex& c,
                            const Complex& Z, int NTERMS, int& NSIG, double* lost) {
  Complex L[2];
  Complex z1(CONSTS.ONE - Z.real(), CONSTS.ZERO - Z.imag());
  f21_halves_log(a1, a2, c, Z, z1, NTERMS, NSIG, L);
  const Complex out = log_sum_exp(L, 2);
  if (lost) *lost = f21_halves_lost(L, out);
  return out;
}

F21Halves f21_one_minus_z(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z,
                          int LNPFQ, int NTERMS, int& NSIG) {
  const Complex a1 = A[0];
  const Complex a2 = A[1];
  const Complex c = B[0];
  const Complex one(CONSTS.ONE, CONSTS.ZERO);

  const Complex args[7] = {c, c - (a1 + a2), c - a1, c - a2, (a1 + a2) - c, a1, a2};
  // Gamma values inside the double range go into the products; otherwise
  // (or where cgamma is unreliable) their logarithms are combined.
  bool by_value = true;
  for (const Complex& x : args) {
    by_value = by_value && !stirling_unreliable(x) && std::fabs(cgamma(x, 1).real()) < 700.0;
  }
  Complex G[7];
  if (by_value) {
    for (int i = 0; i < 7; ++i) G[i] = cgamma(args[i], LNPFQ);
  }

  Complex z1(CONSTS.ONE - Z.real(), CONSTS.ZERO - Z.imag());
  const Complex A1[2] = {a1, a2};
  const Complex B1[1] = {((a1 + a2) - c) + one};
  const Complex h1 = hyper(A1, B1, IP, IQ, z1, LNPFQ, NTERMS, NSIG);
  // Same z1: a part the first summation set to zero stays zero.
  const Complex A2[2] = {c - a1, c - a2};
  const Complex B2[1] = {((one - a1) - a2) + c};
  const Complex h2 = hyper(A2, B2, IP, IQ, z1, LNPFQ, NTERMS, NSIG);

  const Complex w(CONSTS.ONE - Z.real(), CONSTS.ZERO - Z.imag());
  if (by_value) {
    const Complex p = std::pow(w, c - (a1 + a2));
    const Complex t1 = cdiv(cmul(cmul(G[0], G[1]), h1), cmul(G[2], G[3]));
    const Complex t2 = cdiv(cmul(cmul(cmul(G[0], p), G[4]), h2), cmul(G[5], G[6]));
    const Complex result = t1 + t2;
    if (finite(result)) {
      const double parts = std::abs(t1) + std::abs(t2);
      return {result, std::log(parts / std::abs(result)), parts > F21_CANCELLATION * std::abs(result)};
    }
  }
  Complex lg[7];
  for (int i = 0; i < 7; ++i) lg[i] = log_gamma(args[i]);
  const Complex L[2] = {lg[0] + lg[1] - lg[2] - lg[3] + std::log(h1),
                        lg[0] + args[1] * std::log(w) + lg[4] - lg[5] - lg[6] + std::log(h2)};
  const Complex sum = log_sum_exp(L, 2);
  return {f21_exp(sum), f21_halves_lost(L, sum)};
}

F21Halves f21_halves(F21Call& f) {
  if (f.LNPFQ == 0) return f21_one_minus_z(f.A, f.B, f.IP, f.IQ, f.Z, f.LNPFQ, f.NTERMS, f.NSIG);
  F21Halves h;
  h.value = f21_one_minus_z_log(f.a, f.b, f.c, f.z, f.NTERMS, f.NSIG, &h.lost);
  return h;
}

}  // namespace kestrom
