/*
 * Measures limits of the double arithmetic, each computed on first call and then kept in a
 * function-local static.
 */
#include "common/probes.hpp"

#include <cmath>

#include "common/consts.hpp"

namespace kestrom {

int decade_passes() {
  static const int passes = [] {
    volatile double t = 0.1 * 0.1;
    int k = 2;
    while (t > 0.0) {
      t = t * 0.1;
      k = k + 1;
    }
    return k - 2;
  }();
  return passes;
}

double machine_eps() {
  static const double eps = [] {
    volatile double e = CONSTS.ONE;
    volatile double sum = CONSTS.ONE + e;
    while (sum > CONSTS.ONE) {
      e = e / CONSTS.TWO;
      sum = CONSTS.ONE + e;
    }
    // The loop ends at e = 2^-53, already lost in the sum, so doubling gives 2^-52.
    return CONSTS.TWO * e;
  }();
  return eps;
}

double explim() {
  // With 322 passes the power is 0.1^323, the last one above zero, so the logarithm stays finite.
  static const double lim = -std::log(std::pow(0.1, decade_passes() + 1));
  return lim;
}

double ln_max_double() {
  static const double lim = [] {
    // Largest power of two that is finite, then fill in every lower bit.
    volatile double p = CONSTS.ONE;
    while (std::isfinite(p * CONSTS.TWO)) p = p * CONSTS.TWO;
    const double largest = p * (CONSTS.TWO - machine_eps());
    return std::log(largest);
  }();
  return lim;
}

}  // namespace kestrom
