// Edge cases of the DigitArray operations, with RADIX = 2^25 and L = 3.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "digit_fixture.hpp"
#include "digits/aradd.hpp"
#include "digits/armult.hpp"
#include "digits/arsub.hpp"
#include "digits/digits.hpp"
#include "support/plain_complex_digits.hpp"

namespace kestrom {
namespace {

using testing::blank;
using testing::cmpadd;
using testing::cmpmul;
using testing::cmpsub;
using testing::junk;
using testing::make;
using testing::normalised;
using testing::same_digits;
using testing::untouched_beyond;

// Three digits are enough to have a first, a middle and a last one, and keep the expected results
// short enough to work out by hand.
constexpr int L = 3;
// Written out rather than taken from RADIX, so the tables do not follow a changed constant; the
// Bits test checks that the two agree.
constexpr double R = 33554432.0;  // 2^25

// make takes sign, digits and exponent. The first digit counts units of R^exponent and each later
// one R times less, so {1, 2, 0} with exponent 1 is R + 2. Zero is expected with sign 1 and
// exponent 0.
const DigitArray ONE_ = make(1, {1, 0, 0}, 0);
const DigitArray ZERO_ = make(1, {0, 0, 0}, 0);

TEST(Bits, ProbeAgreesWithThePrecisionConstants) {
  EXPECT_EQ(bits(), 51.0);
  EXPECT_EQ(bits(), NBITS);
  // Integer division halves 51 to 25, which gives the radix 2^25; a quarter gives 12 and so 2^12
  // for PSCALE. The decimal digits are 51 * 0.30103 = 15.35, cut to 15.
  EXPECT_EQ(std::ldexp(1.0, static_cast<int>(bits()) / 2), R);
  EXPECT_EQ(RADIX, R);
  EXPECT_EQ(std::ldexp(1.0, static_cast<int>(bits()) / 4), PSCALE);
  EXPECT_EQ(static_cast<int>(std::log10(std::ldexp(1.0, NBITS))), MACHDIG);
}

// Where the result lives: its own array, or the storage of X or of Y.
enum class Into { Own, X, Y };

// One operation x op y with its exact expected digits; the operands are in order, which matters
// for more than the sign of a difference.
struct AddCase {
  const char* name;
  char op;  // '+' aradd, '-' arsub
  DigitArray x, y, want;
};

// Digits that fall beyond L are cut, not rounded. In "carry drops the last digit", R-1 + 1 carries
// twice, the new leading 1 raises the exponent to 1, and the 5 falls off the end. In "borrow
// through two digits", 1 - 1/R^2 becomes R-1, R-1 at exponent -1. The order of operands counts
// with a zero: x at exponent -3 plus zero gives zero, but zero plus the same number keeps it.
const std::vector<AddCase> kAddCases = {
    {"one plus one", '+', ONE_, ONE_, make(1, {2, 0, 0}, 0)},
    {"carry runs through every digit", '+', make(1, {R - 1, R - 1, R - 1}, 0),
     make(1, {1, 0, 0}, -2), make(1, {1, 0, 0}, 1)},
    {"carry keeps a negative sign", '+', make(-1, {R - 1, R - 1, R - 1}, 0),
     make(-1, {1, 0, 0}, -2), make(-1, {1, 0, 0}, 1)},
    {"carry drops the last digit and V's digit beyond L", '+', make(1, {R - 1, R - 1, 5}, 0),
     make(1, {1, 0, 7}, -1), make(1, {1, 0, 0}, 1)},
    {"one minus one", '-', ONE_, ONE_, ZERO_},
    {"zero minus zero", '-', ZERO_, ZERO_, ZERO_},
    {"x plus its negative", '+', make(-1, {3, R - 1, 9}, -4), make(1, {3, R - 1, 9}, -4), ZERO_},
    {"zero minus one", '-', ZERO_, ONE_, make(-1, {1, 0, 0}, 0)},
    {"zero plus y copies y", '+', ZERO_, make(-1, {4, 5, 6}, -7), make(-1, {4, 5, 6}, -7)},
    {"x plus zero copies x", '+', make(-1, {4, 5, 6}, 7), ZERO_, make(-1, {4, 5, 6}, 7)},
    {"x minus zero copies x", '-', make(1, {4, 5, 6}, -1), ZERO_, make(1, {4, 5, 6}, -1)},
    // EDIFF = -L: X lies wholly below the digits of Y, even when Y is zero.
    {"x far below a zero y gives zero", '+', make(1, {1, 2, 3}, -3), ZERO_, ZERO_},
    {"x far below a zero y, subtracted", '-', make(1, {1, 2, 3}, -5), ZERO_, ZERO_},
    {"zero plus a small y keeps y", '+', ZERO_, make(1, {1, 2, 3}, -3), make(1, {1, 2, 3}, -3)},
    {"x far below y copies y", '+', make(1, {5, 6, 7}, -3), ONE_, ONE_},
    {"y far below x copies x (EDIFF = L)", '+', ONE_, make(1, {5, 6, 7}, -3), ONE_},
    {"y far below x, subtracted", '-', ONE_, make(1, {5, 6, 7}, -3), ONE_},
    {"EDIFF = L - 1 keeps only y's leading digit", '+', ONE_, make(1, {5, 6, 7}, -2),
     make(1, {1, 0, 5}, 0)},
    {"y's last digit beyond L takes no part", '-', ONE_, make(1, {R - 1, R - 1, R - 1}, -1),
     make(1, {1, 0, 0}, -2)},
    {"the same with the operands swapped", '-', make(1, {R - 1, R - 1, R - 1}, -1), ONE_,
     make(-1, {1, 0, 0}, -2)},
    {"third digit decides y is larger", '+', make(1, {3, 5, 7}, 0), make(-1, {3, 5, 9}, 0),
     make(-1, {2, 0, 0}, -2)},
    {"third digit decides x is larger", '+', make(1, {3, 5, 9}, 0), make(-1, {3, 5, 7}, 0),
     make(1, {2, 0, 0}, -2)},
    {"first digit decides", '-', make(-1, {2, 0, 0}, 4), make(-1, {3, 0, 0}, 4),
     make(1, {1, 0, 0}, 4)},
    {"borrow through two digits, shift by one", '-', ONE_, make(1, {1, 0, 0}, -2),
     make(1, {R - 1, R - 1, 0}, -1)},
    {"y larger by exponent takes its sign", '+', make(1, {1, 0, 0}, -1), make(-1, {1, 0, 0}, 0),
     make(-1, {R - 1, 0, 0}, -1)},
    {"x larger by exponent keeps its sign", '+', make(-1, {1, 0, 0}, 0), make(1, {1, 0, 0}, -1),
     make(-1, {R - 1, 0, 0}, -1)},
    {"y larger by exponent, same signs", '+', make(1, {1, 2, 3}, -1), make(1, {4, 5, 6}, 0),
     make(1, {4, 6, 8}, 0)},
    {"both negative, no carry", '+', make(-1, {1, 2, 3}, 2), make(-1, {4, 5, 6}, 2),
     make(-1, {5, 7, 9}, 2)},
    {"minus a negative adds", '-', make(1, {1, 2, 3}, 0), make(-1, {4, 5, 6}, 0),
     make(1, {5, 7, 9}, 0)},
    {"digit sum of exactly RADIX carries", '+', make(1, {1, R / 2, 0}, 0),
     make(1, {R / 2, 0, 0}, -1), make(1, {2, 0, 0}, 0)},
    {"large exponents", '+', make(1, {1, 0, 0}, 1000), make(1, {2, 0, 0}, 998),
     make(1, {1, 0, 2}, 1000)},
    {"cancellation to the last digit", '+', make(1, {7, 8, 9}, -50), make(-1, {7, 8, 8}, -50),
     make(1, {1, 0, 0}, -52)},
};

TEST(AraddArsub, EdgeCasesInEveryStorageArrangement) {
  for (const AddCase& c : kAddCases) {
    // The result may share storage with either operand, so every case runs in all three
    // arrangements. An operation that wrote a digit of S before it had finished reading X or Y
    // would fail in one of the shared ones.
    for (Into into : {Into::Own, Into::X, Into::Y}) {
      SCOPED_TRACE(std::string(c.name) + (into == Into::Own ? " (own S)"
                                          : into == Into::X ? " (S = X)"
                                                            : " (S = Y)"));
      // Fresh copies each time round, because the shared arrangements overwrite x or y and the
      // table must stay as it is.
      DigitArray x = c.x, y = c.y, own = junk(L);
      DigitArray& s = into == Into::X ? x : into == Into::Y ? y : own;
      if (c.op == '+') {
        aradd(x, y, s, L);
      } else {
        arsub(x, y, s, L);
      }
      EXPECT_TRUE(same_digits(s, c.want, L));
      EXPECT_TRUE(normalised(s, L, R));
      // An operand that gave its storage to the result now holds the result; one that did not must
      // come out unchanged.
      if (into != Into::X) {
        EXPECT_TRUE(same_digits(x, c.x, L));
      }
      if (into != Into::Y) {
        EXPECT_TRUE(same_digits(y, c.y, L));
      }
      for (const DigitArray* a : {&x, &y, &own}) EXPECT_TRUE(untouched_beyond(*a, L));
    }
  }
}

// A digit array times a plain double, which may be negative or larger than the radix.
struct MultCase {
  const char* name;
  DigitArray x;
  double c;
  DigitArray want;
};

// A product can carry over more than one place. In "two-digit carry", (R-1) * 3R is 2R^2 + (R-3)R,
// so the exponent rises by 2 and the digits start 2, R-3; then 5 gives 15 and the 7 is pushed past
// the last digit. A multiplier that is zero or tiny, such as 1e-10, has to give the standard zero,
// with sign 1 and exponent 0, whatever the sign of x.
const std::vector<MultCase> kMultCases = {
    {"one times 3", ONE_, 3, make(1, {3, 0, 0}, 0)},
    {"one times -3", ONE_, -3, make(-1, {3, 0, 0}, 0)},
    {"negative times negative", make(-1, {1, 2, 3}, -7), -2, make(1, {2, 4, 6}, -7)},
    {"times one copies", make(-1, {R - 1, 5, 7}, 9), 1, make(-1, {R - 1, 5, 7}, 9)},
    {"carry into a new position", make(1, {R - 1, 0, 0}, 0), 2, make(1, {1, R - 2, 0}, 1)},
    {"times RADIX shifts by one", ONE_, R, make(1, {1, 0, 0}, 1)},
    {"times RADIX + 1", ONE_, R + 1, make(1, {1, 1, 0}, 1)},
    {"carry inside the digits", make(1, {1, R / 2, R / 2}, 0), 2, make(1, {3, 1, 0}, 0)},
    {"new position drops the last digit", make(1, {R / 2, 3, 5}, 2), 2, make(1, {1, 0, 6}, 3)},
    {"two-digit carry", make(1, {R - 1, 5, 7}, 0), 3 * R, make(1, {2, R - 3, 15}, 2)},
    {"two-digit carry, negative", make(1, {R - 1, 5, 7}, 0), -3 * R, make(-1, {2, R - 3, 15}, 2)},
    {"largest multiplier", make(1, {R - 1, R - 1, R - 1}, -1), 268435455.0 /* 2^28 - 1 */,
     make(1, {7, R - 2, R - 1}, 1)},
    {"times zero", make(-1, {4, 5, 6}, 3), 0, ZERO_},
    {"times negative zero", make(-1, {4, 5, 6}, 3), -0.0, ZERO_},
    {"times 1e-10 (not above EPS)", make(1, {4, 5, 6}, 3), 1e-10, ZERO_},
    {"times -1e-10", make(1, {4, 5, 6}, 3), -1e-10, ZERO_},
    {"zero times 5", ZERO_, 5, ZERO_},
    {"zero times -5", ZERO_, -5, ZERO_},
};

TEST(Armult, EdgeCasesInOwnAndSharedStorage) {
  for (const MultCase& c : kMultCases) {
    for (bool shared : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (shared ? " (Y = X)" : " (own Y)"));
      DigitArray x = c.x, own = junk(L);
      // With shared storage y is x itself, so each digit has to be read before the product
      // replaces it.
      DigitArray& y = shared ? x : own;
      armult(x, c.c, y, L);
      EXPECT_TRUE(same_digits(y, c.want, L));
      EXPECT_TRUE(normalised(y, L, R));
      if (!shared) {
        EXPECT_TRUE(same_digits(x, c.x, L));
      }
      for (const DigitArray* a : {&x, &own}) EXPECT_TRUE(untouched_beyond(*a, L));
    }
  }
}

// Complex product of xr + i xi, held as digit arrays, with br + i bi, held as doubles; wr and wi
// are the expected parts.
struct CmpMulCase {
  const char* name;
  DigitArray xr, xi;
  double br, bi;
  DigitArray wr, wi;
};

// The real part is xr*br - xi*bi and the imaginary part xr*bi + xi*br: (1 + 1i)(2 - 5i) gives 2 +
// 5 = 7 and -5 + 2 = -3. In "parts of different size" the real part is R^2 - 2/R; the exponents 2
// and -1 lie L apart, so the small term is lost and R^2 remains.
const std::vector<CmpMulCase> kCmpMulCases = {
    {"(1 + 0i)(3 + 4i)", ONE_, ZERO_, 3, 4, make(1, {3, 0, 0}, 0), make(1, {4, 0, 0}, 0)},
    {"(1 + 1i)(2 - 5i)", ONE_, ONE_, 2, -5, make(1, {7, 0, 0}, 0), make(-1, {3, 0, 0}, 0)},
    {"(-2 + 3i)(0 + 1i)", make(-1, {2, 0, 0}, 0), make(1, {3, 0, 0}, 0), 0, 1,
     make(-1, {3, 0, 0}, 0), make(-1, {2, 0, 0}, 0)},
    {"(1 + 1i)(1 + 1i): real part cancels", ONE_, ONE_, 1, 1, ZERO_, make(1, {2, 0, 0}, 0)},
    {"times zero", make(1, {4, 5, 6}, 2), make(-1, {7, 8, 9}, -3), 0, 0, ZERO_, ZERO_},
    {"parts of different size", make(1, {1, 0, 0}, 1), make(1, {1, 0, 0}, -1), R, 2,
     make(1, {1, 0, 0}, 2), make(1, {2, 1, 0}, 1)},
};

enum class CmpInto { Own, SameParts };

TEST(Cmpmul, EdgeCasesInOwnAndSharedStorage) {
  for (const CmpMulCase& c : kCmpMulCases) {
    for (CmpInto into : {CmpInto::Own, CmpInto::SameParts}) {
      SCOPED_TRACE(std::string(c.name) + (into == CmpInto::Own ? " (own Y)" : " (Y = X)"));
      DigitArray xr = c.xr, xi = c.xi, ownr = junk(L), owni = junk(L);
      // With shared parts both results replace their factors. Each part needs both old values: if
      // 7 were stored in xr too early in (1 + 1i)(2 - 5i), the imaginary part would come out as 7
      // * -5 + 2 = -33 instead of -3.
      DigitArray& yr = into == CmpInto::Own ? ownr : xr;
      DigitArray& yi = into == CmpInto::Own ? owni : xi;
      cmpmul(xr, xi, c.br, c.bi, yr, yi, L);
      EXPECT_TRUE(same_digits(yr, c.wr, L));
      EXPECT_TRUE(same_digits(yi, c.wi, L));
      if (into == CmpInto::Own) {
        EXPECT_TRUE(same_digits(xr, c.xr, L));
        EXPECT_TRUE(same_digits(xi, c.xi, L));
      }
      // All four arrays are looked at, also those that take no part in this arrangement, so a
      // write past L into an operand shows too.
      for (const DigitArray* a : {&xr, &xi, &ownr, &owni}) {
        EXPECT_TRUE(untouched_beyond(*a, L));
      }
    }
  }
}

TEST(CmpaddCmpsub, PartsAddAndSubtractSeparately) {
  struct Case {
    const char* name;
    bool subtract;
    DigitArray xr, xi, yr, yi, wr, wi;
  };
  // The first two cases use the same operands, so that mixing up the operations or the parts
  // shows: the sum is 2 + 0i and the difference 0 + 2i. The third checks that both signs turn when
  // subtracting from zero.
  const std::vector<Case> cases = {
      {"(1 + 1i) + (1 - 1i)", false, ONE_, ONE_, ONE_, make(-1, {1, 0, 0}, 0),
       make(1, {2, 0, 0}, 0), ZERO_},
      {"(1 + 1i) - (1 - 1i)", true, ONE_, ONE_, ONE_, make(-1, {1, 0, 0}, 0), ZERO_,
       make(1, {2, 0, 0}, 0)},
      {"(0 + 0i) - (3 - 5i)", true, ZERO_, ZERO_, make(1, {3, 0, 0}, 0), make(-1, {5, 0, 0}, 0),
       make(-1, {3, 0, 0}, 0), make(1, {5, 0, 0}, 0)},
  };
  for (const Case& c : cases) {
    for (bool shared : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (shared ? " (S = X)" : " (own S)"));
      DigitArray xr = c.xr, xi = c.xi, yr = c.yr, yi = c.yi, ownr = junk(L), owni = junk(L);
      // Only the storage of X is shared here, so Y must be unchanged in both arrangements and is
      // compared without a condition.
      DigitArray& sr = shared ? xr : ownr;
      DigitArray& si = shared ? xi : owni;
      if (c.subtract) {
        cmpsub(xr, xi, yr, yi, sr, si, L);
      } else {
        cmpadd(xr, xi, yr, yi, sr, si, L);
      }
      EXPECT_TRUE(same_digits(sr, c.wr, L));
      EXPECT_TRUE(same_digits(si, c.wi, L));
      EXPECT_TRUE(same_digits(yr, c.yr, L));
      EXPECT_TRUE(same_digits(yi, c.yi, L));
      for (const DigitArray* a : {&xr, &xi, &yr, &yi, &ownr, &owni}) {
        EXPECT_TRUE(untouched_beyond(*a, L));
      }
    }
  }
}

}  // namespace
}  // namespace kestrom
