// The function through the kestrom program: --continue and --regularized,
// for one call and in a batch, against mpmath (tests/data/function_surfaces.csv,
// reference/function_surfaces.py); the same output format and exit codes as
// the series; the series itself unchanged without --continue.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "support/reference_table.hpp"
#include "tool_runner.hpp"

namespace kestrom::testing {
namespace {

// Read once, on the first call, and kept until the program ends, so the row pointers that
// check_rows collects stay valid.
const ReferenceTable& surfaces() {
  static const ReferenceTable table("function_surfaces.csv");
  return table;
}

// A number as the command line reads it, exactly (%.17g parts).
std::string number(Complex x) {
  // 17 significant digits bring any finite double back unchanged. The + flag writes the sign that
  // joins the parts, so 1.5 and -2 give 1.5-2i, and an imaginary -0.0 stays -0i, which matters on
  // a branch cut. A part takes at most 24 characters, so 96 are ample.
  char text[96];
  std::snprintf(text, sizeof text, "%.17g%+.17gi", x.real(), x.imag());
  return text;
}

// Joined by single blanks; an empty vector gives an empty string, which the parser reads as the
// empty list.
std::string list(const std::vector<Complex>& v) {
  std::string s;
  for (const Complex& x : v) s += (s.empty() ? "" : " ") + number(x);
  return s;
}

// The command line of one row: --continue, and --log and --regularized as the row says.
std::vector<std::string> args_of(const ReferenceRow& row) {
  std::vector<std::string> args = {"--a", list(row.list("a")), "--b", list(row.list("b")),
                                   "--z", number(row.complex("z")), "--continue"};
  if (row.integer("log") == 1) args.push_back("--log");
  if (row.integer("regularized") == 1) args.push_back("--regularized");
  return args;
}

// The batch line of one row (its logarithm by LNPFQ).
std::string batch_line(const ReferenceRow& row) {
  // The controls match those of a single call: NTERMS 0 and NSIG 15. A batch line has no place for
  // --regularized, so that flag must go to the whole batch.
  return list(row.list("a")) + " | " + list(row.list("b")) + " | " + number(row.complex("z")) +
         " | " + std::to_string(row.integer("log")) + " 0 15\n";
}

// |got - want| relative to |want|; of a logarithm to max(1, |want|).
double error_of(const std::string& line, const ReferenceRow& row) {
  std::complex<double> got;
  // A line that is not a result counts as an infinite error, so the comparison fails and prints
  // the line.
  if (!parse_result_line(line, got)) return INFINITY;
  const Complex want = row.value();
  // A logarithm can lie near zero, where a relative error would blow up: for 0.01 missed by 1e-12
  // the result is 1e-12, not 1e-10. A plain value is divided by its own modulus, so its reference
  // must not be zero.
  const double scale = row.integer("log") == 1 ? std::fmax(1.0, std::abs(want)) : std::abs(want);
  return std::abs(got - want) / scale;
}

// Every row named, one call each, then the rows of each kind as one batch.
void check_rows(const std::vector<std::string>& names) {
  std::string plain, regularized;
  // The k-th pointer belongs to the k-th line of the matching batch input, so line and pointer
  // must be appended together.
  std::vector<const ReferenceRow*> plain_rows, regularized_rows;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const ReferenceRow& row = surfaces().row(name);
    const ToolRun run = run_kestrom(args_of(row));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = run.out_lines();
    // Asserted, not merely expected, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_LE(error_of(lines[0], row), 1e-10) << lines[0];
    if (row.integer("regularized") == 1) {
      regularized += batch_line(row);
      regularized_rows.push_back(&row);
    } else {
      plain += batch_line(row);
      plain_rows.push_back(&row);
    }
  }
  // Regularized and plain rows need separate runs, as the option holds for a whole batch. If no
  // named row is of one kind, that run gets empty input and must succeed without printing a line.
  for (const bool reg : {false, true}) {
    const std::vector<const ReferenceRow*>& rows = reg ? regularized_rows : plain_rows;
    std::vector<std::string> args = {"--batch", "--continue"};
    if (reg) args.push_back("--regularized");
    const ToolRun run = run_kestrom(args, reg ? regularized : plain);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = run.out_lines();
    // The answers carry no names and are matched to the rows by position, so the counts must agree
    // before the loop indexes both.
    ASSERT_EQ(lines.size(), rows.size()) << run.out;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      EXPECT_LE(error_of(lines[k], *rows[k]), 1e-10) << rows[k]->text("name") << ": " << lines[k];
    }
  }
}

TEST(FunctionCli, ValuesWhereTheSeriesServesOneCallAndBatch) {
  // 1F1(1; 2; -1000) = 1e-3 though the partial sums leave the double range.
  check_rows({"f21_inside", "f11_cancels", "f11_log", "regularized_b0", "regularized_plain_b"});
}

