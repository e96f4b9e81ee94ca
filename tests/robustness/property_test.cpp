// Randomized property test of pfq with a fixed seed: a few thousand calls,
// most of them bounded so that they reach the summation and finish quickly,
// the rest drawn from anywhere (any bit pattern, any 32-bit control, up to 12
// parameters). Every call keeps the contract of pfq_contract.hpp; where the
// value and the logarithm both come back, they agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "robustness/pfq_contract.hpp"

namespace {

using kestrom::Complex;
using kestrom::robustness::describe;
using kestrom::testing::Call;
using kestrom::testing::Entry;
using kestrom::testing::Outcome;

// mt19937_64 is the same sequence everywhere; the mappings below are ours, so
// the drawn calls do not depend on the standard library's distributions.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t bits() { return rng_(); }
  double unit() { return static_cast<double>(bits() >> 11) * 0x1p-53; }  // [0, 1)
  int below(int n) { return static_cast<int>(bits() % static_cast<std::uint64_t>(n)); }
  double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
  bool chance(double p) { return unit() < p; }

  double any_double() {
    const std::uint64_t b = bits();
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
  }

 private:
  std::mt19937_64 rng_;
};

// A parameter that the summation can work with: integers and near-integers
// (terminating series, forbidden denominators), dyadic and general values.
double bounded_real(Draw& d) {
  switch (d.below(6)) {
    case 0:
      return d.below(13) - 6;
    case 1:
      return d.below(9) - 6 + (d.chance(0.5) ? 1e-13 : -0.008);
    case 2:
      return std::ldexp(d.below(769) - 384, -6);
    default:
      return d.uniform(-6.0, 8.0);
  }
}

Complex bounded_parameter(Draw& d) {
  const double re = bounded_real(d);
  return {re, d.chance(0.7) ? 0.0 : d.uniform(-3.0, 3.0)};
}

Call bounded_call(Draw& d) {
  Call c = kestrom::robustness::drawn_call();
  const int iq = d.below(5);
  const int ip = d.below(iq + 2);  // at most IQ + 1: every series converges
  c.ip = ip;
  c.iq = iq;
  for (int i = 0; i < ip; ++i) c.a[static_cast<std::size_t>(i)] = bounded_parameter(d);
  for (int j = 0; j < iq; ++j) c.b[static_cast<std::size_t>(j)] = bounded_parameter(d);

  double r = 0.0;
  if (ip == iq + 1) {
    // Inside the disc, away from its edge where the series crawls; for 2F1
    // also the band of the continuation near z = 1.
    r = (ip == 2 && d.chance(0.3)) ? d.uniform(0.9, 0.99) : d.uniform(0.0, 0.85);
  } else {
    r = d.uniform(0.0, ip == iq ? 25.0 : 50.0);
  }
  double angle = d.uniform(-M_PI, M_PI);
  if (ip == 2 && iq == 1 && r > 0.9) angle = d.uniform(-0.4, 0.4);
  if (d.chance(0.2)) angle = d.chance(0.5) ? 0.0 : M_PI;  // real z
  c.z = std::polar(r, angle);

  c.lnpfq = d.below(2);
  c.nterms = d.chance(0.8) ? 0 : d.below(40);
  c.nsig = d.below(17) + 3;
  return c;
}

int any_control(Draw& d) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(d.bits())); }

// Anything at all: bit patterns, NaN, infinities, subnormals, controls from
// the whole 32-bit range, IP and IQ up to 12. Mixed with bounded values so
// that some of these calls get past the checks.
Call wild_call(Draw& d) {
  Call c = bounded_call(d);
  const int ip = d.below(kestrom::testing::MAX_DRAWN + 1);
  const int iq = d.below(kestrom::testing::MAX_DRAWN + 1);
  c.ip = ip > iq + 1 && d.chance(0.8) ? iq + 1 : ip;
  c.iq = iq;
  auto wild = [&d](double x) { return d.chance(0.3) ? d.any_double() : x; };
  for (Complex& a : c.a) a = {wild(bounded_real(d)), wild(0.0)};
  for (Complex& b : c.b) b = {wild(bounded_real(d)), wild(0.0)};
  c.z = {wild(c.z.real()), wild(c.z.imag())};
  if (d.chance(0.3)) c.lnpfq = any_control(d);
  if (d.chance(0.3)) c.nterms = any_control(d);
  if (d.chance(0.3)) c.nsig = any_control(d);
  return c;
}

TEST(PfqProperty, EveryCallKeepsTheContract) {
  Draw d(20240607);
  int values = 0, stops = 0, compared = 0;
  for (int k = 0; k < 3000; ++k) {
    const bool wild = k % 5 == 4;
    const Call call = wild ? wild_call(d) : bounded_call(d);
    const Outcome out = kestrom::testing::run(call, Entry::pfq);
    const std::string broken = kestrom::robustness::contract_violation(call, out);
    ASSERT_TRUE(broken.empty()) << "call " << k << ": " << broken << "\n  " << describe(call)
                                << "\n  " << describe(out);
    (out.stopped ? stops : values) += 1;

    // The value and the logarithm of the same bounded call agree, as far as
    // NSIG asks (the value may come from the continuation, the logarithm
    // from direct summation). The logarithm is held to NSIG figures of its
    // own size, and the loop stops on the size of the last term, which near
    // the edge of the disc understates the tail by about 1/(1 - |z|).
    if (wild || out.stopped || call.lnpfq != 0) continue;
    // A warning that the answer holds fewer digits voids the comparison.
    const bool warned = std::any_of(out.records.begin(), out.records.end(), [](const std::string& r) {
      return r.find("FINAL ANSWER WILL BE ACCURATE TO ONLY") != std::string::npos;
    });
    if (warned) continue;
    const double magnitude = std::abs(out.value);
    if (!(magnitude > 1e-290 && magnitude < 1e290)) continue;
    Call as_log = call;
    as_log.lnpfq = 1;
    const Outcome log_out = kestrom::testing::run(as_log, Entry::pfq);
    ASSERT_TRUE(kestrom::robustness::contract_violation(as_log, log_out).empty());
    if (log_out.stopped) continue;
    const double absz = std::abs(call.z);
    const double tail = call.IP() == call.IQ() + 1 ? 1.0 / (1.0 - std::min(absz, 0.99)) : 1.0;
    const double tol = std::max(1e-7, 100.0 * std::pow(10.0, -std::min(call.nsig, 15))) *
                       std::max(1.0, std::abs(log_out.value)) * tail;
    const Complex back = std::exp(log_out.value);
    EXPECT_LE(std::abs(back - out.value), tol * magnitude)
        << "call " << k << ": value and logarithm disagree\n  " << describe(call) << "\n  "
        << describe(out) << "\n  logarithm: " << describe(log_out);
    ++compared;
  }
  // The draw reaches the summation, not only the argument checks.
  EXPECT_GT(values, 1500);
  EXPECT_GT(compared, 800);
  RecordProperty("values", values);
  RecordProperty("stops", stops);
}

}  // namespace
