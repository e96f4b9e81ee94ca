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

// S = X1 m1 + X2 m2, or X1 m1 - X2 m2 where `negate`, as product, product
// and sum form it, in one carry chain; false, S untouched, where that does
// not apply: a zero operand or multiplier, a multiplier of RADIX or more, a
// product whose length the leading digit leaves open, or products L or more
// places apart. S may be X1 or X2.
//
// With x_j the digits of X_j as whole numbers and G the unit of the last
// digit of the product with the larger exponent, each product truncates on
// a grid that divides G, and the sum cuts the smaller at G: on nested grids
// the truncations combine, and the sum before its own normalisation is
//   M = floor(x1 c1/G) +- floor(x2 c2/G)   (magnitudes, units of the x_j's),
// whole, one carry chain over the digits after the floors of the digits
// below G. Where the signs agree M may carry one digit out and drops its
// last digit, floor(M/RADIX), as the sum does; where they differ M is exact
// and may lose leading digits (shifted up, zeros after them, as the sum
// does) or, for products of one exponent, be negative (the second larger).
template <int L>
[[gnu::always_inline]] inline bool fused_pair(const IntArray<L>& X1, const IntPart& m1,
                                              const IntArray<L>& X2, const IntPart& m2,
                                              bool negate, IntArray<L>& S) {
  using A = IntArray<L>;
  constexpr std::int64_t R = A::IRADIX;
  if (X1.zero || X2.zero || m1.zero || m2.zero || m1.a >= R || m2.a >= R) return false;
  const std::int64_t t1 = X1.d[0] * m1.a;
  const std::int64_t t2 = X2.d[0] * m2.a;
  const bool k1 = t1 >= R;
  const bool k2 = t2 >= R;
  if ((!k1 && t1 + m1.a > R) || (!k2 && t2 + m2.a > R)) return false;
  const double E1 = k1 ? X1.expo + CONSTS.ONE : X1.expo;
  const double E2 = k2 ? X2.expo + CONSTS.ONE : X2.expo;
  const double dE = E1 - E2;
  const double Ld = static_cast<double>(L);
  if (!(dE < Ld && dE > -Ld)) return false;
  const bool first = dE >= 0.0;
  const A& U = first ? X1 : X2;
  const A& V = first ? X2 : X1;
  const std::int64_t cu = first ? m1.a : m2.a;
  const std::int64_t cv = first ? m2.a : m1.a;
  const bool ku = first ? k1 : k2;
  const int sv = static_cast<int>(first ? dE : -dE) + static_cast<int>(first ? k2 : k1);
  const double s1 = X1.sign * m1.s;
  const double s2 = negate ? -CONSTS.ONE * (X2.sign * m2.s) : X2.sign * m2.s;
  const double su = first ? s1 : s2;
  const double sdiff = s1 - s2;
  const bool same = sdiff < CONSTS.HALF && sdiff > -CONSTS.HALF;
  // The floors of the digits below G: of V's last one or two where sv <= 2
  // (more in the loop below otherwise), of U's last where its product
  // carries a digit out.
  const std::int64_t f1 = (V.d[L - 1] * cv) >> SHIFT;
  const std::int64_t f2 = (V.d[L - 2] * cv + f1) >> SHIFT;
  std::int64_t fv = sv == 0 ? 0 : sv == 1 ? f1 : f2;
  const std::int64_t fu = ku ? (U.d[L - 1] * cu) >> SHIFT : 0;
  // Digit i - sv of V (zero for i < sv) as vp[i - (L - 1)]: vp within V's
  // digits where sv <= 2 < L, so that each index is a constant; else
  // within vb, V's digits moved down with zeros before them.
  std::int64_t vb[2 * L];
  const std::int64_t* vp = V.d + (L - 1 - sv);
  int s = sv;
  if (sv > 2) {
    for (int m = L - 3; m >= L - sv; --m) fv = (V.d[m] * cv + fv) >> SHIFT;
#pragma GCC unroll 16
    for (int i = 0; i < L; ++i) vb[i] = 0;
#pragma GCC unroll 16
    for (int i = 0; i < L; ++i) vb[L + i] = V.d[i];
    vp = vb + 2 * L - 1 - sv;
    s = 0;
  }
  // The terms of V for digits 1 and 0 (vp[0] read in place of one left
  // out).
  constexpr int o = 1 - L;
  const std::int64_t v1r = vp[s <= 1 ? 1 + o : 0];
  const std::int64_t v0r = vp[s == 0 ? o : 0];
  const std::int64_t v1 = s <= 1 ? v1r : 0;
  const std::int64_t v0 = s == 0 ? v0r : 0;
  const std::int64_t cvs = same ? cv : -cv;
  // S is written in place: each digit of U and V is read before S's digit
  // of that place or a lower one is written.
  std::int64_t* const out = S.d;
  std::int64_t carry = same ? fu + fv : fu - fv;
  if (ku) {
#pragma GCC unroll 16
    for (int i = L - 1; i >= 2; --i) {
      const std::int64_t v = carry + U.d[i - 1] * cu + vp[i + o] * cvs;
      carry = v >> SHIFT;
      out[i] = v & A::MASK;
    }
    std::int64_t v = carry + U.d[0] * cu + v1 * cvs;
    carry = v >> SHIFT;
    out[1] = v & A::MASK;
    v = carry + v0 * cvs;
    carry = v >> SHIFT;
    out[0] = v & A::MASK;
  } else {
#pragma GCC unroll 16
    for (int i = L - 1; i >= 2; --i) {
      const std::int64_t v = carry + U.d[i] * cu + vp[i + o] * cvs;
      carry = v >> SHIFT;
      out[i] = v & A::MASK;
    }
    std::int64_t v = carry + U.d[1] * cu + v1 * cvs;
    carry = v >> SHIFT;
    out[1] = v & A::MASK;
    v = carry + U.d[0] * cu + v0 * cvs;
    carry = v >> SHIFT;
    out[0] = v & A::MASK;
  }
  double sign = su;
  double expo = first ? E1 : E2;
  if (carry > 0) {
    // One digit out: the last one dropped.
#pragma GCC unroll 16
    for (int i = L - 1; i >= 1; --i) S.d[i] = S.d[i - 1];
    S.d[0] = carry;
    S.sign = sign;
    S.expo = expo + CONSTS.ONE;
    S.zero = false;
    return true;
  }
  if (carry < 0) {
    // M = S - RADIX^L < 0: its magnitude, of the second's sign.
    std::int64_t b = 0;
#pragma GCC unroll 16
    for (int i = L - 1; i >= 0; --i) {
      const std::int64_t v = b - S.d[i];
      b = v >> SHIFT;
      S.d[i] = v & A::MASK;
    }
    sign = -CONSTS.ONE * su;
  }
  if (S.d[0] == 0) {
    int lead = 1;
    while (lead < L && S.d[lead] == 0) ++lead;
    if (lead == L) {
      S.set_zero_value();
      return true;
    }
    for (int i = 0; i < L; ++i) S.d[i] = i + lead < L ? S.d[i + lead] : 0;
    expo = expo - static_cast<double>(lead);
  }
  S.sign = sign;
  S.expo = expo;
  S.zero = false;
  return true;
}

