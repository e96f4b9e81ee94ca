// The function layer's entry: NaN inputs, the regularized function, the route, and the value taken
// from the logarithm where the value mode would leave the double range.
#include "evaluator/complex_log.hpp"
#include "function/hypergeometric.hpp"

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "common/ln_abs_gamma.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/near_one_log.hpp"
#include "evaluator/pfq.hpp"
#include "function/layer.hpp"
#include "function/route.hpp"
#include "summation/hyper.hpp"

namespace kestrom {

namespace {

constexpr double PI = 3.14159265358979323846;

// The engines take int counts, so a longer list saturates at INT_MAX instead of wrapping to a
// negative or small count.
int count(std::size_t n) { return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n); }

bool has_nan(std::span<const Complex> v) {
  for (const Complex& x : v) {
    if (std::isnan(x.real()) || std::isnan(x.imag())) return true;
  }
  return false;
}

bool all_finite(std::span<const Complex> v) {
  for (const Complex& x : v) {
    if (!std::isfinite(x.real()) || !std::isfinite(x.imag())) return false;
  }
  return true;
}

// The series route, or the terminating sum at any z, by the summation engine.
Complex series(std::span<const Complex> a, std::span<const Complex> b, const Complex& z, int lnpfq,
               int nterms, int nsig, bool polynomial) {
  // The engines take z and nsig by non-const reference, so they get local copies and the caller's
  // values stay as they were.
  Complex Z = z;
  int ns = nsig;
  if (polynomial) {
    // pfq refuses |z| > 1 for p > q; a terminating sum converges everywhere. Its terms may
    // leave the digits' exact range at large z: the plain sum, then.
    if (count(a.size()) > 10 || count(b.size()) > 10) return pfq(a.data(), b.data(), count(a.size()), count(b.size()), Z, lnpfq, nterms, ns);
    Complex L;
    double error = 0.0;
    // The plain sum works in logarithms, so value mode exponentiates it here; where it reports
    // failure, the engine below sums the terms instead.
    if (plain_series_log(a, b, z, L, &error)) {
      continued_accuracy_record("THE TERMINATING SUM CANCELS", error);
      return lnpfq == 1 ? L : exp_within_range(L);
    }
    return hyper(a.data(), b.data(), count(a.size()), count(b.size()), Z, lnpfq, nterms, ns);
  }
  return pfq(a.data(), b.data(), count(a.size()), count(b.size()), Z, lnpfq, nterms, ns);
}

// 1F0(a;; z) = (1 - z)^(-a); on the cut z > 1, 1 - z approached from above the real axis.
Complex binomial_log(const Complex& a, const Complex& z) {
  // The zero is set by hand because the sign of a zero imaginary part picks the side of the cut.
  // For z = 3 this gives w = -2 + 0i and ln w = ln 2 + i pi, while 1.0 - z would carry -0.0 and
  // give -i pi.
  const Complex w(1.0 - z.real(), z.imag() == 0.0 ? 0.0 : -z.imag());
  return principal_log(-a * std::log(w));
}

[[noreturn]] void divergent_stop(int p, int q) {
  StopRecords()
      .record("")
      .record(" IP=" + std::to_string(p) + "   IQ=" + std::to_string(q) +
              ": THE SERIES DIVERGES FOR EVERY NONZERO Z")
      .record(" AND NO SUM OF IT IS BUILT--NO VALUE IS RETURNED")
      .stop(StopKind::divergent_series);
}

// sum_{k<n} ln(x + k): ln (x)_n, or -inf real part where a factor is zero.
Complex log_pochhammer(const Complex& x, long n) {
  // Long products come from a difference of two log-gammas. A non-positive integer x stays with
  // the loop, since Gamma has a pole there; the loop finds a zero factor exactly, as for x = -70
  // and n = 71, and otherwise sums the finite logarithms.
  if (n > 64 && !non_positive_integer(x)) return log_gamma(x + static_cast<double>(n)) - log_gamma(x);
  Complex s{};
  for (long k = 0; k < n; ++k) {
    const Complex f = x + static_cast<double>(k);
    if (f == Complex{}) return {-INFINITY, 0.0};
    s += std::log(f);
  }
  return s;
}

// Regularized pFq with non-positive integer denominators: with M the largest -b_j, the series from
// term M + 1 on is z^(M+1) prod (a)_(M+1) / ((M+1)! prod Gamma(b + M + 1)) times
// pFq(a + M + 1; b + M + 1 without one 1, M + 2; z).
struct Shifted {
  std::vector<Complex> a, b;
  Complex log_factor;  // -inf real part: the function is zero
};

// Needs z != 0 for the logarithm. With b = {-2, 0.5} and M = 2, m1 is 3: -2 becomes 1 and is
// dropped, 0.5 becomes 3.5, and 4 is appended, so the new list is {3.5, 4}.
Shifted shift_past_poles(std::span<const Complex> a, std::span<const Complex> b, const Complex& z, long M) {
  Shifted s;
  const double m1 = static_cast<double>(M + 1);
  Complex L = m1 * std::log(z) - ln_abs_gamma(m1 + 1.0);
  for (const Complex& x : a) {
    L += log_pochhammer(x, M + 1);
    s.a.push_back(x + m1);
  }
  bool one_dropped = false;
  for (const Complex& x : b) {
    const Complex y = x + m1;
    // Only the first parameter equal to -M is dropped. A duplicate goes on as y = 1, and any other
    // non-positive integer is at least -M, so its y is at least 1 and log_gamma meets no pole.
    if (!one_dropped && non_positive_integer(x) && std::lround(-x.real()) == M) {
      one_dropped = true;  // b + M + 1 = 1 cancels the n! of the series
      continue;
    }
    L -= log_gamma(y);
    s.b.push_back(y);
  }
  s.b.push_back(m1 + 1.0);
  s.log_factor = L;
  return s;
}

Complex regularized(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                    const FunctionOptions& o) {
  // M stays -1 when no denominator is a non-positive integer, and the plain division by the Gammas
  // further down applies.
  long M = -1;
  for (const Complex& x : b) {
    if (non_positive_integer(x)) M = std::max(M, std::lround(-x.real()));
  }
  if (M >= 0) {
    // The surviving series starts at the power z^(M+1), at least the first, so it vanishes at
    // zero; returning here also keeps ln 0 out of the shift.
    if (z == Complex{}) return o.log ? Complex(-INFINITY, 0.0) : Complex{};
    const Shifted s = shift_past_poles(a, b, z, M);
    // A numerator that terminates before the first surviving term makes the function zero: a = -1
    // with M = 2 has (a)_3 = (-1)(0)(1) = 0.
    if (s.log_factor.real() == -INFINITY) return o.log ? Complex(-INFINITY, 0.0) : Complex{};
    // The shifted denominators no longer hold a non-positive integer, so the unregularized
    // evaluation can be used. It is asked for a logarithm, so that a huge or tiny factor and
    // function can offset each other before the exponential.
    if (o.log) return principal_log(s.log_factor + function_eval(s.a, s.b, z, true, o.nterms, o.nsig));
    return exp_within_range(s.log_factor + function_eval(s.a, s.b, z, true, o.nterms, o.nsig));
  }
  Complex G{};
  for (const Complex& x : b) G += log_gamma(x);
  if (o.log) return principal_log(function_eval(a, b, z, true, o.nterms, o.nsig) - G);
  const Complex f = function_eval(a, b, z, false, o.nterms, o.nsig);
  const Complex r = f * std::exp(-G);
  // The direct product stands unless it overflowed or a nonzero f was flushed to zero; then the
  // two factors are combined as logarithms. A zero f is accepted here, as its logarithm is not
  // finite.
  if (std::isfinite(r.real()) && std::isfinite(r.imag()) && (f == Complex{} || r != Complex{})) return r;
  return exp_within_range(std::log(f) - G);
}

}  // namespace

