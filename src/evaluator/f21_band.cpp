// 2F1(a, b; c; z) with c - a - b = m + e near an integer m. With w = 1 - z
// the connection formula is f(e) = A(e) + w^e B(e), where A and B (the two
// halves, w^e taken out of the second) have opposite simple poles at e = 0
// that cancel. Written as
//
//   f(e) = D(e) + ln w E(e ln w) Bh(e),  D = A + B,  Bh = e B,  E(x) = (e^x - 1)/x,
//
// D and Bh are analytic near e = 0 and nothing cancels. Both follow from
// their values on a circle |e'| = r, where the halves are neither large nor
// near a pole, through the trapezoidal rule of Cauchy's integral:
//
//   g(e) = (1/N) sum_k g(r_k) r_k / (r_k - e),  r_k = r exp(2 pi i (k + 1/2) / N).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/io.hpp"

#include "common/cplx_ops.hpp"
#include "evaluator/complex_log.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/nearest_int.hpp"
#include "evaluator/once_each.hpp"

namespace kestrom {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int NODES = 40;
constexpr double BAND_REACH = 0.5;

// Distance of x to the nearest non-positive integer.
double distance_to_pole(const Complex& x) {
  const double n = x.real() >= 0.0 ? 0.0 : std::round(x.real());
  return std::hypot(x.real() - n, x.imag());
}

// (e^x - 1) / x, also for small x.
Complex expm1_over_x(const Complex& x) {
  if (std::abs(x) > 0.5) return (std::exp(x) - 1.0) / x;
  Complex t(1.0, 0.0), s(1.0, 0.0);
  for (int k = 2; k < 30 && std::abs(t) > 1e-18; ++k) {
    t = t * x / static_cast<double>(k);
    s += t;
  }
  return s;
}

// c - a - b = m + e: the integer m, the distance e and the radius r of the
// circle of nodes. A and B are analytic for |e| < 1 but where c meets a pole
// of 2F1.
struct Band {
  std::int32_t m = 0;
  Complex e;
  Complex c0;
  double r;
  Band(const Complex& a, const Complex& b, const Complex& c) {
    const Complex s = c - (a + b);
    nearest_int32(s.real(), m);
    e = Complex(s.real() - m, s.imag());
    c0 = a + b + static_cast<double>(m);
    r = std::fmin(0.35, distance_to_pole(c0) / 3.0);
  }
};

}  // namespace

// The rule on the circle of nodes errs by about (|e|/r)^NODES: beyond half
// the radius (1e-12) the formula itself loses fewer digits.
bool f21_band_reaches(const Complex& a, const Complex& b, const Complex& c) {
  const Band band(a, b, c);
  return std::abs(band.e) < BAND_REACH * band.r;
}

Complex f21_band_log(const Complex& a, const Complex& b, const Complex& c, const Complex& z,
                     int NTERMS, int& NSIG, double* lost) {
  const Band band(a, b, c);
  const Complex e = band.e, c0 = band.c0;
  const double r = band.r;
  const Complex w(1.0 - z.real(), 0.0 - z.imag());
  const Complex lw = std::log(w);

  // Real a, b and z with real e: the values at conjugate nodes are conjugate.
  const bool mirror = a.imag() == 0.0 && b.imag() == 0.0 && z.imag() == 0.0 && e.imag() == 0.0;
  std::vector<Complex> node(NODES), LA(NODES), LB(NODES);
  Complex z1 = w;
  const OnceEach once;
  for (int k = 0; k < NODES; ++k) {
    const double phi = 2.0 * PI * (k + 0.5) / NODES;
    node[k] = Complex(r * std::cos(phi), r * std::sin(phi));
    if (mirror && k >= NODES / 2) {
      LA[k] = std::conj(LA[NODES - 1 - k]);
      LB[k] = std::conj(LB[NODES - 1 - k]);
    } else {
      Complex L[2];
      f21_halves_log(a, b, c0 + node[k], z, z1, NTERMS, NSIG, L);
      LA[k] = L[0];
      LB[k] = L[1] - node[k] * lw;
    }
  }
  double M = -INFINITY;
  for (int k = 0; k < NODES; ++k) M = std::fmax(M, std::fmax(LA[k].real(), LB[k].real()));
  Complex D(0.0, 0.0), Bh(0.0, 0.0);
  for (int k = 0; k < NODES; ++k) {
    const Complex weight = cdiv(node[k], node[k] - e);
    const Complex vb = std::exp(LB[k] - M);
    D += cmul(std::exp(LA[k] - M) + vb, weight);
    Bh += cmul(cmul(vb, node[k]), weight);
  }
  const Complex f = (D + cmul(cmul(lw, expm1_over_x(e * lw)), Bh)) / static_cast<double>(NODES);
  const Complex out = principal_log(Complex(M, 0.0) + std::log(f));
  if (lost) *lost = M - out.real();
  return out;
}

}  // namespace kestrom
