// Bad input from the host, through the substitute host layer: non-finite
// data, too many parameters, refusals whose checks meet in one call. Each
// call ends in one host error with its message and, for the evaluator's
// refusals, its records on the console; the inputs stay as they were and
// the next call works.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gateway/fake_mex.hpp"

namespace {

using Array = std::unique_ptr<mxArray>;
using fake_mex::HostError;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Compared with the whole console of a refused call, so a second record or a stray newline would
// fail the case too.
const char* const kFinite = "\n  ERROR IN INPUT ARGUMENTS: A, B AND Z MUST BE FINITE\n";
const char* const kCounts = "\n ERROR IN FN HYPER: IP AND IQ MUST BE BETWEEN 0 AND 10\n";
// The tail of the error message: the record without its newlines and leading blanks. It follows
// "evaluation stopped" or, for an array z, "evaluation stopped at z(2)".
const char* const kFiniteWhy =
    ": argument refused (ERROR IN INPUT ARGUMENTS: A, B AND Z MUST BE FINITE)";
const char* const kCountsWhy =
    ": argument refused (ERROR IN FN HYPER: IP AND IQ MUST BE BETWEEN 0 AND 10)";

using fake_mex::row;

std::vector<Array> usual() { return fake_mex::usual_inputs(); }

// Passes borrowed pointers, so `in` must outlive the call. A HostError leaves through here
// uncaught, and then no output is returned.
mxArray* call(const std::vector<Array>& in) {
  std::vector<const mxArray*> prhs;
  for (const Array& a : in) prhs.push_back(a.get());
  mxArray* plhs[1] = {nullptr};
  mexFunction(1, plhs, static_cast<int>(prhs.size()), prhs.data());
  return plhs[0];
}

// `change` edits a new set of the usual inputs in place. `message` is a std::string because some
// rows join it from two parts; `console` is the full text expected.
struct Case {
  const char* what;
  void (*change)(std::vector<Array>&);
  const char* id;
  std::string message;
  const char* console;
};

TEST(RobustnessHost, EachBadInputEndsTheCallWithItsMessage) {
  // The first rows pass the host's checks and are refused by the evaluator, with kestrom:stop and
  // a record; the later ones end as kestrom:input with a bare newline on the console. The 3 x 4
  // row shows that elements are counted: neither dimension exceeds 10, but their product 12 does.
  const Case cases[] = {
      {"NaN in Re a(2)", [](std::vector<Array>& in) { in[0] = row({0.5, kNaN}); },
       "kestrom:stop", std::string("evaluation stopped") + kFiniteWhy, kFinite},
      {"an infinite Im b", [](std::vector<Array>& in) { in[1] = row({2.0}, {-kInf}); },
       "kestrom:stop", std::string("evaluation stopped") + kFiniteWhy, kFinite},
      {"NaN in Im z", [](std::vector<Array>& in) { in[2] = fake_mex::scalar(0.5, kNaN); },
       "kestrom:stop", std::string("evaluation stopped") + kFiniteWhy, kFinite},
      {"an infinite z(2) of three",
       [](std::vector<Array>& in) { in[2] = row({0.25, kInf, 0.5}); }, "kestrom:stop",
       std::string("evaluation stopped at z(2)") + kFiniteWhy, kFinite},
      {"eleven numerator parameters",
       [](std::vector<Array>& in) { in[0] = row(std::vector<double>(11, 0.5)); },
       "kestrom:stop", std::string("evaluation stopped") + kCountsWhy, kCounts},
      {"twelve denominator parameters in a 3 x 4 array",
       [](std::vector<Array>& in) { in[1] = fake_mex::matrix(3, 4, std::vector<double>(12, 2.0)); },
       "kestrom:stop", std::string("evaluation stopped") + kCountsWhy, kCounts},
      // The class is judged before emptiness, emptiness before finiteness.
      {"an empty char z", [](std::vector<Array>& in) { in[2] = fake_mex::of_class(mxCHAR_CLASS, 0, 0); },
       "kestrom:input", "input 3 (z) must be a full numeric or logical array", "\n"},
      {"a NaN lnpfq and an empty nsig",
       [](std::vector<Array>& in) {
         // lnpfq comes first in the argument list, yet the empty nsig is reported: emptiness is
         // settled for all the inputs before any value is tested.
         in[3] = fake_mex::scalar(kNaN);
         in[5] = fake_mex::matrix(0, 0, {});
       },
       "kestrom:input", "input 6 (nsig) must not be empty", "\n"},
      {"a NaN nterms and an infinite nsig",
       [](std::vector<Array>& in) {
         // Both controls fail the same check, so the earlier position, input 5, is named.
         in[4] = fake_mex::scalar(kNaN);
         in[5] = fake_mex::scalar(kInf);
       },
       "kestrom:input", "input 5 (nterms) must be finite", "\n"},
      {"a NaN parameter and a NaN control: the host's check first",
       [](std::vector<Array>& in) {
         // Alone, this NaN would give the evaluator's record; the bare newline expected here shows
         // that the evaluator wrote none.
         in[0] = row({kNaN});
         in[5] = fake_mex::scalar(-kNaN);
       },
       "kestrom:input", "input 6 (nsig) must be finite", "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_mex::reset();
    std::vector<Array> in = usual();
    c.change(in);
    // What the host holds before the call, to show it is only read.
    std::vector<std::vector<double>> before;
    // Two copies per input, real part at 2k and imaginary part at 2k + 1: z, at k = 2, has entries
    // 4 and 5.
    for (const Array& a : in) {
      before.push_back(a->re);
      before.push_back(a->im);
    }
    try {
      call(in);
      // Not fatal, so the console and the inputs are still checked when a call wrongly succeeds.
      ADD_FAILURE() << "no host error";
    } catch (const HostError& e) {
      EXPECT_EQ(e.id, c.id);
      EXPECT_EQ(e.message, c.message);
      EXPECT_FALSE(e.sink_alive);
    }
    EXPECT_EQ(fake_mex::console(), c.console);
    for (std::size_t k = 0; k < in.size(); ++k) {
      const auto same = [](const std::vector<double>& x, const std::vector<double>& y) {
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
          // NaN differs from itself, so a plain comparison of the vectors would report a change in
          // the very inputs that hold one.
          if (!(x[i] == y[i] || (std::isnan(x[i]) && std::isnan(y[i])))) return false;
        }
        return true;
      };
      EXPECT_TRUE(same(in[k]->re, before[2 * k])) << "input " << k + 1;
      EXPECT_TRUE(same(in[k]->im, before[2 * k + 1])) << "input " << k + 1;
    }

    // The next call works: 2F1(0.5, 1; 2; 0.5) = 4 (1 - sqrt 0.5).
    fake_mex::reset();
    // Outside the try, so a refusal left over from the bad call fails the test. The value is about
    // 1.17157, and the tolerance is some five spacings of doubles at that size.
    const mxArray* y = call(usual());
    const double want = 4.0 * (1.0 - std::sqrt(0.5));
    EXPECT_NEAR(mxGetPr(y)[0], want, 1e-15 * want);
  }
}

TEST(RobustnessHost, OnlyTheFirstElementOfAControlCounts) {
  // A NaN behind the first element of nsig is never read.
  fake_mex::reset();
  std::vector<Array> in = usual();
  // The leading 15 is finite; were the whole array checked, this call would end with "input 6
  // (nsig) must be finite".
  in[5] = row({15.0, kNaN});
  const mxArray* y = call(in);
  const double want = 4.0 * (1.0 - std::sqrt(0.5));
  EXPECT_NEAR(mxGetPr(y)[0], want, 1e-15 * want);
  EXPECT_EQ(fake_mex::console(), "\n");
  fake_mex::reset();
}

}  // namespace
