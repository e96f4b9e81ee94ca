// The command-line evaluator's parser: numbers, lists, controls, command
// lines and batch lines.
#include "cli_parse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kestrom::cli {
namespace {

// The text in double quotes, as the parser names a bad argument.
std::string quoted(const char* text) {
  // The count-and-character constructor makes a string of one quote mark, to which the text and
  // the closing quote are added, so x becomes "x" with its quotes.
  std::string s(1, '"');
  s.append(text);
  s.push_back('"');
  return s;
}

// One accepted text with the two parts it must give, both compared for exact equality.
struct ComplexCase {
  const char* text;
  double re;
  double im;
};

// The parts are compared with EXPECT_EQ and no tolerance, so a decimal must round to the same
// double the compiler makes of the literal. That comparison treats -0.0 and 0.0 as equal, which is
// why the sign of zero has a test of its own below.
TEST(ParseComplex, AcceptsEveryWrittenForm) {
  // A sign right after the exponent letter belongs to the exponent; another sign starts the
  // imaginary part. So 1.5e-3-2.5e2i splits into 0.0015 and -250, while 1e+3i is a single
  // imaginary number, 1000. A bare i with or without a sign counts as one unit, and blanks around
  // the whole text are dropped.
  const ComplexCase cases[] = {
      {"1.5", 1.5, 0.0},
      {"-2i", 0.0, -2.0},
      {"1+2i", 1.0, 2.0},
      {"1.5e-3-2.5e2i", 1.5e-3, -250.0},
      {"i", 0.0, 1.0},
      {"-i", 0.0, -1.0},
      {"+i", 0.0, 1.0},
      {"2-i", 2.0, -1.0},
      {"-0.5+i", -0.5, 1.0},
      {"+3", 3.0, 0.0},
      {".25", 0.25, 0.0},
      {"5.", 5.0, 0.0},
      {"1E3", 1000.0, 0.0},
      {"1e+3i", 0.0, 1000.0},
      {"-1.5E-2+.5i", -0.015, 0.5},
      {"  0.5+0.2i\t", 0.5, 0.2},
      {"0", 0.0, 0.0},
      {"1e-400", 0.0, 0.0},  // underflows to zero: the evaluator sees 0
      {"0.1", 0.1, 0.0},     // correctly rounded, as the compiler reads it
      {"123456789012345678901234567890", 1.2345678901234568e29, 0.0},
  };
  for (const ComplexCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed<Complex> p = parse_complex(c.text);
    // The assertion ends the test at the first refused text, so a value is read only from a
    // successful parse.
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.value.real(), c.re);
    EXPECT_EQ(p.value.imag(), c.im);
  }
}

// -0.0 == 0.0 holds, so an equality check could not see a lost sign; signbit reads it directly.
// Both parts are written with a minus and must keep it.
TEST(ParseComplex, KeepsTheSignOfZero) {
  const Parsed<Complex> p = parse_complex("-0-0i");
  ASSERT_TRUE(p.ok());
  EXPECT_TRUE(std::signbit(p.value.real()));
  EXPECT_TRUE(std::signbit(p.value.imag()));
}

// A text that must be refused. The list, integer and batch tests give the full message; the first
// table below also uses an empty message as a marker.
struct BadCase {
  const char* text;
  const char* message;  // the whole error text
};

TEST(ParseComplex, RefusesMalformedTextWithAMessageQuotingIt) {
  // The common tail of the refusals: for 1+ the expected error is the quoted text followed by this
  // string.
  const std::string forms = " is not a complex number (write it as 1.5, -2i, 1+2i, 1.5e-3-2.5e2i, i or -i)";
  // The rows with an empty message fix the limits of the grammar. The real part comes first (2i+1
  // fails), a second part needs its i (1+2 fails), the unit is a lower-case i (2I and 2j fail),
  // and hexadecimal such as 0x10 is refused although strtod would read it.
  const BadCase cases[] = {
      {"", "a complex number is missing"},
      {"   ", "a complex number is missing"},
      {"abc", ""},
      {"1+", ""},
      {"1+2", ""},
      {"2i+1", ""},
      {"1e", ""},
      {"2ei", ""},
      {"1e+", ""},
      {".", ""},
      {"-", ""},
      {"ii", ""},
      {"1ii", ""},
      {"1+2i3", ""},
      {"1++2i", ""},
      {"0x10", ""},
      {"1,5", ""},
      {"2j", ""},
      {"2I", ""},
      {"1.5.2", ""},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed<Complex> p = parse_complex(c.text);
    ASSERT_FALSE(p.ok());
    // Tests the first character of the message: the empty marker selects the composed text. The
    // two blank inputs carry a message of their own, since there is nothing to quote.
    const std::string expected =
        *c.message ? std::string(c.message) : quoted(c.text) + forms;
    EXPECT_EQ(p.error, expected);
  }
  // Blanks between the parts, unlike those around the number, are refused, and the usual message
  // gains a hint about the cause.
  EXPECT_EQ(parse_complex("1 + 2i").error, "\"1 + 2i\"" + forms + "; a number has no blanks inside");
}

