// The term estimates behind the digit count.
#pragma once

#include <cstdint>

#include "common/types.hpp"

namespace kestrom {

// Approximates ln Gamma(z + 1).
Complex factor(const Complex& z);

// Index (at least 3) of the term that stands for the largest term of the
// series. NLAST >= 0 is the last index of a terminating series: the search
// then returns at max(NLAST, 3) at the latest.
int ipremax(const Complex* A, const Complex* B, int IP, int IQ, const Complex& Z,
            std::int64_t NLAST = -1);

}  // namespace kestrom
