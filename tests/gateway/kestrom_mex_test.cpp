// The host-free layer: control truncation, parameter counts, the copy of
// the host's separate parts into complex storage, and kestrom_mex over local
// data.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "common/stop.hpp"
#include "gateway/kestrom_mex.hpp"
#include "gateway/mx_copy.hpp"
#include "support/gateway_calls.hpp"
#include "support/records.hpp"

namespace kestrom {
namespace {

using testing::kestrom_mex;

TEST(TruncateControl, TowardZeroAndSaturated) {
  struct Case {
    double x;
    int want;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.9, 0},          {-0.5, 0},         {1.7, 1},
      {2.5, 2},          {10.99, 10},       {-10.99, -10},
      {-0.0, 0},         {2147483647.0, INT_MAX}, {2147483647.9, INT_MAX},
      {2147483648.0, INT_MAX}, {4294967301.0, INT_MAX}, {1e300, INT_MAX},
      {-2147483648.0, INT_MIN}, {-2147483648.9, INT_MIN}, {-2147483649.0, INT_MIN},
      {-4294967296.0, INT_MIN}, {inf, INT_MAX},  {-inf, INT_MIN},
      {nan, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(truncate_control(c.x), c.want) << c.x;
}

TEST(ParameterCount, EveryElementCountsAndSaturates) {
  EXPECT_EQ(parameter_count(0, 0), 0);
  EXPECT_EQ(parameter_count(0, 3), 0);
  EXPECT_EQ(parameter_count(3, 0), 0);
  EXPECT_EQ(parameter_count(1, 2), 2);
  EXPECT_EQ(parameter_count(2, 1), 2);
  EXPECT_EQ(parameter_count(2, 3), 6);
  EXPECT_EQ(parameter_count(65536, 32768), INT_MAX);  // 2^31
  EXPECT_EQ(parameter_count(65536, 32767), 65536 * 32767);
}

TEST(CopyHelpers, JoinInStorageOrder) {
  const double pr[] = {1, 2, 3, 4};
  const double pi[] = {-1, -2, -3, -4};
  const Complex untouched(99, 99);

  std::vector<Complex> y(4, untouched);
  mxCopyPtrToComplex16(pr, pi, y.data(), 3);
  EXPECT_EQ(y[0], Complex(1, -1));
  EXPECT_EQ(y[2], Complex(3, -3));
  EXPECT_EQ(y[3], untouched);  // only the first n

  // Real data: no imaginary array.
  mxCopyPtrToComplex16(pr, nullptr, y.data(), 4);
  EXPECT_EQ(y[3], Complex(4, 0));

  // Nothing to copy: the host may give no address at all.
  mxCopyPtrToComplex16(nullptr, nullptr, y.data(), 0);
}

TEST(KestromMex, AllElementsOfAnyShapeAreParameters) {
  // 2F1(1/2, 1; 2; z) = 2 (1 - sqrt(1 - z)) / z.
  const Complex a[] = {0.5, 1.0};
  const Complex b[] = {2.0};
  const double want = 4.0 * (1.0 - std::sqrt(0.5));
  Complex row, column;
  kestrom_mex(row, a, 1, 2, b, 1, 1, 0.5, 0, 0, 15);
  kestrom_mex(column, a, 2, 1, b, 1, 1, 0.5, 0, 0, 15);
  EXPECT_NEAR(row.real(), want, 1e-15 * want);
  EXPECT_EQ(row, column);
}

TEST(KestromMex, ControlsTruncatedAndEvaluatorChangesStayLocal) {
  // 0F0(; ; z) = exp z; its logarithm is z itself.
  const Complex z(1e-20, 0.5);
  Complex value, log;
  testing::RecordCapture cap;
  kestrom_mex(value, nullptr, 0, 0, nullptr, 0, 0, z, 0.9, 0, 20.7);
  kestrom_mex(log, nullptr, 0, 0, nullptr, 0, 0, z, 1.7, 0, 15.99);
  // Both calls: Re z too small, set to zero in the evaluator's own copy. Only
  // the first asks for more than the machine's figures.
  EXPECT_EQ(cap.lines, (std::vector<std::string>{
                           "  WARNING - REAL PART OF Z WAS SET TO ZERO",
                           "  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
                           "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER",
                           "WILL BE ACCURATE TO ONLY 15 DIGITS",
                           "  WARNING - REAL PART OF Z WAS SET TO ZERO",
                       }));
  EXPECT_NEAR(std::abs(value - std::exp(Complex(0, 0.5))), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(log - Complex(0, 0.5)), 0.0, 1e-15);
}

TEST(KestromMex, StopLeavesTheResultAlone) {
  const Complex a[] = {1.0};
  Complex result(7, 7);
  testing::RecordCapture cap;
  EXPECT_THROW(kestrom_mex(result, a, 1, 1, nullptr, 0, 0, 0.5, 2.5, 0, 15), Stop);
  EXPECT_EQ(result, Complex(7, 7));
  EXPECT_EQ(cap.lines, (std::vector<std::string>{"  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1"}));
}

}  // namespace
}  // namespace kestrom
