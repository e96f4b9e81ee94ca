// hypergeometric(): the reference values of every route, the series route's agreement with pfq,
// NaN inputs, stops, and the many-calls form on several threads.
#include "function/function_support.hpp"
#include "evaluator/many.hpp"
#include "evaluator/pfq.hpp"
#include "function/route.hpp"
#include "support/reference_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::ReferenceTable;
using testing::relative_error;
using testing::run_function;

const char* route_name(FunctionRoute r) {
  switch (r) {
    case FunctionRoute::Series: return "Series";
    case FunctionRoute::Polynomial: return "Polynomial";
    case FunctionRoute::Binomial: return "Binomial";
    case FunctionRoute::F21Outside: return "F21Outside";
    case FunctionRoute::Inversion: return "Inversion";
    case FunctionRoute::F20: return "F20";
    case FunctionRoute::Divergent: return "Divergent";
  }
  return "?";
}

TEST(Hypergeometric, ReferenceValuesByRoute) {
  const ReferenceTable table("function_values.csv");
  for (const auto& row : table.rows()) {
    SCOPED_TRACE(row.text("name"));
    const auto a = row.list("a"), b = row.list("b");
    const Complex z = row.complex("z");
    EXPECT_STREQ(route_name(function_route(a, b, z)), row.text("route").c_str());
    FunctionOptions o;
    o.log = row.integer("log") == 1;
    o.regularized = row.integer("regularized") == 1;
    const auto out = run_function(a, b, z, o);
    ASSERT_FALSE(out.stop) << out.stop->message();
    EXPECT_LE(relative_error(out.value, row.value(), o.log), row.number("tol"))
        << out.value << " want " << row.value();
  }
}

// Real parameters and a real z where the function is real: a real value (the logarithm's imaginary
// part 0 or pi), its real part within the row's units in the last place of mpmath's double.
TEST(Hypergeometric, RealInputsGiveRealValues) {
  const ReferenceTable table("function_real_values.csv");
  for (const auto& row : table.rows()) {
    SCOPED_TRACE(row.text("name"));
    FunctionOptions o;
    o.log = row.integer("log") == 1;
    o.regularized = row.integer("regularized") == 1;
    const auto out = run_function(row.list("a"), row.list("b"), row.complex("z"), o);
    ASSERT_FALSE(out.stop) << out.stop->message();
    EXPECT_TRUE(out.records.empty());
    const Complex want = row.value();
    EXPECT_EQ(out.value.imag(), want.imag()) << out.value;
    const double ulp = std::nextafter(std::fabs(want.real()), INFINITY) - std::fabs(want.real());
    EXPECT_LE(std::fabs(out.value.real() - want.real()) / ulp, row.number("ulps"))
        << std::hexfloat << out.value.real() << " want " << want.real();
  }
}

// 1F0 = (1 - z)^(-a) on the unit circle, z != 1, where its series does not settle.
TEST(Hypergeometric, BinomialOnTheUnitCircle) {
  const ReferenceTable table("binomial_circle.csv");
  for (const auto& row : table.rows()) {
    SCOPED_TRACE(row.text("name"));
    FunctionOptions o;
    o.log = row.integer("log") == 1;
    const auto out = run_function(row.list("a"), {}, row.complex("z"), o);
    ASSERT_FALSE(out.stop) << out.stop->message();
    EXPECT_TRUE(out.records.empty());
    EXPECT_LE(relative_error(out.value, row.value(), o.log), row.number("tol"))
        << out.value << " want " << row.value();
  }
}

// 2F1 inside the disc near e^(+-i pi/3): pfq's outcome, a value within 1e-10 of mpmath's or pfq's
// stop where its continuation cannot bound the error, never a value far off.
TEST(Hypergeometric, F21NearTheArcIsPfqsOutcome) {
  const ReferenceTable table("function_arc_values.csv");
  for (const auto& row : table.rows()) {
    SCOPED_TRACE(row.text("name"));
    const auto a = row.list("a"), b = row.list("b");
    const auto out = run_function(a, b, row.complex("z"));
    Complex Z = row.complex("z");
    int nsig = 15;
    std::optional<Stop> pfq_stop;
    Complex pfq_value;
    try {
      pfq_value = pfq(a.data(), b.data(), 2, 1, Z, 0, 0, nsig);
    } catch (const Stop& s) {
      pfq_stop = s;
    }
    if (pfq_stop) {
      ASSERT_TRUE(out.stop) << out.value << " want " << row.value();
      EXPECT_EQ(out.stop->kind(), pfq_stop->kind());
      continue;
    }
    ASSERT_FALSE(out.stop) << out.stop->message();
    EXPECT_EQ(out.value, pfq_value);
    EXPECT_LE(relative_error(out.value, row.value(), false), 1e-10) << out.value << " want " << row.value();
  }
}