// The words for infinity and NaN get their own message, in mixed case and as an imaginary part
// too, instead of the one for malformed text.
TEST(ParseComplex, RefusesNonFiniteAndOutOfRangeNumbers) {
  for (const char* text : {"inf", "-Inf", "nan", "1+infi", "NaNi", "infinity"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_complex(text).error,
              quoted(text) + " is not a finite number: infinite and NaN values are not accepted");
  }
  // Overflow is an error while underflow is not: 1e-400 is accepted above as 0, but 1e400 is
  // refused. One part out of range is enough, as 1-1e309i shows.
  EXPECT_EQ(parse_complex("1e400").error, "\"1e400\" is beyond the range of a double");
  EXPECT_EQ(parse_complex("1-1e309i").error, "\"1-1e309i\" is beyond the range of a double");
  // The largest finite double is the upper edge of the range and must be read exactly, not refused
  // as an overflow.
  const Parsed<Complex> largest = parse_complex("1.7976931348623157e308");
  ASSERT_TRUE(largest.ok());
  EXPECT_EQ(largest.value.real(), std::numeric_limits<double>::max());
}

TEST(ParseComplex, ShowsControlBytesEscapedInItsMessage) {
  // A NUL would end the message where it is printed: every control byte shows as \xHH.
  struct Case {
    // Held as a std::string because one of the texts contains a NUL, where a plain C string would
    // end.
    std::string text;
    const char* shown;
  };
  // The length 8 is given by hand: three characters of 0.5, the NUL and four of junk. Without it
  // the constructor would stop at the NUL and the case would test plain 0.5.
  const Case cases[] = {
      {std::string("0.5\0junk", 8), "\"0.5\\x00junk\""},
      {"1\x01+2i", "\"1\\x01+2i\""},
      {"2\x7F", "\"2\\x7F\""},
      {"x\x1B[31m", "\"x\\x1B[31m\""},
  };
  for (const Case& c : cases) {
    const std::string error = parse_complex(c.text).error;
    // Only the quoted start of the message is compared; the explanation after it is covered by the
    // tests above.
    EXPECT_EQ(error.substr(0, std::strlen(c.shown)), c.shown);
    EXPECT_EQ(error.find('\0'), std::string::npos);
  }
  // The same text as the Z field of a batch line: four characters of 1|2| and the eight from above
  // make 12. The NUL must survive the splitting into fields and still come out escaped.
  const Parsed<std::optional<Call>> line = parse_batch_line(std::string("1|2|0.5\0junk", 12));
  EXPECT_EQ(line.error, "Z: \"0.5\\x00junk\" is not a complex number (write it as 1.5, -2i, "
                        "1+2i, 1.5e-3-2.5e2i, i or -i)");
}

// Of the 500 characters the message keeps the first 60, then three dots inside the closing quote,
// so a long argument cannot flood the error output.
TEST(ParseComplex, ShortensLongTextInItsMessage) {
  const std::string text(500, 'x');
  const std::string error = parse_complex(text).error;
  const std::string head = "\"" + std::string(60, 'x') + "...\" is not a complex number";
  EXPECT_EQ(error.substr(0, head.size()), head);
}

