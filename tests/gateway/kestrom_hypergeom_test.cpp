// The host-free layer of kestrom_hypergeom: option names and values, the
// engine's call of an element, each element's status and the warnings of a
// call.
#include "evaluator/many.hpp"
#include "gateway/kestrom_hypergeom.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kestrom {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A name must match in full once case is set aside: prefixes, longer words, a trailing blank and
// the empty name all give nullopt.
TEST(HypergeomOptions, NamesInAnyCaseAndNothingElse) {
  struct Case {
    const char* name;
    std::optional<HypergeomOption> option;
  };
  const Case cases[] = {
      {"Log", HypergeomOption::log},
      {"log", HypergeomOption::log},
      {"LOG", HypergeomOption::log},
      {"nSiG", HypergeomOption::nsig},
      {"NTerms", HypergeomOption::nterms},
      {"nterms", HypergeomOption::nterms},
      {"REGULARIZED", HypergeomOption::regularized},
      {"", std::nullopt},
      {"Lo", std::nullopt},
      {"Logs", std::nullopt},
      {"NSig ", std::nullopt},
      {"Regularised", std::nullopt},
      {"lnpfq", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hypergeom_option(c.name), c.option) << '"' << c.name << '"';
  }
  EXPECT_STREQ(hypergeom_option_name(HypergeomOption::nsig), "NSig");
  EXPECT_STREQ(hypergeom_option_name(HypergeomOption::regularized), "Regularized");
}

TEST(HypergeomOptions, ValuesOfTheirKindAreSetOthersRefused) {
  // The refusal is only the end of a sentence; mexFunction's messages put "option 'NSig': the
  // value" in front of it.
  struct Case {
    HypergeomOption option;
    double value;
    const char* refusal;  // empty: accepted
  };
  const char* logical = "must be true or false (1 or 0)";
  const char* integer = "must be an integer in the 32-bit range";
  // Out-of-range integers are refused, not saturated: 2147483647 is the largest int and accepted,
  // 2147483648 is one more and refused. NaN equals neither 0 nor 1 and is no integer, so both
  // kinds refuse it.
  const Case cases[] = {
      {HypergeomOption::log, 1.0, ""},
      {HypergeomOption::log, 0.0, ""},
      {HypergeomOption::log, 2.0, logical},
      {HypergeomOption::log, kNaN, logical},
      {HypergeomOption::regularized, 0.5, logical},
      {HypergeomOption::nsig, 10.0, ""},
      {HypergeomOption::nsig, -3.0, ""},
      {HypergeomOption::nsig, 10.5, integer},
      {HypergeomOption::nsig, kNaN, integer},
      {HypergeomOption::nterms, 2147483647.0, ""},
      {HypergeomOption::nterms, 2147483648.0, integer},
      {HypergeomOption::nterms, -INFINITY, integer},
  };
  for (const Case& c : cases) {
    HypergeomSettings s;
    EXPECT_EQ(set_hypergeom_option(s, c.option, c.value), c.refusal)
        << hypergeom_option_name(c.option) << " = " << c.value;
  }
  // One object takes all four options in turn, which shows that setting one does not disturb
  // another.
  HypergeomSettings s;
  EXPECT_EQ(set_hypergeom_option(s, HypergeomOption::log, 1.0), "");
  EXPECT_EQ(set_hypergeom_option(s, HypergeomOption::regularized, 1.0), "");
  EXPECT_EQ(set_hypergeom_option(s, HypergeomOption::nsig, 12.0), "");
  EXPECT_EQ(set_hypergeom_option(s, HypergeomOption::nterms, 40.0), "");
  EXPECT_TRUE(s.log);
  EXPECT_TRUE(s.regularized);
  EXPECT_EQ(s.nsig, 12);
  EXPECT_EQ(s.nterms, 40);
  // A refused value leaves the setting as it was.
  EXPECT_NE(set_hypergeom_option(s, HypergeomOption::nsig, 1.5), "");
  // 1.5 must be neither stored nor cut to 1.
  EXPECT_EQ(s.nsig, 12);
}

