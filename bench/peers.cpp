/*
 * Evaluates one pFq problem in several ways, so that their time and accuracy can be compared: pfq
 * itself, Arb's double wrappers, Boost, plain double sums and an Arb ball reference. For the bare
 * cost of summing, evaluated_series turns the problem into the series of its route, count_terms
 * finds the length of each, series_plan keeps both and naive_sum adds them up in doubles. Most
 * functions depend on their arguments alone, but observed_terms reads tables that pfq leaves in
 * the library's storage, so it has to follow the call it asks about.
 */
#include "peers.hpp"

// Before the system headers: <signal.h> defines a macro NSIG.
#ifndef KESTROM_BENCH_PEERS_ONLY
#include "common/io.hpp"
#include "common/stop.hpp"
#include "summation/storage.hpp"
#include "evaluator/f21.hpp"
#include "evaluator/pfq.hpp"
#endif

#include <acb.h>
#include <acb_hypgeom.h>
#include <arb_fpwrap.h>

// The pFq header uses lgamma without including it (Boost 1.74).
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/hypergeometric_pFq.hpp>
#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>


namespace kestrom::bench {

namespace {

std::string number(Complex x) {
  char buf[64];
  if (x.imag() == 0.0) {
    std::snprintf(buf, sizeof buf, "%.6g", x.real());
  } else if (x.real() == 0.0) {
    std::snprintf(buf, sizeof buf, "%.6gi", x.imag());
  } else {
    // The plus flag prints the sign of the imaginary part, which then joins the two numbers: 0.3 -
    // 0.4i becomes 0.3-0.4i.
    std::snprintf(buf, sizeof buf, "%.6g%+.6gi", x.real(), x.imag());
  }
  return buf;
}

std::string list(const std::vector<Complex>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) s += ", ";
    s += number(v[i]);
  }
  return s;
}

// A C++ owner of a vector of acb_t.
class AcbVec {
 public:
  // Allocates one element even for n = 0, so a problem without parameters still gets a valid
  // pointer.
  explicit AcbVec(std::size_t n) : n_(static_cast<slong>(n)), v_(_acb_vec_init(n_ > 0 ? n_ : 1)) {}
  // The length must match the one allocated, including the single element that stands in for n =
  // 0.
  ~AcbVec() { _acb_vec_clear(v_, n_ > 0 ? n_ : 1); }
  // A copy would share v_ and clear the same vector twice.
  AcbVec(const AcbVec&) = delete;
  AcbVec& operator=(const AcbVec&) = delete;
  acb_ptr get() { return v_; }
  acb_ptr operator[](std::size_t i) { return v_ + i; }

 private:
  // Declared before v_ because the initialiser of v_ reads it, and members are initialised in
  // declaration order.
  slong n_;
  acb_ptr v_;
};

// The conversion is exact and leaves a zero radius, so the ball computations start from the very
// doubles that the other methods get.
void set(acb_t out, Complex x) { acb_set_d_d(out, x.real(), x.imag()); }

// Keeps the midpoints, rounded to nearest, and drops the radii; a caller that needs the error
// bound must test the ball first, as arb_reference does.
Complex to_complex(const acb_t x) {
  return {arf_get_d(arb_midref(acb_realref(x)), ARF_RND_NEAR),
          arf_get_d(arb_midref(acb_imagref(x)), ARF_RND_NEAR)};
}

double abs_mid(const acb_t x) { return std::abs(to_complex(x)); }

complex_double cd(Complex x) { return {x.real(), x.imag()}; }

// The nearest integer of a real value, halves away from zero, when it is
// closer than tol; nullopt otherwise.
std::optional<double> near_integer(double x, double tol) {
  // nlast casts the result to long, so the bound stays well inside the 64-bit range of about
  // 9.22e18. NaN and infinities leave here too.
  if (!std::isfinite(x) || std::abs(x) > 4e18) return std::nullopt;
  double n = std::trunc(x + (x >= 0 ? 0.5 : -0.5));
  if (std::abs(x - n) <= tol) return n;
  return std::nullopt;
}

