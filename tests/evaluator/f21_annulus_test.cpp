// 2F1 on the annulus 0.9 < |z| <= 1: the choice of route, every route's values
// and logarithms against mpmath, real results for real calls, the honest
// stop, and the records of the sums each route runs.
#include "evaluator/f21.hpp"
#include "summation/hyper_support.hpp"
#include "support/reference_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Entry;
using testing::Outcome;

const char* route_name(F21Route r) {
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

struct Row {
  std::string route;
  int lnpfq = 0;
  Complex a, b, c, z;
  bool ode = false;  // by the continuation along the differential equation
  Complex want;
  double tol = 0.0;
};

std::vector<Row> annulus_rows() {
  std::vector<Row> rows;
  const testing::ReferenceTable table("f21_annulus.csv");
  for (const testing::ReferenceRow& t : table.rows()) {
    const std::vector<Complex> a = t.list("a");
    if (a.size() != 2) throw std::runtime_error("f21_annulus.csv: a row without a1, a2");
    Row r;
    r.route = t.text("route");
    r.lnpfq = t.integer("lnpfq");
    r.a = a[0];
    r.b = a[1];
    r.c = t.complex("b");
    r.z = t.complex("z");
    r.ode = t.integer("ode") == 1;
    r.want = t.value();
    r.tol = t.number("tol");
    rows.push_back(r);
  }
  return rows;
}

std::string describe(const Row& r) {
  char buf[240];
  std::snprintf(buf, sizeof buf, "%s lnpfq=%d 2F1(%.17g%+.17gi, %.17g%+.17gi; %.17g%+.17gi; %.17g%+.17gi)",
                r.route.c_str(), r.lnpfq, r.a.real(), r.a.imag(), r.b.real(), r.b.imag(),
                r.c.real(), r.c.imag(), r.z.real(), r.z.imag());
  return buf;
}

Outcome run_row(const Row& r) { return testing::run({{r.a, r.b}, {r.c}, r.z, r.lnpfq}, Entry::pfq); }

// The digits the continuation's warning states, or -1 where it wrote none.
int stated_digits(const std::vector<std::string>& records) {
  const std::string head =
      " WARNING - CONTINUATION ALONG THE DIFFERENTIAL EQUATION--FINAL ANSWER WILL BE ACCURATE TO ONLY";
  for (const std::string& rec : records) {
    if (rec.compare(0, head.size(), head) == 0) return std::stoi(rec.substr(head.size()));
  }
  return -1;
}

bool beyond_ten(const Row& r) { return std::abs(r.a) > 10.0 || std::abs(r.b) > 10.0 || std::abs(r.c) > 10.0; }

// A call continued along the equation: its value within the tolerance and
// no record, or within the digits its warning states; the continuation's
// stop only for parameters beyond 10, where its doubles may not reach.
void check_continued(const Row& r, const Outcome& o) {
  if (o.stopped) {
    EXPECT_TRUE(beyond_ten(r));
    EXPECT_EQ(o.kind, StopKind::slow_convergence);
    ASSERT_EQ(o.records.size(), 3u);
    EXPECT_EQ(o.records[2], " CANNOT BOUND ITS ERROR BELOW ONE TENTH--NO VALUE IS RETURNED");
    return;
  }
  const double err = r.lnpfq == 1 ? testing::log_err(o.value, r.want) : testing::rel_err(o.value, r.want);
  const int digits = stated_digits(o.records);
  EXPECT_EQ(o.records.size(), digits < 0 ? 0u : 1u);
  EXPECT_LE(err, digits < 0 ? r.tol : std::pow(10.0, -digits)) << o.value;
}

// Every row of the table (reference/f21_annulus.py): the route the table
// expects, then the value or logarithm within its tolerance (1e-10; 1e-8
// where c - a - b lies within 1e-6 of an integer; the split error of the
// inputs where halves that cancel give way to the series itself), or the
// honest stop, also where those halves cancel and the series does not settle.
TEST(F21Annulus, EveryRouteAgreesWithMpmath) {
  std::map<std::string, double> worst;
  const std::vector<Row> rows = annulus_rows();
  ASSERT_FALSE(rows.empty());
  for (const Row& r : rows) {
    SCOPED_TRACE(describe(r));
    if (r.route != "Series") {
      EXPECT_STREQ(route_name(f21_route(r.a, r.b, r.c, r.z)), r.route.c_str());
    }
    const Outcome o = run_row(r);
    if (r.ode) {
      check_continued(r, o);
      continue;
    }
    ASSERT_FALSE(o.stopped);
    // A transformed z may lose a part below the split's resolution (2^-63),
    // with the summation's warning; nothing else is written (a c within
    // 1e-10 of a pole is held exactly).
    for (const std::string& rec : o.records) {
      EXPECT_TRUE(rec == "  WARNING - IMAG PART OF Z WAS SET TO ZERO" ||
                  rec == "  WARNING - REAL PART OF Z WAS SET TO ZERO")
          << rec;
    }
    const double err = r.lnpfq == 1 ? testing::log_err(o.value, r.want) : testing::rel_err(o.value, r.want);
    EXPECT_LE(err, r.tol) << o.value;
    double& w = worst[r.route + (r.lnpfq ? " log" : "")];
    w = std::max(w, err);
  }
  for (const auto& [route, err] : worst) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", err);
    RecordProperty("worst_" + route, buf);
  }
}

