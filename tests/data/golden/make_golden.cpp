// Writes tests/data/golden/golden_bits.tsv: every call of the reference tables
// (pfq_reference.csv, f21_one_minus_z.csv and the cases of hyper_values.csv),
// the benchmark set, a set of special cases and a fixed-seed grid, each with
// the exact outcome that this build of the evaluator gives.
//
// The file is a regression fixture of our own output, not reference values:
// it pins the bits so that work on the speed of the arithmetic can show that
// nothing changed. Regenerate it only when a result is meant to change:
//   build/tests/summation_make_golden > tests/data/golden/golden_bits.tsv
#include "data/golden/golden_run.hpp"
#include "support/reference_table.hpp"

#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace kestrom::golden {
namespace {

using C = Complex;
const C I(0.0, 1.0);

// The defaults describe a plain call of pfq. They are positional, so a call that sets only the
// last one, the entry, has to spell out lnpfq, nterms and nsig before it.
void add(std::vector<GoldenCall>& out, std::string name, std::vector<C> a, std::vector<C> b, C z,
         int lnpfq = 0, int nterms = 0, int nsig = 15, std::string entry = "pfq") {
  GoldenCall c;
  c.name = std::move(name);
  c.entry = std::move(entry);
  c.lnpfq = lnpfq;
  c.nterms = nterms;
  c.nsig = nsig;
  c.a = std::move(a);
  c.b = std::move(b);
  c.z = z;
  out.push_back(std::move(c));
}

// The order of the calls is the order of the lines in the file. It also matters to the outcomes:
// the fingerprint is taken from storage shared by all calls, so a call that leaves the arrays
// alone records what an earlier one put there. Put new cases in with that in mind.
std::vector<GoldenCall> all_calls() {
  std::vector<GoldenCall> out;

  // Every call of tests/data/pfq_reference.csv and f21_one_minus_z.csv.
  const testing::ReferenceTable reference("pfq_reference.csv");
  for (const testing::ReferenceRow& r : reference.rows()) {
    // Only LNPFQ comes from the table; NTERMS and NSIG keep the defaults 0 and 15.
    add(out, "ref " + r.text("name"), r.list("a"), r.list("b"), r.complex("z"), r.integer("lnpfq"));
  }
  const testing::ReferenceTable continuation("f21_one_minus_z.csv");
  int row = 0;
  for (const testing::ReferenceRow& r : continuation.rows()) {
    // These rows are named by position, from "cont 1" on, so a row inserted in the table renames
    // all that follow it.
    add(out, "cont " + std::to_string(++row), r.list("a"), r.list("b"), r.complex("z"));
  }

  // The cases of tests/data/hyper_values.csv (reference/hyper_values.py),
  // through pfq and through hyper itself.
  struct HV {
    const char* name;
    std::vector<C> a, b;
    C z;
    int lnpfq;
  };
  // In the lists a and b, {0.5, I} means two parameters and {} means none, which makes p or q
  // zero.
  const std::vector<HV> hv = {
      {"2F2 zeroed parts", {0.5, I}, {2.0 * I, 3.0}, 0.5 * I, 0},
      {"1F1 a=-2.5", {-2.5}, {1.0}, 0.5, 0},
      {"2F1 b=-5 terminating", {-3.0, 0.5}, {-5.0}, 0.5, 0},
      {"3F1 terminating", {-3.0, 2.0, 1.5}, {4.0}, 0.5, 0},
      {"1F3", {1.5}, {2.0, 0.5, 3.25}, -2.0, 0},
      {"4F2 terminating", {-2.0, 1.0, 1.5, 2.0}, {3.0, 0.5}, 0.5, 0},
      {"3F2 terminating at 1", {-3.0, 2.0, 1.5}, {4.0, 2.5}, 1.0, 0},
      {"1F1 near -3", {-2.992}, {1.0}, -100.0, 0},
      {"2F1 real", {0.5, 1.0}, {1.5}, 0.5, 0},
      {"2F1 negative z", {1.25, -0.75}, {2.5}, -0.8, 0},
      {"2F1 complex", {1.0 + 2.0 * I, 0.5 - 1.0 * I}, {3.0 + 0.5 * I}, 0.3 + 0.6 * I, 0},
      {"2F1 imaginary z", {3.0, 4.5}, {1.25}, 0.85 * I, 0},
      {"2F1 general", {0.3, -1.7}, {0.45}, -0.89, 0},
      {"2F1 real log", {0.5, 1.0}, {1.5}, 0.5, 1},
      {"2F1 complex log", {1.0 + 2.0 * I, 0.5 - 1.0 * I}, {3.0 + 0.5 * I}, 0.3 + 0.6 * I, 1},
      {"2F1 imaginary z log", {3.0, 4.5}, {1.25}, 0.85 * I, 1},
      {"2F1 |z|=0.9", {0.5, 1.0}, {1.5}, 0.9, 0},
      {"2F1 |z|=0.95 log", {0.5, 1.0}, {1.5}, 0.95, 1},
      {"2F2 |z|=0.95", {0.5, 1.0}, {1.5, 2.0}, 0.95 * I, 0},
      {"1F1 |z|=0.95", {0.5}, {1.5}, -0.95, 0},
      {"0F0 at 0.25-0.5i", {}, {}, 0.25 - 0.5 * I, 0},
  };
  for (const HV& h : hv) {
    add(out, std::string("hv ") + h.name, h.a, h.b, h.z, h.lnpfq);
    // Each case runs a second time straight through hyper, so the 21 cases give 42 lines. The 0
    // and 15 repeat the defaults in order to reach the entry argument.
    add(out, std::string("hv hyper ") + h.name, h.a, h.b, h.z, h.lnpfq, 0, 15, "hyper");
  }

  // The benchmark set.
  add(out, "bench 0f0_small", {}, {}, 1.0);
  // 0F0 is exp(z). At z = -30 the terms grow to about 8e11 while the sum is about 9e-14, so some
  // 25 digits cancel, more than a double holds.
  add(out, "bench 0f0_cancel", {}, {}, -30.0);
  add(out, "bench 0f0_complex", {}, {}, 10.0 + 10.0 * I);
  add(out, "bench 0f1_real", {}, {1.5}, 5.0);
  add(out, "bench 0f1_complex_large", {}, {2.0 + I}, -40.0 + 10.0 * I);
  add(out, "bench 1f0_real", {0.5}, {}, 0.5);
  add(out, "bench 1f0_complex", {1.0 + I}, {}, 0.3 * I);
  add(out, "bench 1f1_small", {0.5}, {1.5}, -2.0);
  add(out, "bench 1f1_large_z", {1.0}, {2.0}, 50.0);
  add(out, "bench 1f1_cancel", {0.5}, {1.5}, -50.0);
  add(out, "bench 1f1_complex", {2.0 + 3.0 * I}, {1.0 - I}, 20.0 * I);
  add(out, "bench 1f1_terminating", {-20.0}, {3.0}, 10.0);
  add(out, "bench 1f1_large_params", {50.0}, {80.0}, -30.0);
  add(out, "bench 2f1_small", {0.5, 1.0}, {1.5}, 0.5);
  add(out, "bench 2f1_complex", {1.0 + I, 0.5}, {2.0 - I}, 0.3 + 0.4 * I);
  add(out, "bench 2f1_terminating", {-10.0, 2.5}, {3.0}, 0.7);
  add(out, "bench 2f1_large_params", {20.0, 30.0}, {60.0}, 0.8);
  add(out, "bench 2f1_z_minus_095", {0.5, 0.5}, {2.2}, -0.95);
  add(out, "bench 2f1_z_minus_1", {0.3, 0.7}, {2.1}, -1.0);
  // With a = b = 1 and c = 2 the function is -ln(1 - z)/z, about 9.21 here. c - a - b is 0, the
  // integer case in which the usual formula in 1 - z has poles in its gamma factors.
  add(out, "bench 2f1_int_09999", {1.0, 1.0}, {2.0}, 0.9999);
  add(out, "bench ellipk_0999999", {0.5, 0.5}, {1.0}, 0.999999);
  add(out, "bench 2f1_cont_real", {0.3, 0.7}, {1.9}, 0.95);
  add(out, "bench 2f1_cont_complex", {1.5, 0.25}, {2.75}, 0.6 + 0.75 * I);
  // At z = 1 the series converges only if c - a - b is positive; here it is 1.5.
  add(out, "bench 2f1_cont_z1", {0.5, 0.5}, {2.5}, 1.0);
  // The series for p > q + 1 diverges at z other than 0 unless it ends. The parameter -5 ends it
  // after the term in z^5.
  add(out, "bench 2f0_terminating", {-5.0, 3.0}, {}, 0.2);
  add(out, "bench 1f2_large_z", {1.0}, {2.0, 3.0}, -50.0);
  add(out, "bench 2f2_cancel", {1.0, 2.0}, {3.0, 4.0}, -30.0);
  add(out, "bench 4f4_large_z", {0.5, 1.0, 1.5, 2.0}, {1.25, 1.75, 2.25, 2.75}, 40.0);
  add(out, "bench 3f2_real", {1.0, 1.0, 1.0}, {2.0, 2.0}, 0.5);
  add(out, "bench 3f2_complex", {0.5 + I, 1.0, 1.5}, {2.0, 2.5 - I}, -0.7 + 0.2 * I);
  add(out, "bench 3f2_z099", {1.0, 2.0, 3.0}, {4.0, 5.0}, 0.99);
  add(out, "bench 4f3_complex", {0.5, 1.0, 1.5, 2.0}, {2.5, 3.0, 3.5}, 0.9 * I);
  add(out, "bench 5f4_real", {1.0, 1.0, 1.0, 1.0, 1.0}, {2.0, 2.0, 2.0, 2.0}, 0.8);
  add(out, "bench 5f4_complex", {0.5 + 0.5 * I, 1.0, 1.5, 0.25, 0.75},
      {2.0, 1.5 - 0.5 * I, 1.25, 3.0}, 0.3 - 0.4 * I);
  add(out, "bench ln_1f1_large", {3.0}, {0.5}, 50.0, 1);
  add(out, "bench ln_1f1_complex", {1.0}, {2.0}, -40.0 + 5.0 * I, 1);
  add(out, "bench ln_2f1", {0.5, 1.0}, {1.5}, -0.8, 1);

  // Special cases: the logarithm, warnings, digit counts, terminating series,
  // the second run after cancellation, the stops.
  add(out, "x ln 0F0 z=2", {}, {}, 2.0, 1);
  // exp(-715) is about 3e-311, below the smallest normal double, while its logarithm is simply
  // -715. The pair takes the same z with and without the logarithm.
  add(out, "x ln 0F0 z=-715", {}, {}, -715.0, 1);
  add(out, "x 0F0 z=-715 subnormal", {}, {}, -715.0);
  add(out, "x ln 1F1 negative real value", {-2.5}, {1.0}, 3.0, 1);
  add(out, "x ln 2F1 complex", {1.0 + 2.0 * I, 0.5 - I}, {3.0 + 0.5 * I}, -0.3 + 0.6 * I, 1);
  // 1F0(a;;z) is (1 - z)^-a, here 10^310. That is above the largest double, about 1.8e308, but its
  // logarithm, about 713.8, fits. The same call without the logarithm stands among the stops
  // below.
  add(out, "x ln 1F0(310;;0.9)", {310.0}, {}, 0.9, 1);
  // The inner braces are single complex numbers: a holds 0.5 + 1e-13i and 1e-13 + 1i, and the last
  // pair is z. Each has one part tiny beside the other.
  add(out, "x warn parts set to zero", {{0.5, 1e-13}, {1e-13, 1.0}}, {{3.0, 1e-13}, 2.0 * I},
      {0.5, 1e-14});
  add(out, "x warn z real part", {0.5}, {1.5}, {1e-13, 0.5});
  add(out, "x warn nsig 20", {0.5}, {1.5}, -2.0, 0, 0, 20);
  add(out, "x nsig 8", {0.5}, {1.5}, -2.0, 0, 0, 8);
  add(out, "x nsig -1", {0.5}, {1.5}, -2.0, 0, 0, -1);
  add(out, "x nterms 20", {0.5}, {1.5}, -2.0, 0, 20);
  add(out, "x nterms 100", {0.5, 1.0}, {1.5}, 0.5 + 0.3 * I, 0, 100);
  add(out, "x nterms 300 log", {3.0}, {0.5}, 50.0, 1, 300);
  // NTERMS 776 here and 777 in the next case are neighbours, so a limit between them that moved by
  // one would show as a changed outcome.
  add(out, "x nterms 776", {1.0 + I}, {2.5}, -20.0, 0, 776);
  add(out, "x nterms 777 stop", {1.0}, {1.0}, 0.5, 0, 777);
  add(out, "x second run 1F1(-2.992;1;-100)", {-2.992}, {1.0}, -100.0);
  add(out, "x second run hyper", {-2.992}, {1.0}, -100.0, 0, 0, 15, "hyper");
  // The double braces make one complex parameter, -2.992 + 0.001i; single braces would make two
  // real ones.
  add(out, "x second run complex", {{-2.992, 0.001}}, {1.0}, -100.0);
  add(out, "x second run log", {-2.992}, {1.0}, -100.0, 1);
  // The parameters 1 and 1 cancel, which leaves (1 - z)^2 = 0.25.
  add(out, "x terminating 2F1(-2,1;1;0.5)", {-2.0, 1.0}, {1.0}, 0.5);
  add(out, "x terminating 1F1(-40;3;30)", {-40.0}, {3.0}, 30.0);
  add(out, "x terminating complex z", {-7.0, 1.5 + I}, {2.0}, 0.5 - 0.6 * I);
  add(out, "x terminating 3F2 at 1", {-6.0, 2.0, 1.5}, {4.0, 2.5}, 1.0);
  // A zero among the numerator parameters makes each term after the first vanish, so the value is
  // 1 and, in the next case, the logarithm 0.
  add(out, "x zero numerator parameter", {0.0, 1.0}, {2.0}, 0.5);
  add(out, "x zero numerator parameter log", {0.0}, {2.0}, 0.5, 1);
  add(out, "x z = 0", {0.5}, {1.5}, 0.0);
  add(out, "x imaginary parameters", {2.0 * I, -1.5 * I}, {0.5 * I}, 0.4);
  add(out, "x 1F0 z=0.5", {1.0}, {}, 0.5);
  add(out, "x 0F0 z=1", {}, {}, 1.0);
  add(out, "x 3F1 terminating", {-4.0, 1.0, 2.0}, {3.0}, 0.5);
  add(out, "x 1F3 ", {1.0}, {2.0, 3.0, 4.0}, 10.0);
  // Parentheses give ten copies of one parameter; with braces the list would hold the two numbers
  // 10 and 1.5.
  add(out, "x 10F10", std::vector<C>(10, C(1.5)), std::vector<C>(10, C(2.5)), 3.0 + I);
  add(out, "x 2F1 |z|=1 direct log", {0.5, 0.5}, {2.5}, 1.0, 1);
  // polar takes modulus and angle in radians, so z is e^(2i), on the circle of convergence.
  add(out, "x 2F1 unit circle", {0.5, 0.25}, {2.0}, std::polar(1.0, 2.0));
  add(out, "x 2F1 cont |z|=0.95 complex", {1.0 + 0.5 * I, 0.5}, {3.0 - I}, 0.95 * I);
  add(out, "x 2F1 cont integer c-a-b", {1.0, 1.0}, {2.0}, 0.95);
  add(out, "x stop lnpfq 2", {0.5}, {1.5}, 0.5, 2);
  add(out, "x stop divergent", {0.5, 1.0}, {}, 2.0);
  add(out, "x stop b zero", {0.5}, {0.0}, 0.5);
  // The term ratio divides by b + k, which is zero at k = 3, and a = 0.5 does not end the series
  // first. In "2F1 b=-5 terminating" above, a = -3 ends it before k reaches 5.
  add(out, "x stop b negative integer", {0.5}, {-3.0}, 0.5);
  add(out, "x stop exponent 0F0(800)", {}, {}, 800.0);
  add(out, "x stop exponent 1F0(310;;0.9)", {310.0}, {}, 0.9);
  add(out, "x stop exact range b=70000", {1.0}, {70000.0}, 0.5);
  add(out, "x 1F0(1;;0.9999) as (1 - z)^-a", {1.0}, {}, 0.9999);
  add(out, "x 1F0(0.5;;-1) as (1 - z)^-a", {0.5}, {}, -1.0);
  add(out, "x stop ipremax", {}, {}, 1e6, 1);
  add(out, "x 2F1 gamma values beyond the double range", {0.5, 1.0}, {200.0}, 0.95);
  // At this z the numbers z, 1 - z and 1/z all have modulus one, so going over to 1 - z or 1/z
  // does not bring a smaller argument.
  add(out, "x 2F1 at e^(i pi/3) by continuation", {0.3, 0.7}, {2.1}, C(0.5, 0.8660254037844386));
  add(out, "x stop continuation at e^(i pi/3) beyond its reach", {300.5, -250.25}, {10.3},
      C(0.5, 0.8660254037844386));
  // The lower parameters exceed the upper ones by 1.5 in sum, so the series converges at z = 1,
  // but its terms fall only like n^-2.5.
  add(out, "x 3F2 at z = 1, series and remainder", {0.5, 0.75, 1.0}, {1.25, 2.5}, 1.0);
  // The terms are (-1)^n / (n + 1)^2, so the value is pi^2/12, about 0.8225.
  add(out, "x 3F2 at z = -1 by continuation", {1.0, 1.0, 1.0}, {2.0, 2.0}, -1.0);
  add(out, "x ln 4F3 on the circle by continuation", {0.5, 0.75, 1.0, 1.5}, {1.25, 2.5, 3.0},
      C(0.6, 0.8), 1);
  add(out, "x stop eleven parameters", std::vector<C>(11, C(1.0)), std::vector<C>(11, C(2.0)),
      0.5);
  // The same call as "bench 1f1_small", now placed straight after the stop cases: state that a
  // thrown stop left behind would show as a difference between the two lines.
  add(out, "x after stop", {0.5}, {1.5}, -2.0);

  // A fixed-seed grid over p <= q + 1, real and complex parameters, both
  // LNPFQ values and a few NTERMS.
  std::mt19937_64 gen(20261222);
  // The top 53 bits of a draw, scaled by 2^-53, give a number from 0 up to but not including 1.
  // Doing this by hand keeps the numbers free of the library's own distributions, whose algorithms
  // the standard leaves open.
  auto uni = [&](double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(gen() >> 11) * 0x1.0p-53;
  };
  auto param = [&](double lo, double hi) {
    const double kind = uni(0.0, 1.0);
    // Three in ten parameters are real and rounded to eighths, as 1.3 to 1.25, so that whole
    // numbers turn up, and with them series that end. Below 0.75 they are any real number,
    // otherwise complex.
    if (kind < 0.3) return C(std::round(uni(lo, hi) * 8.0) / 8.0, 0.0);
    if (kind < 0.75) return C(uni(lo, hi), 0.0);
    return C(uni(lo, hi), uni(-3.0, 3.0));
  };
  // All draws come from one generator, so adding, dropping or moving a draw changes every grid
  // case after it.
  for (int k = 0; k < 240; ++k) {
    const int q = static_cast<int>(uni(0.0, 4.0));
    const int p = std::min(static_cast<int>(uni(0.0, static_cast<double>(q) + 2.0)), q + 1);
    std::vector<C> a, b;
    for (int i = 0; i < p; ++i) a.push_back(param(-4.0, 6.0));
    // The range starts at 0.2, which rounds to 0.25 in eighths, so no lower parameter is zero or a
    // negative integer.
    for (int j = 0; j < q; ++j) b.push_back(param(0.2, 6.0));
    // For p = q + 1 the series converges only inside the unit circle, hence the radius below 0.97;
    // for smaller p it converges everywhere and z may be large.
    const double r = p == q + 1 ? uni(0.0, 0.97) : uni(0.0, 35.0);
    // Two in five cases lie on the real axis, half of them at angle 0 and half at pi; the rest
    // take any angle.
    const double t = uni(0.0, 1.0) < 0.4 ? (uni(0.0, 1.0) < 0.5 ? 0.0 : 3.141592653589793)
                                         : uni(-3.14159, 3.14159);
    const int lnpfq = uni(0.0, 1.0) < 0.2 ? 1 : 0;
    const int nterms = uni(0.0, 1.0) < 0.1 ? 40 : 0;
    add(out, "grid " + std::to_string(k), a, b, std::polar(r, t), lnpfq, nterms);
  }
  return out;
}

}  // namespace
}  // namespace kestrom::golden

int main() {
  using namespace kestrom::golden;
  std::cout << "# Exact outcomes of the evaluator, written by tests/data/golden/make_golden.cpp.\n"
               "# A regression fixture of our own output, not reference values: it pins the\n"
               "# bits of every result so that speed work can show that nothing changed.\n";
  // A Stop becomes the status field of its line, so the stop cases do not end the run.
  for (const GoldenCall& c : all_calls()) {
    std::cout << input_fields(c) << '\t' << run_outcome(c) << '\n';
  }
  return 0;
}
