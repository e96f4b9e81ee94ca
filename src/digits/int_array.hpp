// IntArray: a real DigitArray of a fixed digit count L held in 64-bit
// integers, with armult, aradd and the summation's product by a split real
// factor formed on it to the bit. The digits are whole numbers below RADIX =
// 2^SHIFT (digits/digits.hpp) and the multipliers whole numbers below
// 2^53/RADIX, so every value armult and aradd form in doubles is a whole
// number below 2^53: the same in integers, without a conversion per digit.
#pragma once

#include <cstdint>

#include "common/arrays.hpp"
#include "common/consts.hpp"
#include "digits/digits.hpp"

namespace kestrom {

template <int L>
struct IntArray {
  static_assert(L >= 3);
  static constexpr std::int64_t IRADIX = std::int64_t{1} << SHIFT;
  static constexpr std::int64_t MASK = IRADIX - 1;

  std::int64_t d[L];  // d[0] is digit 1 of the DigitArray
  double sign;
  double expo;
  bool zero;

  void load(const DigitArray& X) {
    zero = X[1] <= CONSTS.EPS;
    for (int i = 0; i < L; ++i) d[i] = zero ? 0 : static_cast<std::int64_t>(X[i + 1]);
    sign = X[-1];
    expo = X[L + 1];
  }

  // The DigitArray as armult and aradd leave it (carry position 0), or the
  // zero the summation stores.
  void store(DigitArray& X) const {
    if (zero) {
      if (!is_canonical_zero(X, L)) set_zero(X, L);
      return;
    }
    for (int i = 0; i < L; ++i) X[i + 1] = static_cast<double>(d[i]);
    X[0] = 0.0;
    X[-1] = sign;
    X[L + 1] = expo;
  }

  // What the loop reads of the array on every pass: the sign, the first
  // three digits and the exponent.
  void store_leading(DigitArray& X) const {
    if (zero) {
      X[-1] = CONSTS.ONE;
      X[1] = X[2] = X[3] = 0.0;
      X[L + 1] = 0.0;
      return;
    }
    X[-1] = sign;
    for (int i = 0; i < 3; ++i) X[i + 1] = static_cast<double>(d[i]);
    X[L + 1] = expo;
  }

  void set_zero_value() {
    zero = true;
    sign = CONSTS.ONE;
    expo = 0.0;
    for (int i = 0; i < L; ++i) d[i] = 0;
  }

  // armult by a whole a >= 1 of sign s (the array not zero).
  void times(std::int64_t a, double s) { times_from(*this, a, s); }

  // *this = X times a whole a >= 1 of sign s (X not zero; *this may be X),
  // the last digits dropped as armult drops them, one per digit of carry.
  [[gnu::always_inline]] void times_from(const IntArray& X, std::int64_t a, double s) {
    sign = s * X.sign;
    expo = X.expo;
    zero = false;
    if (a < IRADIX) {
      // Every carry is below a: a leading digit whose product reaches
      // RADIX carries exactly one digit out, and the digits go one place
      // lower as they are formed; any other carries at most 1 out.
      if (X.d[0] * a >= IRADIX) {
        std::int64_t k = (X.d[L - 1] * a) >> SHIFT;
#pragma GCC unroll 16
        for (int i = L - 2; i >= 0; --i) {
          const std::int64_t v = X.d[i] * a + k;
          k = v >> SHIFT;
          d[i + 1] = v & MASK;
        }
        d[0] = k;
        expo = expo + CONSTS.ONE;
        return;
      }
      std::int64_t k = 0;
#pragma GCC unroll 16
      for (int i = L - 1; i >= 0; --i) {
        const std::int64_t v = X.d[i] * a + k;
        k = v >> SHIFT;
        d[i] = v & MASK;
      }
      if (k != 0) {
        for (int i = L - 1; i >= 1; --i) d[i] = d[i - 1];
        d[0] = k;
        expo = expo + CONSTS.ONE;
      }
      return;
    }
    // The digits below a carry of up to two digits, and the L leading
    // ones of the whole.
    std::int64_t t[L + 2];
    std::int64_t k = 0;
#pragma GCC unroll 16
    for (int i = L - 1; i >= 0; --i) {
      const std::int64_t v = X.d[i] * a + k;
      k = v >> SHIFT;
      t[i + 2] = v & MASK;
    }
    t[0] = k >> SHIFT;
    t[1] = k & MASK;
    const int off = t[0] != 0 ? 0 : t[1] != 0 ? 1 : 2;
#pragma GCC unroll 16
    for (int i = 0; i < L; ++i) d[i] = t[off + i];
    if (off < 2) expo = expo + CONSTS.ONE;
    if (off < 1) expo = expo + CONSTS.ONE;
  }

