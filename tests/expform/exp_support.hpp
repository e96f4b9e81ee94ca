// Building exponent-form complexes for the tests.
#pragma once

#include "common/arrays.hpp"
#include "common/types.hpp"
#include "expform/decades.hpp"

namespace kestrom::testing {

// (rm * 10^re) + i (im * 10^ie).
inline ExpComplex ec(double rm, double re, double im, double ie) {
  ExpComplex c;
  c(1, 1) = rm;
  c(1, 2) = re;
  c(2, 1) = im;
  c(2, 2) = ie;
  return c;
}

// C = z in exponent form, each part scaled as arydiv scales it.
inline void conv12(const Complex& z, ExpComplex& C) {
  const double in[2] = {z.real(), z.imag()};
  double mant[2], expo[2];
  to_expform_n<2>(in, mant, expo);
  C(1, 1) = mant[0];
  C(1, 2) = expo[0];
  C(2, 1) = mant[1];
  C(2, 2) = expo[1];
}

}  // namespace kestrom::testing