TEST(ParseList, SeparatesByCommasOrBlanks) {
  struct Case {
    const char* text;
    std::vector<Complex> expected;
  };
  // A comma with blanks around it is one separator, and so is a run of blanks. The plain numbers
  // convert to Complex with a zero imaginary part, while an inner pair such as {1.0, 2.0} is one
  // value with both parts. The last row holds ten entries, the largest list allowed.
  const Case cases[] = {
      {"", {}},
      {"  ", {}},
      {"0.5, 1", {0.5, 1.0}},
      {"0.5 1", {0.5, 1.0}},
      {"0.5,1", {0.5, 1.0}},
      {" 0.5 ,\t1+2i  -i ", {0.5, {1.0, 2.0}, {0.0, -1.0}}},
      {"-2", {-2.0}},
      {"1 2 3 4 5 6 7 8 9 10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed<std::vector<Complex>> p = parse_list(c.text);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.value, c.expected);
  }
}

TEST(ParseList, RefusesEmptyEntriesBadNumbersAndMoreThanTen) {
  // A comma needs a number on both sides, so a leading, trailing or doubled comma is an error
  // where repeated blanks are not. Entries are numbered from 1. In the row 1+ 2i the blank splits
  // the number, so entry 1 is 1+ alone, and the message shows the joined form as a hint.
  const BadCase cases[] = {
      {",1", "\",1\" has an empty entry (a comma with no number before or after it)"},
      {"1,", "\"1,\" has an empty entry (a comma with no number before or after it)"},
      {"1,,2", "\"1,,2\" has an empty entry (a comma with no number before or after it)"},
      {"1 , , 2", "\"1 , , 2\" has an empty entry (a comma with no number before or after it)"},
      {",", "\",\" has an empty entry (a comma with no number before or after it)"},
      {"1 x", "entry 2: \"x\" is not a complex number (write it as 1.5, -2i, 1+2i, "
              "1.5e-3-2.5e2i, i or -i)"},
      {"1+ 2i", "entry 1: \"1+\" is not a complex number (write it as 1.5, -2i, 1+2i, "
                "1.5e-3-2.5e2i, i or -i); a number has no blanks inside (write 1+2i)"},
      {"0.5, inf", "entry 2: \"inf\" is not a finite number: infinite and NaN values are not "
                   "accepted"},
      {"1 2 3 4 5 6 7 8 9 10 11", "11 parameters given, at most 10 are allowed"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed<std::vector<Complex>> p = parse_list(c.text);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error, c.message);
  }
}

TEST(ParseInt, AcceptsThe32BitRangeOnly) {
  struct Case {
    const char* text;
    int value;
  };
  // The smallest value is written as a subtraction because the literal 2147483648 does not fit a
  // 32-bit int. Leading zeros, a plus sign and outer blanks are accepted.
  const Case good[] = {{"0", 0},   {"15", 15},         {"-1", -1},
                       {"+7", 7},  {" 20 ", 20},       {"2147483647", 2147483647},
                       {"007", 7}, {"-2147483648", -2147483647 - 1}};
  for (const Case& c : good) {
    SCOPED_TRACE(c.text);
    const Parsed<int> p = parse_int(c.text);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.value, c.value);
  }
  // The text decides, not its value: 15.0 and 1e3 are refused although both are whole numbers. The
  // last row would not fit 64 bits either and must still be reported as out of range rather than
  // as malformed.
  const BadCase bad[] = {
      {"", "an integer is missing"},
      {"1.5", "\"1.5\" is not an integer"},
      {"15.0", "\"15.0\" is not an integer"},
      {"1e3", "\"1e3\" is not an integer"},
      {"-", "\"-\" is not an integer"},
      {"0x10", "\"0x10\" is not an integer"},
      {"1 2", "\"1 2\" is not an integer"},
      {"2147483648", "\"2147483648\" is outside the 32-bit integer range"},
      {"-2147483649", "\"-2147483649\" is outside the 32-bit integer range"},
      {"99999999999999999999999999", "\"99999999999999999999999999\" is outside the 32-bit "
                                     "integer range"},
  };
  for (const BadCase& c : bad) {
    SCOPED_TRACE(c.text);
    const Parsed<int> p = parse_int(c.text);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error, c.message);
  }
}

