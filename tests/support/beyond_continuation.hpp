// The call at e^(i pi/3) that stops: 2F1(300.5, -250.25; 10.3; e^(i pi/3)).
// No transformed series converges fast enough there, and with parameters
// this far beyond 10 the continuation along the differential equation
// cannot bound its error below one tenth. Its records and message are the
// same on every surface.
#pragma once

#include <string>

#include "common/types.hpp"

namespace kestrom::testing {

// e^(i pi/3), the corner of the unit circle no transformed series reaches.
inline constexpr Complex E_I_PI_3{0.5, 0.8660254037844386};

inline constexpr double BEYOND_CONTINUATION_A[2] = {300.5, -250.25};
inline constexpr double BEYOND_CONTINUATION_B = 10.3;

// The records of its stop, one line each (the first one empty).
inline constexpr const char* BEYOND_CONTINUATION_RECORDS[3] = {
    "", " PFQ AT Z=( 0.50000E+00, 0.86603E+00): THE CONTINUATION ALONG THE DIFFERENTIAL EQUATION",
    " CANNOT BOUND ITS ERROR BELOW ONE TENTH--NO VALUE IS RETURNED"};

// The same records as a console shows them, each line ended.
inline std::string beyond_continuation_console() {
  std::string text;
  for (const char* line : BEYOND_CONTINUATION_RECORDS) text.append(line).append("\n");
  return text;
}

inline constexpr const char* BEYOND_CONTINUATION_MESSAGE =
    "evaluation stopped: no transformed series converges fast enough (PFQ AT Z=( 0.50000E+00, "
    "0.86603E+00): THE CONTINUATION ALONG THE DIFFERENTIAL EQUATION CANNOT BOUND ITS ERROR "
    "BELOW ONE TENTH--NO VALUE IS RETURNED)";

}  // namespace kestrom::testing
