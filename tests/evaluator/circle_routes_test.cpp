// The routes on and near the unit circle: 2F1 continued along its
// differential equation where no transformed series is fast or the 1 - z
// form cancels, and pFq with p = q + 1 beyond |z| = 0.97 (1F0 as
// (1 - z)^-a, z = 1 by the series and its remainder, the continuation
// elsewhere): the choice of route, values and logarithms against mpmath,
// and the continuation's error bound against the error it makes.
// The evaluator's headers first: <signal.h>, which gtest brings in, defines a
// macro NSIG that would replace their parameter name.
#include "evaluator/f21.hpp"
#include "evaluator/ode_continuation.hpp"
#include "evaluator/pfq_ode.hpp"
#include "evaluator/pfq_route.hpp"
#include "summation/hyper_support.hpp"
#include "support/beyond_continuation.hpp"
#include "support/reference_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Entry;
using testing::Outcome;

struct Row {
  std::string route;
  Call call;
  Complex want;
  double tol = 0.0;
};

std::vector<Row> rows() {
  std::vector<Row> out;
  const testing::ReferenceTable table("circle_routes.csv");
  for (const testing::ReferenceRow& t : table.rows()) {
    out.push_back({t.text("route"), t.call(), t.value(), t.number("tol")});
  }
  return out;
}

std::string describe(const Row& r) {
  std::string s = r.route + " lnpfq=" + std::to_string(r.call.lnpfq) + " a=";
  char buf[64];
  for (const Complex& x : r.call.a) {
    std::snprintf(buf, sizeof buf, "%.17g%+.17gi ", x.real(), x.imag());
    s += buf;
  }
  s += "b=";
  for (const Complex& x : r.call.b) {
    std::snprintf(buf, sizeof buf, "%.17g%+.17gi ", x.real(), x.imag());
    s += buf;
  }
  std::snprintf(buf, sizeof buf, "z=%.17g%+.17gi", r.call.z.real(), r.call.z.imag());
  return s + buf;
}

const char* f21_name(F21Route r) {
  switch (r) {
    case F21Route::Direct: return "Direct";
    case F21Route::Gauss: return "Gauss";
    case F21Route::Euler: return "Euler";
    case F21Route::OneMinusZ: return "OneMinusZ";
    case F21Route::Integer: return "Integer";
    case F21Route::Band: return "Band";
    case F21Route::Pfaff: return "Pfaff";
    case F21Route::Ode: return "Ode";
  }
  return "?";
}

const char* pfq_name(PfqRoute r) {
  switch (r) {
    case PfqRoute::Series: return "Series";
    case PfqRoute::Binomial: return "Binomial";
    case PfqRoute::Ode: return "Ode";
    case PfqRoute::AtOne: return "AtOne";
  }
  return "?";
}

bool is_f21(const Call& c) { return c.a.size() == 2 && c.b.size() == 1; }

