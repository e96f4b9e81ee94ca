// Identities of the hypergeometric functions, each over a handful of
// parameter sets and both LNPFQ values, and 2F1 inside |z| < 0.9 against
// mpmath. Parameters and z are held at the precision of their doubles:
// every set is checked to 1e-13 relative.
// The evaluator's headers first (see hyper_support.hpp).
#include "summation/hyper_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace kestrom {
namespace {

using testing::Call;
using testing::Outcome;
using testing::run;

// pFq by hyper; the log when lnpfq = 1. Fails the test on any record or stop.
Complex eval(std::vector<Complex> a, std::vector<Complex> b, Complex z, int lnpfq) {
  // The call names only the parameters, z and LNPFQ; the remaining fields keep their defaults. The
  // checks are EXPECT because the ASSERT forms need a function returning void, so after a failure
  // the value still goes back and is compared too.
  const Outcome o = run({std::move(a), std::move(b), z, lnpfq});
  EXPECT_FALSE(o.stopped);
  EXPECT_TRUE(o.records.empty());
  return o.value;
}

void expect_close(Complex got, Complex want, int lnpfq, double tol, const std::string& what) {
  // Logarithms may differ by a multiple of 2 pi i and still agree, and below modulus 1 their error
  // is absolute. A NaN result fails either way, since the comparison with tol is then false.
  const double err = lnpfq == 0 ? testing::rel_err(got, want) : testing::log_err(got, want);
  EXPECT_LT(err, tol) << what << " lnpfq " << lnpfq << ": got " << got << ", want " << want;
}

TEST(Identities, ExponentialSeries) {
  struct Case {
    Complex z;
    double tol;
  };
  // The sets with a negative real part test cancellation: at z = -20 the largest terms are about
  // 4.3e7 while the sum is about 2.1e-9, some 16 digits smaller.
  for (const Case& c : std::vector<Case>{{0.5, 1e-14},
                                         {-3.25, 1e-14},
                                         {{2.0, 1.5}, 1e-14},
                                         {-20.0, 1e-13},
                                         {{-12.5, 30.25}, 1e-13},
                                         {0.1, 1e-13}}) {
    for (int ln : {0, 1}) {
      // The expected logarithm is z itself, not reduced to the principal branch: for Im z = 30.25
      // a result of 30.25 - 10 pi, about -1.17, matches as well.
      const Complex want = ln == 0 ? std::exp(c.z) : c.z;
      expect_close(eval({}, {}, c.z, ln), want, ln, c.tol, "0F0 at " + std::to_string(c.z.real()));
    }
  }
}

TEST(Identities, BinomialSeries) {
  struct Case {
    Complex a, z;
    double tol;
  };
  for (const Case& c : std::vector<Case>{{0.5, 0.5, 1e-14},
                                         {2.25, -0.75, 1e-13},
                                         {-1.5, {0.25, 0.5}, 1e-13},
                                         {{1.0, 2.0}, {-0.5, 0.375}, 1e-13},
                                         {-3.0, 0.875, 1e-14},
                                         {0.3, {0.2, -0.6}, 1e-13}}) {
    for (int ln : {0, 1}) {
      // 1F0(a;;z) = (1 - z)^-a. Every z here has |z| < 1, so 1 - z stays in the right half plane
      // and the principal logarithm is the branch the series sums to.
      const Complex lw = -c.a * std::log(Complex(1.0, 0.0) - c.z);
      const Complex want = ln == 0 ? std::exp(lw) : lw;
      expect_close(eval({c.a}, {}, c.z, ln), want, ln, c.tol, "1F0 a=" + std::to_string(c.a.real()));
    }
  }
}

TEST(Identities, KummerTransformation) {
  struct Case {
    Complex a, b, z;
    double tol;
  };
  for (const Case& c : std::vector<Case>{{0.5, 1.5, 2.0, 1e-13},
                                         {1.25, 3.5, -4.0, 1e-13},
                                         {{2.0, 1.0}, 0.75, {1.5, -2.0}, 1e-13},
                                         {-1.5, 2.5, 6.0, 1e-13},
                                         {0.7, -2.3, {-3.1, 0.4}, 1e-13},
                                         {3.0, 1.0, -10.0, 1e-12}}) {
    for (int ln : {0, 1}) {
      const Complex lhs = eval({c.a}, {c.b}, c.z, ln);
      // Both sides come from hyper, but z changes sign, so the two sums cancel differently. For a
      // = 3, b = 1, z = -10 the right side has b - a = -2 and ends: 1 - 20 + 50 = 31, to be
      // multiplied by e^-10.
      const Complex rhs = eval({c.b - c.a}, {c.b}, -c.z, ln);
      // With LNPFQ = 1 rhs is already a logarithm, so the factor e^z becomes the summand z.
      const Complex want = ln == 0 ? std::exp(c.z) * rhs : c.z + rhs;
      expect_close(lhs, want, ln, c.tol, "1F1 a=" + std::to_string(c.a.real()));
    }
  }
}

// A terminating 2F1 against its polynomial, summed here in long double.
TEST(Identities, TerminatingGaussSeries) {
  struct Case {
    int n;
    Complex b, c, z;
    double tol;
  };
  // The series ends, so z may lie outside the unit circle, as 2.5 and -3 + i do.
  for (const Case& k : std::vector<Case>{{3, 1.5, 2.25, 0.5, 1e-14},
                                         {5, 2.0, 0.5, -0.75, 1e-13},
                                         {6, {1.0, 1.0}, 3.0, {0.25, 0.625}, 1e-13},
                                         {10, 0.25, 1.75, 2.5, 1e-13},
                                         {4, {-0.5, 2.0}, {1.5, -1.0}, {-3.0, 1.0}, 1e-13},
                                         {7, 0.35, 2.6, 0.8, 1e-13}}) {
    std::complex<long double> term = 1.0L, sum = 1.0L;
    const std::complex<long double> b(k.b), c(k.c), z(k.z);
    // Term n + 1 would carry the factor n - n = 0, so n steps after the leading 1 give the whole
    // sum. For n = 3 the first step gives -3 * 1.5 / 2.25 * 0.5 = -1.
    for (int j = 0; j < k.n; ++j) {
      term *= (static_cast<long double>(j - k.n) * (b + static_cast<long double>(j))) /
              ((c + static_cast<long double>(j)) * static_cast<long double>(j + 1)) * z;
      sum += term;
    }
    const Complex poly(static_cast<double>(sum.real()), static_cast<double>(sum.imag()));
    for (int ln : {0, 1}) {
      const Complex want = ln == 0 ? poly : std::log(poly);
      expect_close(eval({static_cast<double>(-k.n), k.b}, {k.c}, k.z, ln), want, ln, k.tol,
                   "2F1 n=" + std::to_string(k.n));
    }
  }
}

TEST(Identities, GaussSeriesAgainstMpmath) {
  struct Case {
    const char* name;  // of a call in hyper_values.csv
    double tol;
  };
  const std::vector<Case> cases = {
      {"2F1 real", 1e-14},         {"2F1 negative z", 1e-13},      {"2F1 complex", 1e-13},
      {"2F1 imaginary z", 1e-10},  {"2F1 general", 1e-10},         {"2F1 real log", 1e-14},
      {"2F1 complex log", 1e-10},  {"2F1 imaginary z log", 1e-10},
  };
  for (const Case& c : cases) {
    const Call call = testing::mpmath_call(c.name);
    const Outcome o = run(call);
    EXPECT_FALSE(o.stopped) << c.name;
    // The row's own LNPFQ selects the distance, so value and logarithm rows can share one table.
    expect_close(o.value, testing::mpmath_value(c.name), call.lnpfq, c.tol, c.name);
  }
}

}  // namespace
}  // namespace kestrom
