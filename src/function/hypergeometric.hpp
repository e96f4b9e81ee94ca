// The hypergeometric function wherever it is defined: pfq where its series
// serves, transformations and continuations of it elsewhere.
#pragma once

#include <span>

#include "../common/types.hpp"  // relative: also under include/kestrom/

namespace kestrom {

struct FunctionOptions {
  bool log = false;          // the principal logarithm instead of the value
  int nsig = 15;             // significant figures asked for
  int nterms = 0;            // least number of digits (0: chosen)
  bool regularized = false;  // pFq / prod Gamma(b_i), finite at non-positive integer b
};

// pFq(a; b; z) wherever it is defined (the principal branch; on the cut z > 1 the limit from below).
// Records go to the current sink (common/io.hpp) like pfq's; a call that cannot be answered writes its
// records and throws kestrom::Stop. A NaN in z or in a parameter gives NaN (both parts), no record.
Complex hypergeometric(std::span<const Complex> a, std::span<const Complex> b, Complex z,
                       const FunctionOptions& options = {});

}  // namespace kestrom
