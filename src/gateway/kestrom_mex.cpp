/*
 * Converts the host's raw sizes and double-valued controls into an engine call, saturating where a
 * value does not fit an int.
 */
#include "gateway/kestrom_mex.hpp"

#include <climits>
#include <cmath>
#include <string>

namespace kestrom {

int truncate_control(double x) noexcept {
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  // 2.9 gives 2, -2.9 gives -2 and 3e9 gives INT_MAX.
  if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (t <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(t);
}

int parameter_count(std::size_t m, std::size_t n) noexcept {
  if (m == 0 || n == 0) return 0;
  // Dividing avoids forming a product that could wrap; n is nonzero after the test above.
  if (m > static_cast<std::size_t>(INT_MAX) / n) return INT_MAX;
  return static_cast<int>(m * n);
}

PfqCall host_call(const Complex* a, std::size_t m1, std::size_t n1, const Complex* b,
                  std::size_t m2, std::size_t n2, Complex z, double lnpfq, double nterms,
                  double nsig) noexcept {
  PfqCall call;
  call.a = {a, static_cast<std::size_t>(parameter_count(m1, n1))};
  call.b = {b, static_cast<std::size_t>(parameter_count(m2, n2))};
  call.z = z;
  call.lnpfq = truncate_control(lnpfq);
  call.nterms = truncate_control(nterms);
  call.nsig = truncate_control(nsig);
  return call;
}

std::string host_stop_message(const Stop& stop, std::size_t index, std::size_t count) {
  // Index 2 of 5 gives " at z(3)"; a single element gets no place.
  return stop.message(count > 1 ? " at z(" + std::to_string(index + 1) + ")" : std::string());
}

}  // namespace kestrom
