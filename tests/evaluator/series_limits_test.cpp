// Calls at the limits of the series path against mpmath
// (tests/data/series_limits.csv, reference/series_limits.py): each returns
// the function's value, or says what it returns, or stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/call.hpp"
#include "support/reference_table.hpp"

namespace {

using kestrom::Complex;
using kestrom::StopKind;
using kestrom::testing::Call;
using kestrom::testing::Entry;
using kestrom::testing::Outcome;
using kestrom::testing::ReferenceRow;

const kestrom::testing::ReferenceTable& series_limits() {
  static const kestrom::testing::ReferenceTable table("series_limits.csv");
  return table;
}

std::vector<const ReferenceRow*> family(const std::string& name) {
  std::vector<const ReferenceRow*> rows;
  for (const ReferenceRow& r : series_limits().rows()) {
    if (r.text("family") == name) rows.push_back(&r);
  }
  return rows;
}

Call call_of(const ReferenceRow& r, int lnpfq) {
  return Call{r.list("a"), r.list("b"), r.complex("z"), lnpfq};
}

// The error of a logarithm against max(1, |ln F|).
double log_error(const Complex& got, const Complex& want) {
  return std::abs(got - want) / std::max(1.0, std::abs(want));
}

bool has_record(const Outcome& out, const std::string& text) {
  return std::any_of(out.records.begin(), out.records.end(),
                     [&](const std::string& r) { return r.find(text) != std::string::npos; });
}

// Complex z near the exponent limit: a value whose parts are both doubles is
// returned to 1e-9, else the call stops with the exponent message; the
// logarithm is right in either case. Before, the convergence test took an
// overflowing modulus |CURVAL| = inf for a pass, and the loop returned the
// first partial sum whose modulus left the double range.
TEST(SeriesLimits, ComplexValueNearTheDoubleRangeIsRightOrStops) {
  for (const ReferenceRow* r : family("overflow")) {
    SCOPED_TRACE(r->text("name"));
    const Outcome out = kestrom::testing::run(call_of(*r, 0), Entry::pfq);
    if (r->integer("fits") == 1) {
      ASSERT_FALSE(out.stopped) << out.message;
      EXPECT_TRUE(out.records.empty());
      EXPECT_LE(std::abs(out.value - r->value()), 1e-9 * std::abs(r->value())) << out.value;
    } else {
      ASSERT_TRUE(out.stopped) << out.value;
      EXPECT_EQ(out.kind, StopKind::out_of_range);
      EXPECT_TRUE(has_record(out, " 1) RE-RUN USING LNPFQ=1."));
    }
    const Outcome lg = kestrom::testing::run(call_of(*r, 1), Entry::pfq);
    ASSERT_FALSE(lg.stopped) << lg.message;
    EXPECT_LE(log_error(lg.value, r->complex("log")), 1e-9) << lg.value;
  }
}

// The relative error the divergence warning states.
double stated_error(const Outcome& out) {
  const std::string key = " WITH AN ESTIMATED RELATIVE ERROR OF";
  for (const std::string& line : out.records) {
    if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + key.size(), nullptr);
  }
  return -1.0;
}

