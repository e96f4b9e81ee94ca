// mexFunction driven through the substitute host layer: argument counts, the
// empty line, classes, controls, copies in and out, shapes and stops.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gateway/fake_mex.hpp"
#include "support/beyond_continuation.hpp"

namespace {

using Complex = std::complex<double>;
using fake_mex::HostError;
using Array = std::unique_ptr<mxArray>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Array empty() { return fake_mex::matrix(0, 0, {}); }
using fake_mex::row;

// The arrays that call() returns belong to the fake and live until the next reset(), so a test may
// compare the results of two calls as long as it does not reset between them.
class MexFunction : public ::testing::Test {
 protected:
  void SetUp() override { fake_mex::reset(); }
  void TearDown() override { fake_mex::reset(); }

  // The six usual inputs: a = [0.5 1], b = 2, z = 0.5, lnpfq 0, nterms 0, nsig 15.
  std::vector<Array> inputs() { return fake_mex::usual_inputs(); }

  // Calls mexFunction; returns output slot 1.
  mxArray* call(const std::vector<Array>& in, int nlhs = 1) {
    std::vector<const mxArray*> prhs;
    for (const Array& a : in) prhs.push_back(a.get());
    // The second slot is there for the cases that claim two outputs. Only the first is handed
    // back.
    mxArray* plhs[2] = {nullptr, nullptr};
    mexFunction(nlhs, plhs, static_cast<int>(prhs.size()), prhs.data());
    return plhs[0];
  }

  // Calls mexFunction expecting a host error.
  HostError call_error(const std::vector<Array>& in, int nlhs = 1) {
    try {
      call(in, nlhs);
    } catch (const HostError& e) {
      return e;
    }
    // A call that returns normally is recorded as a failure, and the empty error lets the caller's
    // remaining checks run.
    ADD_FAILURE() << "no host error";
    return {};
  }