bool non_positive_integer(Complex x) {
  constexpr double machine_eps = 2.220446049250313e-16;
  if (x.imag() != 0.0 || x.real() > 0.0) return false;
  // The tolerance is 4.4e-16, the spacing of doubles between 2 and 4. A direct neighbour of -3
  // still counts as an integer, but beyond -4 the spacing is wider and only exact integers pass.
  return near_integer(x.real(), 2 * machine_eps).has_value();
}

// The two series of the continuation through 1 - z.
std::vector<Problem> continuation_series(const Problem& p) {
  Complex a1 = p.a[0], a2 = p.a[1], c = p.b[0];
  Complex z1(1.0 - p.z.real(), -p.z.imag());
  // With a1 = 0.3, a2 = 0.7, c = 1.9 and z = 0.95, the denominator parameters are 0.1 here and 1.9
  // in the second series, both at 0.05. lnpfq is 0 in both, since a logarithm would apply to their
  // combination and not to either one.
  Problem first{{a1, a2}, {a1 + a2 - c + 1.0}, z1, 0};
  Problem second{{c - a1, c - a2}, {1.0 - a1 - a2 + c}, z1, 0};
  return {first, second};
}

// Terms our loop adds, from the exact partial sums.
long count_terms(const Problem& p) {
  // Far more than the 53 bits of a double, so that cancellation between large terms does not
  // disturb the count.
  constexpr slong prec = 512;
  constexpr double tol = 1e-15;
  // Ends series that converge too slowly or not at all.
  constexpr long cap = 2'000'000;
  const long last = nlast(p);
  const std::size_t ip = p.a.size(), iq = p.b.size();
  AcbVec a(ip), b(iq);
  for (std::size_t i = 0; i < ip; ++i) set(a[i], p.a[i]);
  for (std::size_t j = 0; j < iq; ++j) set(b[j], p.b[j]);
  acb_t z, s, t, prev, cur, num, den, x, diff;
  for (auto* v : {z, s, t, prev, cur, num, den, x, diff}) acb_init(v);
  set(z, p.z);
  acb_one(s);
  acb_one(t);
  acb_zero(prev);
  long n = 0;
  for (;;) {
    if (p.lnpfq == 1) {
      acb_log(cur, s, prec);
    } else {
      acb_set(cur, s);
    }
    acb_sub(diff, prev, cur, prec);
    // The comparison is strict. For a logarithm the first value is ln 1 = 0, equal to the initial
    // prev, and 0 < 0 is false; the n > 0 in the next test then keeps the loop from ending before
    // a term has been added.
    if (abs_mid(diff) < tol * abs_mid(cur)) break;
    // Equal finite values end the loop too.
    if (n > 0 && to_complex(prev) == to_complex(cur)) break;
    acb_set(prev, cur);
    // Leaves before the next ratio is formed, so a terminating series does not divide by a
    // denominator that vanishes past its last term. When last is -1 the first test has no effect,
    // because n starts at 0.
    if (n == last || n >= cap) break;
    // Builds t(n+1) = t(n) * z * prod(a + n) / ((n + 1) * prod(b + n)). For 2F1(0.5, 1; 1.5; 0.5)
    // and n = 0 this is 0.25 / 1.5, so t(1) = 1/6.
    acb_set(num, z);
    for (std::size_t i = 0; i < ip; ++i) {
      acb_add_si(x, a[i], n, prec);
      acb_mul(num, num, x, prec);
    }
    acb_set_si(den, n + 1);
    for (std::size_t j = 0; j < iq; ++j) {
      acb_add_si(x, b[j], n, prec);
      acb_mul(den, den, x, prec);
    }
    acb_mul(t, t, num, prec);
    acb_div(t, t, den, prec);
    acb_add(s, s, t, prec);
    ++n;
  }
  // Must list the same variables as the acb_init loop. The summation is left by break alone, so
  // this line is reached on each path.
  for (auto* v : {z, s, t, prev, cur, num, den, x, diff}) acb_clear(v);
  // n is the index of the last term added, and t(0) counts as well: a series of degree 5 gives 6.
  return n + 1;
}

