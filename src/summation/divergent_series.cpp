// The set-up's screening of divergent series (IP > IQ + 1).
#include <algorithm>
#include <cmath>
#include <string>

#include "common/consts.hpp"
#include "common/cplx_ops.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "common/stop.hpp"
#include "digits/digits.hpp"
#include "expform/pow10.hpp"
#include "summation/hyper_internal.hpp"

namespace kestrom::detail {

// A series with IP > IQ + 1 diverges for every z /= 0: its terms fall to a
// smallest one and then grow without bound. The loop's relative test ends
// the sum at the first term below TOL times the partial sum, before the
// terms rise again, where there is such a term; the result then is the sum
// truncated near the smallest term, whose size estimates its error. Scanned
// in double precision: the loop's end (the first term below TOL of the sum,
// or of the sum times |ln| of it for a logarithm, with a margin of a factor
// 2), the smallest term after it and the partial sum up to that term. With
// a record saying so, the call goes on to the loop; where no term gets
// below the tolerance the loop could only run on into the exponent or
// exactness stops: the call stops here instead.
void divergent_series(const Complex* A, const Complex* B, const Complex& Z, const HyperCall& c,
                      int nsig) {
  if (c.IP <= c.IQ + 1 || c.NLAST != -1) return;
  if (Z.real() == 0.0 && Z.imag() == 0.0) return;
  constexpr int MAX_TERMS = 200000;
  constexpr double BIG = 0x1p+600;
  const double tol = pow_ten(-static_cast<double>(std::min(nsig, MACHDIG)));
  // S_end: the sum where the loop's test passes; T: the terms after it.
  Complex t(CONSTS.ONE, 0.0), S(CONSTS.ONE, 0.0), S_end(0.0, 0.0), T(0.0, 0.0);
  double m_min = 0.0;  // the last term from the loop's end on
  bool ends = false;  // the loop's test passes at S_end
  bool sure = false;  // and a term lies below half the tolerance
  bool scanned = false;
  for (int k = 0; k < MAX_TERMS; ++k) {
    Complex r = Z / (static_cast<double>(k) + CONSTS.ONE);
    for (int i = 0; i < c.IP; ++i) r *= A[i] + static_cast<double>(k);
    for (int j = 0; j < c.IQ; ++j) r /= B[j] + static_cast<double>(k);
    t *= r;
    const double m = std::abs(t);
    if (!std::isfinite(m) || !finite(S)) break;
    if (m == 0.0 || (ends && m > m_min)) {
      scanned = sure;
      break;
    }
    S += t;
    if (ends) T += t;
    double against = std::abs(S);
    if (c.LNPFQ != 0) against *= std::min(CONSTS.ONE, std::abs(std::log(S)));
    if (!ends && m < tol * against) {
      ends = true;
      S_end = S;
    }
    if (ends) m_min = m;
    sure = sure || (ends && m < CONSTS.HALF * tol * against);
    // Terms far below every digit the loop keeps: the rest is below them.
    if (sure && m < 1e-40 * std::abs(S)) {
      scanned = true;
      break;
    }
    if (m > BIG) {
      t /= BIG;
      S /= BIG;
      S_end /= BIG;
      T /= BIG;
      m_min /= BIG;
    }
  }
  const std::string head =
      " IP=" + fmt_int(c.IP, 2) + "   IQ=" + fmt_int(c.IQ, 2) + "   AND ABS(Z)=" + fmt_e12(std::abs(Z));
  if (!scanned) {
    StopRecords()
        .record("")
        .record(head)
        .record(" THE SERIES DIVERGES AND NO TERM FALLS BELOW THE TOLERANCE" + fmt_e12(tol) +
                " OF THE SUM")
        .record(" BEFORE THE TERMS GROW AGAIN--NO VALUE IS RETURNED")
        .stop(StopKind::divergent_series);
  }
  // The error: the terms between the loop's end and the smallest term, and
  // the smallest term itself, relative to the sum.
  const double err = (std::abs(T) + m_min) / std::abs(S_end);
  write_record("");
  write_record(" WARNING -" + head);
  write_record(" THE SERIES DIVERGES: THE RESULT IS ITS SUM TRUNCATED AT A TERM NEAR THE SMALLEST,");
  write_record(" WITH AN ESTIMATED RELATIVE ERROR OF" + fmt_e12(err));
}

}  // namespace kestrom::detail