// The form of 2F1 outside the disc: the smaller argument, the equation near e^(+-i pi/3).
TEST(Hypergeometric, F21OutsideFormFollowsTheSmallerArgument) {
  struct Case {
    Complex z;
    F21OutsideForm form;
  };
  const Complex corner(0.5, 0.8660254037844386), past = std::polar(1.0, 1.0471975511965976 + 0.03);
  const std::vector<Case> cases = {
      {{-3.0, 0.0}, F21OutsideForm::Inversion},     // z/(z - 1) = 0.75, 1/z = -0.33
      {{-1.5, 0.0}, F21OutsideForm::Pfaff},         // 0.6 against 0.67
      {{5.0, 0.0}, F21OutsideForm::Inversion},      // on the cut
      {{0.5, 3.0}, F21OutsideForm::Inversion},      // Re z = 1/2: |z/(z - 1)| = 1
      {{-0.2, 1.05}, F21OutsideForm::Pfaff},        // 0.67 against 0.94
      {past * 1.01, F21OutsideForm::Equation},      // 0.98 against 0.99
      {std::conj(past) * 1.02, F21OutsideForm::Equation},
      {corner * 1.01, F21OutsideForm::Inversion},   // Re z > 1/2
      {corner * 1.2, F21OutsideForm::Inversion},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(f21_outside_form(c.z)), static_cast<int>(c.form)) << c.z;
  }
}

// Infinite inputs are refused as pfq refuses them, at any z.
TEST(Hypergeometric, InfiniteInputIsPfqsRefusal) {
  for (const Complex z : {Complex(INFINITY, 0.0), Complex(0.5, 0.0), Complex(-3.0, 1.0)}) {
    const bool z_infinite = std::isinf(z.real());
    const auto out = run_function({0.5, z_infinite ? 1.0 : INFINITY}, {2.0}, z);
    ASSERT_TRUE(out.stop);
    EXPECT_EQ(out.stop->kind(), StopKind::bad_argument);
    EXPECT_EQ(out.records, std::vector<std::string>{"  ERROR IN INPUT ARGUMENTS: A, B AND Z MUST BE FINITE"});
  }
}

// Where the series serves, the value is pfq's, bit for bit, with pfq's records.
TEST(Hypergeometric, SeriesRouteIsPfqBitForBit) {
  struct Case {
    std::vector<Complex> a, b;
    Complex z;
    int lnpfq;
  };
  const std::vector<Case> cases = {
      {{0.5, 1.0}, {2.0}, {0.5, 0.2}, 0},
      {{0.5, 1.0}, {2.0}, {0.95, 0.1}, 0},     // the annulus routes
      {{1.0}, {2.0}, {800.0, 0.0}, 1},
      {{}, {}, {1e-13, 0.5}, 0},               // a part set to zero, with its warning
      {{1.5, 2.0, 0.5}, {3.0, 4.0}, {-0.7, 0.3}, 0},
  };
  for (const Case& c : cases) {
    Complex z = c.z;
    int nsig = 15;
    std::vector<std::string> want_records;
    Complex want;
    {
      SinkGuard guard([&](std::string_view line) { want_records.emplace_back(line); });
      want = pfq(c.a.data(), c.b.data(), static_cast<int>(c.a.size()), static_cast<int>(c.b.size()), z,
                 c.lnpfq, 0, nsig);
    }
    FunctionOptions o;
    o.log = c.lnpfq == 1;
    const auto out = run_function(c.a, c.b, c.z, o);
    ASSERT_FALSE(out.stop);
    EXPECT_EQ(std::memcmp(&out.value, &want, sizeof want), 0) << out.value << " " << want;
    EXPECT_EQ(out.records, want_records);
  }
}

// 1F1(1; 2; -1000): the value mode stops on the exponent, the logarithm's exponential fits;
// the held-back records of the value mode are not written.
TEST(Hypergeometric, ValueFromLogarithmWhereValueModeOverflows) {
  const auto out = run_function({1.0}, {2.0}, -1000.0);
  ASSERT_FALSE(out.stop);
  EXPECT_NEAR(out.value.real(), 1e-3, 1e-15);
  EXPECT_EQ(out.value.imag(), 0.0);
  EXPECT_TRUE(out.records.empty());
  // A value beyond the double range: the value mode's records and stop.
  const auto big = run_function({1.0}, {2.0}, 800.0);
  ASSERT_TRUE(big.stop);
  EXPECT_EQ(big.stop->kind(), StopKind::out_of_range);
  EXPECT_EQ(big.records, big.stop->records());
}

