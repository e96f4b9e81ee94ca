// kestrom_hypergeom's mexFunction driven through the substitute host layer:
// values and statuses element by element, shapes and classes, the warnings
// with and without the status output, bad input refused with one error
// naming the argument and nothing else, an interrupt, the host's functions
// on its own thread only. Nothing is ever printed.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gateway/fake_mex.hpp"

namespace {

using Complex = std::complex<double>;
using fake_mex::HostError;
using Array = std::unique_ptr<mxArray>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 0 x 0 double, the caller's []: as a or b it means no parameters, as an option value it is
// refused for not being a scalar.
Array empty() { return fake_mex::matrix(0, 0, {}); }
using fake_mex::row;
using fake_mex::scalar;
using fake_mex::text;

// Both pointers are borrowed. reset() frees the arrays the binding created, so read what you need
// from an Outputs before the next reset().
struct Outputs {
  mxArray* y = nullptr;
  mxArray* status = nullptr;
};

// The inputs are owned by the test and lent to mexFunction through call(); what the binding
// creates is left to the fake, which frees it in reset(). A refusal travels as a C++ exception,
// HostError, so call_error() can catch it and hand it back for inspection.
class HypergeomMex : public ::testing::Test {
 protected:
  void SetUp() override { fake_mex::reset(); }
  // The checks must come before reset(), which forgets the console and starts the counters again.
  // A test that resets midway is therefore checked here only for the stretch after its last reset.
  void TearDown() override {
    EXPECT_EQ(fake_mex::console(), "");  // nothing is ever printed
    EXPECT_EQ(fake_mex::foreign_destroys(), 0);
    fake_mex::reset();
  }

  static Outputs call(const std::vector<Array>& in, int nlhs = 1) {
    // The raw pointers are good as long as `in` is, and `in` keeps ownership, so one list can
    // serve several calls and grow between them.
    std::vector<const mxArray*> prhs;
    for (const Array& a : in) prhs.push_back(a.get());
    // There is room for two outputs whatever nlhs says. The case that asks for three relies on the
    // count being refused before a third slot is written.
    mxArray* plhs[2] = {nullptr, nullptr};
    mexFunction(nlhs, plhs, static_cast<int>(prhs.size()), prhs.data());
    return {plhs[0], plhs[1]};
  }

  static HostError call_error(const std::vector<Array>& in, int nlhs = 1) {
    try {
      call(in, nlhs);
    } catch (const HostError& e) {
      return e;
    }
    // Reached only when the call returned normally. The failure is recorded without ending the
    // test, and the empty error returned lets the caller's comparisons run on.
    ADD_FAILURE() << "no host error";
    return {};
  }

  // Options are appended to the returned list, so the first name lands at input 4. The arrays are
  // moved in one by one because a braced list would have to copy its elements, which unique_ptr
  // forbids.
  static std::vector<Array> args(Array a, Array b, Array z) {
    std::vector<Array> in;
    in.push_back(std::move(a));
    in.push_back(std::move(b));
    in.push_back(std::move(z));
    return in;
  }

