// 2F1 near the unit circle through the kestrom program: values by the
// transformations (mpmath), also where gamma values leave the double range,
// and the stop where no transformed series converges fast enough.
#include <gtest/gtest.h>

#include "tool_runner.hpp"

namespace kestrom::testing {
namespace {

TEST(ContinuationCli, ValuesAndTheStopWhereNoSeriesConvergesFast) {
  // No case gives --continue. For z = 0.95 the series in 1 - z runs in 0.05; for z = -1 Pfaff's
  // z/(z - 1) is 0.5. At z = 1 the value is finite because 2.1 - 0.3 - 0.7 = 1.1 is positive. In
  // the last case z = e^(i pi/3), where z, 1 - z, z/(z - 1) and their reciprocals all have modulus
  // 1, so no transformation brings the argument inside the disc. The program then exits with 1,
  // prints the records, and repeats them on standard error joined into one line.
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
      {"Gamma(200) beyond the double range: 2F1(1, 1.5; 200; 0.95) (mpmath)",
       {"--a", "1, 1.5", "--b", "200", "--z", "0.95"},
       "",
       0,
       {"~ 1.0072106041617610063 0"},
       "",
       1e-10},
      {"z = -1 by Pfaff's transformation (mpmath)",
       {"--a", "0.3, 0.7", "--b", "2.1", "--z", "-1"},
       "",
       0,
       {"~ 0.92420543223417695558 0"},
       "",
       1e-10},
      {"the logarithm at z = 1 (mpmath)",
       {"--a", "0.3, 0.7", "--b", "2.1", "--z", "1", "--log"},
       "",
       0,
       {"~ 0.18626208437138883902 0"},
       "",
       1e-10},
      {"e^(i pi/3) with parameters beyond the continuation's reach, logarithm",
       {"--a", "300.5, -250.25", "--b", "10.3", "--z", "0.5+0.8660254037844386i", "--log"},
       "",
       1,
       {"",
        " PFQ AT Z=( 0.50000E+00, 0.86603E+00): THE CONTINUATION ALONG THE DIFFERENTIAL EQUATION",
        " CANNOT BOUND ITS ERROR BELOW ONE TENTH--NO VALUE IS RETURNED"},
       "kestrom: evaluation stopped: no transformed series converges fast enough (PFQ AT Z=( "
       "0.50000E+00, 0.86603E+00): THE CONTINUATION ALONG THE DIFFERENTIAL EQUATION CANNOT BOUND "
       "ITS ERROR BELOW ONE TENTH--NO VALUE IS RETURNED)\n"},
  };
  // An empty fifth member of a case expects nothing on standard error.
  for (const ToolCase& c : cases) check_tool_case(c);
}

}  // namespace
}  // namespace kestrom::testing
