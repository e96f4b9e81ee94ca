#include "evaluator/cgamma.hpp"

#include <cmath>

#include "common/consts.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "common/probes.hpp"
#include "common/stop.hpp"
#include "common/cplx_ops.hpp"
#include "evaluator/nearest_int.hpp"

namespace kestrom {

namespace {

constexpr int NCOEF = 7;

// Bernoulli numbers B(2k) = FN(k) / d(k).
constexpr double FN[NCOEF] = {1.0, -1.0, 1.0, -1.0, 5.0, -691.0, 7.0};
constexpr double DEN[NCOEF] = {6.0, 30.0, 42.0, 30.0, 66.0, 2730.0, 6.0};

struct GammaConsts {
  double pi;
  double hlntpi;
  double c[NCOEF];  // B(2k) / (2k (2k - 1)), the Stirling coefficients
};

const GammaConsts& gamma_consts() {
  static const GammaConsts k = [] {
    GammaConsts g{};
    g.pi = 4.0 * std::atan(CONSTS.ONE);
    g.hlntpi = CONSTS.HALF * std::log(CONSTS.TWO * g.pi);
    for (int i = 0; i < NCOEF; ++i) {
      const double twok = 2.0 * (i + 1);
      g.c[i] = (FN[i] / DEN[i]) / (twok * (twok - CONSTS.ONE));
    }
    return g;
  }();
  return k;
}

[[noreturn]] void pole_stop(const Complex& z) {
  StopRecords()
      .record(" ***** ERROR IN SUBROUTINE CGAMMA *****")
      .record(" ARGUMENT (" + fmt_d14(z.real()) + "," + fmt_d14(z.imag()) +
              ") TOO CLOSE TO A POLE.")
      .stop(StopKind::pole, "010801");
}

[[noreturn]] void range_stop(double re) {
  StopRecords()
      .record(" ***** ERROR IN SUBROUTINE CGAMMA *****")
      .record(" ARGUMENT TO EXPONENTIAL FUNCTION (" + fmt_d14(re) + ") OUT OF RANGE.")
      .stop(StopKind::out_of_range, "010802");
}

// ln Gamma(x) for a real x, with its phase (0 or pi).
Complex log_gamma_real(const Complex& z) {
  const GammaConsts& g = gamma_consts();
  double x = z.real();
  double phase = CONSTS.ZERO;
  bool reflect = false;
  double lr = CONSTS.ZERO;

  if (x <= CONSTS.ZERO) {
    if (near_int32(x, CONSTS.TWO * machine_eps())) pole_stop(z);
    // Gamma(x) Gamma(1 - x) = pi / sin(pi x), with Gamma(1 - x) = -x Gamma(-x).
    double fr = g.pi / (-x * std::sin(g.pi * x));
    if (fr < CONSTS.ZERO) {
      phase = g.pi;
      fr = -fr;
    }
    lr = std::log(fr);
    x = -x;
    reflect = true;
  }

  double ps = CONSTS.ONE;
  while (x < CONSTS.TEN) {
    ps = ps * x;
    x = x + CONSTS.ONE;
  }

  const double t2 = CONSTS.ONE / (x * x);
  double t = x * t2;
  double gs = (x - CONSTS.HALF) * std::log(x) + g.hlntpi - x;
  for (int k = 0; k < NCOEF; ++k) {
    gs = gs + g.c[k] * t;
    t = t * t2;
  }

  double lg = gs - std::log(ps);
  if (reflect) lg = lr - lg;
  return {lg, phase};
}

// ln Gamma(z) for Im z != 0; the phase is not reduced to (-pi, pi].
Complex log_gamma_complex(const Complex& z) {
  const GammaConsts& g = gamma_consts();
  double x = z.real();
  const double y = z.imag();

  Complex ps(CONSTS.ONE, CONSTS.ZERO);
  while (std::sqrt(x * x + y * y) < CONSTS.TEN) {
    ps = cmul(ps, Complex(x, y));
    x = x + CONSTS.ONE;
  }

  const Complex zs(x, y);
  const double r2 = x * x + y * y;
  const Complex lnz(CONSTS.HALF * std::log(r2), std::atan2(y, x));
  const double inv = CONSTS.ONE / (r2 * r2);
  const Complex w((x * x - y * y) * inv, -(CONSTS.TWO * x * y) * inv);

  Complex sz = cmul(zs - Complex(CONSTS.HALF, CONSTS.ZERO), lnz) - zs +
               Complex(g.hlntpi, CONSTS.ZERO);
  Complex t = cmul(zs, w);
  for (int k = 0; k < NCOEF; ++k) {
    sz = sz + Complex(g.c[k] * t.real(), g.c[k] * t.imag());
    t = cmul(t, w);
  }

  const double re = sz.real() - CONSTS.HALF * std::log(ps.real() * ps.real() + ps.imag() * ps.imag());
  const double im = sz.imag() - std::atan2(ps.imag(), ps.real());
  return {re, im};
}

}  // namespace

void log_gamma_reals(const double (&x0)[GAMMA_LANES], Complex (&out)[GAMMA_LANES]) {
  constexpr int N = GAMMA_LANES;
  const GammaConsts& g = gamma_consts();
  double x[N], ps[N], lr[N], phase[N];
  bool reflect[N];
  for (int i = 0; i < N; ++i) {
    x[i] = x0[i];
    ps[i] = CONSTS.ONE;
    lr[i] = CONSTS.ZERO;
    phase[i] = CONSTS.ZERO;
    reflect[i] = false;
    if (x[i] <= CONSTS.ZERO) {
      if (near_int32(x[i], CONSTS.TWO * machine_eps())) pole_stop(Complex(x[i], CONSTS.ZERO));
      double fr = g.pi / (-x[i] * std::sin(g.pi * x[i]));
      if (fr < CONSTS.ZERO) {
        phase[i] = g.pi;
        fr = -fr;
      }
      lr[i] = std::log(fr);
      x[i] = -x[i];
      reflect[i] = true;
    }
  }

  // Each lane's shift up to 10, the lanes side by side: a lane that has
  // arrived is multiplied by 1 and shifted by 0, which leaves its doubles as
  // they are (its x > 0 here).
  for (bool any = true; any;) {
    any = false;
    for (int i = 0; i < N; ++i) {
      const bool step = x[i] < CONSTS.TEN;
      ps[i] = ps[i] * (step ? x[i] : CONSTS.ONE);
      x[i] = x[i] + (step ? CONSTS.ONE : CONSTS.ZERO);
      any = any || step;
    }
  }

  double lx[N], lp[N];
  for (int i = 0; i < N; ++i) lx[i] = std::log(x[i]);
  for (int i = 0; i < N; ++i) lp[i] = std::log(ps[i]);
  double t2[N], t[N], gs[N];
  for (int i = 0; i < N; ++i) {
    t2[i] = CONSTS.ONE / (x[i] * x[i]);
    t[i] = x[i] * t2[i];
    gs[i] = (x[i] - CONSTS.HALF) * lx[i] + g.hlntpi - x[i];
  }
  for (int k = 0; k < NCOEF; ++k) {
    for (int i = 0; i < N; ++i) {
      gs[i] = gs[i] + g.c[k] * t[i];
      t[i] = t[i] * t2[i];
    }
  }
  for (int i = 0; i < N; ++i) {
    const double lg = gs[i] - lp[i];
    out[i] = {reflect[i] ? lr[i] - lg : lg, phase[i]};
  }
}

Complex cgamma(const Complex& z, const int& LF) {
  const Complex lg = z.imag() == CONSTS.ZERO ? log_gamma_real(z) : log_gamma_complex(z);
  if (LF == 1) return lg;

  // Above ln of the largest double the exponential overflows (that bound lies
  // below EXPLIM, so it is the upper one); below -EXPLIM it underflows to zero.
  if (lg.real() > ln_max_double() || lg.real() < -explim()) {
    range_stop(lg.real());
  }
  const double r = std::exp(lg.real());
  return {r * std::cos(lg.imag()), r * std::sin(lg.imag())};
}

}  // namespace kestrom
