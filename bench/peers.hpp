// One pFq problem and the ways the measurements evaluate it: our evaluator,
// Arb's double-precision wrappers, Boost.Math, a naive complex double sum,
// and Arb at high precision as the reference.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <vector>

namespace kestrom::bench {

using Complex = std::complex<double>;

struct Problem {
  std::vector<Complex> a;
  std::vector<Complex> b;
  Complex z{};
  int lnpfq = 0;

  int ip() const { return static_cast<int>(a.size()); }
  int iq() const { return static_cast<int>(b.size()); }
};

// "2F1(0.5, 1; 1.5; 0.5)"; with " [ln]" when the logarithm is asked for.
std::string describe(const Problem& p);

// A Markdown table cell: '|' escaped.
inline std::string md(std::string s) {
  for (std::size_t i = 0; (i = s.find('|', i)) != std::string::npos; i += 2) s.replace(i, 1, "\\|");
  return s;
}

// Every parameter and z real.
bool is_real(const Problem& p);

// Index of the last term of a terminating series (a numerator parameter
// equal to -m), or -1.
long nlast(const Problem& p);

// The series our evaluator sums for this problem: the problem itself, or for
// 2F1 with |z| > 0.9 the series of its route (the two at 1 - z for the 1 - z
// formula and the expansion around an integer c - a - b, the one in 1 - z of
// the integer limit, one for Pfaff's and Euler's transformations).
std::vector<Problem> evaluated_series(const Problem& p);

// Result of one call of our evaluator.
struct OursResult {
  Complex value{};
  bool stopped = false;       // kestrom::Stop was thrown
  std::string stop_code;
  std::vector<std::string> records;  // every record written during the call
};

// Our pfq with NTERMS = 0 and NSIG = 15, its records captured.
OursResult run_ours(const Problem& p);

// Our pfq for timing: the caller drops the records (a SinkGuard); a stop
// gives nullopt.
std::optional<Complex> ours_value(const Problem& p);

// The number of terms t(0)..t(n) that our last direct summation added, read
// from the summation's parameter tables after the call (their high parts
// advance by PSCALE per term); nullopt for 0F0, which has no table.
std::optional<long> observed_terms(const Problem& p);

// Arb's double wrapper: arb_fpwrap_cdouble_hypgeom_2f1 for 2F1,
// arb_fpwrap_cdouble_hypgeom_pfq otherwise, then the complex logarithm when
// the problem asks for it. nullopt when the wrapper reports that it could not
// reach double accuracy.
std::optional<Complex> arb_double(const Problem& p);

// Boost.Math's hypergeometric_pFq for real problems (then the complex
// logarithm when asked for). nullopt when Boost throws; `error` gets its
// message.
std::optional<Complex> boost_pfq(const Problem& p, std::string* error = nullptr);

// The reference: Arb ball arithmetic at 256 bits (acb_hypgeom_2f1 for 2F1,
// acb_hypgeom_pfq otherwise, then acb_log when asked for), doubled up to
// 8192 bits while the ball's relative accuracy is under 64 bits. A
// terminating series whose denominator meets a non-positive integer past its
// last term is summed term by term. nullopt when no precision gives 64 bits.
struct Reference {
  Complex value{};
  long bits = 0;  // working precision that was needed
};
std::optional<Reference> arb_reference(const Problem& p);

// The number of terms t(0)..t(n) our summation loop adds before its
// convergence test |S(n) - S(n-1)| < 1e-15 |S(n)| holds (on the logarithm
// when LNPFQ = 1) or the last term of a terminating series, computed in Arb
// ball arithmetic from the exact partial sums, for each series of
// evaluated_series.
struct SeriesPlan {
  std::vector<Problem> series;  // evaluated_series
  std::vector<long> terms;      // terms of each
  bool in_doubles = false;      // the integer limit: summed in doubles, not by the loop
};
SeriesPlan series_plan(const Problem& p);

// The naive floor: every series of the plan summed in plain complex double
// arithmetic over exactly its number of terms (the series are added,
// without their gamma factors or powers). Its value is not a result,
// only the cost of the bare series.
Complex naive_sum(const SeriesPlan& plan);

// The naive sum of the direct series with its own double-precision stop
// (|t(n)| < 1e-16 |S(n)|, or the last term), for the accuracy report.
Complex naive_direct(const Problem& p);

// |x - ref| / |ref| (|x| when ref is zero); for the logarithm, the
// difference's imaginary part is first reduced modulo 2 pi and the divisor is
// max(|ref|, 1), so that the figure is the relative error of the value.
double relative_error(Complex x, Complex ref, int lnpfq);

}  // namespace kestrom::bench
