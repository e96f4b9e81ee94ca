// Inputs the fuzz targets found, each with the outcome it must now have.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "robustness/pfq_contract.hpp"
#include "support/reference_table.hpp"

namespace {

using kestrom::Complex;
using kestrom::robustness::describe;
using kestrom::testing::Call;
using kestrom::testing::Entry;
using kestrom::testing::Outcome;

// Logarithms near zero: the sum is 1 + 1e-8, its logarithm held to about
// 1e-16 absolute by the conversion of the quotient. Before the loop finished
// on a sum that the terms no longer change, the relative test on the
// logarithm never held (the rounding of each pass is larger than TOL times
// 1e-8), and the call ran 65536 passes into the exactness-bound stop.
// mpmath values from reference/robustness_values.py.
const kestrom::testing::ReferenceTable& robustness_values() {
  static const kestrom::testing::ReferenceTable table("robustness_values.csv");
  return table;
}

TEST(FuzzRegression, LogarithmNearZeroFinishes) {
  // a = b = z = -0.001 - 0.001i
  struct Case {
    const char* name;  // of the call in robustness_values.csv
    int nterms, nsig;
    std::vector<std::string> records[2];  // for LNPFQ = 0 and 1
  };
  // Every part is held exactly by the split form: no record.
  const Case cases[] = {
      {"2F1 fuzz be05a575", 20, 13, {{}, {}}},
      {"1F8 fuzz 80feceae", 13, 13, {{}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kestrom::testing::ReferenceRow& row = robustness_values().row(c.name);
    const Complex want_log = row.value();
    Call call = row.call();
    call.nterms = c.nterms;
    call.nsig = c.nsig;
    for (int lnpfq : {1, 0}) {
      call.lnpfq = lnpfq;
      const Outcome out = kestrom::testing::run(call, Entry::pfq);
      ASSERT_FALSE(out.stopped) << describe(call) << "\n" << describe(out);
      EXPECT_EQ(out.records, c.records[lnpfq]);
      // Absolute: a logarithm near zero is known to the rounding of 1.
      const Complex log = lnpfq == 1 ? out.value : std::log(out.value);
      EXPECT_LE(std::abs(log - want_log), 1e-15) << "LNPFQ=" << lnpfq << ": " << out.value;
    }
  }
}

// A terminating series whose value, about e^737, lies beyond the double
// range but below the limit of the exponent-form conversion: the loop ended
// at its last term and returned inf + 0i with no record. It now stops with
// the exponent message, which advises LNPFQ = 1, and that logarithm is right.
// Found as fuzz input d6c587d4 (NTERMS = 4, NSIG = 4).
TEST(FuzzRegression, TerminatingSumBeyondTheDoubleRangeStops) {
  // c = -132.53125
  const kestrom::testing::ReferenceRow& row = robustness_values().row("4F5 fuzz d6c587d4");
  Call call = row.call();
  call.lnpfq = 0;
  call.nterms = 4;
  call.nsig = 4;

  const Outcome out = kestrom::testing::run(call, Entry::pfq);
  EXPECT_TRUE(out.stopped) << describe(out);
  EXPECT_EQ(out.code, "");
  const std::vector<std::string> exponent = {
      " ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER",
      " THAN THE MAXIMUM MACHINE EXPONENT 322", " SUGGESTIONS:", " 1) RE-RUN USING LNPFQ=1.",
      " 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION"};
  EXPECT_EQ(out.records, exponent);

  call.lnpfq = 1;
  call.nterms = 0;
  call.nsig = 15;
  const Outcome log = kestrom::testing::run(call, Entry::pfq);
  ASSERT_FALSE(log.stopped) << describe(log);
  EXPECT_TRUE(log.records.empty());
  EXPECT_NEAR(log.value.real(), row.value().real(), 1e-12);
  EXPECT_EQ(log.value.imag(), 0.0);
}

// 2F1 with a parameter near the double range: the transformed forms combine
// logarithms of gamma values that give inf - inf, and the logarithm came back
// NaN + NaN i, reported as success. The logarithm of such a value is itself
// beyond the double range: the call stops, in both modes (out_of_range). Found by the pfq
// fuzz target: Gauss's sum at z = 1 (crash-d0fba6ac, NTERMS = 8, NSIG = 772)
// and a transformed series on |z| = 1 (crash-b7b09a1e).
TEST(FuzzRegression, TransformedFormWhoseLogarithmIsNoDoubleStops) {
  struct Case {
    Call call;
    const char* at;  // the point, as the record writes it
  };
  Case cases[] = {
      {{{{0x1.05e353f7ced91p+0, 0.0}, {-0x1.4d20200406p+1019, 0x0.0010d030127p-1022}},
        {{0x1.0604300005ep-1019, 0.0}},
        {1.0, 0.0}},
       "( 0.10000E+01, 0.00000E+00)"},
      {{{{-0x1.0000000000018p+769, 0x0.000000000f1p-1022}, {0x0.000000000014p-1022, 0.0}},
        {{0x0.00000400cp-1022, 0.0}},
        {0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bccp-1}},
       "( 0.70711E+00, 0.70711E+00)"},
  };
  cases[0].call.nterms = 8;
  cases[0].call.nsig = 772;
  for (Case& c : cases) {
    for (int lnpfq : {1, 0}) {
      c.call.lnpfq = lnpfq;
      const Outcome out = kestrom::testing::run(c.call, Entry::pfq);
      ASSERT_TRUE(out.stopped) << describe(c.call) << "\n" << describe(out);
      EXPECT_EQ(out.kind, kestrom::StopKind::out_of_range);
      // The value stops with the exponent message or with this one, as the
      // route meets the range first.
      if (lnpfq == 0) continue;
      const std::vector<std::string> records = {
          "",
          std::string(" 2F1 AT Z=") + c.at +
              ": THE LOGARITHM OF THE VALUE LIES BEYOND THE DOUBLE RANGE",
          " OR IS NOT A NUMBER--NO VALUE IS RETURNED"};
      EXPECT_EQ(out.stop_records, records) << describe(c.call);
    }
  }
}

}  // namespace