// S = X1 m1 + X2 m2 (or - where `negate`) by product, product and sum; S
// may be X1 or X2.
template <int L>
[[gnu::noinline]] void pair_steps(const IntArray<L>& X1, const IntPart& m1, const IntArray<L>& X2,
                                  const IntPart& m2, bool negate, IntArray<L>& S) {
  IntArray<L> p1, p2;
  product(X1, m1, p1);
  product(X2, m2, p2);
  sum(p1, p2, negate, S);
}

// fused_pair as a call of its own: one copy of its code for the steps
// that form several pairs (full_step, third_step), where the code inlined
// at each pair costs more time than the calls.
template <int L>
[[gnu::noinline]] bool fused_pair_call(const IntArray<L>& X1, const IntPart& m1,
                                       const IntArray<L>& X2, const IntPart& m2, bool negate,
                                       IntArray<L>& S) {
  return fused_pair(X1, m1, X2, m2, negate, S);
}

// The same: where one product is the zero of exponent 0, the other (the
// first kept against that zero), else in one carry chain where fused_pair
// applies (`Call`: through fused_pair_call).
template <bool Call = false, int L>
[[gnu::always_inline]] inline void pair(const IntArray<L>& X1, const IntPart& m1,
                                        const IntArray<L>& X2, const IntPart& m2, bool negate,
                                        IntArray<L>& S) {
  if (m1.zero || X1.zero) {
    product(X2, m2, S);
    if (negate && !S.zero) S.sign = -CONSTS.ONE * S.sign;
    return;
  }
  if (m2.zero || X2.zero) {
    S.times_from(X1, m1.a, m1.s);
    if (!S.kept(0.0)) mark_zero(S);
    return;
  }
  const bool fused = Call ? fused_pair_call(X1, m1, X2, m2, negate, S)
                          : fused_pair(X1, m1, X2, m2, negate, S);
  if (!fused) pair_steps(X1, m1, X2, m2, negate, S);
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
  // The real part into r, then the imaginary part in place, by one copy of
  // the pair's code.
  IntArray<L> r;
  const IntPart* const m1[2] = {&f.hr, &f.hi};
  const IntPart* const m2[2] = {&f.hi, &f.hr};
  IntArray<L>* const out[2] = {&r, &XI};
#pragma GCC unroll 1
  for (int k = 0; k < 2; ++k) pair(XR, *m1[k], XI, *m2[k], k == 0, *out[k]);
  XR = r;
  keep_against(XR, -1.0);
  keep_against(XI, -1.0);
}

