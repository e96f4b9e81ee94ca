// The summation forms the quotient SUM/DENOM only on passes where the
// convergence test could succeed. Random calls of every family (real and
// complex parameters, cancellation, terminating series, sums that come out
// zero, the exactness bound, values beyond the double range, small NSIG)
// give the same result bits, records and stops as the loop that forms the
// quotient on every pass.
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Outcome;

Outcome run_loop(const Call& call, bool skip) {
  Outcome o;
  testing::RecordCapture cap;
  Complex z = call.z;
  int nsig = call.nsig;
  const int ip = static_cast<int>(call.a.size());
  const int iq = static_cast<int>(call.b.size());
  try {
    detail::HyperCall c;
    c.skip_quotients = skip;
    EvalStorage& s = storage();
    Complex early;
    if (detail::hyper_setup(call.a.data(), call.b.data(), ip, iq, z, call.lnpfq, nsig, c, s.hyper,
                            early)) {
      o.value = early;
    } else {
      detail::hyper_digits(call.a.data(), call.b.data(), z, call.nterms, nsig, c, s.factors);
      o.value = detail::hyper_sum(c, s);
    }
  } catch (const Stop& s) {
    o.stopped = true;
    o.kind = s.kind();
    o.code = s.code();
  }
  o.records = cap.lines;
  o.z_after = z;
  o.nsig_after = nsig;
  return o;
}

bool same_bits(Complex x, Complex y) { return std::memcmp(&x, &y, sizeof x) == 0; }

std::string describe(const Call& c) {
  std::string s = "a =";
  for (Complex v : c.a) s += " (" + std::to_string(v.real()) + "," + std::to_string(v.imag()) + ")";
  s += "; b =";
  for (Complex v : c.b) s += " (" + std::to_string(v.real()) + "," + std::to_string(v.imag()) + ")";
  s += "; z = (" + std::to_string(c.z.real()) + "," + std::to_string(c.z.imag()) + ")";
  s += " lnpfq " + std::to_string(c.lnpfq) + " nsig " + std::to_string(c.nsig);
  return s;
}

// One random call. The families: p <= q with any z, p = q + 1 with |z|
// near or below 1, p > q + 1 terminating.
Call random_call(std::mt19937_64& g) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto pick = [&](int n) { return static_cast<int>(g() % static_cast<std::uint64_t>(n)); };
  Call c;
  const int q = pick(5);
  const int shape = pick(3);
  const int p = shape == 0 ? pick(q + 1) : shape == 1 ? q + 1 : q + 2 + pick(2);
  const bool complex_params = pick(3) == 0;
  auto param = [&](bool numerator) {
    const int kind = pick(400);
    double re = 0.0;
    if (kind < 60) {
      re = 0.5 * (1 + pick(8));  // halves and whole numbers
    } else if (kind < 70) {
      re = 20.0 + 80.0 * unit(g);  // large
    } else if (kind < 130 && numerator) {
      re = -static_cast<double>(pick(30));  // terminating (or zero)
    } else if (kind < 132) {
      re = 32768.0 - pick(4) - unit(g);  // the exactness bound within four terms
    } else {
      re = 0.1 + 5.0 * unit(g);
    }
    const double im = complex_params && pick(2) == 0 ? 6.0 * unit(g) - 3.0 : 0.0;
    return Complex(re, im);
  };
  bool terminating = false;
  for (int i = 0; i < p; ++i) {
    c.a.push_back(param(true));
    if (c.a.back().imag() == 0.0 && c.a.back().real() <= 0.0) terminating = true;
  }
  for (int j = 0; j < q; ++j) c.b.push_back(param(false));
  if (p > q + 1 && !terminating) c.a[0] = Complex(-static_cast<double>(pick(12)), 0.0);

  double r = 0.0;
  if (p <= q) {
    const int kind = pick(40);
    r = kind < 26 ? 0.5 + 2.0 * unit(g) : kind < 39 ? 10.0 + 20.0 * unit(g) : 0.0;
    if (kind == 39) r = 600.0 + 300.0 * unit(g);  // beyond the double range, for z > 0
  } else if (p == q + 1) {
    r = pick(20) != 0 ? 0.8 * unit(g) : 0.8 + 0.17 * unit(g);
  } else {
    r = 5.0 * unit(g);
  }
  const int dir = pick(4);
  if (dir == 0) {
    c.z = Complex(r, 0.0);
  } else if (dir == 1) {
    c.z = Complex(-r, 0.0);  // cancellation
  } else {
    const double t = 6.283185307179586 * unit(g);
    c.z = std::polar(r, t);
  }
  c.lnpfq = pick(6) == 0 ? 1 : 0;
  c.nsig = pick(4) == 0 ? 3 + pick(12) : 15;
  return c;
}

