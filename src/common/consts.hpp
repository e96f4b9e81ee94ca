// The shared constants block.
#pragma once

namespace kestrom {

struct Consts {
  double ZERO;
  double HALF;
  double ONE;
  double TWO;
  double TEN;
  double EPS;
};

inline constexpr Consts CONSTS{0.0, 0.5, 1.0, 2.0, 10.0, 1.0e-10};

}  // namespace kestrom