  // A result whose imaginary parts are all zero comes back real, with no imaginary array; its
  // missing part reads as 0.
  static Complex element(const mxArray* y, std::size_t k) {
    return {mxGetPr(y)[k], mxGetPi(y) != nullptr ? mxGetPi(y)[k] : 0.0};
  }
};

TEST_F(HypergeomMex, ValuesAndStatusesElementByElement) {
  // 2F1(1/2, 1; 2; z) = 2 (1 - sqrt(1 - z)) / z inside the disc; 3F0 at
  // 0.5 has no value; NaN in z.
  auto in = args(row({0.5, 1.0}), scalar(2.0), row({0.5, -0.25, kNaN, 0.0}, {0.0, 0.5, 0.0, 0.0}));
  const Outputs out = call(in, 2);
  ASSERT_NE(out.status, nullptr);
  const std::vector<double> status(mxGetPr(out.status), mxGetPr(out.status) + 4);
  // One status for each element of z, held as doubles: 0 for a value, 3 where the input was NaN.
  // Only the third element is NaN.
  EXPECT_EQ(status, (std::vector<double>{0, 0, 3, 0}));
  const Complex z1(-0.25, 0.5);
  EXPECT_LE(std::abs(element(out.y, 1) - 2.0 * (1.0 - std::sqrt(1.0 - z1)) / z1), 1e-14);
  // With z = 0.5 the formula becomes 2 (1 - sqrt(0.5)) / 0.5 = 4 (1 - sqrt(0.5)), about 1.1716.
  EXPECT_LE(std::abs(element(out.y, 0).real() - 4.0 * (1.0 - std::sqrt(0.5))), 1e-14);
  EXPECT_TRUE(std::isnan(element(out.y, 2).real()));
  EXPECT_EQ(element(out.y, 2).imag(), 0.0);
  // At z = 0 the series is its first term, 1, and exact equality holds. The closed form would
  // divide by zero here.
  EXPECT_EQ(element(out.y, 3), Complex(1.0, 0.0));
  EXPECT_TRUE(fake_mex::warnings().empty());

  auto divergent = args(row({1.0, 1.0, 1.0}), empty(), row({0.0, 0.5, kNaN}));
  const Outputs d = call(divergent, 2);
  // Three a and no b make a 3F0, which diverges for nonzero z. So z = 0 still has its value 1
  // (status 0), 0.5 has none (2) and NaN is marked as such (3).
  EXPECT_EQ(std::vector<double>(mxGetPr(d.status), mxGetPr(d.status) + 3),
            (std::vector<double>{0, 2, 3}));
  EXPECT_EQ(mxGetPr(d.y)[0], 1.0);
  EXPECT_TRUE(std::isnan(mxGetPr(d.y)[1]));
  EXPECT_EQ(mxGetPi(d.y), nullptr);  // real: every imaginary part is zero
  EXPECT_TRUE(fake_mex::warnings().empty());  // the status output was asked for
}

TEST_F(HypergeomMex, ANaNParameterMakesEveryElementNaN) {
  auto in = args(row({0.5, kNaN}), scalar(2.0), row({0.1, 0.2}));
  const Outputs out = call(in, 2);
  EXPECT_EQ(std::vector<double>(mxGetPr(out.status), mxGetPr(out.status) + 2),
            (std::vector<double>{3, 3}));
  EXPECT_TRUE(std::isnan(mxGetPr(out.y)[0]) && std::isnan(mxGetPr(out.y)[1]));
  EXPECT_TRUE(fake_mex::warnings().empty());  // NaN in, NaN out: no warning
  // Asking for the status silences warnings by itself, so the check above proves little about NaN.
  // This call, with y alone, shows that NaN elements are not reported.
  call(in, 1);
  EXPECT_TRUE(fake_mex::warnings().empty());
}

TEST_F(HypergeomMex, WarningsOnlyWithoutTheStatusOutput) {
  // Element 2 stops (3F0), element 3 has a record (NSig above 15).
  const auto inputs = [] {
    // z(1) and z(3) are 0 and have a value, while z(2) and z(4) diverge. NSig 20 adds an accuracy
    // record, so the one call gives rise to both kinds of warning.
    auto in = args(row({1.0, 1.0, 1.0}), empty(), row({0.0, 0.5, 0.0, 0.25}));
    in.push_back(text("NSig"));
    in.push_back(scalar(20.0));
    return in;
  };
  call(inputs(), 1);
  // Four elements give two warnings, one for each kind. Each carries a count and the 1-based
  // position of the first element concerned.
  ASSERT_EQ(fake_mex::warnings().size(), 2u);
  EXPECT_EQ(fake_mex::warnings()[0].id, "kestrom:notEvaluated");
  EXPECT_EQ(fake_mex::warnings()[0].message,
            "2 of 4 elements could not be evaluated; first at z(2): series does not converge "
            "(IP=3 IQ=0: THE SERIES DIVERGES FOR EVERY NONZERO Z AND NO SUM OF IT IS BUILT--NO "
            "VALUE IS RETURNED)");
  EXPECT_EQ(fake_mex::warnings()[1].id, "kestrom:accuracy");
  // rfind with start 0 can match only at the beginning, so this checks the opening of the message
  // and leaves its end open.
  EXPECT_EQ(fake_mex::warnings()[1].message.rfind(
                "2 of 4 elements have an accuracy record; first at z(1): WARNING--THE NUMBER OF "
                "SIGNIFICANT FIGURES REQUESTED",
                0),
            0u)
      << fake_mex::warnings()[1].message;

  // Clears the two warnings of the first call, which would otherwise fail the empty check below.
  fake_mex::reset();
  const Outputs out = call(inputs(), 2);
  EXPECT_TRUE(fake_mex::warnings().empty());
  // 1 is a value with an accuracy record, 2 no value. The diverging elements are 2 even though the
  // same NSig was asked for.
  EXPECT_EQ(std::vector<double>(mxGetPr(out.status), mxGetPr(out.status) + 4),
            (std::vector<double>{1, 2, 1, 2}));
}

TEST_F(HypergeomMex, TheShapeOfZAndEveryClassAsItsDouble) {
  // A 2 x 3 x 2 z of int16, a logical b, single a: 1F1(1; 1; z) = exp z.
  auto z = fake_mex::typed<std::int16_t>(mxINT16_CLASS, 2, 6,
                                         {0, 1, -1, 2, -2, 3, 0, 1, -1, 2, -2, 3});
  // The array is built flat as 2 x 6 and then relabelled. The product must stay 12, as the stored
  // elements are not touched.
  z->dims = {2, 3, 2};
  auto in = args(fake_mex::typed<float>(mxSINGLE_CLASS, 1, 1, {1.0f}),
                 fake_mex::typed<mxLogical>(mxLOGICAL_CLASS, 1, 1, {1}), std::move(z));
  const Outputs out = call(in, 2);
  EXPECT_EQ(mxGetNumberOfDimensions(out.y), 3u);
  EXPECT_EQ(std::vector<mwSize>(mxGetDimensions(out.y), mxGetDimensions(out.y) + 3),
            (std::vector<mwSize>{2, 3, 2}));
  EXPECT_EQ(std::vector<mwSize>(mxGetDimensions(out.status), mxGetDimensions(out.status) + 3),
            (std::vector<mwSize>{2, 3, 2}));
  EXPECT_EQ(mxGetPi(out.y), nullptr);
  const double zs[] = {0, 1, -1, 2, -2, 3};
  for (std::size_t k = 0; k < 12; ++k) {
    // The twelve inputs are six values given twice, so k = 7 is compared with zs[1] = 1. The
    // tolerance is scaled by exp z to make it relative.
    EXPECT_NEAR(mxGetPr(out.y)[k], std::exp(zs[k % 6]), 1e-14 * std::exp(zs[k % 6])) << k;
  }

  // Complex integers keep their imaginary part; the result stays complex.
  const std::vector<std::int32_t> re = {1}, im = {2};
  auto complex_z = fake_mex::typed<std::int32_t>(mxINT32_CLASS, 1, 1, re, im);
  auto c = args(empty(), empty(), std::move(complex_z));
  const Complex got = element(call(c).y, 0);
  EXPECT_LE(std::abs(got - std::exp(Complex(1, 2))), 1e-14 * std::exp(1.0));

  // An empty z: empty results of its size.
  auto e = args(scalar(1.0), scalar(2.0), fake_mex::matrix(0, 3, {}));
  // There is nothing to evaluate, yet both outputs must exist and keep the 0 x 3 size.
  const Outputs eo = call(e, 2);
  EXPECT_EQ(mxGetM(eo.y), 0u);
  EXPECT_EQ(mxGetN(eo.y), 3u);
  EXPECT_EQ(mxGetN(eo.status), 3u);
}

TEST_F(HypergeomMex, ParametersInARowOrAColumnTheSame) {
  auto r = args(row({0.5, 1.0}), scalar(2.0), scalar(-0.5));
  auto c = args(fake_mex::matrix(2, 1, {0.5, 1.0}), fake_mex::matrix(1, 1, {2.0}), scalar(-0.5));
  // Exact equality is meant: orientation must not change the order or the value of the parameters,
  // so the two evaluations are the same.
  EXPECT_EQ(element(call(r).y, 0), element(call(c).y, 0));
}

TEST_F(HypergeomMex, OptionsByNameInAnyCaseTheLastValueWins) {
  // ln 1F1(1; 2; 800) = 800 - ln 800 + ln(1 - e^-800).
  auto in = args(scalar(1.0), scalar(2.0), scalar(800.0));
  in.push_back(text("lOg"));
  in.push_back(fake_mex::typed<mxLogical>(mxLOGICAL_CLASS, 1, 1, {1}));
  // e^800 lies beyond the double range (about e^709.78), so a finite result near 793.3 shows that
  // Log was honoured. The term ln(1 - e^-800) is far below rounding and left out.
  EXPECT_NEAR(mxGetPr(call(in).y)[0], 800.0 - std::log(800.0), 1e-12 * 800.0);
  // The list now holds Log twice, first 1 and then 0, in different spellings and classes.
  in.push_back(text("LOG"));
  in.push_back(fake_mex::typed<std::uint8_t>(mxUINT8_CLASS, 1, 1, {0}));
  in.push_back(text("nsig"));
  in.push_back(fake_mex::typed<float>(mxSINGLE_CLASS, 1, 1, {10.0f}));
  const Outputs out = call(in, 2);  // the value mode again: 1F1(1; 2; 800) overflows
  // Status 2 shows that the later Log = 0 won: had the first one counted, the logarithm would have
  // been returned as a value.
  EXPECT_EQ(mxGetPr(out.status)[0], 2.0);

  // The regularized function at b = 0 (mpmath: 3.3713809898863722), the
  // name a string object as MATLAB's "Regularized" is.
  auto reg = args(row({1.5, 2.0}), scalar(0.0), scalar(0.3));
  // b = 0 is a pole of the ordinary 2F1. The regularized function divides by Gamma(b) and stays
  // finite there, so getting a value depends on this option being recognised.
  reg.push_back(fake_mex::string_object("Regularized"));
  reg.push_back(scalar(1.0));
  EXPECT_NEAR(mxGetPr(call(reg).y)[0], 3.3713809898863722, 1e-10 * 3.37);
  EXPECT_TRUE(fake_mex::warnings().empty());
}

TEST_F(HypergeomMex, BadInputIsOneErrorNamingTheArgumentAndNothingElse) {
  // Holds its inputs as unique_ptr, so a Case can be moved but not copied; hence the list filled
  // through add() rather than a braced table.
  struct Case {
    const char* what;
    std::vector<Array> in;
    int nlhs;
    const char* message;
  };
  std::vector<Case> cases;
  const auto add = [&](const char* what, std::vector<Array> in, const char* message,
                       int nlhs = 1) { cases.push_back({what, std::move(in), nlhs, message}); };
  const auto usual = [] { return args(row({0.5, 1.0}), scalar(2.0), scalar(0.5)); };
  // A null value leaves the name as the last input, which is how the unpaired case is made.
  const auto with = [&](Array name, Array value) {
    auto in = usual();
    in.push_back(std::move(name));
    if (value) in.push_back(std::move(value));
    return in;
  };
  add("unknown name", with(text("Digits"), scalar(3.0)),
      "unknown option name 'Digits' (input 4); the options are 'Log', 'NSig', 'NTerms' and "
      "'Regularized'");
  // The message quotes only the head of the 100 letters, followed by three dots, so a long name
  // cannot flood it.
  add("a long unknown name is shortened",
      with(text(std::string(100, 'x')), scalar(3.0)),
      "unknown option name 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' "
      "(input 4); the options are 'Log', 'NSig', 'NTerms' and 'Regularized'");
  add("a name that is not text", with(scalar(1.0), scalar(3.0)),
      "input 4 must be an option name: 'Log', 'NSig', 'NTerms' or 'Regularized'");
  add("a name without a value", with(text("Log"), nullptr),
      "options come in Name, Value pairs: input 4 has no value after it");
  add("a non-scalar value", with(text("NSig"), row({10.0, 12.0})),
      "option 'NSig': the value must be a scalar");
  // The name is given as nterms but reported as NTerms: messages use the option's own spelling.
  add("an empty value", with(text("nterms"), empty()),
      "option 'NTerms': the value must be a scalar");
  // The text "on" has two characters, so it is not a scalar either. The expected message fixes the
  // order: class first, then size.
  add("a text value", with(text("Log"), text("on")),
      "option 'Log': the value must be a numeric or logical scalar");
  add("a complex value", with(text("NSig"), scalar(10.0, 1.0)),
      "option 'NSig': the value must be real");
  add("a fractional NSig", with(text("NSig"), scalar(10.5)),
      "option 'NSig': the value must be an integer in the 32-bit range");
  add("a Log of 2", with(text("log"), scalar(2.0)),
      "option 'Log': the value must be true or false (1 or 0)");
  add("a matrix a", args(fake_mex::matrix(2, 2, {1, 2, 3, 4}), scalar(2.0), scalar(0.5)),
      "input 1 (a) must be a vector of parameters (a row, a column or [])");
  {
    // In MATLAB mxGetN multiplies all dimensions after the first, so 1 x 1 x 2 looks like a 1 x 2
    // row by its M and N. The refusal needs the number of dimensions.
    auto b = fake_mex::matrix(1, 2, {1, 2});
    b->dims = {1, 1, 2};
    add("a 1 x 1 x 2 b", args(scalar(1.0), std::move(b), scalar(0.5)),
        "input 2 (b) must be a vector of parameters (a row, a column or [])");
  }
  add("eleven parameters", args(row(std::vector<double>(11, 1.0)), scalar(2.0), scalar(0.5)),
      "input 1 (a) holds 11 parameters, at most 10");
  add("a char z", args(scalar(1.0), scalar(2.0), text("z")),
      "input 3 (z) must be a full numeric or logical array");
  add("two inputs", [] {
        std::vector<Array> in;
        in.push_back(scalar(1.0));
        in.push_back(scalar(2.0));
        return in;
      }(),
      "the inputs a, b and z are required (then Name, Value pairs)");
  add("three outputs", usual(), "at most 2 outputs: y and status", 3);
  {
    // The class is still double; only the sparse flag tells this array from an ordinary scalar.
    auto sparse = scalar(0.5);
    sparse->sparse = true;
    add("a sparse z", args(scalar(1.0), scalar(2.0), std::move(sparse)),
        "input 3 (z) must be a full numeric or logical array");
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case with no warnings and an empty console, so that the checks below speak of
    // this case alone.
    fake_mex::reset();
    const HostError e = call_error(c.in, c.nlhs);
    EXPECT_EQ(e.id, "kestrom:input");
    EXPECT_EQ(e.message, c.message);
    EXPECT_TRUE(fake_mex::warnings().empty());
    EXPECT_EQ(fake_mex::console(), "");
  }
}

TEST_F(HypergeomMex, OnManyThreadsTheSameAndTheHostOnlyOnItsThread) {
  std::vector<double> zr, zi;
  for (int k = 0; k < 800; ++k) {
    // The radius is 0.9 (k % 7) / 7, at most about 0.77, so the points lie inside the unit disc
    // where the 2F1 converges. Each seventh one is zero.
    zr.push_back(0.9 * std::cos(0.37 * k) * (k % 7) / 7.0);
    zi.push_back(0.9 * std::sin(0.37 * k) * (k % 7) / 7.0);
  }
  zr[123] = kNaN;
  const auto run = [&](const char* threads) {
    setenv("KESTROM_NUM_THREADS", threads, 1);
    // Besides clearing the counters, this makes the calling thread the host's, the one
    // off_thread_calls() measures against.
    fake_mex::reset();
    auto in = args(row({0.5, 1.5}), scalar(2.25), fake_mex::matrix(800, 1, zr, zi));
    const Outputs out = call(in, 2);
    // Laid end to end: real parts at 0 to 799, imaginary parts at 800 to 1599, statuses at 1600 to
    // 2399. Copying them out also keeps them past the next run's reset().
    std::vector<double> values(mxGetPr(out.y), mxGetPr(out.y) + 800);
    values.insert(values.end(), mxGetPi(out.y), mxGetPi(out.y) + 800);
    values.insert(values.end(), mxGetPr(out.status), mxGetPr(out.status) + 800);
    EXPECT_EQ(fake_mex::off_thread_calls(), 0) << threads;
    unsetenv("KESTROM_NUM_THREADS");
    return values;
  };
  const std::vector<double> one = run("1");
  const std::vector<double> many = run("4");
  ASSERT_EQ(one.size(), many.size());
  for (std::size_t k = 0; k < one.size(); ++k) {
    // The thread count must not change a single bit. NaN is unequal to itself, so element 123
    // needs the second test.
    EXPECT_TRUE(one[k] == many[k] || (std::isnan(one[k]) && std::isnan(many[k]))) << k;
  }
  EXPECT_EQ(one[1600 + 123], 3.0);
}

TEST_F(HypergeomMex, AnInterruptEndsTheCallWithItsErrorAndIsCleared) {
  // The first 100 elements are NaN: settled at once, counted as done.
  std::vector<double> zr(20000);
  for (std::size_t k = 0; k < zr.size(); ++k) zr[k] = k < 100 ? kNaN : 0.9 * std::cos(0.1 * k);
  // The first three questions are answered false, the fourth and later ones true.
  fake_mex::interrupt_after(3);
  auto in = args(row({0.5, 1.5}), scalar(2.25), fake_mex::matrix(zr.size(), 1, zr));
  const HostError e = call_error(in, 2);
  EXPECT_EQ(e.id, "kestrom:interrupted");
  EXPECT_EQ(e.message.rfind("evaluation interrupted after ", 0), 0u) << e.message;
  EXPECT_NE(e.message.find(" of 20000 elements"), std::string::npos) << e.message;
  // The count holds the NaN elements settled without a call.
  EXPECT_GE(std::stoul(e.message.substr(std::string("evaluation interrupted after ").size())), 100u)
      << e.message;
  // The fake goes on answering true until the interrupt is reset, so false here means that the
  // binding cleared it before raising its error.
  EXPECT_FALSE(fake_mex::interrupt_pending());
  EXPECT_TRUE(fake_mex::warnings().empty());
  // Nothing the call made is left behind: its outputs were destroyed.
  EXPECT_GE(fake_mex::destroyed_arrays(), 2);
}

}  // namespace