// Every row: the route the table names, then the value or logarithm within
// 1e-10 and no record.
TEST(CircleRoutes, EveryRowAgreesWithMpmath) {
  const std::vector<Row> all = rows();
  ASSERT_FALSE(all.empty());
  double worst = 0.0;
  for (const Row& r : all) {
    SCOPED_TRACE(describe(r));
    const Call& c = r.call;
    if (is_f21(c)) {
      const F21Route route = f21_route(c.a[0], c.a[1], c.b[0], c.z);
      if (r.route == "Cancel") {
        EXPECT_TRUE(route == F21Route::OneMinusZ || route == F21Route::Band) << f21_name(route);
      } else {
        EXPECT_STREQ(f21_name(route), r.route.c_str());
      }
    } else {
      EXPECT_STREQ(pfq_name(pfq_route(c.a.data(), c.b.data(), c.IP(), c.IQ(), c.z)), r.route.c_str());
    }
    const Outcome o = testing::run(c, Entry::pfq);
    ASSERT_FALSE(o.stopped) << o.message;
    EXPECT_TRUE(o.records.empty()) << o.records.front();
    const double err = c.lnpfq ? testing::log_err(o.value, r.want) : testing::rel_err(o.value, r.want);
    EXPECT_LE(err, r.tol) << o.value;
    worst = std::max(worst, err);
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", worst);
  RecordProperty("worst_relative_error", buf);
}

// The continuation's bound covers the error it makes, and stays below the
// warning's threshold on these rows.
TEST(CircleRoutes, ContinuationBoundCoversItsError) {
  for (const Row& r : rows()) {
    if (r.call.lnpfq != 0 || (r.route != "Ode" && r.route != "Cancel")) continue;
    SCOPED_TRACE(describe(r));
    int nsig = 15;
    const PfqOdeResult o = pfq_ode_value(r.call.a.data(), r.call.b.data(), r.call.IP(), r.call.IQ(),
                                         r.call.z, 0, nsig);
    ASSERT_TRUE(o.ok);
    EXPECT_FALSE(o.hyper);
    EXPECT_LE(testing::rel_err(o.value, r.want), o.rel);
    EXPECT_LT(o.rel, PFQ_ODE_WARN);
  }
}

// pfq_route at the edges of each choice.
TEST(CircleRoutes, RouteChoiceAtItsEdges) {
  const Complex i(0.0, 1.0);
  const struct {
    const char* what;
    Call call;
    PfqRoute want;
  } cases[] = {
      {"3F2 at |z| = 0.97: the series", {{1, 1, 1}, {2, 2}, 0.97}, PfqRoute::Series},
      {"3F2 just beyond 0.97", {{1, 1, 1}, {2, 2}, std::nextafter(0.97, 1.0)}, PfqRoute::Ode},
      {"3F2 at -0.98 i", {{1, 1, 1}, {2, 2}, -0.98 * i}, PfqRoute::Ode},
      {"3F2 at z = 1, Re s = 1", {{1, 1, 1}, {2, 2}, 1.0}, PfqRoute::AtOne},
      {"3F2 at z = 1, Re s = 0: the series, which stops", {{1, 1, 1}, {2, 1}, 1.0}, PfqRoute::Series},
      {"3F2 at z = 1, Re s = -0.5 + i", {{1, 1.5, 1}, {2, 1.0 + i}, 1.0}, PfqRoute::Series},
      {"3F2 terminating", {{-2, 1, 1}, {2, 2}, 0.99}, PfqRoute::Series},
      {"3F2 with b = -1, a pole", {{1, 1, 1}, {-1, 2}, 0.99}, PfqRoute::Series},
      {"1F0 at 0.99", {{4}, {}, 0.99}, PfqRoute::Binomial},
      {"1F0 at 1", {{-4}, {}, 1.0}, PfqRoute::Series},
      {"2F1: its own routes", {{0.3, 0.7}, {1.9}, 0.99}, PfqRoute::Series},
      {"2F2: not p = q + 1", {{1, 1}, {2, 2}, 0.99}, PfqRoute::Series},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(pfq_name(pfq_route(c.call.a.data(), c.call.b.data(), c.call.IP(), c.call.IQ(), c.call.z)),
                 pfq_name(c.want))
        << c.what;
  }
}

// The stepping itself on an equation with a closed solution:
// (1 - z) F' - a F = 0 (times z), F = (1 - z)^-a, from 0.5i out to points on
// and near the circle; the target z = 1, singular, cannot be reached.
TEST(OdeContinuation, FollowsAClosedSolutionWithinItsBound) {
  const Complex a(2.5, -0.75);
  const LinearOde ode = pfq_ode(&a, 1, nullptr, 0);
  ASSERT_EQ(ode.order, 1);
  for (const Complex& to : {Complex(0.95, 0.0), Complex(0.6, -0.79), Complex(-1.0, 0.0),
                            std::polar(1.0, 0.3), Complex(0.999999, 0.0)}) {
    SCOPED_TRACE(to);
    OdeState s{Complex(0.0, 0.5), {std::pow(Complex(1.0, -0.5), -a)}, {0.0}};
    OdeStepCount count;
    ASSERT_TRUE(ode_continue(ode, s, to, 0.5, 1e-18, 4000, &count));
    const Complex want = std::pow(1.0 - to, -a);
    const double err = std::abs(s.d[0] - want);
    EXPECT_LE(err, s.err[0]);
    EXPECT_LT(s.err[0], 1e-11 * std::abs(want));
    EXPECT_GT(count.steps, 0);
  }
  OdeState s{Complex(0.5, 0.0), {std::pow(Complex(0.5, 0.0), -a)}, {0.0}};
  EXPECT_FALSE(ode_continue(ode, s, Complex(1.0, 0.0)));
}

// On |z| = 1 with Re s <= 0, where the series does not converge, the
// continuation gives the function's value: 3F2(2, 1, 1; 1, 1; z) = (1 - z)^-2.
TEST(CircleRoutes, ContinuesTheFunctionWhereTheSeriesDivergesOnTheCircle) {
  for (const Complex& z : {Complex(-1.0, 0.0), Complex(0.6, 0.8), Complex(0.0, -1.0)}) {
    SCOPED_TRACE(z);
    const Outcome o = testing::run({{2.0, 1.0, 1.0}, {1.0, 1.0}, z}, Entry::pfq);
    ASSERT_FALSE(o.stopped) << o.message;
    EXPECT_TRUE(o.records.empty());
    EXPECT_LE(testing::rel_err(o.value, 1.0 / ((1.0 - z) * (1.0 - z))), 1e-13) << o.value;
  }
}

// The continuation's stop, where its doubles cannot bound the error below
// one tenth (parameters far beyond 10 on the arc): its records.
TEST(CircleRoutes, ContinuationStopsWhereItCannotBoundItsError) {
  for (int lnpfq : {0, 1}) {
    const Outcome o = testing::run({{testing::BEYOND_CONTINUATION_A[0], testing::BEYOND_CONTINUATION_A[1]},
                                    {testing::BEYOND_CONTINUATION_B},
                                    testing::E_I_PI_3,
                                    lnpfq},
                                   Entry::pfq);
    ASSERT_TRUE(o.stopped);
    EXPECT_EQ(o.kind, StopKind::slow_convergence);
    EXPECT_EQ(o.records, (std::vector<std::string>(std::begin(testing::BEYOND_CONTINUATION_RECORDS),
                                                   std::end(testing::BEYOND_CONTINUATION_RECORDS))));
  }
}

}  // namespace
}  // namespace kestrom
