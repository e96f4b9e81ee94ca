// The kestrom program end to end: exit status, standard output and standard
// error of the built binary, for values, warnings, stops, malformed command
// lines and batch runs.
#include <gtest/gtest.h>

#include "cli_parse.hpp"
#include "tool_runner.hpp"

namespace kestrom::testing {
namespace {

// Runs the built program on tables of cases and states for each the exit status, the standard
// output lines and the exact standard error text. Each table goes row by row through
// check_tool_case; only the help text is checked by hand from a run_kestrom result. Exit status 0
// stands for a finished run, 1 for an evaluation that stopped and 2 for input refused as
// malformed. The string here is the list of accepted number forms that closes the complaints about
// malformed numbers, so a change of that wording in the program has to be made here too.
const std::string forms = "(write it as 1.5, -2i, 1+2i, 1.5e-3-2.5e2i, i or -i)";

TEST(KestromTool, PrintsValuesAndRecords) {
  // A row gives a name, the arguments, the standard input, the exit status, the output lines, the
  // error text and, in some rows, a tolerance. Lines marked "~ " hold a real and an imaginary
  // part. With both lists empty the function is e^z, so z = 800 with --log gives 800 although
  // e^800 overflows a double, and 0.5-3i comes back unchanged because -3 lies within (-pi, pi]. In
  // 1F1(0.5; 1.5; -30) terms near n = 30 reach about 1.3e10 while the sum is 0.16. For b = 1e-12
  // the value is close to e/b, and the tolerance of 1e-8 matches the 8 digits its warning
  // promises.
  const ToolCase cases[] = {
      {"2F1 example (mpmath)",
       {"--a", "0.5, 1", "--b", "2", "--z", "0.5+0.2i"},
       "",
       0,
       {"~ 1.1548754176934946 0.093146081971002131"},
       "",
       1e-10},
      {"the logarithm of a value beyond the double range",
       {"--a", "", "--b", "", "--z", "800", "--log"},
       "",
       0,
       {"~ 800 0"},
       ""},
      {"--lnpfq 1 with a complex z: the principal logarithm",
       {"--a=", "--b=", "--z=0.5-3i", "--lnpfq", "1", "--nterms", "20"},
       "",
       0,
       {"~ 0.5 -3"},
       ""},
      {"1F1(0.5; 1.5; -30): cancellation (mpmath)",
       {"--a", "0.5", "--b", "1.5", "--z", "-30"},
       "",
       0,
       {"~ 0.16180215937964007 0"},
       ""},
      {"more figures than the machine has: the warning, then the result",
       {"--a", "0.5, 1", "--b", "2", "--z", "0.5+0.2i", "--nsig", "20"},
       "",
       0,
       {"  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
        "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER",
        "WILL BE ACCURATE TO ONLY 15 DIGITS",
        "~ 1.1548754176934946 0.093146081971002131"},
       "",
       1e-10},
      {"a parameter too small to hold: its warning, then 1",
       {"--a", "1e-20", "--b", "1", "--z", "0.5"},
       "",
       0,
       {" WARNING - REAL PART OF A( 1) WAS SET TO ZERO", "~ 1 0"},
       ""},
      {"a denominator parameter next to 0: its accuracy warning, then the result",
       {"--a", "1", "--b", "1e-12", "--z", "1"},
       "",
       0,
       {" WARNING - B( 1) IS TOO NEAR A NONPOSITIVE INTEGER--FINAL ANSWER WILL BE ACCURATE TO "
        "ONLY  8 DIGITS",
        "~ 2718281828457.8799 0"},  // mpmath
       "",
       1e-8},
  };
  for (const ToolCase& c : cases) check_tool_case(c);
}

// A stop shows on both streams: standard output carries the message in its original layout, while
// standard error has one line with a general reason and the same message in parentheses. There the
// lines are joined and runs of blanks shrink to one, so "<  777" becomes "< 777".
TEST(KestromTool, ReportsEachKindOfStop) {
  // In the -2+1e-20i row the warning about the imaginary part appears on standard output only; the
  // parentheses on standard error hold just the message that stopped the run. The series with
  // three numerator and two denominator parameters converges only inside the unit circle, hence
  // the stop at 1.5. A denominator of -2 fails because (-2)(-1)(0) makes the third term divide by
  // zero. e^800 is about 10^347, past the stated exponent limit of 322. At e^(i pi/3) z, 1-z, 1/z
  // and the other standard 2F1 arguments all have modulus 1, so no transformation brings the
  // argument nearer to 0.
  const ToolCase cases[] = {
      {"LNPFQ neither 0 nor 1",
       {"--a", "1", "--b", "1", "--z", "0.5", "--lnpfq", "2"},
       "",
       1,
       {"  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1"},
       "kestrom: evaluation stopped: argument refused (ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1)\n"},
      {"a divergent series",
       {"--a", "1 1 1", "--b", "1 1", "--z", "1.5"},
       "",
       1,
       {"", " IP= 3   IQ= 2   AND ABS(Z)= 0.15000E+01",
        " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE"},
       "kestrom: evaluation stopped: series does not converge (IP= 3 IQ= 2 AND ABS(Z)= 0.15000E+01 "
       "WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE)\n"},
      {"a negative-integer denominator parameter",
       {"--a", "1", "--b", "-2", "--z", "0.5"},
       "",
       1,
       {" ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER"},
       "kestrom: evaluation stopped: parameter at a pole (ERROR - ARGUMENT B( 1) WAS A NEGATIVE "
       "INTEGER)\n"},
      {"a denominator parameter within 1e-20 of -2 counts as -2",
       {"--a", "1", "--b", "-2+1e-20i", "--z", "0.5"},
       "",
       1,
       {" WARNING - IMAG PART OF B( 1) WAS SET TO ZERO",
        " ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER"},
       "kestrom: evaluation stopped: parameter at a pole (ERROR - ARGUMENT B( 1) WAS A NEGATIVE "
       "INTEGER)\n"},
      {"a zero denominator parameter",
       {"--a", "1", "--b", "0", "--z", "0.5"},
       "",
       1,
       {" ERROR - ARGUMENT B( 1) WAS EQUAL TO ZERO"},
       "kestrom: evaluation stopped: parameter at a pole (ERROR - ARGUMENT B( 1) WAS EQUAL TO ZERO)\n"},
      {"e^800 asked for as a value: the exponent overflow",
       {"--a", "", "--b", "", "--z", "800"},
       "",
       1,
       {" ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER",
        " THAN THE MAXIMUM MACHINE EXPONENT 322", " SUGGESTIONS:", " 1) RE-RUN USING LNPFQ=1.",
        " 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION"},
       "kestrom: evaluation stopped: value beyond the double range (ERROR - VALUE OF EXPONENT "
       "REQUIRED FOR SUMMATION WAS LARGER THAN THE MAXIMUM MACHINE EXPONENT 322 SUGGESTIONS: 1) "
       "RE-RUN USING LNPFQ=1. 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION)\n"},
      {"too many digits asked for",
       {"--a", "1", "--b", "1", "--z", "0.5", "--nterms", "800"},
       "",
       1,
       {" ERROR IN FN HYPER: L MUST BE <  777"},
       "kestrom: evaluation stopped: more digits needed than the arrays hold (ERROR IN FN HYPER: L "
       "MUST BE < 777)\n"},
      {"the largest term lies beyond the search",
       {"--a", "1 1", "--b", "2 2", "--z", "200000", "--log"},
       "",
       1,
       {"  ERROR IN IPREMAX--DID NOT FIND MAXIMUM EXPONENT"},
       "kestrom: evaluation stopped: largest term not found (ERROR IN IPREMAX--DID NOT FIND MAXIMUM "
       "EXPONENT)\n"},
      {"2F1 at e^(i pi/3) with parameters where the continuation cannot bound its error",
       {"--a", "300.5 -250.25", "--b", "10.3", "--z", "0.5+0.8660254037844386i"},
       "",
       1,
       {"",
        " PFQ AT Z=( 0.50000E+00, 0.86603E+00): THE CONTINUATION ALONG THE DIFFERENTIAL EQUATION",
        " CANNOT BOUND ITS ERROR BELOW ONE TENTH--NO VALUE IS RETURNED"},
       "kestrom: evaluation stopped: no transformed series converges fast enough (PFQ AT Z=( "
       "0.50000E+00, 0.86603E+00): THE CONTINUATION ALONG THE DIFFERENTIAL EQUATION CANNOT BOUND "
       "ITS ERROR BELOW ONE TENTH--NO VALUE IS RETURNED)\n"},
  };
  for (const ToolCase& c : cases) check_tool_case(c);
}

// Exit status 2 together with an empty list of output lines is what separates a refused command
// line from a stopped evaluation, which exits with 1 and prints its message on standard output.
TEST(KestromTool, RefusesMalformedCommandLinesWithoutEvaluating) {
  // Ends each message of this table, newline included; the batch messages further down spell it
  // out because this string is local to the test.
  const std::string see = "; see kestrom --help\n";
  // List errors name the option and the entry counted from 1, so "0.5, 1x" is refused at entry 2.
  // The limits are tried one step outside: 11 parameters where 10 are allowed, and -2147483649,
  // one below the smallest 32-bit integer. Leaving --a out is an error, whereas --a "" is a valid
  // empty list.
  const ToolCase cases[] = {
      {"a malformed number", {"--a", "1", "--b", "2", "--z", "1+"}, "", 2, {},
       "kestrom: --z: \"1+\" is not a complex number " + forms + see},
      {"a malformed list entry", {"--a", "0.5, 1x", "--b", "2", "--z", "0.5"}, "", 2, {},
       "kestrom: --a: entry 2: \"1x\" is not a complex number " + forms + see},
      {"a non-finite number", {"--a", "1", "--b", "2", "--z", "nan"}, "", 2, {},
       "kestrom: --z: \"nan\" is not a finite number: infinite and NaN values are not accepted" +
           see},
      {"eleven parameters", {"--a", "1 2 3 4 5 6 7 8 9 10 11", "--b", "2", "--z", "0.5"}, "", 2,
       {}, "kestrom: --a: 11 parameters given, at most 10 are allowed" + see},
      {"a control that is no integer", {"--a", "1", "--b", "2", "--z", "0.5", "--nsig", "15.5"},
       "", 2, {}, "kestrom: --nsig: \"15.5\" is not an integer" + see},
      {"a control beyond 32 bits",
       {"--a", "1", "--b", "2", "--z", "0.5", "--nterms", "-2147483649"}, "", 2, {},
       "kestrom: --nterms: \"-2147483649\" is outside the 32-bit integer range" + see},
      {"an unknown option", {"--a", "1", "--b", "2", "--z", "0.5", "--precision", "3"}, "", 2,
       {}, "kestrom: unknown option \"--precision\"" + see},
      {"a missing list", {"--b", "2", "--z", "0.5"}, "", 2, {},
       "kestrom: missing --a (an empty list is --a \"\")" + see},
      {"no arguments", {}, "", 2, {},
       "kestrom: nothing to evaluate: give --a, --b and --z, or --batch" + see},
  };
  for (const ToolCase& c : cases) check_tool_case(c);
}

TEST(KestromTool, HelpExplainsTheUsage) {
  const ToolRun run = run_kestrom({"--help"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  // Ties the program's output to the text that cli_parse.hpp offers, so the wording itself can
  // change without an edit here.
  EXPECT_EQ(run.out, cli::help_text());
  // The comparison above would still hold if an option vanished from the help text, since both
  // sides would lose it; these words pin the content separately. A new option needs its own entry
  // here to be covered.
  for (const char* word : {"--a", "--b", "--z", "--lnpfq", "--log", "--nterms", "--nsig",
                           "--batch", "1.5e-3-2.5e2i", "A | B | Z | LNPFQ NTERMS NSIG", "#"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
}

TEST(KestromTool, BatchEvaluatesLineByLineAndEndsAtAStop) {
  const std::string input =
      "# 2F1(0.5, 1; 2; 0.5+0.2i)\n"
      "0.5, 1 | 2 | 0.5+0.2i\n"
      "\n"
      " | | 800 | 1 0 15   # ln e^800\n"
      "1 | 1 | 0.5 | 0 0 20\n"
      "1 | -2 | 0.5\n"
      " | | 1\n";
  // The output expected before the stop is complete and in input order, with the warning directly
  // ahead of the value it belongs to, here e^0.5. No line for e follows the error message.
  const ToolCase batch = {
      "batch with a comment, a blank line, controls, a warning and a stop",
      {"--batch"},
      input,
      1,
      {"~ 1.1548754176934946 0.093146081971002131", "~ 800 0",
       "  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
       "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER", "WILL BE ACCURATE TO ONLY 15 DIGITS",
       "~ 1.6487212707001282 0", " ERROR - ARGUMENT B( 1) WAS A NEGATIVE INTEGER"},
      "kestrom: evaluation stopped at batch line 6: parameter at a pole (ERROR - ARGUMENT B( 1) "
      "WAS A NEGATIVE INTEGER)\n",
      1e-10};
  check_tool_case(batch);

  // The first row mixes spacings and ends in "\r\n", so a carriage return must not spoil the last
  // field; its values are e^0, ln e and 2(1 - 2/e) = 0.528. The NUL row passes the length 13 (7
  // characters, the NUL, "junk" and the newline) because a string built from the literal alone
  // would end at the NUL. A malformed line exits with 2 after the answers to the lines before it,
  // and controls such as --nsig are refused beside --batch since each line carries its own.
  const ToolCase cases[] = {
      {"every call evaluated",
       {"--batch"},
       "| | 0\n|| 1 | 1 0 15\n2 | 3 | -1\r\n",
       0,
       {"~ 1 0", "~ 1 0", "~ 0.52848223531423071 0"},
       ""},
      {"empty input", {"--batch"}, "", 0, {}, ""},
      {"only comments", {"--batch"}, "# nothing\n   # here\n", 0, {}, ""},
      {"a malformed line ends the run there: the lines before it are answered",
       {"--batch"},
       "0.5 | 2 | 0.1\n1 | 2 | 0.3\n1 | 2 | 3+\n | | 1\n",
       2,
       {"~ 1.0256382521611695 0", "~ 1.1661960252533437 0"},  // mpmath
       "kestrom: line 3: Z: \"3+\" is not a complex number " + forms + "; see kestrom --help\n"},
      {"a NUL byte in a line shows escaped in the message",
       {"--batch"},
       std::string("1|2|0.5\0junk\n", 13),
       2,
       {},
       "kestrom: line 1: Z: \"0.5\\x00junk\" is not a complex number " + forms +
           "; see kestrom --help\n"},
      {"a line with two fields",
       {"--batch"},
       "1 | 2\n",
       2,
       {},
       "kestrom: line 1: expected A | B | Z or A | B | Z | LNPFQ NTERMS NSIG, found 2 fields; see "
       "kestrom --help\n"},
      {"--batch with another option", {"--batch", "--nsig", "10"}, "", 2, {},
       "kestrom: --batch reads every call from standard input and takes no other option than "
       "--jobs, --continue and --regularized; see kestrom --help\n"},
  };
  for (const ToolCase& c : cases) check_tool_case(c);
}

}  // namespace
}  // namespace kestrom::testing