// p > q + 1: the series diverges. Where a term falls below the tolerance the
// result is the sum truncated there, with a warning whose estimated error
// (plus 1e-9 for the inputs' grid) bounds the distance to mpmath's Borel
// sum; otherwise the call stops with the divergence message, of kind
// divergent_series. Before, the first kind came without a record, the second
// stopped with the exponent or exactness messages.
TEST(SeriesLimits, DivergentSeriesSaysWhatItReturnsOrStops) {
  const std::vector<std::string> stop_text = {
      "", "", " THE SERIES DIVERGES AND NO TERM FALLS BELOW THE TOLERANCE 0.10000E-14 OF THE SUM",
      " BEFORE THE TERMS GROW AGAIN--NO VALUE IS RETURNED"};
  int values = 0, stops = 0;
  for (const ReferenceRow* r : family("divergent")) {
    for (int lnpfq : {0, 1}) {
      SCOPED_TRACE(r->text("name") + " LNPFQ=" + std::to_string(lnpfq));
      const Outcome out = kestrom::testing::run(call_of(*r, lnpfq), Entry::pfq);
      if (out.stopped) {
        ++stops;
        EXPECT_EQ(out.kind, StopKind::divergent_series);
        ASSERT_EQ(out.records.size(), 4u);
        EXPECT_EQ(out.records[0], "");
        EXPECT_EQ(out.records[1].rfind(" IP=", 0), 0u) << out.records[1];
        EXPECT_EQ(out.records[2], stop_text[2]);
        EXPECT_EQ(out.records[3], stop_text[3]);
        continue;
      }
      ++values;
      ASSERT_EQ(out.records.size(), 4u);
      EXPECT_EQ(out.records[0], "");
      EXPECT_EQ(out.records[1].rfind(" WARNING - IP=", 0), 0u) << out.records[1];
      EXPECT_EQ(out.records[2],
                " THE SERIES DIVERGES: THE RESULT IS ITS SUM TRUNCATED AT A TERM NEAR THE SMALLEST,");
      const double stated = stated_error(out);
      ASSERT_GE(stated, 0.0) << out.records[3];
      const Complex want = lnpfq == 0 ? r->value() : r->complex("log");
      const double err = lnpfq == 0 ? std::abs(out.value - want) / std::abs(want)
                                    : log_error(out.value, want);
      EXPECT_LE(err, stated + 1e-9) << out.value;
    }
  }
  // The table holds both outcomes.
  EXPECT_GT(values, 0);
  EXPECT_GT(stops, 0);
}

// p = q + 1 with 0.99 <= |z| < 1, value and logarithm: right to 1e-9 (the
// logarithm of max(1, |ln F|)), or the exactness stop of a sum that needs
// more terms than the exact range allows. Before, the conversion of the
// quotient was off by up to 1e-10 at the exponents of such sums, and a pass
// whose logarithm jumped by less than that noise passed the relative test
// early: 1F0(8; ; 1 - 2^-10) came back 1.7e-7 off.
TEST(SeriesLimits, LogarithmNearOneIsRightOrStops) {
  for (const ReferenceRow* r : family("log_near_one")) {
    for (int lnpfq : {0, 1}) {
      SCOPED_TRACE(r->text("name") + " LNPFQ=" + std::to_string(lnpfq));
      const Outcome out = kestrom::testing::run(call_of(*r, lnpfq), Entry::pfq);
      if (out.stopped) {
        EXPECT_EQ(out.kind, StopKind::exactness_bound);
        continue;
      }
      const double err = lnpfq == 0 ? std::abs(out.value - r->value()) / std::abs(r->value())
                                    : log_error(out.value, r->complex("log"));
      EXPECT_LE(err, 1e-9) << out.value;
    }
  }
}

// Long sums at exact binary inputs reach the accuracy of short ones: 1e-11
// in both modes. Before, the noise of the conversion set a floor of 5e-11 to
// 2e-10 that did not depend on the digit count.
TEST(SeriesLimits, LongSumsHaveNoConversionFloor) {
  for (const ReferenceRow* r : family("long_sum")) {
    for (int lnpfq : {0, 1}) {
      SCOPED_TRACE(r->text("name") + " LNPFQ=" + std::to_string(lnpfq));
      const Outcome out = kestrom::testing::run(call_of(*r, lnpfq), Entry::pfq);
      ASSERT_FALSE(out.stopped) << out.message;
      EXPECT_TRUE(out.records.empty());
      const double err = lnpfq == 0 ? std::abs(out.value - r->value()) / std::abs(r->value())
                                    : log_error(out.value, r->complex("log"));
      EXPECT_LE(err, 1e-11) << out.value;
    }
  }
}

}  // namespace
