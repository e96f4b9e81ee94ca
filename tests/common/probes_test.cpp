#include "common/probes.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrom {
namespace {

// The build must keep IEEE double semantics: these are the values the
// evaluator's limits are derived from.
TEST(Probes, DoubleArithmeticAsConfigured) {
  EXPECT_EQ(decade_passes(), 322);      // conv21's exponent limit
  EXPECT_EQ(decade_passes() + 1, 323);  // arydiv's TENMAX
  EXPECT_EQ(machine_eps(), std::ldexp(1.0, -52));
  EXPECT_DOUBLE_EQ(explim(), 743.7469247408213);
  EXPECT_NEAR(ln_max_double(), 709.782712893384, 1e-12);
}

}  // namespace
}  // namespace kestrom
