// mexFunction over arrays of z on one thread and on many, through the
// substitute host: the same console, the same values bit for bit, the same
// error; the host's functions only on the host's thread; an interrupt ends
// the call with kestrom:interrupted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gateway/fake_mex.hpp"

namespace {

using Array = std::unique_ptr<mxArray>;
using fake_mex::HostError;

// What one call left behind: the console, the values or the error.
struct HostRun {
  std::string console;
  std::vector<double> re, im;
  std::optional<HostError> error;
  int off_thread = 0;
  bool interrupt_pending = false;  // after the call
};

// Runs kestrom_mex(a, b, z, 0, 0, nsig) with KESTROM_NUM_THREADS set to
// `threads` (null: unset, every CPU).
HostRun run(const char* threads, const std::vector<double>& a, const std::vector<double>& b,
            const std::vector<double>& zr, const std::vector<double>& zi, double nsig,
            long interrupt_after = -1) {
  if (threads != nullptr) {
    setenv("KESTROM_NUM_THREADS", threads, 1);
  } else {
    unsetenv("KESTROM_NUM_THREADS");
  }
  fake_mex::reset();
  if (interrupt_after >= 0) fake_mex::interrupt_after(interrupt_after);
  std::vector<Array> in;
  in.push_back(fake_mex::row(a));
  in.push_back(fake_mex::row(b));
  in.push_back(fake_mex::matrix(zr.size(), 1, zr, zi));
  in.push_back(fake_mex::scalar(0.0));
  in.push_back(fake_mex::scalar(0.0));
  in.push_back(fake_mex::scalar(nsig));
  std::vector<const mxArray*> prhs;
  for (const Array& x : in) prhs.push_back(x.get());
  mxArray* plhs[1] = {nullptr};
  HostRun r;
  try {
    mexFunction(1, plhs, 6, prhs.data());
    r.re.assign(mxGetPr(plhs[0]), mxGetPr(plhs[0]) + zr.size());
    r.im.assign(mxGetPi(plhs[0]), mxGetPi(plhs[0]) + zr.size());
  } catch (const HostError& e) {
    r.error = e;
  }
  r.console = fake_mex::console();
  r.off_thread = fake_mex::off_thread_calls();
  r.interrupt_pending = fake_mex::interrupt_pending();
  fake_mex::reset();
  unsetenv("KESTROM_NUM_THREADS");
  return r;
}

// 600 points of a grid in |z| < 0.9, some with a part too small to hold
// (set to zero, with a warning), and optionally a divergent one at `stop`.
void grid(std::vector<double>& zr, std::vector<double>& zi, std::size_t stop = SIZE_MAX) {
  zr.clear();
  zi.clear();
  for (std::size_t k = 0; k < 600; ++k) {
    const double r = 0.88 * static_cast<double>(k % 29 + 1) / 29.0;
    const double t = 0.37 * static_cast<double>(k);
    zr.push_back(k % 41 == 7 ? 1e-20 : r * std::cos(t));
    zi.push_back(k % 53 == 11 ? -1e-20 : r * std::sin(t));
    if (k == stop) {
      zr.back() = 1.5;
      zi.back() = 0.0;
    }
  }
}

void expect_same(const HostRun& one, const HostRun& many) {
  EXPECT_EQ(many.console, one.console);
  ASSERT_EQ(many.error.has_value(), one.error.has_value());
  if (one.error) {
    EXPECT_EQ(many.error->id, one.error->id);
    EXPECT_EQ(many.error->message, one.error->message);
    EXPECT_FALSE(many.error->sink_alive);
  } else {
    ASSERT_EQ(many.re.size(), one.re.size());
    EXPECT_EQ(std::memcmp(many.re.data(), one.re.data(), one.re.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(many.im.data(), one.im.data(), one.im.size() * sizeof(double)), 0);
  }
  EXPECT_EQ(one.off_thread, 0);
  EXPECT_EQ(many.off_thread, 0);
}

TEST(ParallelHost, ManyThreadsGiveTheConsoleValuesAndErrorOfOne) {
  struct Case {
    const char* name;
    std::size_t stop;
    double nsig;
    const char* error;  // null: values
  };
  const Case cases[] = {
      {"values and set-to-zero warnings", SIZE_MAX, 15, nullptr},
      {"the precision warning at every element", SIZE_MAX, 20, nullptr},
      {"a stop in the middle, elements after it", 450, 15, "evaluation stopped at z(451): "},
      {"a stop at the last element", 599, 20, "evaluation stopped at z(600): "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> zr, zi;
    grid(zr, zi, c.stop);
    const HostRun one = run("1", {0.5, 1.5}, {2.25}, zr, zi, c.nsig);
    const HostRun many = run(nullptr, {0.5, 1.5}, {2.25}, zr, zi, c.nsig);
    const HostRun eight = run("8", {0.5, 1.5}, {2.25}, zr, zi, c.nsig);
    expect_same(one, many);
    expect_same(one, eight);
    ASSERT_EQ(one.error.has_value(), c.error != nullptr);
    if (c.error) {
      EXPECT_EQ(one.error->id, "kestrom:stop");
      EXPECT_EQ(one.error->message,
                c.error + std::string("series does not converge (IP= 2 IQ= 1 AND ABS(Z)= "
                                      "0.15000E+01 WHICH IS GREATER THAN ONE--SERIES DOES NOT "
                                      "CONVERGE)"));
      // The divergence records close the console: nothing of later elements.
      const std::string tail =
          "\n IP= 2   IQ= 1   AND ABS(Z)= 0.15000E+01\n"
          " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE\n";
      ASSERT_GE(one.console.size(), tail.size());
      EXPECT_EQ(one.console.substr(one.console.size() - tail.size()), tail);
    }
    EXPECT_NE(one.console.find("WAS SET TO ZERO"), std::string::npos);
  }
}

TEST(ParallelHost, AnInterruptEndsTheCallWithItsOwnError) {
  std::vector<double> zr, zi;
  grid(zr, zi);
  for (const char* threads : {"1", "8"}) {
    SCOPED_TRACE(threads);
    const HostRun r = run(threads, {0.5, 1.5}, {2.25}, zr, zi, 15, 100);
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->id, "kestrom:interrupted");
    EXPECT_EQ(r.error->message.rfind("evaluation interrupted after ", 0), 0u) << r.error->message;
    EXPECT_NE(r.error->message.find(" of 600 elements"), std::string::npos);
    EXPECT_NE(r.error->message, "evaluation interrupted after 600 of 600 elements");
    EXPECT_FALSE(r.error->sink_alive);
    EXPECT_EQ(r.off_thread, 0);
    EXPECT_FALSE(r.interrupt_pending) << "the error answers the interrupt";
  }
  // Sequentially the host is asked before every element: 100 answers, 100 elements.
  const HostRun r = run("1", {0.5, 1.5}, {2.25}, zr, zi, 15, 100);
  EXPECT_EQ(r.error->message, "evaluation interrupted after 100 of 600 elements");
}

}  // namespace