TEST(HypergeomCall, AskTheEngineForTheFunctionWithTheOptions) {
  const std::vector<Complex> a = {0.5, 1.0};
  const std::vector<Complex> b = {2.0};
  HypergeomSettings s;
  // With untouched settings the call asks for the value itself (lnpfq 0), 15 digits and nterms 0.
  PfqCall c = hypergeom_call(a, b, Complex(-3, 1), s);
  EXPECT_TRUE(c.function);
  EXPECT_FALSE(c.regularized);
  EXPECT_EQ(c.lnpfq, 0);
  EXPECT_EQ(c.nsig, 15);
  EXPECT_EQ(c.nterms, 0);
  // The same address means that the call refers to the caller's parameters without copying them,
  // so a and b must outlive it.
  EXPECT_EQ(c.a.data(), a.data());
  EXPECT_EQ(c.b.size(), 1u);
  EXPECT_EQ(c.z, Complex(-3, 1));
  s.log = true;
  s.regularized = true;
  s.nsig = 9;
  s.nterms = 30;
  c = hypergeom_call(a, b, 0.5, s);
  EXPECT_EQ(c.lnpfq, 1);
  EXPECT_TRUE(c.regularized);
  EXPECT_EQ(c.nsig, 9);
  EXPECT_EQ(c.nterms, 30);
}

TEST(HypergeomCall, NaNInEitherPart) {
  EXPECT_TRUE(has_nan(Complex(kNaN, 0)));
  EXPECT_TRUE(has_nan(Complex(0, kNaN)));
  EXPECT_FALSE(has_nan(Complex(INFINITY, 0)));
  const std::vector<Complex> v = {1.0, Complex(2, kNaN)};
  EXPECT_TRUE(has_nan(v));
  // The span stops after the first element, so the NaN in the second must not be seen.
  EXPECT_FALSE(has_nan(std::span<const Complex>(v.data(), 1)));
  // No value is NaN with a zero imaginary part, the form the mexFunction tests expect in y.
  EXPECT_TRUE(std::isnan(hypergeom_no_value().real()));
  EXPECT_EQ(hypergeom_no_value().imag(), 0.0);
}

PfqOutcome value_outcome(std::vector<std::string> records = {}) {
  PfqOutcome o;
  o.value = 1.0;
  o.records = std::move(records);
  return o;
}

PfqOutcome stop_outcome(StopKind kind, std::vector<std::string> records, std::string code = {}) {
  PfqOutcome o;
  // Copied here first, because the next line moves the records into the stop; the other order
  // would leave this copy empty.
  o.records = records;
  o.stop.emplace(kind, std::move(records), std::move(code));
  return o;
}

TEST(HypergeomTally, StatusOfEachElementAndTheWarningsOfTheCall) {
  // The tally is told the element count up front, for the "of 5" in its messages. add() takes
  // positions from 0 while messages count from 1, so add(2, ...) is reported as z(3).
  HypergeomTally t(5);
  EXPECT_EQ(t.add(0, value_outcome()), status_value);
  EXPECT_EQ(t.add(1, value_outcome({" WARNING - B( 1) IS TOO NEAR", "   ONLY  6 DIGITS  "})),
            status_accuracy);
  EXPECT_EQ(t.add(2, stop_outcome(StopKind::out_of_range, {" ERROR - GAMMA", "  OVERFLOW"},
                                  "010802")),
            status_no_value);
  EXPECT_EQ(t.add(3, stop_outcome(StopKind::divergent_series, {"", " IP=3"})), status_no_value);
  EXPECT_EQ(t.add(4, value_outcome({" WARNING - LATER"})), status_accuracy);
  // Elements 2 and 3 both failed, but only the first is described. Its record lines are joined
  // with their outer blanks dropped, " ERROR - GAMMA" and "  OVERFLOW" giving one phrase, and the
  // stop code stands before them.
  EXPECT_EQ(t.not_evaluated_warning(),
            "2 of 5 elements could not be evaluated; first at z(3): value beyond the double "
            "range, stop code 010802 (ERROR - GAMMA OVERFLOW)");
  // Runs of blanks inside a line shrink to one ("ONLY  6" becomes "ONLY 6"). The later record of
  // element 4 adds to the count but is not quoted.
  EXPECT_EQ(t.accuracy_warning(),
            "2 of 5 elements have an accuracy record; first at z(2): WARNING - B( 1) IS TOO NEAR "
            "ONLY 6 DIGITS");

  HypergeomTally one(1);
  EXPECT_EQ(one.add(0, value_outcome()), status_value);
  EXPECT_EQ(one.not_evaluated_warning(), std::nullopt);
  EXPECT_EQ(one.accuracy_warning(), std::nullopt);
  HypergeomTally single(1);
  single.add(0, stop_outcome(StopKind::divergent_series, {" X"}));
  // A single element takes the singular, and without a stop code that part of the text is dropped.
  EXPECT_EQ(single.not_evaluated_warning(),
            "1 of 1 element could not be evaluated; first at z(1): series does not converge (X)");
}

}  // namespace
}  // namespace kestrom