// t(n+1) / t(n) of the series, in complex double.
Complex term_ratio(const Problem& p, long n) {
  const double dn = static_cast<double>(n);
  Complex num = p.z;
  for (const Complex& a : p.a) num *= a + dn;
  // The factor n + 1 comes from the factorial in the series.
  Complex den = dn + 1.0;
  for (const Complex& b : p.b) den *= b + dn;
  return num / den;
}

Complex naive_series(const Problem& p, long terms) {
  Complex s = 1.0, t = 1.0;
  // t(0) = 1 is already in s, so terms - 1 ratios are applied and terms = 1 returns 1.
  for (long n = 0; n + 1 < terms; ++n) {
    t *= term_ratio(p, n);
    s += t;
  }
  return s;
}

}  // namespace

std::string describe(const Problem& p) {
  std::string s = std::to_string(p.ip()) + "F" + std::to_string(p.iq()) + "(" + list(p.a) + "; " +
                  list(p.b) + "; " + number(p.z) + ")";
  if (p.lnpfq == 1) s += " [ln]";
  return s;
}

bool is_real(const Problem& p) {
  if (p.z.imag() != 0.0) return false;
  for (const Complex& a : p.a)
    if (a.imag() != 0.0) return false;
  for (const Complex& b : p.b)
    if (b.imag() != 0.0) return false;
  return true;
}

long nlast(const Problem& p) {
  long last = -1;
  for (const Complex& a : p.a) {
    if (a.imag() != 0.0 || a.real() >= 0.0) continue;
    if (auto n = near_integer(a.real(), 1e-15)) {
      long m = static_cast<long>(-*n);
      // The smallest m wins: with parameters -3 and -5, the factor from -3 makes each term from
      // t(4) on zero.
      last = last < 0 ? m : std::min(last, m);
    }
  }
  return last;
}

#ifndef KESTROM_BENCH_PEERS_ONLY
OursResult run_ours(const Problem& p) {
  OursResult r;
  // The lambda refers to r, so r is declared first and outlives the guard. Each line arrives as a
  // view and is stored as a string of its own.
  SinkGuard guard([&r](std::string_view line) { r.records.emplace_back(line); });
  Complex z = p.z;
  int nsig = 15;
  try {
    r.value = kestrom::pfq(p.a.data(), p.b.data(), p.ip(), p.iq(), z, p.lnpfq, 0, nsig);
  } catch (const kestrom::Stop& stop) {
    // value keeps its default of zero here, so callers must look at stopped before using it.
    r.stopped = true;
    r.stop_code = stop.code();
  }
  return r;
}

std::optional<Complex> ours_value(const Problem& p) {
  Complex z = p.z;
  int nsig = 15;
  try {
    return kestrom::pfq(p.a.data(), p.b.data(), p.ip(), p.iq(), z, p.lnpfq, 0, nsig);
  } catch (const kestrom::Stop&) {
    return std::nullopt;
  }
}

std::optional<long> observed_terms(const Problem& p) {
  // The quotient 51/4 is an integer division, 12, and 2^12 = 4096.
  constexpr double pscale = 4096.0;  // 2^(51/4), the scale of the split form
  const kestrom::HyperStorage& h = kestrom::storage().hyper;
  double start, now;
  if (p.ip() > 0) {
    start = std::trunc(p.a[0].real() * pscale);
    now = h.AR[1];
  } else if (p.iq() > 0) {
    start = std::trunc(p.b[0].real() * pscale);
    now = h.CR[1];
  } else {
    return std::nullopt;
  }
  // Each added term moves the entry by 4096. For a first parameter of 0.5 the start is 2048; an
  // entry of 14336 gives 12288 / 4096 + 1 = 4 terms.
  return static_cast<long>((now - start) / pscale) + 1;
}
#endif