// 2F1 and 3F2 beyond the unit disc, on the cut from below, 2F0 through U.
TEST(FunctionCli, ValuesBeyondTheDiscOneCallAndBatch) {
  check_rows({"f21_negative", "f21_cut", "f21_complex", "f21_cut_integer", "f21_log_far",
              "f32_negative", "f20_u", "regularized_bm1_outside"});
}

TEST(FunctionCli, StopsAndUsageErrorsKeepTheirFormatAndExitCodes) {
  // Standard error repeats the records of standard output, joined into one line after the reason
  // for the stop.
  const std::string divergent =
      "kestrom: evaluation stopped: series does not converge (IP=3 IQ=0: THE SERIES DIVERGES FOR "
      "EVERY NONZERO Z AND NO SUM OF IT IS BUILT--NO VALUE IS RETURNED)\n";
  const ToolCase cases[] = {
      {"3F0 has no value: exit 1, the records, the stop on standard error",
       {"--a", "1 1 1", "--b", "", "--z", "0.5", "--continue"},
       "",
       1,
       {"", " IP=3   IQ=0: THE SERIES DIVERGES FOR EVERY NONZERO Z",
        " AND NO SUM OF IT IS BUILT--NO VALUE IS RETURNED"},
       divergent},
      {"a batch stop names its line; the lines before it are answered",
       {"--batch", "--continue"},
       "1 | 2 | -1000\n\n1 1 1 | | 0.5\n1 | 2 | 0.5\n",
       1,
       {"~ 0.001 0", "", " IP=3   IQ=0: THE SERIES DIVERGES FOR EVERY NONZERO Z",
        " AND NO SUM OF IT IS BUILT--NO VALUE IS RETURNED"},
       "kestrom: evaluation stopped at batch line 3: series does not converge (IP=3 IQ=0: THE "
       "SERIES DIVERGES FOR EVERY NONZERO Z AND NO SUM OF IT IS BUILT--NO VALUE IS RETURNED)\n",
       1e-10},
      {"a malformed batch line: exit 2 after the lines before it",
       {"--batch", "--continue", "--regularized"},
       "1.5 2 | 0 | 0.3\n1 | 2 | x\n",
       2,
       {"~ 3.3713809898863722 0"},
       "kestrom: line 2: Z: \"x\" is not a complex number (write it as 1.5, -2i, 1+2i, "
       "1.5e-3-2.5e2i, i or -i); see kestrom --help\n",
       1e-10},
      {"--regularized without --continue is a usage error",
       {"--a", "1.5 2", "--b", "0", "--z", "0.3", "--regularized"},
       "",
       2,
       {},
       "kestrom: --regularized needs --continue (it is an option of the function); see kestrom "
       "--help\n"},
      {"the series without --continue still stops on the exponent",
       {"--a", "1 1", "--b", "2 2", "--z", "-1000"},
       "",
       1,
       {" ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER",
        " THAN THE MAXIMUM MACHINE EXPONENT 322", " SUGGESTIONS:", " 1) RE-RUN USING LNPFQ=1.",
        " 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION"},
       "kestrom: evaluation stopped: value beyond the double range (ERROR - VALUE OF EXPONENT "
       "REQUIRED FOR SUMMATION WAS LARGER THAN THE MAXIMUM MACHINE EXPONENT 322 SUGGESTIONS: 1) "
       "RE-RUN USING LNPFQ=1. 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING "
       "OPTION)\n"},
      {"the series at a zero b stops; the regularized function has a value",
       {"--a", "1.5 2", "--b", "0", "--z", "0.3", "--continue"},
       "",
       1,
       {" ERROR - ARGUMENT B( 1) WAS EQUAL TO ZERO"},
       "kestrom: evaluation stopped: parameter at a pole (ERROR - ARGUMENT B( 1) WAS EQUAL TO "
       "ZERO)\n"},
  };
  for (const ToolCase& c : cases) check_tool_case(c);
}

TEST(FunctionCli, ABatchIsTheSameOnOneThreadAndOnMany) {
  std::string input;
  // Each step adds two lines, 600 in all. x runs from -40 to 70.63, and odd steps ask for the
  // logarithm. The second line leaves out the controls, so both line forms are mixed.
  for (int k = 0; k < 300; ++k) {
    const double x = -40.0 + 0.37 * k;
    input += "1 | 2 | " + std::to_string(x) + " | " + std::to_string(k % 2) + " 0 15\n";
    input += "0.5 | 1.5 2.5 | " + std::to_string(0.1 * k) + "\n";
  }
  const ToolRun one = run_kestrom({"--batch", "--continue", "--jobs", "1"}, input);
  const ToolRun many = run_kestrom({"--batch", "--continue", "--jobs", "4"}, input);
  EXPECT_EQ(one.exit_status, 0) << one.err;
  EXPECT_EQ(one.out_lines().size(), 600u);
  EXPECT_EQ(many.exit_status, 0);
  // Compared as whole text, so four threads must give the same digits in the input order, not just
  // close values.
  EXPECT_EQ(many.out, one.out);
  EXPECT_EQ(many.err, one.err);
}

}  // namespace
}  // namespace kestrom::testing
