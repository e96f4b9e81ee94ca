#include "expform/decades.hpp"
#include "expform/expform.hpp"

namespace kestrom {

// Each part scaled to 1 <= |m| < 10 a decade at a time; each step is one
// rounded double operation.
void conv12(const Complex& z, ExpComplex& C) {
  const double in[2] = {z.real(), z.imag()};
  double mant[2], expo[2];
  to_expform_n<2>(in, mant, expo);
  C(1, 1) = mant[0];
  C(1, 2) = expo[0];
  C(2, 1) = mant[1];
  C(2, 2) = expo[1];
}

}  // namespace kestrom