// Calls the parser as main would. The vector is taken by value so that the program name can be put
// in front as argv[0]; an empty list thus gives a count of 1. No null pointer follows the last
// argument, so the parser has to go by the count.
Parsed<Options> parse_args(std::vector<const char*> args) {
  args.insert(args.begin(), "kestrom");
  return parse_command_line(static_cast<int>(args.size()), args.data());
}

TEST(ParseCommandLine, ReadsASingleCallWithDefaults) {
  const Parsed<Options> p = parse_args({"--a", "0.5, 1", "--b", "2", "--z", "0.5+0.2i"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.value.mode, Options::Mode::single);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(p.value.call.a, (std::vector<Complex>{0.5, 1.0}));
  EXPECT_EQ(p.value.call.b, (std::vector<Complex>{2.0}));
  EXPECT_EQ(p.value.call.z, Complex(0.5, 0.2));
  // Without control options the call has LNPFQ 0, NTERMS 0 and NSIG 15.
  EXPECT_EQ(p.value.call.lnpfq, 0);
  EXPECT_EQ(p.value.call.nterms, 0);
  EXPECT_EQ(p.value.call.nsig, 15);
}

TEST(ParseCommandLine, ReadsControlsAttachedValuesAndNegativeValues) {
  // A value may be attached with = or follow as the next argument. After an option that needs one,
  // the next argument is its value even if it starts with a dash, as -3 after --nsig. Both an
  // empty argument and --b= with nothing behind it mean the empty list.
  const Parsed<Options> p = parse_args(
      {"--z=-1", "--a", "", "--b=", "--nterms", "40", "--nsig", "-3", "--lnpfq", "2"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_TRUE(p.value.call.a.empty());
  EXPECT_TRUE(p.value.call.b.empty());
  EXPECT_EQ(p.value.call.z, Complex(-1.0, 0.0));
  EXPECT_EQ(p.value.call.nterms, 40);
  EXPECT_EQ(p.value.call.nsig, -3);
  EXPECT_EQ(p.value.call.lnpfq, 2);  // pfq itself refuses it, with its own record

  // --log is the short way to set LNPFQ to 1, and -i after --z is read as a number, not as an
  // option.
  const Parsed<Options> log = parse_args({"--log", "--a", "1", "--b", "", "--z", "-i"});
  ASSERT_TRUE(log.ok()) << log.error;
  EXPECT_EQ(log.value.call.lnpfq, 1);
}

TEST(ParseCommandLine, HelpAndBatch) {
  EXPECT_EQ(parse_args({"--help"}).value.mode, Options::Mode::help);
  EXPECT_EQ(parse_args({"-h"}).value.mode, Options::Mode::help);
  // Help wins over an incomplete command line: without --help this one would be refused for its
  // missing --b and --z.
  EXPECT_EQ(parse_args({"--a", "1", "--help"}).value.mode, Options::Mode::help);
  EXPECT_EQ(parse_args({"--batch"}).value.mode, Options::Mode::batch);
  EXPECT_EQ(parse_args({"--batch"}).value.jobs, 0u);  // every CPU
  EXPECT_EQ(parse_args({"--batch", "--jobs", "8"}).value.jobs, 8u);
  // The options may come in either order, so whether --jobs is allowed cannot be decided until the
  // whole line has been read.
  EXPECT_EQ(parse_args({"--jobs=1", "--batch"}).value.jobs, 1u);
}

TEST(ParseCommandLine, ContinueAndRegularizedForASingleCallAndABatch) {
  struct Case {
    std::vector<const char*> args;
    Options::Mode mode;
    // function is what --continue sets; regularized may be true only together with it.
    bool function, regularized;
  };
  // The flags may stand before, between or after the other options, and they combine with a single
  // call and with a batch. A zero in --b passes here, as the parser does not judge parameter
  // values.
  const Case cases[] = {
      {{"--a", "1", "--b", "2", "--z", "3"}, Options::Mode::single, false, false},
      {{"--a", "1", "--b", "2", "--z", "3", "--continue"}, Options::Mode::single, true, false},
      {{"--regularized", "--a", "1", "--b", "0", "--z", "3", "--continue"},
       Options::Mode::single, true, true},
      {{"--batch"}, Options::Mode::batch, false, false},
      {{"--batch", "--continue"}, Options::Mode::batch, true, false},
      {{"--continue", "--jobs", "2", "--regularized", "--batch"}, Options::Mode::batch, true, true},
  };
  for (const Case& c : cases) {
    const Parsed<Options> p = parse_args(c.args);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.value.mode, c.mode);
    EXPECT_EQ(p.value.function, c.function);
    EXPECT_EQ(p.value.regularized, c.regularized);
  }
}

TEST(ParseCommandLine, RefusesMalformedCommandLinesNamingTheArgument) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  };
  // A bad value is reported as the option name followed by the message of the number, list or
  // integer parser. For --sig=3 the unknown option is named without its value. --log and --lnpfq
  // exclude each other even when they agree, since both set the same control. An explicit --jobs 0
  // is refused, because 0 in Options stands for no --jobs given.
  const Case cases[] = {
      {{}, "nothing to evaluate: give --a, --b and --z, or --batch"},
      {{"--a", "1", "--b", "2"}, "missing --z"},
      {{"--b", "2", "--z", "1"}, "missing --a (an empty list is --a \"\")"},
      {{"--a", "2", "--z", "1"}, "missing --b (an empty list is --b \"\")"},
      {{"--a", "1", "--b", "2", "--z"}, "--z needs a value"},
      {{"--a", "1", "--b", "2", "--z", "1", "--x", "3"}, "unknown option \"--x\""},
      {{"--a", "1", "--b", "2", "--z", "1", "--sig=3"}, "unknown option \"--sig\""},
      {{"--a", "1", "--b", "2", "--z", "1", "0.5"},
       "unexpected argument \"0.5\" (values follow an option, as --z 0.5)"},
      {{"--a", "1", "--b", "2", "--z", "1+"},
       "--z: \"1+\" is not a complex number (write it as 1.5, -2i, 1+2i, 1.5e-3-2.5e2i, i or -i)"},
      {{"--a", "1 2 3 4 5 6 7 8 9 10 11", "--b", "2", "--z", "1"},
       "--a: 11 parameters given, at most 10 are allowed"},
      {{"--a", "1", "--b", "2,x", "--z", "1"},
       "--b: entry 2: \"x\" is not a complex number (write it as 1.5, -2i, 1+2i, 1.5e-3-2.5e2i, i "
       "or -i)"},
      {{"--a", "1", "--b", "2", "--z", "1", "--nsig", "1.5"}, "--nsig: \"1.5\" is not an integer"},
      {{"--a", "1", "--b", "2", "--z", "1", "--nterms", "3000000000"},
       "--nterms: \"3000000000\" is outside the 32-bit integer range"},
      {{"--a", "1", "--b", "2", "--z", "1", "--lnpfq", "one"}, "--lnpfq: \"one\" is not an integer"},
      {{"--a", "1", "--a", "2", "--b", "2", "--z", "1"}, "--a given more than once"},
      {{"--a", "1", "--b", "2", "--z", "1", "--log", "--lnpfq", "1"}, "--log and --lnpfq both given"},
      {{"--a", "1", "--b", "2", "--z", "1", "--log=1"}, "--log takes no value"},
      {{"--batch", "--z", "1"},
       "--batch reads every call from standard input and takes no other option than --jobs, "
       "--continue and --regularized"},
      {{"--a", "1", "--b", "2", "--z", "3", "--regularized"},
       "--regularized needs --continue (it is an option of the function)"},
      {{"--batch", "--regularized"}, "--regularized needs --continue (it is an option of the function)"},
      {{"--a", "1", "--b", "2", "--z", "3", "--continue", "--continue"},
       "--continue given more than once"},
      {{"--a", "1", "--b", "2", "--z", "3", "--continue=1"}, "--continue takes no value"},
      {{"--batch", "--jobs", "0"}, "--jobs: at least 1 thread"},
      {{"--batch", "--jobs", "-3"}, "--jobs: at least 1 thread"},
      {{"--batch", "--jobs", "two"}, "--jobs: \"two\" is not an integer"},
      {{"--batch", "--jobs", "2", "--jobs", "3"}, "--jobs given more than once"},
      {{"--batch", "--jobs"}, "--jobs needs a value"},
  };
  for (const Case& c : cases) {
    // The message serves as the trace, as the arguments are a vector and the first case has none.
    SCOPED_TRACE(c.message);
    const Parsed<Options> p = parse_args(c.args);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error, c.message);
  }
}