bool same_outcome(const Outcome& skip, const Outcome& every) {
  return same_bits(skip.value, every.value) && skip.stopped == every.stopped &&
         skip.kind == every.kind && skip.code == every.code && skip.records == every.records &&
         same_bits(skip.z_after, every.z_after) && skip.nsig_after == every.nsig_after;
}

// Complex sums in integer digits, whose skip bound compares squared moduli
// with no factor to spare: families of complex parameters and z, each z
// scaled in small steps and summed to several NSIG, so that the last passes
// before the test succeeds fall at every distance from the bound.
TEST(QuotientSkip, ComplexSumsNearTheirEndGiveTheSameOutcome) {
  using C = Complex;
  const C i(0.0, 1.0);
  const std::vector<Call> families = {
      {{1.0 + i, C(0.5)}, {2.0 - i}, 0.3 + 0.4 * i},
      {{0.5 + i, C(1.0), C(1.5)}, {C(2.0), 2.5 - i}, -0.7 + 0.2 * i},
      {{0.5 + 0.5 * i, C(1.0), C(1.5), C(0.25), C(0.75)},
       {C(2.0), 1.5 - 0.5 * i, C(1.25), C(3.0)},
       0.3 - 0.4 * i},
      {{2.0 + 3.0 * i}, {1.0 - i}, 20.0 * i},
      {{}, {2.0 + i}, -40.0 + 10.0 * i},
      {{C(0.5), C(1.0), C(1.5), C(2.0)}, {C(2.5), C(3.0), C(3.5)}, 0.9 * i},
      {{C(1.0)}, {C(2.0)}, -40.0 + 5.0 * i},
  };
#if defined(__SANITIZE_ADDRESS__)
  constexpr int steps = 6;  // as below: the sanitizers' slower calls
#else
  constexpr int steps = 24;
#endif
  int differing = 0;
  for (const Call& f : families) {
    for (int k = 0; k < steps; ++k) {
      for (const int nsig : {4, 9, 15}) {
        for (const int lnpfq : {0, 1}) {
          Call call = f;
          call.z = f.z * (1.0 + k / 64.0);
          call.nsig = nsig;
          call.lnpfq = lnpfq;
          const Outcome skip = run_loop(call, true);
          const Outcome every = run_loop(call, false);
          if (!same_outcome(skip, every) && ++differing <= 10) {
            ADD_FAILURE() << describe(call) << ": " << skip.value << " vs " << every.value;
          }
        }
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(QuotientSkip, SameOutcomeAsFormingEveryQuotient) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr int calls = 5000;  // the sanitizers make every call tens of times slower
#else
  constexpr int calls = 100000;
#endif
  std::vector<Call> fixed = {
      {{-1.0}, {1.0}, {1.0, 0.0}},            // a sum that comes out zero
      {{-1.0, 1.0}, {1.0}, {1.0, 0.0}},       // the same, 2F1
      {{-20.0}, {3.0}, {10.0, 0.0}},          // Laguerre
      {{}, {}, {800.0, 0.0}},                 // beyond the double range
      {{1.0}, {32767.0}, {0.5, 0.0}},         // at the exactness bound
      {{}, {}, {-30.0, 0.0}},                 // cancellation
      {{1.0, 2.0, 3.0}, {4.0, 5.0}, {0.99, 0.0}},
  };
  std::mt19937_64 g(20261222);
  int differing = 0;
  for (int n = 0; n < calls; ++n) {
    const Call call = n < static_cast<int>(fixed.size()) ? fixed[n] : random_call(g);
    const Outcome skip = run_loop(call, true);
    const Outcome every = run_loop(call, false);
    const bool same = same_outcome(skip, every);
    if (!same && ++differing <= 10) {
      ADD_FAILURE() << describe(call) << ": " << skip.value << " vs " << every.value
                    << (skip.stopped ? " stopped" : "") << (every.stopped ? " / stopped" : "");
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace kestrom
