// Exponent-form arithmetic: emult, ediv, eadd, esub, ecpmul, ecpdiv.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "summation/storage.hpp"
#include "expform/exp_support.hpp"
#include "expform/expform.hpp"
#include "support/expform/routines.hpp"

namespace kestrom {
namespace {

struct RealCase {
  const char* what;
  double m1, e1, m2, e2;
  double mf, ef;
};

using RealOp = void (*)(const double&, const double&, const double&, const double&, double&,
                        double&);

void expect_case(RealOp op, const RealCase& c) {
  double mf = -99.0, ef = -99.0;
  op(c.m1, c.e1, c.m2, c.e2, mf, ef);
  EXPECT_EQ(mf, c.mf) << c.what;
  EXPECT_EQ(ef, c.ef) << c.what;
}

TEST(Emult, NormalisesWithOneStep) {
  const std::vector<RealCase> cases = {
      {"5e3 * 4e-1", 5, 3, 4, -1, 2, 3},
      {"2e3 * 3e0 stays", 2, 3, 3, 0, 6, 3},
      {"9.5 * 9.5 just below 100", 9.5, 0, 9.5, 0, 9.025, 1},
      {"negative product", -5, 2, 2, 2, -1, 5},
      {"product exactly ten", 2.5, 0, 4, 0, 1, 1},
      {"zero keeps the summed exponent", 0, 50, 7, 3, 0, 53},
      {"exponents beyond the double range", 2, 1e6, 3, 2e6, 6, 3e6},
  };
  for (const auto& c : cases) expect_case(emult, c);
}

TEST(Ediv, NormalisesWithOneStep) {
  const std::vector<RealCase> cases = {
      {"2.5e3 / 8e-1", 2.5, 3, 8, -1, 3.125, 3},
      {"1 / 4", 1, 0, 4, 0, 2.5, -1},
      {"equal mantissas", 7, 5, 7, 2, 1, 3},
      {"negative quotient below one", -1, 0, 2, 0, -5, -1},
      {"zero dividend keeps the exponent", 0, 4, 2, 10, 0, -6},
  };
  for (const auto& c : cases) expect_case(ediv, c);
}

TEST(Ediv, ZeroDivisorIsNotTested) {
  double mf = 0, ef = 0;
  ediv(3, 0, 0, 0, mf, ef);
  EXPECT_TRUE(std::isinf(mf));
  ediv(0, 0, 0, 0, mf, ef);
  EXPECT_TRUE(std::isnan(mf));
}

TEST(Eadd, SumsAlignsAndNormalises) {
  const std::vector<RealCase> cases = {
      {"carry into a new decade", 9.9, 5, 5, 5, 1.49, 6},
      {"exact cancellation", 1, 0, -1, 0, 0, 0},
      {"cancellation keeps the second exponent", 3, 7, -3, 7, 0, 7},
      {"partial cancellation", 5, 2, -4.5, 2, 5, 1},
      {"d = 37 drops the second", 1, 37, 1, 0, 1, 37},
      {"d = 37 keeps the first bit for bit", 3.3, 37, 9, 0, 3.3, 37},
      {"d = -40 drops the first", 1, 0, 3, 40, 3, 40},
      {"zero first operand never outweighs", 0, 50, 3, 0, 3, 0},
      {"zero second operand never outweighs", 2, -60, 0, 0, 2, -60},
      {"both zero, far apart", 0, 80, 0, 0, 0, 0},
      {"far-apart exponents beyond doubles", 4, 1e6, 5, 1e6 - 100, 4, 1e6},
  };
  for (const auto& c : cases) expect_case(eadd, c);
}

TEST(Eadd, TestsAt36AreStrict) {
  // d = 36 and d = -36 are summed through the power of ten, not dropped.
  double mf = 0, ef = 0;
  eadd(1, 36, 1, 0, mf, ef);
  EXPECT_EQ(ef, 36);
  EXPECT_NEAR(mf, 1.0, 1e-14);

  eadd(1, 0, 2, 36, mf, ef);
  EXPECT_EQ(ef, 36);
  EXPECT_EQ(mf, 2);

  // A zero at d = 36 goes through the sum too: 0 * 10^36 + 3.
  eadd(0, 36, 3, 0, mf, ef);
  EXPECT_EQ(mf, 3);
  EXPECT_EQ(ef, 0);
}

TEST(Eadd, LongCancellationRenormalises) {
  // 1.000000000001 - 1 leaves 1e-12: twelve decades of renormalisation.
  double mf = 0, ef = 0;
  eadd(1.000000000001, 0, -1, 0, mf, ef);
  EXPECT_EQ(ef, -12);
  EXPECT_NEAR(mf, 1.0, 1e-4);
  EXPECT_GE(std::abs(mf), 1.0);
  EXPECT_LT(std::abs(mf), 10.0);
}

TEST(Esub, NegatesTheSecondOperand) {
  const std::vector<RealCase> cases = {
      {"9.9e5 - 5e5", 9.9, 5, 5, 5, 4.9, 5},
      {"1 - 3e40", 1, 0, 3, 40, -3, 40},
      {"x - x", 4, 9, 4, 9, 0, 9},
      {"1e40 - 1", 1, 40, 1, 0, 1, 40},
  };
  for (const auto& c : cases) expect_case(esub, c);
}

TEST(RealOps, OutputsMayBeTheOperands) {
  // ediv, eadd and esub read everything before writing; emult writes mf
  // first and then reads only the exponents.
  struct Op {
    const char* name;
    RealOp op;
  };
  const Op ops[] = {{"emult", emult}, {"ediv", ediv}, {"eadd", eadd}, {"esub", esub}};
  const double m1 = 6.5, e1 = 3, m2 = -4.25, e2 = 2;
  for (const auto& o : ops) {
    double want_m = 0, want_e = 0;
    o.op(m1, e1, m2, e2, want_m, want_e);

    double a = m1, ea = e1;
    o.op(a, ea, m2, e2, a, ea);
    EXPECT_EQ(a, want_m) << o.name << " into the first operand";
    EXPECT_EQ(ea, want_e) << o.name << " into the first operand";

    double b = m2, eb = e2;
    o.op(m1, e1, b, eb, b, eb);
    EXPECT_EQ(b, want_m) << o.name << " into the second operand";
    EXPECT_EQ(eb, want_e) << o.name << " into the second operand";

    // The same variable as both operands and as the result (a square in place).
    double s = m1, es = e1;
    double want_sm = 0, want_se = 0;
    o.op(m1, e1, m1, e1, want_sm, want_se);
    o.op(s, es, s, es, s, es);
    EXPECT_EQ(s, want_sm) << o.name << " in place";
    EXPECT_EQ(es, want_se) << o.name << " in place";
  }
  // Crossed outputs are allowed for ediv, eadd and esub.
  const Op crossed[] = {{"ediv", ediv}, {"eadd", eadd}, {"esub", esub}};
  for (const auto& o : crossed) {
    double want_m = 0, want_e = 0;
    o.op(m1, e1, m2, e2, want_m, want_e);
    double a = m1, ea = e1, b = m2, eb = e2;
    o.op(a, ea, b, eb, b, ea);
    EXPECT_EQ(b, want_m) << o.name << " crossed";
    EXPECT_EQ(ea, want_e) << o.name << " crossed";
  }
}

using testing::ec;

bool same_bits(const ExpComplex& a, const ExpComplex& b) {
  return std::memcmp(a.a.data(), b.a.data(), sizeof(double) * 4) == 0;
}

TEST(ExpComplexLayout, FirstIndexVariesFastest) {
  const ExpComplex c = ec(1, 2, 3, 4);
  EXPECT_EQ(c.a[0], 1);  // real mantissa
  EXPECT_EQ(c.a[1], 3);  // imaginary mantissa
  EXPECT_EQ(c.a[2], 2);  // real exponent
  EXPECT_EQ(c.a[3], 4);  // imaginary exponent
}

TEST(Ecpmul, MultipliesPartsWithTheirOwnExponents) {
  // (1.5e3 + 2e-1 i) (4e1 - 5e2 i) = 60100 - 749992 i
  ExpComplex c;
  ecpmul(ec(1.5, 3, 2, -1), ec(4, 1, -5, 2), c);
  EXPECT_DOUBLE_EQ(c(1, 1), 6.01);
  EXPECT_EQ(c(1, 2), 4);
  EXPECT_DOUBLE_EQ(c(2, 1), -7.49992);
  EXPECT_EQ(c(2, 2), 5);

  // A zero part with an exponent of its own: 5e-60 * 2 = 1e-59, and a zero
  // imaginary mantissa.
  ecpmul(ec(5, -60, 0, 0), ec(2, 0, 0, 0), c);
  EXPECT_EQ(c(1, 1), 1);
  EXPECT_EQ(c(1, 2), -59);
  EXPECT_EQ(c(2, 1), 0);

  // i * i = -1
  ecpmul(ec(0, 0, 1, 0), ec(0, 0, 1, 0), c);
  EXPECT_EQ(c(1, 1), -1);
  EXPECT_EQ(c(1, 2), 0);
  EXPECT_EQ(c(2, 1), 0);

  // Far beyond the double range: (2e500 + 3e500 i)(1e-900 + 0 i).
  ecpmul(ec(2, 500, 3, 500), ec(1, -900, 0, 0), c);
  EXPECT_EQ(c(1, 1), 2);
  EXPECT_EQ(c(1, 2), -400);
  EXPECT_EQ(c(2, 1), 3);
  EXPECT_EQ(c(2, 2), -400);
}

TEST(Ecpdiv, DividesThroughTheConjugate) {
  ExpComplex c;
  // (1.5e3 + 2e-1 i) / (4e1 - 5e2 i): about 0.23807631 + 2.9809539 i.
  ecpdiv(ec(1.5, 3, 2, -1), ec(4, 1, -5, 2), c);
  EXPECT_NEAR(c(1, 1), 2.3807631, 1e-7);
  EXPECT_EQ(c(1, 2), -1);
  EXPECT_NEAR(c(2, 1), 2.9809539, 1e-7);
  EXPECT_EQ(c(2, 2), 0);
  // The same to full precision, from the ordinary complex quotient.
  const Complex q = Complex(1500.0, 0.2) / Complex(40.0, -500.0);
  EXPECT_NEAR(c(1, 1) * 0.1, q.real(), 1e-15);
  EXPECT_NEAR(c(2, 1), q.imag(), 1e-14);

  // (2 + 1 i) over a divisor whose zero real part has exponent 50: the
  // squared modulus is (9, 0) and the quotient (1 - 2i)/3. The mantissas are
  // the rounded 3/9 and -6/9 times ten, each one unit in the last place below
  // the correctly rounded 10/3 and -20/3.
  ecpdiv(ec(2, 0, 1, 0), ec(0, 50, 3, 0), c);
  EXPECT_EQ(c(1, 1), 3.333333333333333);
  EXPECT_EQ(c(1, 2), -1);
  EXPECT_EQ(c(2, 1), -6.666666666666666);
  EXPECT_EQ(c(2, 2), -1);

  // Exponents far beyond doubles: 6e1000 / 2e-1000 = 3e2000.
  ecpdiv(ec(6, 1000, 0, 0), ec(2, -1000, 0, 0), c);
  EXPECT_EQ(c(1, 1), 3);
  EXPECT_EQ(c(1, 2), 2000);
  EXPECT_EQ(c(2, 1), 0);
}

TEST(Ecpdiv, ZeroDivisorGivesNonFinite) {
  ExpComplex c;
  ecpdiv(ec(1, 0, 1, 0), ec(0, 0, 0, 0), c);
  EXPECT_FALSE(std::isfinite(c(1, 1)));
  EXPECT_FALSE(std::isfinite(c(2, 1)));
}

TEST(ComplexOps, ResultMayBeAnOperand) {
  const ExpComplex A0 = ec(1.5, 3, 2, -1);
  const ExpComplex B0 = ec(4, 1, -5, 2);
  using ComplexOp = void (*)(const ExpComplex&, const ExpComplex&, ExpComplex&);
  struct Op {
    const char* name;
    ComplexOp op;
  };
  for (const Op& o : {Op{"ecpmul", ecpmul}, Op{"ecpdiv", ecpdiv}}) {
    ExpComplex want;
    o.op(A0, B0, want);

    ExpComplex A = A0;
    o.op(A, B0, A);
    EXPECT_TRUE(same_bits(A, want)) << o.name << "(A, B, A)";

    ExpComplex B = B0;
    o.op(A0, B, B);
    EXPECT_TRUE(same_bits(B, want)) << o.name << "(A, B, B)";

    // Squaring in place: A, B and C all one array.
    ExpComplex sq_want;
    o.op(A0, A0, sq_want);
    ExpComplex S = A0;
    o.op(S, S, S);
    EXPECT_TRUE(same_bits(S, sq_want)) << o.name << "(S, S, S)";
  }
}

TEST(ComplexOps, OperandsStayUnchanged) {
  const ExpComplex A0 = ec(1.5, 3, 2, -1);
  const ExpComplex B0 = ec(4, 1, -5, 2);
  ExpComplex A = A0, B = B0, C;
  ecpmul(A, B, C);
  ecpdiv(A, B, C);
  EXPECT_TRUE(same_bits(A, A0));
  EXPECT_TRUE(same_bits(B, B0));
}

}  // namespace
}  // namespace kestrom
