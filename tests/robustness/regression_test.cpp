// Inputs the fuzz targets found, each with the outcome it must now have.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "robustness/pfq_contract.hpp"

namespace {

using kestrom::Complex;
using kestrom::robustness::describe;
using kestrom::robustness::PfqCall;
using kestrom::robustness::PfqOutcome;

// Logarithms near zero: the sum is 1 + 1e-8, its logarithm held to about
// 1e-16 absolute by the conversion of the quotient. Before the loop finished
// on a sum that the terms no longer change, the relative test on the
// logarithm never held (the rounding of each pass is larger than TOL times
// 1e-8), and the call ran 65536 passes into the exactness-bound stop.
// mpmath values from reference/robustness_values.py.
TEST(FuzzRegression, LogarithmNearZeroFinishes) {
  const Complex w(-0.001, -0.001);
  struct Case {
    const char* what;
    std::vector<Complex> a, b;
    int nterms, nsig;
    Complex log;
    std::vector<std::string> records[2];  // for LNPFQ = 0 and 1
  };
  const std::string small_z =
      " WARNING - Z IS TOO SMALL--FINAL ANSWER WILL BE ACCURATE TO ONLY  8 DIGITS";
  const std::string b8_near_zero =
      " WARNING - B( 8) IS TOO NEAR A NONPOSITIVE INTEGER--FINAL ANSWER WILL BE ACCURATE TO "
      "ONLY  8 DIGITS";
  const Case cases[] = {
      {"2F1, found as fuzz input be05a575",
       {w, w},
       {{-0.001, 0.255}},
       20,
       13,
       {-7.8718496119931969e-9, -7.8049215903938861e-9},
       {{}, {small_z}}},
      {"1F8, found as fuzz input 80feceae",
       {w},
       {w, {-1, -1}, {-1, -1}, {-1, 6296.5}, {12.799, -1}, {-1, -1}, {-1, 6296.5}, w},
       13,
       13,
       {-4.5159893185829994e-10, -5.2780809757298839e-10},
       {{b8_near_zero}, {b8_near_zero, small_z}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PfqCall call;
    call.ip = static_cast<int>(c.a.size());
    call.iq = static_cast<int>(c.b.size());
    std::copy(c.a.begin(), c.a.end(), call.a.begin());
    std::copy(c.b.begin(), c.b.end(), call.b.begin());
    call.z = w;
    call.nterms = c.nterms;
    call.nsig = c.nsig;
    for (int lnpfq : {1, 0}) {
      call.lnpfq = lnpfq;
      const PfqOutcome out = kestrom::robustness::run_pfq(call);
      ASSERT_FALSE(out.stopped) << describe(call) << "\n" << describe(out);
      // z and b(8) = w are held to about 3e-9 of themselves: warned, not refused.
      EXPECT_EQ(out.records, c.records[lnpfq]);
      // Absolute: a logarithm near zero is known to the rounding of 1.
      const Complex log = lnpfq == 1 ? out.value : std::log(out.value);
      EXPECT_LE(std::abs(log - c.log), 1e-15) << "LNPFQ=" << lnpfq << ": " << out.value;
    }
  }
}

// A terminating series whose value, about e^737, lies beyond the double
// range but below the limit of the exponent-form conversion: the loop ended
// at its last term and returned inf + 0i with no record. It now stops with
// the exponent message, which advises LNPFQ = 1, and that logarithm is right.
// Found as fuzz input d6c587d4 (NTERMS = 4, NSIG = 4).
TEST(FuzzRegression, TerminatingSumBeyondTheDoubleRangeStops) {
  const double c = -132.53125;
  PfqCall call;
  call.ip = 4;
  call.iq = 5;
  call.a[0] = -8482.0;
  call.a[1] = -0.0647125244140625;
  call.a[2] = call.a[3] = c;
  for (int j = 0; j < 5; ++j) call.b[static_cast<std::size_t>(j)] = c;
  call.z = -230.0;
  call.nterms = 4;
  call.nsig = 4;

  const PfqOutcome out = kestrom::robustness::run_pfq(call);
  EXPECT_TRUE(out.stopped) << describe(out);
  EXPECT_EQ(out.stop_code, "");
  const std::vector<std::string> exponent = {
      " ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER",
      " THAN THE MAXIMUM MACHINE EXPONENT 322", " SUGGESTIONS:", " 1) RE-RUN USING LNPFQ=1.",
      " 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION"};
  EXPECT_EQ(out.records, exponent);

  call.lnpfq = 1;
  call.nterms = 0;
  call.nsig = 15;
  const PfqOutcome log = kestrom::robustness::run_pfq(call);
  ASSERT_FALSE(log.stopped) << describe(log);
  EXPECT_TRUE(log.records.empty());
  EXPECT_NEAR(log.value.real(), 737.04133627029375, 1e-12);
  EXPECT_EQ(log.value.imag(), 0.0);
}

}  // namespace
