// 1F1 and 0F1 at large |z| by the asymptotic expansion: values and
// logarithms against mpmath where the route takes them, the series where
// its bound does not reach double precision, the truncation bound of the U
// expansion against the error it makes, and the records of the route.
// The evaluator's headers first: <signal.h>, which gtest brings in, defines a
// macro NSIG that would replace their parameter name.
#include "evaluator/u_expansion.hpp"
#include "summation/hyper_support.hpp"
#include "support/reference_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Entry;
using testing::Outcome;
using testing::Records;

const testing::ReferenceTable& table() {
  static const testing::ReferenceTable t("large_z_values.csv");
  return t;
}

Call call_of(const testing::ReferenceRow& row) {
  Call c;
  if (row.text("kind") == "f11") c.a = {row.complex("a")};
  c.b = {row.complex("b")};
  c.z = row.complex("z");
  c.lnpfq = row.integer("log");
  return c;
}

// The route takes exactly the calls it should, and pfq's result is within
// the tolerance of mpmath's, by the expansion or by the series.
TEST(LargeZExpansion, ValuesAndRouteAgainstMpmath) {
  for (const auto& row : table().rows()) {
    if (row.text("kind") == "u") continue;
    SCOPED_TRACE(row.text("name"));
    Call c = call_of(row);
    Complex z = c.z;
    int nsig = 15;
    Complex v;
    const bool taken = pfq_large_z(c.a.data(), c.b.data(), static_cast<int>(c.a.size()), z,
                                   c.lnpfq, 0, nsig, v);
    EXPECT_EQ(taken, row.integer("expansion") == 1);
    const Outcome o = testing::run(c, Entry::pfq);
    ASSERT_FALSE(o.stopped) << o.message;
    if (taken) {
      EXPECT_EQ(o.value, v);
      EXPECT_TRUE(o.records.empty());
    }
    EXPECT_LE(testing::rel_err(o.value, row.value()), row.number("tol"))
        << o.value << " want " << row.value();
  }
}

// |U(a, b, w) w^a - S| stays within the bound, which is not vacuous; zero
// where the expansion terminates.
TEST(LargeZExpansion, TruncationBoundHolds) {
  for (const auto& row : table().rows()) {
    if (row.text("kind") != "u") continue;
    SCOPED_TRACE(row.text("name"));
    const Complex w = row.complex("z");
    const USum u =
        u_expansion(row.complex("a"), row.complex("b"), std::abs(w), row.number("phi"));
    const double err = std::abs(u.S - row.value());
    EXPECT_LE(err, u.bound + 4e-16 * std::abs(row.value())) << "bound " << u.bound;
    EXPECT_LT(u.bound, 1e-3);
    if (row.text("name") == "u_terminating") {
      EXPECT_EQ(u.bound, 0.0);
    } else {
      EXPECT_GT(u.bound, 1e-15);  // the rows are chosen so that the bound is tested
    }
  }
}

// The route writes the closed forms' records: parts set to zero, nsig
// above 15; NTERMS beyond the arrays and values beyond the double range are
// left to the series and its stops.
TEST(LargeZExpansion, RecordsAndStopsOfTheRoute) {
  {
    const Outcome o = testing::run({{{1.0, 1e-20}}, {2.0}, {-100.0, 1e-20}, 0, 0, 20}, Entry::pfq);
    ASSERT_FALSE(o.stopped);
    EXPECT_EQ(o.records, (Records{" WARNING - IMAG PART OF A( 1) WAS SET TO ZERO",
                                  "  WARNING - IMAG PART OF Z WAS SET TO ZERO",
                                  "  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
                                  "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER",
                                  "WILL BE ACCURATE TO ONLY 15 DIGITS"}));
    EXPECT_EQ(o.z_after, Complex(-100.0, 0.0));
    EXPECT_EQ(o.nsig_after, 15);
    EXPECT_LE(testing::rel_err(o.value, 0.01), 4e-16);
  }
  {
    Complex z(-100.0, 0.0);
    int nsig = 15;
    Complex v;
    const Complex a(1.0), b(2.0);
    EXPECT_FALSE(pfq_large_z(&a, &b, 1, z, 0, 777, nsig, v));
    const Outcome o = testing::run({{1.0}, {2.0}, {800.0, 0.0}}, Entry::pfq);
    ASSERT_TRUE(o.stopped);
    EXPECT_EQ(o.kind, StopKind::out_of_range);
  }
}

}  // namespace
}  // namespace kestrom