void Held::replay() const {
  for (const std::string& r : records) write_record(r);
}

// Requires a held stop. The records go out first, so the output reads as if the run had never been
// intercepted.
void Held::rethrow() const {
  replay();
  throw *stop;
}

// Runs with its records captured and a Stop caught, so that the caller can decide whether to show
// or discard them. On return either value or stop is set, not both; other exceptions pass through.
Held held_run(const std::function<Complex()>& run) {
  Held h;
  {
    // The sink refers to h, so the inner block ends the guard before h is handed back.
    SinkGuard guard([&h](std::string_view line) { h.records.emplace_back(line); });
    try {
      h.value = run();
    } catch (const Stop& s) {
      h.stop = s;
    }
  }
  return h;
}

Complex exp_within_range(const Complex& L) {
  // A real part of -inf is the logarithm of an exact zero, answered without calling the
  // exponential.
  if (L.real() == -INFINITY) return {};
  return f21_exp(L);
}

Complex value_or_exp_of_log(const std::function<Complex(int)>& run) {
  const Held value = held_run([&] { return run(0); });
  if (value.value) {
    value.replay();
    return *value.value;
  }
  // Only a range failure is worth a second run in logarithms; any other stop would not be cured by
  // it and is passed on with its records.
  if (value.stop->kind() != StopKind::out_of_range) value.rethrow();
  const Held log = held_run([&] { return run(1); });
  if (log.value) {
    const Complex v = std::exp(*log.value);
    if (std::isfinite(v.real()) && std::isfinite(v.imag())) {
      log.replay();
      return v;
    }
  }
  // When the logarithm also fails, or its exponential is not finite, the caller sees the first
  // run's records and stop, not those of the second.
  value.rethrow();
}