TEST(ParseBatchLine, ReadsCallsAndSkipsBlankAndCommentLines) {
  // A skipped line is a successful parse without a call, which keeps it apart from an error. The
  // indented comment contains bars, so the comment must be recognised before the line is split
  // into fields.
  for (const char* text : {"", "   ", "# a comment", "  # indented | comment | 1"}) {
    SCOPED_TRACE(text);
    const Parsed<std::optional<Call>> p = parse_batch_line(text);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_FALSE(p.value.has_value());
  }

  // The trailing comment is cut off Z, and without a fourth field the controls take the same
  // defaults as on the command line.
  const Parsed<std::optional<Call>> three = parse_batch_line("0.5, 1 | 2 | 0.5+0.2i  # 2F1");
  ASSERT_TRUE(three.ok()) << three.error;
  ASSERT_TRUE(three.value.has_value());
  EXPECT_EQ(three.value->a, (std::vector<Complex>{0.5, 1.0}));
  EXPECT_EQ(three.value->b, (std::vector<Complex>{2.0}));
  EXPECT_EQ(three.value->z, Complex(0.5, 0.2));
  EXPECT_EQ(three.value->lnpfq, 0);
  EXPECT_EQ(three.value->nterms, 0);
  EXPECT_EQ(three.value->nsig, 15);

  // Blank A and B fields are empty lists. The fourth field gives LNPFQ 1, NTERMS 0 and NSIG 10,
  // and the carriage return left by a CRLF line ending must not spoil the last integer.
  const Parsed<std::optional<Call>> four = parse_batch_line(" | | 800 | 1 0 10\r");
  ASSERT_TRUE(four.ok()) << four.error;
  ASSERT_TRUE(four.value.has_value());
  EXPECT_TRUE(four.value->a.empty());
  EXPECT_TRUE(four.value->b.empty());
  EXPECT_EQ(four.value->z, Complex(800.0, 0.0));
  EXPECT_EQ(four.value->lnpfq, 1);
  EXPECT_EQ(four.value->nterms, 0);
  EXPECT_EQ(four.value->nsig, 10);
}

