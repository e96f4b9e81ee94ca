// The fixed benchmark set: 0F0 to 5F4, real and complex parameters, small
// and large |z|, cancellation, large parameters, terminating series, 2F1 near
// and on the unit circle and the logarithm.
#pragma once

#include <string>
#include <vector>

#include "peers.hpp"

namespace kestrom::bench {

// One benchmark entry. It has no constructor, so benchmark_cases() fills it by position: name,
// what, then the nested braces of the Problem. Since name and what are both strings, swapping the
// two members would still compile and quietly exchange their contents in the whole table.
struct Case {
  // Must be unique: bench/instructions.cpp runs the first case whose name equals its argument and
  // returns, so a second case of the same name could not be selected there.
  std::string name;  // short identifier, used in the benchmark names
  std::string what;  // what the case exercises
  // Filled in the order a, b, z, lnpfq. For example {{C(0.5), C(1.0)}, {C(1.5)}, C(0.5), 0} gives
  // ip() = 2 and iq() = 1, hence a 2F1 at 0.5; a last field of 1 asks for the logarithm.
  Problem problem;
};

// Builds the table anew on each call and returns it by value, so a caller keeps it in a local
// while it refers to entries. The 2F1 cases lie on both sides of the |z| > 0.9 test in
// evaluated_series: 2f1_complex has |0.3 + 0.4i| = 0.5 and stays as it is, while 2f1_cont_complex
// has |0.6 + 0.75i| = 0.96 and is routed.
inline std::vector<Case> benchmark_cases() {
  using C = Complex;
  // Real factors beside it must be doubles, as in 2.0 * i: the operators of std::complex deduce
  // one type from both operands, so 2 * i does not compile.
  const C i(0.0, 1.0);
  return {
      // 0F0 and 0F1
      {"0f0_small", "exp, small z", {{}, {}, C(1.0), 0}},
      {"0f0_cancel", "exp, cancellation", {{}, {}, C(-30.0), 0}},
      {"0f0_complex", "exp, complex z", {{}, {}, 10.0 + 10.0 * i, 0}},
      {"0f1_real", "0F1, real", {{}, {C(1.5)}, C(5.0), 0}},
      {"0f1_complex_large", "0F1, complex, |z|=41", {{}, {2.0 + i}, -40.0 + 10.0 * i, 0}},
      // 1F0
      {"1f0_real", "1F0, real", {{C(0.5)}, {}, C(0.5), 0}},
      {"1f0_complex", "1F0, complex", {{1.0 + i}, {}, 0.3 * i, 0}},
      // 1F1
      {"1f1_small", "1F1, small z", {{C(0.5)}, {C(1.5)}, C(-2.0), 0}},
      {"1f1_large_z", "1F1, z=50", {{C(1.0)}, {C(2.0)}, C(50.0), 0}},
      {"1f1_cancel", "1F1, cancellation z=-50", {{C(0.5)}, {C(1.5)}, C(-50.0), 0}},
      {"1f1_complex", "1F1, complex, |z|=20", {{2.0 + 3.0 * i}, {1.0 - i}, 20.0 * i, 0}},
      {"1f1_terminating", "1F1, Laguerre degree 20", {{C(-20.0)}, {C(3.0)}, C(10.0), 0}},
      {"1f1_large_params", "1F1, large parameters", {{C(50.0)}, {C(80.0)}, C(-30.0), 0}},
      // 2F1, direct
      {"2f1_small", "2F1, z=0.5", {{C(0.5), C(1.0)}, {C(1.5)}, C(0.5), 0}},
      {"2f1_complex", "2F1, complex, |z|=0.5", {{1.0 + i, C(0.5)}, {2.0 - i}, 0.3 + 0.4 * i, 0}},
      {"2f1_terminating", "2F1, degree 10", {{C(-10.0), C(2.5)}, {C(3.0)}, C(0.7), 0}},
      {"2f1_large_params", "2F1, large parameters", {{C(20.0), C(30.0)}, {C(60.0)}, C(0.8), 0}},
      // 2F1 near the unit circle
      {"2f1_z_minus_095", "2F1, z=-0.95 (Pfaff)", {{C(0.5), C(0.5)}, {C(2.2)}, C(-0.95), 0}},
      {"2f1_z_minus_1", "2F1, z=-1 (Pfaff)", {{C(0.3), C(0.7)}, {C(2.1)}, C(-1.0), 0}},
      {"2f1_int_09999", "-ln(1 - z)/z = 2F1(1, 1; 2; z), z=0.9999 (integer c - a - b)",
       {{C(1.0), C(1.0)}, {C(2.0)}, C(0.9999), 0}},
      {"ellipk_0999999", "K(m)/(pi/2) = 2F1(1/2, 1/2; 1; m), m=0.999999",
       {{C(0.5), C(0.5)}, {C(1.0)}, C(0.999999), 0}},
      {"2f1_cont_real", "2F1, z=0.95 (1 - z)", {{C(0.3), C(0.7)}, {C(1.9)}, C(0.95), 0}},
      {"2f1_cont_complex", "2F1, |z|=0.96, c - a - b = 1 (integer limit)",
       {{C(1.5), C(0.25)}, {C(2.75)}, 0.6 + 0.75 * i, 0}},
      {"2f1_cont_z1", "2F1, z=1 (Gauss's sum)", {{C(0.5), C(0.5)}, {C(2.5)}, C(1.0), 0}},
      // 2F0 (terminating only)
      {"2f0_terminating", "2F0, degree 5", {{C(-5.0), C(3.0)}, {}, C(0.2), 0}},
      // higher orders, p <= q
      {"1f2_large_z", "1F2, z=-50", {{C(1.0)}, {C(2.0), C(3.0)}, C(-50.0), 0}},
      {"2f2_cancel", "2F2, cancellation", {{C(1.0), C(2.0)}, {C(3.0), C(4.0)}, C(-30.0), 0}},
      {"4f4_large_z", "4F4, z=40",
       {{C(0.5), C(1.0), C(1.5), C(2.0)}, {C(1.25), C(1.75), C(2.25), C(2.75)}, C(40.0), 0}},
      // higher orders, p = q + 1
      {"3f2_real", "3F2, z=0.5", {{C(1.0), C(1.0), C(1.0)}, {C(2.0), C(2.0)}, C(0.5), 0}},
      {"3f2_complex", "3F2, complex",
       {{0.5 + i, C(1.0), C(1.5)}, {C(2.0), 2.5 - i}, -0.7 + 0.2 * i, 0}},
      {"3f2_z099", "3F2, z=0.99", {{C(1.0), C(2.0), C(3.0)}, {C(4.0), C(5.0)}, C(0.99), 0}},
      {"4f3_complex", "4F3, z=0.9i",
       {{C(0.5), C(1.0), C(1.5), C(2.0)}, {C(2.5), C(3.0), C(3.5)}, 0.9 * i, 0}},
      {"5f4_real", "5F4, z=0.8",
       {{C(1.0), C(1.0), C(1.0), C(1.0), C(1.0)}, {C(2.0), C(2.0), C(2.0), C(2.0)}, C(0.8), 0}},
      {"5f4_complex", "5F4, complex",
       {{0.5 + 0.5 * i, C(1.0), C(1.5), C(0.25), C(0.75)},
        {C(2.0), 1.5 - 0.5 * i, C(1.25), C(3.0)},
        0.3 - 0.4 * i,
        0}},
      // the logarithm
      {"ln_1f1_large", "ln 1F1, z=50", {{C(3.0)}, {C(0.5)}, C(50.0), 1}},
      {"ln_1f1_complex", "ln 1F1, complex, |z|=40", {{C(1.0)}, {C(2.0)}, -40.0 + 5.0 * i, 1}},
      {"ln_2f1", "ln 2F1, z=-0.8", {{C(0.5), C(1.0)}, {C(1.5)}, C(-0.8), 1}},
  };
}

}  // namespace kestrom::bench