// A continued form that cancels says how far its result may be off; one that does not, nothing.
TEST(Hypergeometric, CancellingFormWritesItsErrorEstimate) {
  const auto quiet = run_function({1.0, 1.0}, {}, -0.1);  // the Borel integral
  ASSERT_FALSE(quiet.stop);
  EXPECT_TRUE(quiet.records.empty());
  const auto loud = run_function({-0.5, -1.25}, {}, 0.01);  // no Borel integral: U, x = -100
  ASSERT_FALSE(loud.stop);
  ASSERT_EQ(loud.records.size(), 1u);
  const std::string prefix = " WARNING - 2F0: ESTIMATED RELATIVE ERROR OF THE RESULT ";
  EXPECT_EQ(loud.records[0].substr(0, prefix.size()), prefix) << loud.records[0];
}

TEST(Hypergeometric, NanInputGivesNanWithoutRecords) {
  const double nan = std::nan("");
  const std::vector<std::vector<std::vector<Complex>>> inputs = {
      {{0.5, 1.0}, {2.0}, {{nan, 0.0}}}, {{0.5, {1.0, nan}}, {2.0}, {0.5}}, {{1.0}, {nan}, {-3.0}},
      {{1.0, 1.0, 1.0}, {}, {{0.0, nan}}}};
  for (const auto& in : inputs) {
    for (bool reg : {false, true}) {
      FunctionOptions o;
      o.regularized = reg;
      const auto out = run_function(in[0], in[1], in[2][0], o);
      ASSERT_FALSE(out.stop);
      EXPECT_TRUE(std::isnan(out.value.real()) && std::isnan(out.value.imag()));
      EXPECT_TRUE(out.records.empty());
    }
  }
}

TEST(Hypergeometric, DivergentSeriesStops) {
  const auto out = run_function({1.0, 1.0, 1.0}, {}, 0.01);
  ASSERT_TRUE(out.stop);
  EXPECT_EQ(out.stop->kind(), StopKind::divergent_series);
  EXPECT_EQ(out.stop->message(),
            "evaluation stopped: series does not converge (IP=3 IQ=0: THE SERIES DIVERGES FOR EVERY "
            "NONZERO Z AND NO SUM OF IT IS BUILT--NO VALUE IS RETURNED)");
  EXPECT_EQ(out.records, out.stop->records());
}

// The many-calls form: function calls give what hypergeometric gives, on one thread or many.
TEST(Hypergeometric, ManyCallsOnThreadsGiveOneThreadsOutcomes) {
  const std::vector<Complex> a = {0.5, 1.0}, b = {2.0}, a1 = {1.0}, b1 = {2.0}, bp = {-1.0};
  std::vector<PfqCall> calls;
  for (int k = 0; k < 300; ++k) {
    PfqCall c;
    c.function = true;
    c.a = a;
    c.b = b;
    c.z = std::polar(0.2 + 0.002 * k, 0.1 * k);
    if (k % 10 == 3) {
      c.a = a1;
      c.b = b1;
      c.z = -1000.0 - k;
    }
    if (k % 10 == 5) {
      c.b = bp;
      c.regularized = true;
    }
    if (k % 10 == 7) c.lnpfq = 1;
    if (k == 150) c.lnpfq = 2;  // refused
    calls.push_back(c);
  }
  std::vector<PfqCall> one = calls, many = calls;
  ManyOptions o1, o8;
  o1.threads = 1;
  o8.threads = 8;
  o8.on_caller_until = std::chrono::microseconds{0};
  const auto r1 = pfq_many(one, o1);
  const auto r8 = pfq_many(many, o8);
  ASSERT_EQ(r1.size(), calls.size());
  ASSERT_EQ(r8.size(), calls.size());
  for (std::size_t k = 0; k < calls.size(); ++k) {
    EXPECT_EQ(std::memcmp(&r1[k].value, &r8[k].value, sizeof(Complex)), 0);
    EXPECT_EQ(r1[k].records, r8[k].records);
    EXPECT_EQ(r1[k].stopped(), r8[k].stopped());
    if (k == 150) {
      ASSERT_TRUE(r1[k].stopped());
      EXPECT_EQ(r1[k].stop->kind(), StopKind::bad_argument);
      continue;
    }
    FunctionOptions fo;
    fo.log = calls[k].lnpfq == 1;
    fo.regularized = calls[k].regularized;
    const auto want = run_function({calls[k].a.begin(), calls[k].a.end()},
                                   {calls[k].b.begin(), calls[k].b.end()}, calls[k].z, fo);
    ASSERT_FALSE(r1[k].stopped()) << k;
    EXPECT_EQ(std::memcmp(&r1[k].value, &want.value, sizeof(Complex)), 0) << k;
  }
}

}  // namespace
}  // namespace kestrom