// Real a, b, c and real z <= 1: an exact zero imaginary part, and the phase
// 0 or pi of the logarithm, on every route.
TEST(F21Annulus, RealCallsGiveRealResults) {
  int checked = 0;
  for (const Row& r : annulus_rows()) {
    if (r.a.imag() != 0.0 || r.b.imag() != 0.0 || r.c.imag() != 0.0 || r.z.imag() != 0.0) {
      continue;
    }
    SCOPED_TRACE(describe(r));
    const Outcome o = run_row(r);
    if (o.stopped && r.ode && beyond_ten(r)) continue;
    ASSERT_FALSE(o.stopped);
    if (r.lnpfq == 0) {
      EXPECT_EQ(o.value.imag(), 0.0);
    } else {
      EXPECT_TRUE(o.value.imag() == 0.0 || o.value.imag() == 3.14159265358979323846) << o.value;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
  // The rounding residue of the 1 - z formula before: -4.19e9 + 5.1e-7i.
  const Outcome o = testing::run({{2.0, 3.0}, {-0.5}, 0.96}, Entry::pfq);
  ASSERT_FALSE(o.stopped);
  EXPECT_EQ(o.value.imag(), 0.0);
  EXPECT_LT(o.value.real(), -4.18e9);
}

struct RouteCase {
  const char* what;
  Complex a, b, c, z;
  F21Route want;
};

// The route as a function of the call alone, at the edges of each choice.
TEST(F21Annulus, RouteChoiceAtItsEdges) {
  const double tiny = std::ldexp(1.0, -51);
  const Complex i(0.0, 1.0);
  const std::vector<RouteCase> cases = {
      {"a = -2: terminating", -2.0, 0.5, 1.7, 0.95, F21Route::Direct},
      {"b within 2 MACHEPS of -3", 0.5, -3.0 + tiny, 1.7, 0.97, F21Route::Direct},
      {"c = 0", 0.3, 0.7, 0.0, 0.95, F21Route::Direct},
      {"c = 200.1: the series settles within a few terms", 0.3, 0.4, 200.1, 0.95, F21Route::Direct},
      {"c = 200.1 at z = 0.98: its later ratios exceed 0.97", 0.3, 0.4, 200.1, 0.98,
       F21Route::OneMinusZ},
      {"c = 2: the series needs hundreds of terms", 0.3, 0.4, 2.0, 0.95, F21Route::OneMinusZ},
      {"a = 1e-8 at z = 0.95: the series, which warns of the split of a", 1e-8, 2.5, 0.5, 0.95,
       F21Route::Direct},
      {"a = 1e-8 at z = 0.99, where the series does not settle: c - b = -2, Euler's polynomial",
       1e-8, 2.5, 0.5, 0.99, F21Route::Euler},
      {"c = -2", 0.3, 0.7, -2.0, 0.95, F21Route::Direct},
      {"z = 1, Re(c - a - b) > 0", 0.3, 0.4, 2.5, 1.0, F21Route::Gauss},
      {"z = 1, c - a - b = 0: divergent, the series stops", 0.5, 0.5, 1.0, 1.0, F21Route::Direct},
      {"z = 1, Re(c - a - b) < 0", 1.0, 1.0, 1.5, 1.0, F21Route::Direct},
      {"c - a = -1: Euler's polynomial", 2.5, 0.3, 1.5, 0.95, F21Route::Euler},
      {"c - b = 0", 0.4, 1.2, 1.2, 0.95, F21Route::Euler},
      {"c - a - b = 0", 0.5, 0.5, 1.0, 0.95, F21Route::Integer},
      {"c - a - b = -3", 0.25, 0.25, -2.5, 0.95, F21Route::Integer},
      {"c - a - b = 1 + 1e-14", 0.25, 0.75, 2.0 + 1e-14, 0.95, F21Route::Integer},
      {"c - a - b = 1 + 1e-12", 0.25, 0.75, 2.0 + 1e-12, 0.95, F21Route::Band},
      {"c - a - b = 1 + 1e-12 i", 0.25, 0.75, 2.0 + 1e-12 * i, 0.95, F21Route::Band},
      {"c - a - b = 1.049", 0.25, 0.75, 2.049, 0.95, F21Route::Band},
      {"c - a - b = 1.051", 0.25, 0.75, 2.051, 0.95, F21Route::OneMinusZ},
      {"just above |z| = 0.9", 0.3, 0.7, 1.9, std::nextafter(0.9, 1.0), F21Route::OneMinusZ},
      {"z = -0.95: z/(z - 1) = 0.487", 0.3, 0.7, 1.9, -0.95, F21Route::Pfaff},
      {"z = i", 0.3, 0.7, 1.9, i, F21Route::Pfaff},
      {"z = -0.95, c = -2.97: Pfaff's denominator near a pole, continued", 0.3, 0.7, -2.97, -0.95,
       F21Route::Ode},
      {"z = -0.95, c = -2.95: Pfaff's", 0.3, 0.7, -2.95, -0.95, F21Route::Pfaff},
      {"z = -0.95, c = 0.03: near the pole at zero too", 0.3, 0.7, 0.03, -0.95, F21Route::Ode},
      {"z = -0.95, c = 0.05", 0.3, 0.7, 0.05, -0.95, F21Route::Pfaff},
      {"e^(i pi/3)", 0.3, 0.7, 1.9, Complex(0.5, std::sqrt(0.75)), F21Route::Ode},
      {"e^(i pi/3), c - a = -2: Euler's polynomial", 2.5, 0.3, 0.5, Complex(0.5, std::sqrt(0.75)),
       F21Route::Euler},
      {"z = -0.95, c - a = -1: Pfaff's, which terminates too", 2.5, 0.3, 1.5, -0.95, F21Route::Pfaff},
      {"e^(-i 56 deg): |1 - z| = 0.939", 0.3, 0.7, 1.9, std::polar(1.0, -56.0 * M_PI / 180.0),
       F21Route::OneMinusZ},
      {"e^(i 64 deg): |z/(z - 1)| = 0.946", 0.3, 0.7, 1.9, std::polar(1.0, 64.0 * M_PI / 180.0),
       F21Route::Pfaff},
      {"e^(i 59 deg): both above 0.97", 0.3, 0.7, 1.9, std::polar(1.0, 59.0 * M_PI / 180.0),
       F21Route::Ode},
  };
  for (const RouteCase& c : cases) {
    EXPECT_EQ(route_name(f21_route(c.a, c.b, c.c, c.z)), std::string(route_name(c.want))) << c.what;
  }
}

// No stop where a transformed argument has modulus 0.9 or less: a sweep of
// the annulus, values finite.
TEST(F21Annulus, NoStopWhereATransformedSeriesConverges) {
  for (double rad : {0.9000001, 0.95, 0.99, 1.0}) {
    for (int k = 0; k < 72; ++k) {
      const Complex z = std::polar(rad, k * 5.0 * M_PI / 180.0);
      const double r1 = std::abs(1.0 - z), r2 = std::abs(z) / r1;
      const F21Route route = f21_route(0.3, Complex(0.2, 0.1), 1.75, z);
      if (std::fmin(r1, r2) <= 0.9) {
        EXPECT_NE(route, F21Route::Ode) << z;
        const Outcome o = testing::run({{0.3, Complex(0.2, 0.1)}, {1.75}, z}, Entry::pfq);
        EXPECT_FALSE(o.stopped) << z;
        EXPECT_TRUE(std::isfinite(o.value.real()) && std::isfinite(o.value.imag())) << z;
      }
    }
  }
}

// Where no transformed series converges fast enough (around e^(+-i pi/3)),
// and where the halves of a transformed form cancel and the series itself is
// slow, the call continues along the differential equation: a value without
// records, value and logarithm, within 1e-10 of mpmath.
TEST(F21Annulus, ContinuesAlongTheEquationWhereNoSeriesIsFast) {
  const struct {
    Call call;
    Complex want;
  } cases[] = {
      {{{0.3, 0.7}, {2.1}, Complex(0.5, std::sqrt(0.75))},
       Complex(1.0162410616701144, 0.10586304938376633)},
      {{{0.3, 0.7}, {2.1}, Complex(0.5, -std::sqrt(0.75)), 1},
       std::log(Complex(1.0162410616701144, -0.10586304938376633))},
      {{{1.086, 2.835}, {4.206}, Complex(0.930546, -0.34867)},
       Complex(1.5949234343382404, -1.619696523177866)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call.z);
    const Outcome o = testing::run(c.call, Entry::pfq);
    ASSERT_FALSE(o.stopped);
    EXPECT_TRUE(o.records.empty()) << o.records.front();
    const double err = c.call.lnpfq ? testing::log_err(o.value, c.want) : testing::rel_err(o.value, c.want);
    EXPECT_LE(err, 1e-10) << o.value;
  }
}

// The integer limit with large terms and a part whose factor 1/G(a) is
// tiny: its sums are carried scaled and the tiny part may cancel inside, so
// the limit answers at once instead of leaving the call to the expansion
// (mpmath: ln 2F1 = 2.51e-111 + 7.08e-56i).
TEST(F21Annulus, IntegerLimitWithLargeTermsAndATinyPart) {
  const Call call{{1e-300, 511.0}, {16383.0}, Complex(0.95, 0.211), 1};
  EXPECT_EQ(f21_route(call.a[0], call.a[1], call.b[0], call.z), F21Route::Integer);
  Complex L;
  ASSERT_TRUE(f21_integer_log(call.a[0], call.a[1], 15872, call.z, L));
  const Outcome o = testing::run(call, Entry::pfq);
  ASSERT_FALSE(o.stopped);
  EXPECT_TRUE(o.records.empty());
  EXPECT_LT(testing::log_err(o.value, Complex(2.507242063211137e-111, 7.081302229408284e-56)), 1e-15)
      << o.value;
}

// Gauss's sum where 1/G(c - a) vanishes: zero, and the logarithm -inf,
// never the gamma function's pole stop.
TEST(F21Annulus, GaussSumVanishesAtAPoleOfTheDenominator) {
  const Outcome v = testing::run({{3.0, -1.5}, {2.0}, 1.0}, Entry::pfq);
  ASSERT_FALSE(v.stopped);
  EXPECT_EQ(v.value, Complex(0.0, 0.0));
  const Outcome l = testing::run({{3.0, -1.5}, {2.0}, 1.0, 1}, Entry::pfq);
  ASSERT_FALSE(l.stopped);
  EXPECT_EQ(l.value.real(), -INFINITY);
  EXPECT_TRUE(v.records.empty() && l.records.empty());
}

// The records of a route are those of the sums it runs: Pfaff's one sum
// writes the precision warning once and lowers NSIG; the expansion around an
// integer, which sums at many nodes, writes it once too.
TEST(F21Annulus, RecordsAreThoseOfTheSums) {
  const std::vector<std::string> precision = {
      "  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
      "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER", "WILL BE ACCURATE TO ONLY 15 DIGITS"};
  const struct {
    const char* what;
    Call call;
  } cases[] = {
      {"Pfaff", {{0.3, 0.7}, {2.1}, -1.0, 0, 0, 20}},
      {"1 - z", {{0.3, 0.7}, {1.9}, 0.95, 0, 0, 20}},
      {"band", {{0.3, 0.7}, {2.0 + 1e-6}, 0.95, 0, 0, 20}},
      {"Euler", {{2.5, 0.3}, {1.5}, 0.95, 0, 0, 20}},
  };
  for (const auto& c : cases) {
    const Outcome o = testing::run(c.call, Entry::pfq);
    ASSERT_FALSE(o.stopped) << c.what;
    EXPECT_EQ(o.records, precision) << c.what;
    EXPECT_EQ(o.nsig_after, 15) << c.what;
  }
  // The expansion's summations share 1 - z: one warning for its tiny part.
  const Outcome b = testing::run({{0.3, 0.7}, {2.0 + 1e-6}, Complex(0.95, 1e-20)}, Entry::pfq);
  ASSERT_FALSE(b.stopped);
  EXPECT_EQ(b.records, std::vector<std::string>{"  WARNING - IMAG PART OF Z WAS SET TO ZERO"});
  EXPECT_EQ(b.z_after, Complex(0.95, 1e-20));
  // A parameter part too small for the split: one warning, not one per node.
  const Outcome t = testing::run({{1e-300, 0.5}, {1.5 + 1e-6}, 0.95}, Entry::pfq);
  ASSERT_FALSE(t.stopped);
  EXPECT_EQ(t.records, std::vector<std::string>{" WARNING - REAL PART OF A( 1) WAS SET TO ZERO"});
  // The integer limit sums in doubles: no records; the caller's Z is untouched.
  const Outcome k = testing::run({{0.5, 0.5}, {1.0}, Complex(0.99, 1e-20), 0, 0, 20}, Entry::pfq);
  ASSERT_FALSE(k.stopped);
  EXPECT_TRUE(k.records.empty());
  EXPECT_EQ(k.z_after, Complex(0.99, 1e-20));
}

// The integer limit and the expansion in the distance to the integer are
// two independent formulas for c - a - b = m: they agree.
TEST(F21Annulus, IntegerLimitAgreesWithTheExpansionAtTheInteger) {
  const struct {
    Complex a, b;
    int m;
    Complex z;
  } cases[] = {
      {0.5, 0.5, 0, 0.999},
      {0.25, 0.625, 2, 0.95},
      {Complex(0.25, 0.5), Complex(-0.375, 0.25), 1, Complex(0.97, 0.1)},
      {0.3, 0.45, -3, 0.93},
      {Complex(1.5, -2.0), 0.75, 5, Complex(0.95, 0.1)},
      {0.5, 0.5, 0, 1.0 - 1e-15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.a) + " " + ::testing::PrintToString(c.b) + " m=" +
                 std::to_string(c.m) + " z=" + ::testing::PrintToString(c.z));
    Complex limit;
    ASSERT_TRUE(f21_integer_log(c.a, c.b, c.m, c.z, limit));
    int nsig = 15;
    testing::RecordCapture quiet;  // 1 - z = 1e-15 lies below the split's resolution
    const Complex expansion = f21_band_log(c.a, c.b, c.a + c.b + static_cast<double>(c.m), c.z, 0, nsig);
    EXPECT_LE(testing::log_err(limit, expansion), 1e-11) << limit << " " << expansion;
  }
}

}  // namespace
}  // namespace kestrom