std::optional<Complex> arb_double(const Problem& p) {
  complex_double res{};
  int status;
  if (p.ip() == 2 && p.iq() == 1) {
    status = arb_fpwrap_cdouble_hypgeom_2f1(&res, cd(p.a[0]), cd(p.a[1]), cd(p.b[0]), cd(p.z), 0,
                                            0);
  } else {
    // These arrays hold at most 10 parameters of each kind, which the caller must respect.
    complex_double a[10], b[10];
    for (int i = 0; i < p.ip(); ++i) a[i] = cd(p.a[static_cast<std::size_t>(i)]);
    for (int j = 0; j < p.iq(); ++j) b[j] = cd(p.b[static_cast<std::size_t>(j)]);
    status = arb_fpwrap_cdouble_hypgeom_pfq(&res, a, p.ip(), b, p.iq(), cd(p.z), 0, 0);
  }
  if (status != FPWRAP_SUCCESS) return std::nullopt;
  Complex v(res.real, res.imag);
  if (p.lnpfq == 1) v = std::log(v);
  return v;
}

std::optional<Complex> boost_pfq(const Problem& p, std::string* error) {
  std::vector<double> a, b;
  // Imaginary parts are dropped without an error, so a complex problem would be evaluated as a
  // different one; check is_real first.
  for (const Complex& x : p.a) a.push_back(x.real());
  for (const Complex& x : p.b) b.push_back(x.real());
  try {
    Complex v(boost::math::hypergeometric_pFq(a, b, p.z.real()), 0.0);
    if (p.lnpfq == 1) v = std::log(v);
    return v;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<Reference> arb_reference(const Problem& p) {
  const std::size_t ip = p.a.size(), iq = p.b.size();
  AcbVec a(ip), b(iq);
  for (std::size_t i = 0; i < ip; ++i) set(a[i], p.a[i]);
  for (std::size_t j = 0; j < iq; ++j) set(b[j], p.b[j]);
  acb_t z, res;
  acb_init(z);
  acb_init(res);
  set(z, p.z);
  std::optional<Reference> out;
  const long last = nlast(p);
  for (slong prec = 256; prec <= 8192 && !out; prec *= 2) {
    if (ip == 2 && iq == 1) {
      acb_hypgeom_2f1(res, a[0], a[1], b[0], z, 0, prec);
    } else {
      acb_hypgeom_pfq(res, a.get(), static_cast<slong>(ip), b.get(), static_cast<slong>(iq), z, 0,
                      prec);
    }
    // Summing exactly last + 1 terms, t(0) to t(last), stays clear of the denominators beyond.
    if (!acb_is_finite(res) && last >= 0) {
      acb_hypgeom_pfq_direct(res, a.get(), static_cast<slong>(ip), b.get(),
                             static_cast<slong>(iq), z, last + 1, prec);
    }
    // Taken before the accuracy test, so the 64 bits are required of the logarithm itself, which
    // has less relative accuracy than the value when that is close to 1.
    if (p.lnpfq == 1) acb_log(res, res, prec);
    if (acb_is_finite(res) && (acb_rel_accuracy_bits(res) >= 64 || acb_is_exact(res))) {
      out = Reference{to_complex(res), prec};
    }
  }
  acb_clear(z);
  acb_clear(res);
  return out;
}

std::vector<Problem> evaluated_series(const Problem& p) {
  // Written as a negation so that a NaN modulus also returns the problem unchanged.
  if (p.ip() != 2 || p.iq() != 1 || !(std::abs(p.z) > 0.9)) return {p};
  const Complex a = p.a[0], b = p.a[1], c = p.b[0], z = p.z;
  switch (kestrom::f21_route(a, b, c, z)) {
    case kestrom::F21Route::Direct:
    case kestrom::F21Route::Ode:
      return {p};
    case kestrom::F21Route::Euler:
      // Euler's transformation also has a power of 1 - z in front; only the series is listed,
      // because its terms are what is counted.
      return {Problem{{c - a, c - b}, {c}, z, p.lnpfq}};
    case kestrom::F21Route::Pfaff: {
      // The form the evaluator sums: the terminating one, else the one with
      // the smaller parameters.
      const bool ends1 = non_positive_integer(c - b), ends2 = non_positive_integer(c - a);
      // For a = 0.3, b = 0.7, c = 2.1 neither form terminates; the sums are 0.7 + 1.8 = 2.5 and
      // 0.3 + 1.4 = 1.7, so the form with a and c - b is kept.
      const bool swap = (ends2 && !ends1) ||
                        (!ends1 && !ends2 && std::abs(b) + std::abs(c - a) < std::abs(a) + std::abs(c - b));
      // Brings negative z inside the disc: z = -1 becomes 0.5.
      const Complex w = z / (z - 1.0);
      return {swap ? Problem{{b, c - a}, {c}, w, p.lnpfq} : Problem{{a, c - b}, {c}, w, p.lnpfq}};
    }
    case kestrom::F21Route::Integer: {
      // The limit's series in 1 - z, 2F1-like with (a+m, b+m; m+1), m >= 0
      // after Euler's transformation.
      const double m = std::round((c - (a + b)).real());
      const Complex w(1.0 - z.real(), -z.imag());
      // For a = 1.5, b = 0.25, c = 2.75, m is 1 and the parameters are (2.5, 1.25; 2).
      if (m >= 0) return {Problem{{a + m, b + m}, {m + 1.0}, w, p.lnpfq}};
      return {Problem{{b, a}, {1.0 - m}, w, p.lnpfq}};
    }
    default:
      return continuation_series(p);
  }
}

SeriesPlan series_plan(const Problem& p) {
  SeriesPlan plan;
  plan.series = evaluated_series(p);
  // evaluated_series does not return the route, so it is asked for again. The tests on ip and iq
  // come first because they guard the indexing.
  plan.in_doubles = p.ip() == 2 && p.iq() == 1 && std::abs(p.z) > 0.9 &&
                    kestrom::f21_route(p.a[0], p.a[1], p.b[0], p.z) == kestrom::F21Route::Integer;
  for (const Problem& s : plan.series) plan.terms.push_back(count_terms(s));
  return plan;
}

Complex naive_sum(const SeriesPlan& plan) {
  Complex total = 0.0;
  for (std::size_t i = 0; i < plan.series.size(); ++i) {
    total += naive_series(plan.series[i], plan.terms[i]);
  }
  return total;
}

Complex naive_direct(const Problem& p) {
  const long last = nlast(p);
  Complex s = 1.0, t = 1.0;
  // For last = 5 the loop runs n = 0 to 4 and adds t(1) to t(5).
  for (long n = 0; n != last && n < 2'000'000; ++n) {
    t *= term_ratio(p, n);
    s += t;
    if (!std::isfinite(std::abs(s)) || std::abs(t) < 1e-16 * std::abs(s)) break;
  }
  return p.lnpfq == 1 ? std::log(s) : s;
}

double relative_error(Complex x, Complex ref, int lnpfq) {
  // Infinity ranks a failed value as the worst error, where NaN would compare false with
  // everything.
  if (!std::isfinite(x.real()) || !std::isfinite(x.imag())) {
    return std::numeric_limits<double>::infinity();
  }
  Complex d = x - ref;
  if (lnpfq == 1) {
    // Brings logarithms on different branches together: imaginary parts 3.1 and -3.1 differ by
    // 6.2, which reduces to about -0.083.
    d.imag(std::remainder(d.imag(), 2 * std::numbers::pi));
    return std::abs(d) / std::max(std::abs(ref), 1.0);
  }
  const double r = std::abs(ref);
  return r == 0.0 ? std::abs(d) : std::abs(d) / r;
}

}  // namespace kestrom::bench