  // Reads the imaginary array without a null check: this mexFunction returns complex results even
  // for real values. Do not use it on a real array.
  static Complex element(const mxArray* y, std::size_t k) {
    return {mxGetPr(y)[k], mxGetPi(y)[k]};
  }
};

// Only the number of inputs matters to its user, so they are all the same scalar.
std::vector<Array> with_inputs(std::size_t n) {
  std::vector<Array> in;
  for (std::size_t k = 0; k < n; ++k) in.push_back(fake_mex::scalar(0.5));
  return in;
}

TEST_F(MexFunction, ArgumentCountsAfterTheEmptyLine) {
  struct Case {
    std::size_t nrhs;
    int nlhs;
    const char* message;
  };
  const char* six = "Kestrom_mex requires 6 input arguments";
  const char* one = "Kestrom_mex requires 1 output arguments";
  // The input count is checked before the output count: five inputs with no output or with two
  // still give the message about inputs.
  const Case cases[] = {
      {5, 1, six}, {5, 0, six}, {5, 2, six}, {7, 1, six},
      {0, 1, six}, {6, 0, one}, {6, 2, one},
  };
  for (const Case& c : cases) {
    fake_mex::reset();
    const HostError e = call_error(with_inputs(c.nrhs), c.nlhs);
    EXPECT_EQ(e.message, c.message) << c.nrhs << " in, " << c.nlhs << " out";
    EXPECT_EQ(e.id, "");
    // The empty line is printed before the counts are checked, so even a refused call leaves it on
    // the console.
    EXPECT_EQ(fake_mex::console(), "\n");
  }
}

TEST_F(MexFunction, ValueIntoAComplexMatrixOfTheSizeOfZ) {
  const mxArray* y = call(inputs());
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(mxGetM(y), 1u);
  EXPECT_EQ(mxGetN(y), 1u);
  ASSERT_NE(mxGetPi(y), nullptr);  // complex, though the value is real
  // 2F1(1/2, 1; 2; z) = 2 (1 - sqrt(1 - z)) / z, which at z = 0.5 is 4 (1 - sqrt(0.5)), about
  // 1.1716.
  const double want = 4.0 * (1.0 - std::sqrt(0.5));
  EXPECT_NEAR(mxGetPr(y)[0], want, 1e-15 * want);
  EXPECT_EQ(mxGetPi(y)[0], 0.0);
  EXPECT_EQ(fake_mex::console(), "\n");
}

TEST_F(MexFunction, ComplexAndRealInputsAreCopiedWithTheirParts) {
  // 0F0 = exp z: the imaginary part of z must arrive, a real z gets zero.
  auto in = inputs();
  in[0] = empty();
  in[1] = empty();
  in[2] = fake_mex::scalar(1.0, 2.0);
  Complex got = element(call(in), 0);
  // The size of exp(1 + 2i) is e, so the tolerance is relative to the result.
  EXPECT_NEAR(std::abs(got - std::exp(Complex(1, 2))), 0.0, 1e-15 * std::exp(1.0));

  // a and b complex: 1F1(a; a; z) = exp z whatever a.
  in[0] = fake_mex::scalar(0.3, -1.5);
  in[1] = fake_mex::scalar(0.3, -1.5);
  in[2] = fake_mex::scalar(-0.75);
  // Equal a and b cancel term by term only if both parts of both arrive; a lost imaginary part on
  // either side would change the value.
  got = element(call(in), 0);
  EXPECT_NEAR(got.real(), std::exp(-0.75), 1e-15);
  EXPECT_NEAR(got.imag(), 0.0, 1e-15);
}

TEST_F(MexFunction, ParameterArraysOfAnyShapeInStorageOrder) {
  // A 2 x 2 a: the warning names the element in storage position 2 (row 2,
  // column 1), whose imaginary part is too small to represent.
  auto in = inputs();
  // Values are given column by column, so the 1e-20 in second place belongs to row 2, column 1.
  in[0] = fake_mex::matrix(2, 2, {1.0, 2.0, 3.0, 4.0}, {0.0, 1e-20, 0.0, 0.0});
  in[1] = fake_mex::matrix(1, 4, {5.0, 6.0, 7.0, 8.0});
  in[2] = fake_mex::scalar(0.25);
  const mxArray* y = call(in);
  // The first newline is the one each call prints; the record follows on its own line.
  EXPECT_EQ(fake_mex::console(), "\n WARNING - IMAG PART OF A( 2) WAS SET TO ZERO\n");
  const Complex square = element(y, 0);

  // The same parameters as a column and as rows give the same value.
  in[0] = fake_mex::matrix(4, 1, {1.0, 2.0, 3.0, 4.0});
  in[1] = fake_mex::matrix(2, 2, {5.0, 6.0, 7.0, 8.0});
  // These parameters are real, whereas the first call had an imaginary part of 1e-20. The
  // evaluator set that to zero, so the results can be compared exactly.
  EXPECT_EQ(element(call(in), 0), square);
  in[0] = row({1.0, 2.0, 3.0, 4.0});
  EXPECT_EQ(element(call(in), 0), square);
}

TEST_F(MexFunction, EveryElementOfZInStorageOrder) {
  auto in = inputs();
  in[0] = empty();
  in[1] = empty();
  const std::vector<double> re = {0.0, 1.0, -2.0, 0.5, 3.0, -0.25};
  const std::vector<double> im = {0.0, 0.0, 1.0, -0.5, 0.0, 2.0};
  in[2] = fake_mex::matrix(2, 3, re, im);
  const mxArray* y = call(in);
  ASSERT_EQ(mxGetM(y), 2u);
  ASSERT_EQ(mxGetN(y), 3u);
  // k follows storage, so in the 2 x 3 array k = 1 is row 2, column 1. Results read row by row
  // would land on the wrong elements.
  for (std::size_t k = 0; k < re.size(); ++k) {
    const Complex want = std::exp(Complex(re[k], im[k]));
    EXPECT_NEAR(std::abs(element(y, k) - want), 0.0, 1e-15 * std::abs(want)) << k;
  }
}

TEST_F(MexFunction, ResultKeepsTheDimensionsOfZ) {
  auto in = inputs();
  in[2] = fake_mex::matrix(2, 1, std::vector<double>(8, 0.5));
  const mwSize dims[] = {2, 2, 2};
  // Until here the dimensions say 2 x 1 while eight values are held; 2 x 2 x 2 makes the two agree
  // before the call.
  mxSetDimensions(in[2].get(), dims, 3);
  const mxArray* y = call(in);
  ASSERT_EQ(mxGetNumberOfDimensions(y), 3u);
  EXPECT_EQ(std::vector<mwSize>(mxGetDimensions(y), mxGetDimensions(y) + 3),
            (std::vector<mwSize>{2, 2, 2}));
  // All eight inputs are equal, so each result must match the first exactly; an element left
  // unfilled would show.
  for (std::size_t k = 1; k < 8; ++k) EXPECT_EQ(element(y, k), element(y, 0));
}

TEST_F(MexFunction, HostInputsAreOnlyRead) {
  // Each element starts from the host's values: the evaluator's setting of
  // Re z to zero and its lowering of NSIG stay inside one evaluation.
  auto in = inputs();
  in[0] = empty();
  in[1] = empty();
  in[2] = fake_mex::matrix(1, 2, {1e-20, 1e-20}, {0.5, 0.5});
  in[5] = fake_mex::scalar(20.0);
  call(in);
  const std::string warnings =
      "  WARNING - REAL PART OF Z WAS SET TO ZERO\n"
      "  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED\n"
      "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER\n"
      "WILL BE ACCURATE TO ONLY 15 DIGITS\n";
  // One empty line for the call, then the full set of warnings for each of the two elements. Had
  // the lowered NSIG carried over from the first, the second would lack the warning about figures.
  EXPECT_EQ(fake_mex::console(), "\n" + warnings + warnings);
  EXPECT_EQ(mxGetPr(in[2].get())[0], 1e-20);
  EXPECT_EQ(mxGetPr(in[2].get())[1], 1e-20);
  EXPECT_EQ(mxGetPr(in[5].get())[0], 20.0);
}

TEST_F(MexFunction, WrongClassesAndEmptyControlsAreRefused) {
  struct Case {
    int position;  // 1-based
    // A maker rather than an array: a braced table would have to copy its entries, and an Array
    // cannot be copied. Lambdas without captures convert to this pointer.
    Array (*make)();
    const char* message;
  };
  // The rows run through four grounds for refusal: class, sparse storage, an empty control, and a
  // control that is not finite. Empty a, b and z are legal and tested elsewhere.
  const Case cases[] = {
      {1, [] { return fake_mex::of_class(mxCHAR_CLASS, 1, 1); },
       "input 1 (a) must be a full numeric or logical array"},
      {2, [] { return fake_mex::of_class(mxSTRUCT_CLASS, 1, 1); },
       "input 2 (b) must be a full numeric or logical array"},
      {3, [] { return fake_mex::of_class(mxCELL_CLASS, 1, 1); },
       "input 3 (z) must be a full numeric or logical array"},
      {4, [] { return fake_mex::of_class(mxCHAR_CLASS, 1, 1); },
       "input 4 (lnpfq) must be a full numeric or logical array"},
      {5, [] { return fake_mex::of_class(mxFUNCTION_CLASS, 1, 1); },
       "input 5 (nterms) must be a full numeric or logical array"},
      {2, [] { return fake_mex::of_class(mxUNKNOWN_CLASS, 1, 1); },  // an object
       "input 2 (b) must be a full numeric or logical array"},
      {6, [] { return fake_mex::of_class(mxCELL_CLASS, 1, 1); },
       "input 6 (nsig) must be a full numeric or logical array"},
      {3,
       [] {
         auto a = fake_mex::scalar(0.5);
         a->sparse = true;
         return a;
       },
       "input 3 (z) must be a full numeric or logical array"},
      {4,
       [] {
         // A logical array is accepted when full, so it is the sparse flag alone that gets this
         // one refused.
         auto a = fake_mex::of_class(mxLOGICAL_CLASS, 1, 1);
         a->sparse = true;
         return a;
       },
       "input 4 (lnpfq) must be a full numeric or logical array"},
      {4, [] { return fake_mex::matrix(1, 0, {}); }, "input 4 (lnpfq) must not be empty"},
      {5, [] { return fake_mex::matrix(0, 3, {}); }, "input 5 (nterms) must not be empty"},
      {6, [] { return empty(); }, "input 6 (nsig) must not be empty"},
      {6, [] { return fake_mex::of_class(mxINT32_CLASS, 0, 1); }, "input 6 (nsig) must not be empty"},
      {4, [] { return fake_mex::scalar(kNaN); }, "input 4 (lnpfq) must be finite"},
      {5, [] { return fake_mex::scalar(kInf); }, "input 5 (nterms) must be finite"},
      {6, [] { return fake_mex::scalar(-kInf); }, "input 6 (nsig) must be finite"},
      {6, [] { return fake_mex::typed(mxSINGLE_CLASS, 1, 1, std::vector<float>{kNaN}); },
       "input 6 (nsig) must be finite"},
  };
  for (const Case& c : cases) {
    fake_mex::reset();
    auto in = inputs();
    in[static_cast<std::size_t>(c.position - 1)] = c.make();
    const HostError e = call_error(in);
    EXPECT_EQ(e.id, "kestrom:input") << c.message;
    EXPECT_EQ(e.message, c.message);
    // Only the opening empty line: the refusal comes before an element is evaluated and leaves no
    // record.
    EXPECT_EQ(fake_mex::console(), "\n") << c.message;
  }
}

TEST_F(MexFunction, OtherNumericClassesAndLogicalCountAsTheirDoubles) {
  // Each case gives one input in another class; the result must be the one
  // of the same values in double, bit for bit, and stay double complex.
  struct Case {
    const char* what;
    int position;  // 1-based
    Array (*make)();
    Array (*same)();
  };
  using fake_mex::typed;
  // Values are chosen to be exact in both classes, such as 0.25 and 0.125 in single, so that
  // bit-for-bit equality is a fair demand. The int32 nsig holds 10 and 99 and must act as 10.
  const Case cases[] = {
      {"int8 a", 1, [] { return typed(mxINT8_CLASS, 1, 2, std::vector<std::int8_t>{-3, 1}); },
       [] { return row({-3.0, 1.0}); }},
      {"uint16 b", 2, [] { return typed(mxUINT16_CLASS, 1, 1, std::vector<std::uint16_t>{3}); },
       [] { return fake_mex::scalar(3.0); }},
      {"complex int16 a", 1,
       [] {
         return typed(mxINT16_CLASS, 1, 2, std::vector<std::int16_t>{1, 2},
                      std::vector<std::int16_t>{-1, 0});
       },
       [] { return row({1.0, 2.0}, {-1.0, 0.0}); }},
      {"uint64 b", 2, [] { return typed(mxUINT64_CLASS, 1, 1, std::vector<std::uint64_t>{7}); },
       [] { return fake_mex::scalar(7.0); }},
      {"complex single z", 3,
       [] { return typed(mxSINGLE_CLASS, 1, 2, std::vector<float>{0.25f, -0.5f},
                         std::vector<float>{0.125f, 0.0f}); },
       [] { return row({0.25, -0.5}, {0.125, 0.0}); }},
      {"logical z", 3, [] { return typed(mxLOGICAL_CLASS, 1, 2, std::vector<mxLogical>{1, 0}); },
       [] { return row({1.0, 0.0}); }},
      {"logical lnpfq", 4, [] { return typed(mxLOGICAL_CLASS, 1, 1, std::vector<mxLogical>{1}); },
       [] { return fake_mex::scalar(1.0); }},
      {"uint8 nterms", 5, [] { return typed(mxUINT8_CLASS, 1, 1, std::vector<std::uint8_t>{40}); },
       [] { return fake_mex::scalar(40.0); }},
      {"int32 nsig, only its first element", 6,
       [] { return typed(mxINT32_CLASS, 1, 2, std::vector<std::int32_t>{10, 99}); },
       [] { return fake_mex::scalar(10.0); }},
      {"single nsig", 6, [] { return typed(mxSINGLE_CLASS, 1, 1, std::vector<float>{12.75f}); },
       [] { return fake_mex::scalar(12.75); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto index = static_cast<std::size_t>(c.position - 1);
    fake_mex::reset();
    auto in = inputs();
    in[index] = c.same();
    // `want` belongs to the fake, so there must be no reset() between this call and the
    // comparisons below.
    const mxArray* want = call(in);
    // Taken as a copy, because the next call goes on writing to the same console.
    const std::string want_console = fake_mex::console();
    in = inputs();
    in[index] = c.make();
    const mxArray* got = call(in);
    ASSERT_EQ(mxGetClassID(got), mxDOUBLE_CLASS);
    ASSERT_NE(mxGetPi(got), nullptr);
    ASSERT_EQ(mxGetM(got), mxGetM(want));
    ASSERT_EQ(mxGetN(got), mxGetN(want));
    for (std::size_t k = 0; k < mxGetM(got) * mxGetN(got); ++k) {
      EXPECT_EQ(element(got, k), element(want, k)) << k;
    }
    // The console was not cleared between the calls, so it holds the output twice if the other
    // class led to the same records.
    EXPECT_EQ(fake_mex::console(), want_console + want_console);
  }
}

TEST_F(MexFunction, Int64ControlsKeepTheirValueBeyondTheIntegerRange) {
  // -2^32 as int64 would wrap to 0, a valid flag, if it were narrowed to 32
  // bits before saturating: it must reach the evaluator as the least int.
  auto in = inputs();
  // -2^32 has 32 zero bits at its low end, so narrowing first would give 0. Saturated it becomes
  // INT_MIN, which is neither 0 nor 1 and is refused.
  in[3] = fake_mex::typed(mxINT64_CLASS, 1, 1, std::vector<std::int64_t>{-4294967296});
  const HostError e = call_error(in);
  EXPECT_EQ(e.id, "kestrom:stop");
  EXPECT_EQ(fake_mex::console(), "\n  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1\n");
}

TEST_F(MexFunction, EmptyZGivesAnEmptyResultOfItsShape) {
  struct Case {
    const char* what;
    Array (*make)();
    std::vector<mwSize> dims;
  };
  const Case cases[] = {
      {"0 x 0", [] { return empty(); }, {0, 0}},
      {"1 x 0 complex", [] { return fake_mex::matrix(1, 0, {}, {}); }, {1, 0}},
      {"0 x 3 single", [] { return fake_mex::of_class(mxSINGLE_CLASS, 0, 3); }, {0, 3}},
      {"2 x 0 x 4",
       [] {
         auto a = empty();
         const mwSize dims[] = {2, 0, 4};
         // One zero among the dimensions makes the array empty while the others stay; the result
         // must repeat all three, not fall back to 0 x 0.
         mxSetDimensions(a.get(), dims, 3);
         return a;
       },
       {2, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_mex::reset();
    auto in = inputs();
    in[2] = c.make();
    const mxArray* y = call(in);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(mxGetClassID(y), mxDOUBLE_CLASS);
    // The dimensions are compared as a whole list, so a result with the right element count (none)
    // but another shape fails.
    EXPECT_EQ(std::vector<mwSize>(mxGetDimensions(y), mxGetDimensions(y) + mxGetNumberOfDimensions(y)),
              c.dims);
    EXPECT_EQ(fake_mex::console(), "\n");
  }

  // Nothing is evaluated, but the other inputs are still checked.
  fake_mex::reset();
  auto in = inputs();
  in[2] = empty();
  in[0] = row(std::vector<double>(11, 0.5));  // too many parameters: not looked at
  // Eleven parameters pass here because that limit is met only when an element is evaluated, and
  // an empty z has none.
  EXPECT_NE(call(in), nullptr);
  in[5] = fake_mex::scalar(kNaN);
  // The controls are read before the elements are gone through, so a bad nsig is refused even with
  // an empty z.
  EXPECT_EQ(call_error(in).message, "input 6 (nsig) must be finite");
  in[5] = fake_mex::of_class(mxCHAR_CLASS, 1, 1);
  EXPECT_EQ(call_error(in).message, "input 6 (nsig) must be a full numeric or logical array");
}

TEST_F(MexFunction, EmptyParameterListsAreZeroParameters) {
  // 0 x 0, 1 x 0 and 0 x 3: no parameters, 0F0 = exp z.
  auto in = inputs();
  in[0] = fake_mex::matrix(1, 0, {});
  in[1] = fake_mex::matrix(0, 3, {});
  in[2] = fake_mex::scalar(1.0);
  // The three shapes 0 x 0, 1 x 0 and 0 x 3 have no elements, so no parameters are passed; with z
  // = 1 the result is e.
  EXPECT_NEAR(element(call(in), 0).real(), std::exp(1.0), 4e-16 * std::exp(1.0));
}

TEST_F(MexFunction, ControlsTruncatedTowardZeroWithOnlyTheirRealPart) {
  // 0F0: the value is exp z, the logarithm z.
  struct Case {
    double lnpfq, lnpfq_im, nsig;
    bool log;
    bool warns;  // NSIG above 15
  };
  // Truncation settles each row: 0.9 and -0.5 become 0 (the value), 1.7 becomes 1 (the logarithm),
  // 15.99 becomes 15 and stays silent, while 16 warns. 1e12 saturates and warns too.
  const Case cases[] = {
      {0.9, 0, 15, false, false},    {-0.5, 0, 15, false, false},
      {1.7, 0, 15, true, false},     {0.0, kNaN, 15, false, false},
      {1.0, 0, 15.99, true, false},  {0.0, 0, 16.0, false, true},
      {0.0, 0, 1e12, false, true},
  };
  for (const Case& c : cases) {
    fake_mex::reset();
    auto in = inputs();
    in[0] = empty();
    in[1] = empty();
    in[2] = fake_mex::scalar(0.75);
    // NaN is unequal to 0, so that row gets a complex control. Its imaginary part must be ignored
    // and not refused as not finite.
    in[3] = c.lnpfq_im == 0 ? fake_mex::scalar(c.lnpfq) : fake_mex::scalar(c.lnpfq, c.lnpfq_im);
    in[5] = fake_mex::scalar(c.nsig);
    const Complex got = element(call(in), 0);
    // The two modes are far apart at z = 0.75: the value is about 2.117, the logarithm 0.75
    // itself.
    EXPECT_NEAR(got.real(), c.log ? 0.75 : std::exp(0.75), 1e-15) << c.lnpfq << " " << c.nsig;
    // A silent call leaves just the empty line, one character; anything longer is a warning.
    EXPECT_EQ(fake_mex::console().size() > 1, c.warns) << c.lnpfq << " " << c.nsig;
  }
}

TEST_F(MexFunction, ControlsOutsideTheIntegerRangeSaturate) {
  // 2^32 + 5 would wrap to 5 digits or LNPFQ = 5: saturated, it is the
  // largest int, which the evaluator refuses.
  auto in = inputs();
  // The low 32 bits of 2^32 + 5 are 5, an acceptable number of terms. The stop below shows that
  // the huge value arrived instead.
  in[4] = fake_mex::scalar(4294967301.0);
  HostError e = call_error(in);
  EXPECT_EQ(e.id, "kestrom:stop");
  EXPECT_EQ(fake_mex::console(), "\n ERROR IN FN HYPER: L MUST BE <  777\n");

  fake_mex::reset();
  in = inputs();
  in[3] = fake_mex::scalar(-4294967296.0);  // would wrap to 0, a valid flag
  e = call_error(in);
  EXPECT_EQ(e.id, "kestrom:stop");
  EXPECT_EQ(fake_mex::console(), "\n  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1\n");
}

TEST_F(MexFunction, StopsBecomeHostErrorsAndTheNextCallWorks) {
  // `records` is what the evaluator prints after the call's empty line. `message` is the host
  // error's text, with the same lines joined and their blanks reduced to single ones.
  struct Case {
    std::vector<double> a, b;
    Complex z;
    double lnpfq;
    std::string records;
    const char* message;
  };
  // In the first row 2.5 is cut to 2, which is neither 0 nor 1; in the second a 2F1 is asked for
  // outside the unit disc, at 1.5; in the third b = -2 is a pole.
  const Case cases[] = {
      {{1.0}, {2.0}, 0.5, 2.5, "  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1\n",
       "evaluation stopped: argument refused (ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1)"},
      {{0.5, 1.0}, {2.0}, 1.5, 0,
       "\n IP= 2   IQ= 1   AND ABS(Z)= 0.15000E+01\n"
       " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE\n",
       "evaluation stopped: series does not converge (IP= 2 IQ= 1 AND ABS(Z)= 0.15000E+01 WHICH IS "
       "GREATER THAN ONE--SERIES DOES NOT CONVERGE)"},
      {{1.0}, {-2.0}, 0.5, 0, " ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER\n",
       "evaluation stopped: parameter at a pole (ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER)"},
      {{kestrom::testing::BEYOND_CONTINUATION_A[0], kestrom::testing::BEYOND_CONTINUATION_A[1]},
       {kestrom::testing::BEYOND_CONTINUATION_B},
       kestrom::testing::E_I_PI_3,
       0,
       kestrom::testing::beyond_continuation_console(),
       kestrom::testing::BEYOND_CONTINUATION_MESSAGE},
  };
  for (const Case& c : cases) {
    fake_mex::reset();
    auto in = inputs();
    in[0] = row(c.a);
    in[1] = row(c.b);
    in[2] = fake_mex::scalar(c.z.real(), c.z.imag());
    in[3] = fake_mex::scalar(c.lnpfq);
    const HostError e = call_error(in);
    EXPECT_EQ(e.id, "kestrom:stop");
    EXPECT_EQ(e.message, c.message);
    // The records reach the console even though the call ends in an error.
    EXPECT_EQ(fake_mex::console(), std::string("\n") + c.records);
    EXPECT_FALSE(e.sink_alive) << "the console guard must be gone before the host error";

    fake_mex::reset();
    const double want = 4.0 * (1.0 - std::sqrt(0.5));
    // An ordinary call right after each stop must give its usual value, so a stop may leave no
    // state behind that changes the next evaluation.
    EXPECT_NEAR(element(call(inputs()), 0).real(), want, 1e-15 * want) << c.message;
  }
}

TEST_F(MexFunction, StopAtAnElementOfZNamesIt) {
  auto in = inputs();
  // The first two elements lie inside the unit disc and evaluate; 1.5 stops the call.
  in[2] = fake_mex::matrix(1, 3, {0.5, -0.5, 1.5});
  const HostError e = call_error(in);
  EXPECT_EQ(e.id, "kestrom:stop");
  // With several elements the message gives the 1-based position. The stops above, with a scalar
  // z, carry no "at z(...)".
  EXPECT_EQ(e.message,
            "evaluation stopped at z(3): series does not converge (IP= 2 IQ= 1 AND ABS(Z)= "
            "0.15000E+01 WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE)");
  // Two newlines in a row: the first is the call's empty line, the second opens the record itself.
  // The elements before the stop printed nothing.
  EXPECT_EQ(fake_mex::console(),
            "\n\n IP= 2   IQ= 1   AND ABS(Z)= 0.15000E+01\n"
            " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE\n");
}

TEST(MexVersion, FiveCompatible) { EXPECT_STREQ(mexVersion(), "MATLAB 5 compatible"); }

}  // namespace