  // Whether the product step keeps the array against a zero of exponent e:
  // aradd's rule, zero where it lies L or more places below.
  bool kept(double e) const {
    const double dd = expo - e;
    return dd > 0.0 || !(dd - CONSTS.HALF <= -static_cast<double>(L));
  }
};

// S = X + Y as aradd forms it (S may be X or Y), formed in the caller.
template <int L>
[[gnu::always_inline]] inline void int_add_inline(const IntArray<L>& X, const IntArray<L>& Y,
                                                  IntArray<L>& S) {
  using A = IntArray<L>;
  const double HALF = CONSTS.HALF;
  if (X.zero) {
    S = Y;
    return;
  }
  // aradd's order: Y is taken over where X lies L or more places below it,
  // also when Y is the zero (of exponent 0); X where Y is zero or lies L or
  // more places below.
  const double dexp = X.expo - (Y.zero ? 0.0 : Y.expo);
  const bool up = dexp > 0.0;
  const double h = up ? dexp + HALF : dexp - HALF;
  const double Ld = static_cast<double>(L);
  if (!up && h <= -Ld) {
    S = Y;
    return;
  }
  if (Y.zero || (up && h >= Ld)) {
    S = X;
    return;
  }
  const int ed = static_cast<int>(h);
  const double sdiff = X.sign - Y.sign;
  const bool same_sign = sdiff < HALF && sdiff > -HALF;
  const int D = ed >= 0 ? ed : -ed;
  double sign = X.sign;
  double expo = 0.0;
  // vd(i) is digit i of the smaller operand V moved D places down (zero
  // for i < D): V's digit i - D read in place where D <= 2 < L, each index
  // a constant offset from p (digits 1 and 0 read at an offset within V and
  // zeroed where they fall before it); else from vb, V's digits moved down
  // with zeros before them. Read in place, each digit is read before S's
  // digit of that place is written, so that S may be V.
  std::int64_t vb[2 * L];
  const std::int64_t* p;
  std::int64_t v1 = 0, v0 = 0;
  const auto lower = [&](const A& V) __attribute__((always_inline)) {
    if (D <= 2) {
      p = V.d + (2 - D);
      const std::int64_t r1 = p[D <= 1 ? -1 : 0];
      const std::int64_t r0 = p[D == 0 ? -2 : 0];
      v1 = D <= 1 ? r1 : 0;
      v0 = D == 0 ? r0 : 0;
      return;
    }
#pragma GCC unroll 16
    for (int i = 0; i < L; ++i) vb[i] = 0;
#pragma GCC unroll 16
    for (int i = 0; i < L; ++i) vb[L + i] = V.d[i];
    p = vb + (L + 2 - D);
  };
  const auto vd = [&](int i) __attribute__((always_inline)) {
    return i >= 2 ? p[i - 2] : i == 1 ? v1 : v0;
  };
  // The passes below read digit i of U and vd before they write digit i
  // (or i + 1) of S, from the last digit up, so S may be X or Y.
  if (same_sign) {
    const A& U = ed >= 0 ? X : Y;
    lower(ed >= 0 ? Y : X);
    expo = U.expo;
    const std::int64_t top = U.d[0] + vd(0);
    std::int64_t carry = 0;
    if (top + 1 < A::IRADIX) {
      // No carry out of digit 1.
#pragma GCC unroll 16
      for (int i = L - 1; i >= 0; --i) {
        const std::int64_t v = U.d[i] + vd(i) + carry;
        carry = v >> SHIFT;
        S.d[i] = v & A::MASK;
      }
    } else if (top >= A::IRADIX) {
      // A carry out of digit 1 for sure: the digits go one place lower as
      // they are formed, the last one dropped.
      carry = (U.d[L - 1] + vd(L - 1)) >> SHIFT;
#pragma GCC unroll 16
      for (int i = L - 2; i >= 0; --i) {
        const std::int64_t v = U.d[i] + vd(i) + carry;
        carry = v >> SHIFT;
        S.d[i + 1] = v & A::MASK;
      }
      S.d[0] = carry;
      expo = expo + 1.0;
    } else {
      // t[1..L] the digits of the sum, t[0] its carry out.
      std::int64_t t[L + 1];
#pragma GCC unroll 16
      for (int i = L - 1; i >= 0; --i) {
        const std::int64_t v = U.d[i] + vd(i) + carry;
        carry = v >> SHIFT;
        t[i + 1] = v & A::MASK;
      }
      t[0] = carry;
      const int off = carry != 0 ? 0 : 1;
#pragma GCC unroll 16
      for (int i = 0; i < L; ++i) S.d[i] = t[off + i];
      if (carry != 0) expo = expo + 1.0;
    }
  } else {
    int larger = 0;
    if (ed > 0) {
      larger = 1;
    } else if (ed < 0) {
      larger = -1;
    } else {
      for (int i = 0; i < L; ++i) {
        if (X.d[i] > Y.d[i]) {
          larger = 1;
          break;
        }
        if (X.d[i] < Y.d[i]) {
          larger = -1;
          break;
        }
      }
    }
    if (larger == 0) {
      S.set_zero_value();
      return;
    }
    const A& U = larger > 0 ? X : Y;
    lower(larger > 0 ? Y : X);
    if (larger < 0) sign = Y.sign;
    expo = U.expo;
    std::int64_t borrow = 0;
    if (U.d[0] - vd(0) >= 2) {
      // Digit 1 stays non-zero: no normalisation.
#pragma GCC unroll 16
      for (int i = L - 1; i >= 0; --i) {
        const std::int64_t v = U.d[i] - vd(i) + borrow;
        borrow = v >> SHIFT;  // -1 or 0
        S.d[i] = v & A::MASK;
      }
    } else {
      // t[0..L-1] the digits of the difference, zeros after them.
      std::int64_t t[2 * L];
#pragma GCC unroll 16
      for (int i = L - 1; i >= 0; --i) {
        const std::int64_t v = U.d[i] - vd(i) + borrow;
        borrow = v >> SHIFT;  // -1 or 0
        t[i] = v & A::MASK;
      }
#pragma GCC unroll 16
      for (int i = L; i < 2 * L; ++i) t[i] = 0;
      // Bring the first nonzero digit to the front.
      int first = 0;
      while (first < L && t[first] == 0) ++first;
      if (first == L) {
        S.set_zero_value();
        return;
      }
#pragma GCC unroll 16
      for (int i = 0; i < L; ++i) S.d[i] = t[first + i];
      if (first > 0) expo = expo - static_cast<double>(first);
    }
  }
  S.sign = sign;
  S.expo = expo;
  S.zero = false;
}

// S = X + Y as aradd forms it (S may be X or Y).
template <int L>
inline void int_add(const IntArray<L>& X, const IntArray<L>& Y, IntArray<L>& S) {
  int_add_inline(X, Y, S);
}

// A split real factor c + lo/RADIX of the summation's real pass, with
// `keep` when the product is a product step (kept against a zero of
// exponent 0) rather than a plain armult.
struct IntFactor {
  std::int64_t a;   // |c|
  std::int64_t al;  // |lo|
  double s;         // sign of c
  double sl;        // sign of lo
  bool zero;        // c is zero
  bool zero_l;      // lo is zero
  bool low;         // lo != 0
  bool keep;
};

// A factor whose parts are whole numbers below 2^53/RADIX (the caller's
// guarantee).
inline IntFactor int_factor(double c, double lo, bool keep) {
  IntFactor f;
  const double ac = c >= 0.0 ? c : -c;
  f.s = c >= 0.0 ? CONSTS.ONE : -CONSTS.ONE;
  f.zero = ac <= CONSTS.EPS;
  f.a = static_cast<std::int64_t>(ac);
  f.low = keep && lo != 0.0;
  f.keep = keep;
  const double al = lo >= 0.0 ? lo : -lo;
  f.sl = lo >= 0.0 ? CONSTS.ONE : -CONSTS.ONE;
  f.zero_l = al <= CONSTS.EPS;
  f.al = static_cast<std::int64_t>(al);
  return f;
}

// X = X * f as the summation's real pass forms it: a plain armult, or the
// product step's X*c and X*lo each kept against a zero of exponent 0, the
// second RADIX times smaller, and their sum.
template <int L>
[[gnu::noinline]] void int_product_low(IntArray<L>& X, const IntFactor& f);

template <int L>
[[gnu::always_inline]] inline void int_product(IntArray<L>& X, const IntFactor& f) {
  if (X.zero) return;
  if (!f.low) {
    if (f.zero) {
      X.set_zero_value();
      return;
    }
    X.times_from(X, f.a, f.s);
    if (f.keep && !X.kept(0.0)) X.set_zero_value();
    return;
  }
  int_product_low(X, f);
}

template <int L>
void int_product_low(IntArray<L>& X, const IntFactor& f) {
  IntArray<L> r1 = X, r2 = X;
  r1.zero = f.zero;
  if (!r1.zero) {
    r1.times(f.a, f.s);
    if (!r1.kept(0.0)) r1.zero = true;
  }
  r2.zero = f.zero_l;
  if (!r2.zero) {
    r2.times(f.al, f.sl);
    if (!r2.kept(0.0)) r2.zero = true;
  }
  // A zero low product has exponent -1.
  if (!r2.zero) r2.expo = r2.expo - 1.0;
  if (r1.zero && r2.zero) {
    X.set_zero_value();
  } else if (r1.zero) {
    X = r2;
  } else if (r2.zero) {
    if (r1.kept(-1.0)) {
      X = r1;
    } else {
      X.set_zero_value();
    }
  } else {
    int_add(r1, r2, X);
  }
}

// X = X (c + lo/RADIX) plus X l2 lowered by two digits, where l2 is whole,
// |l2| < RADIX, not zero, and X (c + lo/RADIX) as int_product forms it: the
// product X l2 kept against a zero of exponent 0, its exponent lowered by 2,
// added last (int_add).
template <int L>
[[gnu::noinline]] void int_product_third_steps(IntArray<L>& X, const IntFactor& f, double l2) {
  IntArray<L> t = X;
  int_product(X, f);
  int_product(t, int_factor(l2, 0.0, true));
  if (t.zero) return;
  t.expo = t.expo - 2.0;
  int_add(X, t, X);
}

// The same in one digit loop where 1 <= c, |lo|, |l2| < RADIX, X is not zero
// and no product falls below the zero (exponent > -L); false, X untouched,
// where that does not apply or the digits could differ.
//
// With x the digits of X as a whole number and every step truncating
// towards zero, the steps give (magnitudes, G = RADIX^k the unit of the
// last digit of x c truncated to L digits, k = 0 or 1)
//   s = trunc_G(x c) + trunc_G(trunc(x lo)/RADIX)  (then cut to L digits),
//   S = s +- trunc_G(trunc(x |l2|)/RADIX^2)        (the same),
// since aradd cuts the smaller operand at the larger's last digit, and each
// product's own truncation lies on a grid finer than G. Where neither sum
// carries out of L digits nor loses its leading digit (s keeps G as its
// unit), truncations on nested grids combine, and S = floor(x c/G) +-
// floor(x lo/(RADIX G)) +- floor(x |l2|/(RADIX^2 G)) units of G: one carry
// chain over the digits, after the three floors of the digits below G.
// A carry out of S or a leading digit 0 sends the product to the steps. The
// third term lies below RADIX^(L-1)/2 G, so where it is subtracted and the
// second added, s carried only where the leading digit of S is RADIX - 1:
// sent to the steps too. Where s lost its leading digit (the second term
// subtracted, the third added) and S did not, s moved one digit up exactly
// and the sum's carry cut the third term at G again: S stands.
template <int L>
[[gnu::always_inline]] inline bool int_product_third_loop(IntArray<L>& X, const IntFactor& f,
                                                          double l2) {
  using A = IntArray<L>;
  constexpr std::int64_t R = A::IRADIX;
  const double al2 = l2 >= 0.0 ? l2 : -l2;
  const std::int64_t a3 = static_cast<std::int64_t>(al2);
  const std::int64_t c = f.a;
  if (X.zero || !f.low || f.zero || c >= R || f.al >= R || a3 >= R ||
      !(X.expo > CONSTS.HALF - static_cast<double>(L))) {
    return false;
  }
  const std::int64_t* d = X.d;
  // k: whether x c has L + 1 digits.
  const std::int64_t top = d[0] * c;
  const bool k1 = top >= R;
  if (!k1 && top + c > R) return false;
  const bool p2 = f.sl == f.s;
  const bool p3 = (l2 >= 0.0 ? CONSTS.ONE : -CONSTS.ONE) == f.s;
  const std::int64_t lo = p2 ? f.al : -f.al;
  const std::int64_t l3 = p3 ? a3 : -a3;
  const std::int64_t al = f.al;
  std::int64_t out[L];
  std::int64_t carry;
  // x_j = d[L - 1 - j]; digit i of S takes d[i - k] c + d[i - k - 1] lo +
  // d[i - k - 2] l3.
  if (k1) {
    const std::int64_t f1 = (d[L - 1] * c) >> SHIFT;
    const std::int64_t f2 = (((d[L - 1] * al) >> SHIFT) + d[L - 2] * al) >> SHIFT;
    const std::int64_t f3 =
        (((((d[L - 1] * a3) >> SHIFT) + d[L - 2] * a3) >> SHIFT) + d[L - 3] * a3) >> SHIFT;
    carry = f1 + (p2 ? f2 : -f2) + (p3 ? f3 : -f3);
#pragma GCC unroll 16
    for (int i = L - 1; i >= 0; --i) {
      std::int64_t v = carry;
      if (i >= 1) v += d[i - 1] * c;
      if (i >= 2) v += d[i - 2] * lo;
      if (i >= 3) v += d[i - 3] * l3;
      carry = v >> SHIFT;
      out[i] = v & A::MASK;
    }
  } else {
    const std::int64_t f2 = (d[L - 1] * al) >> SHIFT;
    const std::int64_t f3 = (((d[L - 1] * a3) >> SHIFT) + d[L - 2] * a3) >> SHIFT;
    carry = (p2 ? f2 : -f2) + (p3 ? f3 : -f3);
#pragma GCC unroll 16
    for (int i = L - 1; i >= 0; --i) {
      std::int64_t v = carry + d[i] * c;
      if (i >= 1) v += d[i - 1] * lo;
      if (i >= 2) v += d[i - 2] * l3;
      carry = v >> SHIFT;
      out[i] = v & A::MASK;
    }
  }
  const std::int64_t lead = out[0];
  if (carry != 0 || lead == 0) return false;
  if (p2 && !p3 && lead == A::MASK) return false;
#pragma GCC unroll 16
  for (int i = 0; i < L; ++i) X.d[i] = out[i];
  X.sign = f.s * X.sign;
  if (k1) X.expo = X.expo + CONSTS.ONE;
  return true;
}

// X = X (c + lo/RADIX) + X l2/RADIX^2 as int_product_third_steps forms it.
template <int L>
[[gnu::always_inline]] inline void int_product_third(IntArray<L>& X, const IntFactor& f, double l2) {
  if (int_product_third_loop(X, f, l2)) return;
  int_product_third_steps(X, f, l2);
}

}  // namespace kestrom
