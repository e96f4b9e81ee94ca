// The 2F1 continuation through the kestrom program: a value at |z| = 0.95,
// and the gamma function's range stop with its code on standard error.
#include <gtest/gtest.h>

#include "tool_runner.hpp"

namespace kestrom::testing {
namespace {

TEST(ContinuationCli, ValueAndGammaRangeStop) {
  const ToolCase cases[] = {
      {"2F1(0.3, 0.7; 1.9; 0.95) through 1 - z (mpmath)",
       {"--a", "0.3, 0.7", "--b", "1.9", "--z", "0.95"},
       "",
       0,
       {"~ 1.2052508930051754699 0"},
       "",
       1e-10},
      {"2F1(1, 2+i; 3.5; e^(i pi/4)) on the unit circle (mpmath)",
       {"--a", "1 2+i", "--b", "3.5", "--z", "0.7071067811865476+0.7071067811865475i"},
       "",
       0,
       {"~ 0.71967658446793987 0.58582059263001459"},
       "",
       1e-10},
      {"Gamma(200) out of range: 2F1(1, 1.5; 200; 0.95)",
       {"--a", "1, 1.5", "--b", "200", "--z", "0.95"},
       "",
       1,
       {" ***** ERROR IN SUBROUTINE CGAMMA *****",
        " ARGUMENT TO EXPONENTIAL FUNCTION ( 8.5793367D+02) OUT OF RANGE."},
       "kestrom: evaluation stopped with stop code 010802: value beyond the double range (***** "
       "ERROR IN SUBROUTINE CGAMMA ***** ARGUMENT TO EXPONENTIAL FUNCTION ( 8.5793367D+02) OUT OF "
       "RANGE.)\n"},
  };
  for (const ToolCase& c : cases) check_tool_case(c);
}

}  // namespace
}  // namespace kestrom::testing