// X times a complex factor with a low part: the two complex products, the
// low one lowered by RADIX, and their sum.
template <int L>
[[gnu::noinline]] void full_step(IntArray<L>& XR, IntArray<L>& XI, const IntComplexFactor& f) {
  IntArray<L> p1, p3, p5, p7;
  pair<true>(XR, f.hr, XI, f.hi, true, p1);
  pair<true>(XR, f.hi, XI, f.hr, false, p3);
  pair<true>(XR, f.lr, XI, f.li, true, p5);
  pair<true>(XR, f.li, XI, f.lr, false, p7);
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

// c + lo/RADIX as the real pass's product step takes it, of sign `s` times
// that of the parts.
inline IntFactor int_factor_of(const IntPart& c, const IntPart& lo, double s) {
  IntFactor f;
  f.a = c.a;
  f.al = lo.a;
  f.s = s * c.s;
  f.sl = s * lo.s;
  f.zero = c.zero;
  f.zero_l = lo.zero;
  f.low = !lo.zero;
  f.keep = true;
  return f;
}

// A part Y = X (c + lo/RADIX + l2/RADIX^2) in the real pass's one digit
// loop (int_product_third_loop), a zero X giving the zero; false where the
// loop does not apply.
template <int L>
[[gnu::always_inline]] inline bool third_part(const IntArray<L>& X, const IntFactor& f, double l2,
                                              IntArray<L>& Y) {
  Y = X;
  return X.zero || int_product_third_loop(Y, f, l2);
}

// X f plus X f3 lowered by two digits where each part of the result is one
// part of X times a real split factor: f real with a low part and f3 real,
// or f imaginary with an imaginary low part alone and f3 imaginary. Where
// the loop applies, X lies above the zero by more than L places less one
// half, so the keeps against the zeros of exponent 0 and -1 that the
// complex step leaves out or adds do not change a part: each is the real
// pass's step. False, X untouched, elsewhere.
template <int L>
[[gnu::always_inline]] inline bool third_by_parts(IntArray<L>& XR, IntArray<L>& XI,
                                                  const IntComplexFactor& f,
                                                  const IntComplexFactor& f3) {
  IntArray<L> yr, yi;
  if (f.real && !f.lr.zero && f3.real && !f3.hr.zero) {
    const IntFactor g = int_factor_of(f.hr, f.lr, CONSTS.ONE);
    const double l2 = f3.hr.s * static_cast<double>(f3.hr.a);
    if (!third_part(XR, g, l2, yr) || !third_part(XI, g, l2, yi)) return false;
  } else if (f.hr.zero && f.lr.zero && !f.hi.zero && !f.li.zero && f3.hr.zero && !f3.hi.zero) {
    // (XR + i XI) i y = -XI y + i XR y.
    const double l2 = f3.hi.s * static_cast<double>(f3.hi.a);
    if (!third_part(XI, int_factor_of(f.hi, f.li, -CONSTS.ONE), -CONSTS.ONE * l2, yr) ||
        !third_part(XR, int_factor_of(f.hi, f.li, CONSTS.ONE), l2, yi)) {
      return false;
    }
  } else {
    return false;
  }
  XR = yr;
  XI = yi;
  return true;
}

// The carry out and leading digit of one of third_sum_fused's chains.
struct ChainEnd {
  std::int64_t carry, lead;
};

// Whether a chain's whole W, signed, and every value within m RADIX^(L-1)
// of it lie in (-RADIX^L, -RADIX^(L-1)] or [RADIX^(L-1), RADIX^L), of W's
// sign (where W < 0 its digits are W + RADIX^L, carry -1): L digits, none
// of them lost. m = 0 asks that of W alone (a few edge values aside).
template <int L>
[[gnu::always_inline]] inline bool keeps_length(const ChainEnd& e, std::int64_t m) {
  constexpr std::int64_t R = IntArray<L>::IRADIX;
  return e.carry == 0 ? e.lead >= m + 1 && e.lead <= R - m - 1
                      : e.carry == -1 && e.lead >= (m > 1 ? m : 1) && e.lead <= R - m - 2;
}

// The carry chains of third_sum_fused, Y's digits D1 and T's D2 places
// down, from one carry in: M + Y + T into out and end[1], and where `PAIR`
// M alone (the pair) into end[0]. The pair's terms as fused_pair reads
// them: U's digits one place down where `KU`, V's through vp (index
// i - (L - 1)), v1 and v0 for digits 1 and 0.
template <int D1, int D2, bool KU, bool PAIR, int L>
[[gnu::always_inline]] inline void third_sum_chain(const std::int64_t* u, std::int64_t cu,
                                                   const std::int64_t* vp, std::int64_t v1,
                                                   std::int64_t v0, std::int64_t cvs,
                                                   const std::int64_t* y, std::int64_t sy,
                                                   const std::int64_t* t, std::int64_t st,
                                                   std::int64_t carry, ChainEnd* end,
                                                   std::int64_t* out) {
  constexpr std::int64_t MASK = IntArray<L>::MASK;
  constexpr int o = 1 - L;
  std::int64_t c0 = carry, c2 = carry;
#pragma GCC unroll 16
  for (int i = L - 1; i >= 0; --i) {
    const std::int64_t ui = KU ? (i >= 1 ? u[i - 1] : 0) : u[i];
    const std::int64_t wi = i >= 2 ? vp[i + o] : i == 1 ? v1 : v0;
    const std::int64_t p = ui * cu + wi * cvs;
    const std::int64_t q = i >= D1 ? p + y[i - D1] * sy : p;
    const std::int64_t r = i >= D2 ? q + t[i - D2] * st : q;
    if (PAIR) {
      const std::int64_t a0 = c0 + p;
      c0 = a0 >> SHIFT;
      if (i == 0) end[0].lead = a0 & MASK;
    }
    const std::int64_t a2 = c2 + r;
    c2 = a2 >> SHIFT;
    out[i] = a2 & MASK;
  }
  end[0].carry = c0;
  end[1].carry = c2;
  end[1].lead = out[0];
}

// S = (X1 m1 +- X2 m2) + Y/RADIX + T/RADIX^2 as pair, sum and int_add form
// it, in one pass where the pair's fused_pair applies with at most two
// places between its products, Y and T are not zero, Y/RADIX lies 0 or 1
// places and T/RADIX^2 one place more below the pair, and neither the pair
// nor either sum normalises; false, S untouched, elsewhere.
//
// With G the unit of the pair's last digit and M the pair's whole before
// normalisation (fused_pair), a pair and sums that keep L digits are exact
// in units of G but for the cut of each lower operand at G: the sums are
// M +- Y cut at G, then +- T cut at G, signed, in one chain. An operand
// one place or more below the pair lies below RADIX^(L-1) units of G, so
// a whole of L digits away from the ends of that range (keeps_length)
// leaves the pair and the first sum L digits of its sign: none
// normalises. Y at the pair's exponent may be as large as M: then M's own
// chain tells. An operand at the other's exponent that is larger only
// sets the sum's sign.
template <int L>
[[gnu::always_inline]] inline bool third_sum_fused(const IntArray<L>& X1, const IntPart& m1,
                                                   const IntArray<L>& X2, const IntPart& m2,
                                                   bool negate, const IntArray<L>& Y,
                                                   const IntArray<L>& T, IntArray<L>& S) {
  using A = IntArray<L>;
  constexpr std::int64_t R = A::IRADIX;
  if (X1.zero || X2.zero || m1.zero || m2.zero || m1.a >= R || m2.a >= R || Y.zero || T.zero) {
    return false;
  }
  const std::int64_t t1 = X1.d[0] * m1.a;
  const std::int64_t t2 = X2.d[0] * m2.a;
  const bool k1 = t1 >= R;
  const bool k2 = t2 >= R;
  if ((!k1 && t1 + m1.a > R) || (!k2 && t2 + m2.a > R)) return false;
  const double E1 = k1 ? X1.expo + CONSTS.ONE : X1.expo;
  const double E2 = k2 ? X2.expo + CONSTS.ONE : X2.expo;
  const double dE = E1 - E2;
  if (!(dE < 2.5 && dE > -2.5)) return false;
  const bool first = dE >= 0.0;
  const A& U = first ? X1 : X2;
  const A& V = first ? X2 : X1;
  const std::int64_t cu = first ? m1.a : m2.a;
  const std::int64_t cv = first ? m2.a : m1.a;
  const bool ku = first ? k1 : k2;
  const int sv = static_cast<int>(first ? dE : -dE) + static_cast<int>(first ? k2 : k1);
  if (sv > 2) return false;
  const double E = first ? E1 : E2;
  // Y/RADIX D1 and T/RADIX^2 D2 places below the pair: (0, 1) or (1, 2).
  const double d1 = E - Y.expo + CONSTS.ONE;
  const double d2 = E - T.expo + 2.0;
  const bool near = d1 < CONSTS.HALF && d1 > -CONSTS.HALF;
  const bool far = d1 < 1.5 && d1 > CONSTS.HALF;
  if (!((near && d2 < 1.5 && d2 > CONSTS.HALF) || (far && d2 < 2.5 && d2 > 1.5))) return false;
  const double s1 = X1.sign * m1.s;
  const double s2 = negate ? -CONSTS.ONE * (X2.sign * m2.s) : X2.sign * m2.s;
  const double su = first ? s1 : s2;
  const double sdiff = s1 - s2;
  const bool same = sdiff < CONSTS.HALF && sdiff > -CONSTS.HALF;
  const std::int64_t f1 = (V.d[L - 1] * cv) >> SHIFT;
  const std::int64_t f2 = (V.d[L - 2] * cv + f1) >> SHIFT;
  const std::int64_t fv = sv == 0 ? 0 : sv == 1 ? f1 : f2;
  const std::int64_t fu = ku ? (U.d[L - 1] * cu) >> SHIFT : 0;
  const std::int64_t* const vp = V.d + (L - 1 - sv);
  constexpr int o = 1 - L;
  const std::int64_t v1r = vp[sv <= 1 ? 1 + o : 0];
  const std::int64_t v0r = vp[sv == 0 ? o : 0];
  const std::int64_t v1 = sv <= 1 ? v1r : 0;
  const std::int64_t v0 = sv == 0 ? v0r : 0;
  const std::int64_t cvs = same ? cv : -cv;
  const std::int64_t sy = Y.sign == su ? 1 : -1;
  const std::int64_t st = T.sign == su ? 1 : -1;
  const std::int64_t carry = same ? fu + fv : fu - fv;
  std::int64_t out[L];
  ChainEnd end[2];
  if (near) {
    if (ku) {
      third_sum_chain<0, 1, true, true, L>(U.d, cu, vp, v1, v0, cvs, Y.d, sy, T.d, st, carry, end,
                                           out);
    } else {
      third_sum_chain<0, 1, false, true, L>(U.d, cu, vp, v1, v0, cvs, Y.d, sy, T.d, st, carry,
                                            end, out);
    }
    if (!keeps_length<L>(end[0], 0) || !keeps_length<L>(end[1], 1)) return false;
  } else {
    if (ku) {
      third_sum_chain<1, 2, true, false, L>(U.d, cu, vp, v1, v0, cvs, Y.d, sy, T.d, st, carry,
                                            end, out);
    } else {
      third_sum_chain<1, 2, false, false, L>(U.d, cu, vp, v1, v0, cvs, Y.d, sy, T.d, st, carry,
                                             end, out);
    }
    if (!keeps_length<L>(end[1], 2)) return false;
  }
  if (end[1].carry == 0) {
#pragma GCC unroll 16
    for (int i = 0; i < L; ++i) S.d[i] = out[i];
    S.sign = su;
  } else {
    // The whole less RADIX^L: its magnitude, of the other sign.
    std::int64_t b = 0;
#pragma GCC unroll 16
    for (int i = L - 1; i >= 0; --i) {
      const std::int64_t v = b - out[i];
      b = v >> SHIFT;
      S.d[i] = v & A::MASK;
    }
    S.sign = -CONSTS.ONE * su;
  }
  S.expo = E;
  S.zero = false;
  return true;
}

// One part of X f plus X f3 lowered by two digits, f with a low part: the
// pair X1 m1 +- X2 m2 of f's high part, plus Y (the pair of its low part)
// lowered by one digit, plus T (the part of X f3) lowered by two where it
// is not zero, as full_step and third_step form it. S may be X1 or X2; Y
// and T may change.
template <int L>
[[gnu::noinline]] void third_sum(const IntArray<L>& X1, const IntPart& m1, const IntArray<L>& X2,
                                 const IntPart& m2, bool negate, IntArray<L>& Y, IntArray<L>& T,
                                 IntArray<L>& S) {
  if (third_sum_fused(X1, m1, X2, m2, negate, Y, T, S)) return;
  pair<true>(X1, m1, X2, m2, negate, S);
  Y.expo = Y.expo - 1.0;
  sum(S, Y, false, S);
  if (!T.zero) {
    T.expo = T.expo - 2.0;
    int_add(S, T, S);
  }
}

// X f plus X f3 lowered by two digits: by parts where third_by_parts
// applies; else X f3 formed first from X as it is, then added last to each
// part where it is not zero (a zero part takes it over).
template <int L>
[[gnu::noinline]] void third_step(IntArray<L>& XR, IntArray<L>& XI, const IntComplexFactor& f,
                                  const IntComplexFactor& f3) {
  if (third_by_parts(XR, XI, f, f3)) return;
  IntArray<L> tr, ti;
  if (f3.real) {
    tr = XR;
    ti = XI;
    scale_kept(tr, f3.hr, 0.0);
    scale_kept(ti, f3.hr, -1.0);
  } else {
    // high_step formed from X into tr, ti.
    pair<true>(XR, f3.hr, XI, f3.hi, true, tr);
    pair<true>(XR, f3.hi, XI, f3.hr, false, ti);
    keep_against(tr, -1.0);
    keep_against(ti, -1.0);
  }
  if (!f.real && !f.low_zero) {
    IntArray<L> p5, p7, r;
    pair<true>(XR, f.lr, XI, f.li, true, p5);
    pair<true>(XR, f.li, XI, f.lr, false, p7);
    third_sum(XR, f.hr, XI, f.hi, true, p5, tr, r);
    third_sum(XR, f.hi, XI, f.hr, false, p7, ti, XI);
    XR = r;
    return;
  }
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

// X = X * PSCALE (armult of each part): a power of two below RADIX, so the
// product is the digits' bits moved up, one digit out exactly where the
// leading digit reaches RADIX/PSCALE (then the bits moved down instead).
template <int L>
[[gnu::always_inline]] inline void int_scale_pscale(IntArray<L>& X) {
  constexpr int B = NBITS / 4;
  static_assert(PSCALE == static_cast<double>(std::int64_t{1} << B) && B < SHIFT);
  using A = IntArray<L>;
  if (X.zero) return;
  if (X.d[0] >= (A::IRADIX >> B)) {
#pragma GCC unroll 16
    for (int i = L - 1; i >= 1; --i) X.d[i] = (X.d[i] >> (SHIFT - B)) | ((X.d[i - 1] << B) & A::MASK);
    X.d[0] = X.d[0] >> (SHIFT - B);
    X.expo = X.expo + CONSTS.ONE;
    return;
  }
#pragma GCC unroll 16
  for (int i = 0; i < L - 1; ++i) X.d[i] = ((X.d[i] << B) & A::MASK) | (X.d[i + 1] >> (SHIFT - B));
  X.d[L - 1] = (X.d[L - 1] << B) & A::MASK;
}

}  // namespace kestrom