TEST(ParseBatchLine, RefusesMalformedLinesNamingTheField) {
  // The field is named in front of the message. Z holds one number, so 3 4 is an error there
  // although A or B would read two entries. A fourth field that is present but blank is refused
  // too: the defaults apply only when the field is left out.
  const BadCase cases[] = {
      {"1 | 2", "expected A | B | Z or A | B | Z | LNPFQ NTERMS NSIG, found 2 fields"},
      {"1", "expected A | B | Z or A | B | Z | LNPFQ NTERMS NSIG, found 1 field"},
      {"1 | 2 | 3 | 0 0 15 | 4",
       "expected A | B | Z or A | B | Z | LNPFQ NTERMS NSIG, found 5 fields"},
      {"x | 2 | 3", "A: entry 1: \"x\" is not a complex number (write it as 1.5, -2i, 1+2i, "
                    "1.5e-3-2.5e2i, i or -i)"},
      {"1 | 2,, | 3", "B: \"2,,\" has an empty entry (a comma with no number before or after it)"},
      {"1 | 2 | ", "Z: a complex number is missing"},
      {"1 | 2 | 3 4", "Z: \"3 4\" is not a complex number (write it as 1.5, -2i, 1+2i, "
                      "1.5e-3-2.5e2i, i or -i); a number has no blanks inside"},
      {"1 | 2 | 3 | 0 0", "the controls must be three integers LNPFQ NTERMS NSIG, found \"0 0\""},
      {"1 | 2 | 3 | ", "the controls must be three integers LNPFQ NTERMS NSIG, found \"\""},
      {"1 | 2 | 3 | 0 x 15", "NTERMS: \"x\" is not an integer"},
      {"1 | 2 | 3 | 0 0 15.5", "NSIG: \"15.5\" is not an integer"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed<std::optional<Call>> p = parse_batch_line(c.text);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error, c.message);
  }
}

}  // namespace
}  // namespace kestrom::cli
