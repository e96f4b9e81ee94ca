// ln F near F = 1 from F - 1; see near_one_log.hpp.
#include "evaluator/near_one_log.hpp"

#include <cmath>
#include <vector>

#include "common/io.hpp"
#include "common/stop.hpp"
#include "evaluator/pfq.hpp"

namespace kestrom {

namespace {

// The absolute error a route's ln F may carry, well above its rounding.
constexpr double AGREE = 1e-9;

}  // namespace

Complex near_one_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                     const Complex& L, const QuietValue& value) {
  if (!(std::abs(L) < NEAR_ONE_LOG) || a.size() >= 10 || b.size() >= 10) return L;
  Complex w = z;
  for (const Complex& x : a) w *= x;
  for (const Complex& x : b) w /= x;
  if (w == Complex(0.0, 0.0)) return Complex(0.0, 0.0);  // a zero numerator: F = 1
  std::vector<Complex> a1, b1;
  for (const Complex& x : a) a1.push_back(x + 1.0);
  a1.push_back(Complex(1.0, 0.0));
  for (const Complex& x : b) b1.push_back(x + 1.0);
  b1.push_back(Complex(2.0, 0.0));
  const std::optional<Complex> G = value(a1, b1);
  if (!G || !std::isfinite(G->real()) || !std::isfinite(G->imag())) return L;
  w *= *G;
  const double wr = w.real(), wi = w.imag();
  bool real = z.imag() == 0.0 && L.imag() == 0.0;
  for (const Complex& x : a) real = real && x.imag() == 0.0;
  for (const Complex& x : b) real = real && x.imag() == 0.0;
  // ln|1 + w| = log1p(|1 + w|^2 - 1) / 2, |1 + w|^2 - 1 = wr (2 + wr) + wi^2.
  const Complex R = real ? Complex(std::log1p(wr), 0.0)
                         : Complex(0.5 * std::log1p(wr * (2.0 + wr) + wi * wi), std::atan2(wi, 1.0 + wr));
  // The two agree to the digits L keeps; where they do not, G is not to be
  // trusted and the route's answer stands.
  if (!(std::abs(R - L) <= AGREE)) return L;
  return R;
}

std::optional<Complex> quiet_pfq(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                                 int NTERMS, int NSIG) {
  bool recorded = false;
  const SinkGuard guard([&recorded](std::string_view) { recorded = true; });
  try {
    Complex Z = z;
    int nsig = NSIG;
    const Complex v = pfq(a.data(), b.data(), static_cast<int>(a.size()), static_cast<int>(b.size()), Z, 0,
                          NTERMS, nsig);
    if (recorded || Z != z) return std::nullopt;
    return v;
  } catch (const Stop&) {
    return std::nullopt;
  }
}

}  // namespace kestrom
