// The summation's product step on complex arrays held in 64-bit integer
// digits (digits/int_array.hpp): X = X * (hr + lr/RADIX + i (hi + li/RADIX))
// formed to the bit as product_step (digits/product_step.hpp) forms it on
// DigitArrays, for factors whose four parts are whole numbers below
// 2^53/RADIX. An intermediate that is zero carries in its exponent the
// exponent of the zero it stands for (0, or -1 once lowered by RADIX), which
// decides whether a sum with it keeps the other operand. A third split part
// l2r + i l2i adds X (l2r + i l2i) lowered by two digits (int_complex_product3).
#pragma once

#include <cstdint>

#include "common/consts.hpp"
#include "digits/digits.hpp"
#include "digits/int_array.hpp"

namespace kestrom {

// One whole part c of a split factor, as armult uses it.
struct IntPart {
  std::int64_t a;  // |c|
  double s;        // sign of c, +-ONE
  bool zero;       // |c| <= EPS
};

inline IntPart int_part(double c) {
  IntPart p;
  const double ac = c >= 0.0 ? c : -c;
  p.s = c >= 0.0 ? CONSTS.ONE : -CONSTS.ONE;
  p.zero = ac <= CONSTS.EPS;
  p.a = static_cast<std::int64_t>(ac);
  return p;
}

// A split complex factor hr + lr/RADIX + i (hi + li/RADIX) with whole
// parts below 2^53/RADIX (the caller's guarantee).
struct IntComplexFactor {
  IntPart hr, lr, hi, li;
  bool low_zero;  // lr and li are zero
  bool real;      // hi and li are zero
};

inline IntComplexFactor int_complex_factor(double hr, double lr, double hi, double li) {
  IntComplexFactor f;
  f.hr = int_part(hr);
  f.lr = int_part(lr);
  f.hi = int_part(hi);
  f.li = int_part(li);
  f.low_zero = f.lr.zero && f.li.zero;
  f.real = f.hi.zero && f.li.zero;
  return f;
}

namespace int_step {

// Z, a zero of exponent e.
template <int L>
[[gnu::always_inline]] inline void mark_zero(IntArray<L>& Z, double e = 0.0) {
  Z.zero = true;
  Z.sign = CONSTS.ONE;
  Z.expo = e;
}

// P = X * m (armult), or the zero of exponent 0 where X or m is zero.
template <int L>
[[gnu::always_inline]] inline void product(const IntArray<L>& X, const IntPart& m,
                                           IntArray<L>& P) {
  if (m.zero || X.zero) {
    mark_zero(P);
    return;
  }
  P.times_from(X, m.a, m.s);
}

// S = x + y, or x - y when `negate_y`, with the outcome of aradd where an
// operand is zero: a zero x gives y, a zero y gives x where x is kept
// against y's exponent and the zero of exponent 0 otherwise. y's sign may be
// negated in place; S may be x or y.
template <int L>
[[gnu::always_inline]] inline void sum(const IntArray<L>& x, IntArray<L>& y, bool negate_y,
                                       IntArray<L>& S) {
  if (x.zero) {
    if (y.zero) {
      mark_zero(S);
      return;
    }
    S = y;
    if (negate_y) S.sign = -CONSTS.ONE * S.sign;
    return;
  }
  if (y.zero) {
    if (x.kept(y.expo)) {
      S = x;
    } else {
      mark_zero(S);
    }
    return;
  }
  if (negate_y) y.sign = -CONSTS.ONE * y.sign;
  int_add(x, y, S);
}

// X + a zero of exponent e, in place: X, or the zero of exponent 0 where X
// lies too far below.
template <int L>
[[gnu::always_inline]] inline void keep_against(IntArray<L>& X, double e) {
  if (!X.zero && !X.kept(e)) mark_zero(X);
}

// X = X * m where X is a real part the step keeps against the zero of
// exponent e: zero where X or m is zero or the product lies too far below.
template <int L>
[[gnu::always_inline]] inline void scale_kept(IntArray<L>& X, const IntPart& m, double e) {
  if (X.zero) return;
  if (m.zero) {
    mark_zero(X);
    return;
  }
  X.times_from(X, m.a, m.s);
  keep_against(X, e);
}

// A part X times a real factor hr + lr/RADIX: X hr and X lr, the second
// lowered by RADIX, and their sum; `keep` where each product is first kept
// against the zero of exponent 0 (a real part), not for an imaginary one.
template <int L>
[[gnu::noinline]] void real_low(IntArray<L>& X, const IntPart& hr, const IntPart& lr, bool keep) {
  if (X.zero) return;
  IntArray<L> p1, p2;
  product(X, hr, p1);
  product(X, lr, p2);
  if (keep) {
    if (!p1.zero && !p1.kept(0.0)) mark_zero(p1);
    if (!p2.zero && !p2.kept(0.0)) mark_zero(p2);
  }
  p2.expo = p2.expo - 1.0;
  sum(p1, p2, false, X);
}

// X times a complex factor without a low part: the four products of the
// high part, their difference and sum, each then against the zero of
// exponent -1 that the low product adds.
template <int L>
[[gnu::noinline]] void high_step(IntArray<L>& XR, IntArray<L>& XI, const IntComplexFactor& f) {
  IntArray<L> p1, p2, p3, p4;
  product(XR, f.hr, p1);
  product(XI, f.hi, p2);
  product(XR, f.hi, p3);
  product(XI, f.hr, p4);
  sum(p1, p2, true, XR);
  keep_against(XR, -1.0);
  sum(p3, p4, false, XI);
  keep_against(XI, -1.0);
}

// X times a complex factor with a low part: the two complex products, the
// low one lowered by RADIX, and their sum.
template <int L>
[[gnu::noinline]] void full_step(IntArray<L>& XR, IntArray<L>& XI, const IntComplexFactor& f) {
  IntArray<L> p1, p2, p3, p4, p5, p6, p7, p8;
  product(XR, f.hr, p1);
  product(XI, f.hi, p2);
  product(XR, f.hi, p3);
  product(XI, f.hr, p4);
  product(XR, f.lr, p5);
  product(XI, f.li, p6);
  product(XR, f.li, p7);
  product(XI, f.lr, p8);
  sum(p1, p2, true, p1);
  sum(p3, p4, false, p3);
  sum(p5, p6, true, p5);
  sum(p7, p8, false, p7);
  p5.expo = p5.expo - 1.0;
  p7.expo = p7.expo - 1.0;
  sum(p1, p5, false, XR);
  sum(p3, p7, false, XI);
}

}  // namespace int_step

// X = X * f as product_step forms it on the DigitArrays X stands for.
template <int L>
[[gnu::always_inline]] inline void int_complex_product(IntArray<L>& XR, IntArray<L>& XI,
                                                       const IntComplexFactor& f) {
  if (f.real) {
    if (f.low_zero) {
      int_step::scale_kept(XR, f.hr, 0.0);
      int_step::scale_kept(XI, f.hr, -1.0);
    } else {
      int_step::real_low(XR, f.hr, f.lr, true);
      int_step::real_low(XI, f.hr, f.lr, false);
    }
  } else if (f.low_zero) {
    int_step::high_step(XR, XI, f);
  } else {
    int_step::full_step(XR, XI, f);
  }
}

namespace int_step {

// X f plus X f3 lowered by two digits: X f3 formed first from X as it is,
// then added last to each part where it is not zero (a zero part takes it
// over).
template <int L>
[[gnu::noinline]] void third_step(IntArray<L>& XR, IntArray<L>& XI, const IntComplexFactor& f,
                                  const IntComplexFactor& f3) {
  IntArray<L> tr = XR, ti = XI;
  int_complex_product(tr, ti, f3);
  int_complex_product(XR, XI, f);
  if (!tr.zero) {
    tr.expo = tr.expo - 2.0;
    int_add(XR, tr, XR);
  }
  if (!ti.zero) {
    ti.expo = ti.expo - 2.0;
    int_add(XI, ti, XI);
  }
}

}  // namespace int_step

// X = X * (f + f3/RADIX^2) as the summation's product step with a third
// split part forms it on DigitArrays, f3 = l2r + i l2i (no low part) where
// `third`; X * f alone otherwise.
template <int L>
[[gnu::always_inline]] inline void int_complex_product3(IntArray<L>& XR, IntArray<L>& XI,
                                                        const IntComplexFactor& f, bool third,
                                                        const IntComplexFactor& f3) {
  if (!third || (XR.zero && XI.zero)) {
    int_complex_product(XR, XI, f);
    return;
  }
  int_step::third_step(XR, XI, f, f3);
}

// X = X * m for a whole m (armult on each part), as the summation scales
// its arrays by n and by PSCALE.
template <int L>
[[gnu::always_inline]] inline void int_scale(IntArray<L>& X, const IntPart& m) {
  if (X.zero) return;
  if (m.zero) {
    int_step::mark_zero(X);
    return;
  }
  X.times_from(X, m.a, m.s);
}

}  // namespace kestrom