// Gives ln F for each route. The divergent case does not return, so the final empty value is not
// reached from a listed route.
Complex function_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                     int nterms, int nsig) {
  const FunctionRoute route = function_route(a, b, z);
  switch (route) {
    case FunctionRoute::Series:
    case FunctionRoute::Polynomial:
      return series(a, b, z, 1, nterms, nsig, route == FunctionRoute::Polynomial);
    case FunctionRoute::Binomial:
      return binomial_log(a[0], z);
    case FunctionRoute::F21Outside:
      return f21_outside_log(a, b, z, nterms, nsig);
    case FunctionRoute::Inversion:
      return inversion_log(a, b, z, nterms, nsig);
    case FunctionRoute::F20:
      return f20_log(a, z, nterms, nsig);
    case FunctionRoute::Divergent:
      divergent_stop(count(a.size()), count(b.size()));
  }
  return {};
}

Complex function_eval(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                      bool log, int nterms, int nsig) {
  const FunctionRoute route = function_route(a, b, z);
  // The summed routes handle value mode themselves and leave here, before the corrections meant
  // for continued results.
  if (route == FunctionRoute::Series || route == FunctionRoute::Polynomial) {
    const bool poly = route == FunctionRoute::Polynomial;
    auto run = [&]() -> Complex {
      if (log) return series(a, b, z, 1, nterms, nsig, poly);
      return value_or_exp_of_log([&](int lnpfq) { return series(a, b, z, lnpfq, nterms, nsig, poly); });
    };
    return run();
  }
  const bool real = real_where_real(a, b, z);
  // The continuations have F in doubles: ln F near 1 from F - 1.
  const auto near_one = [&](const Complex& L) {
    return near_one_log(a, b, z, L, [&](std::span<const Complex> a1, std::span<const Complex> b1) {
      const Held g = held_run([&] { return function_eval(a1, b1, z, false, nterms, nsig); });
      // An inner evaluation that wrote any record, even a warning, counts as unavailable; one that
      // stopped silently has no value either.
      return g.records.empty() ? g.value : std::nullopt;
    });
  };
  double v = 0.0;
  if (real && real_continued_value(a, b, z.real(), v)) {
    if (!log) return {v, 0.0};
    // A negative value has the principal logarithm ln|v| + i pi: v = -0.5 gives ln 0.5 + i pi.
    return near_one({std::log(std::fabs(v)), v < 0.0 ? PI : 0.0});
  }
  const Complex L = function_log(a, b, z, nterms, nsig);
  if (real) return real_part_only(log ? near_one(L) : exp_within_range(L), log);
  return log ? near_one(L) : exp_within_range(L);
}

Complex hypergeometric(std::span<const Complex> a, std::span<const Complex> b, Complex z,
                       const FunctionOptions& options) {
  // NaN is tested first because it would also fail the finiteness test below and end in pfq's
  // refusal instead of a quiet NaN result.
  if (std::isnan(z.real()) || std::isnan(z.imag()) || has_nan(a) || has_nan(b)) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
  }
  if (!std::isfinite(z.real()) || !std::isfinite(z.imag()) || !all_finite(a) || !all_finite(b)) {
    // pfq's refusal, with its record.
    Complex Z = z;
    int ns = options.nsig;
    return pfq(a.data(), b.data(), count(a.size()), count(b.size()), Z, options.log ? 1 : 0, options.nterms, ns);
  }
  const Complex out = options.regularized ? regularized(a, b, z, options)
                                           : function_eval(a, b, z, options.log, options.nterms, options.nsig);
  return real_where_real(a, b, z) ? real_part_only(out, options.log) : out;
}

}  // namespace kestrom
