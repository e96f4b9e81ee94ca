/*
 * Turns an exponent-form complex number into two plain doubles, each mantissa times its power of
 * ten. Both exponents are checked before either product is formed, so a number too large ends in
 * the exponent message and a stop with z unwritten.
 */
#include "common/consts.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "common/probes.hpp"
#include "common/stop.hpp"
#include "expform/expform.hpp"
#include "expform/pow10.hpp"

#include <string>

namespace kestrom {

void exponent_limit_stop() {
  StopRecords()
      .record(" ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER")
      .record(std::string(" THAN THE MAXIMUM MACHINE EXPONENT ") + fmt_int(decade_passes(), 3))
      .record(" SUGGESTIONS:")
      .record(" 1) RE-RUN USING LNPFQ=1.")
      .record(" 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION")
      .stop(StopKind::out_of_range);
}

void conv21(const ExpComplex& C, Complex& z) {
  // DECLIM marks the underflow end of the double range (322 decades).
  const double DECLIM = decade_passes();

  if (C(1, 2) > DECLIM || C(2, 2) > DECLIM) {
    exponent_limit_stop();
  }

  const double re = C(1, 1) * pow_ten(C(1, 2));
  // Only the imaginary part is cut explicitly; a real part far below the range vanishes through
  // pow_ten.
  if (C(2, 2) < -DECLIM) {
    z = Complex(re, CONSTS.ZERO);
  } else {
    z = Complex(re, C(2, 1) * pow_ten(C(2, 2)));
  }
}

}  // namespace kestrom
