#include "common/consts.hpp"
#include "expform/expform.hpp"

#include <cmath>

namespace kestrom {

namespace {

// Scales one finite part to 1 <= |m| < 10 a decade at a time; each step is
// one rounded double operation.
void to_expform(double m, double& mant, double& expo) {
  double e = CONSTS.ZERO;
  while (std::abs(m) >= CONSTS.TEN) {
    m = m / CONSTS.TEN;
    e = e + CONSTS.ONE;
  }
  if (std::abs(m) < CONSTS.ONE && m != CONSTS.ZERO) {
    do {
      m = m * CONSTS.TEN;
      e = e - CONSTS.ONE;
    } while (std::abs(m) < CONSTS.ONE);
  }
  mant = m;
  expo = e;
}

}  // namespace

void conv12(const Complex& z, ExpComplex& C) {
  to_expform(z.real(), C(1, 1), C(1, 2));
  to_expform(z.imag(), C(2, 1), C(2, 2));
}

}  // namespace kestrom
