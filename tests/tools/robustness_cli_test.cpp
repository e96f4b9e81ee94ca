// Bad input at the command line: every malformed number, missing value,
// unknown option and odd batch line gets one clear message on standard
// error and exit status 2; nothing of it or after it is evaluated (in a
// batch the lines before it are).
#include <gtest/gtest.h>

#include <string>

#include "tool_runner.hpp"

namespace kestrom::testing {
namespace {

// Feeds malformed command lines and unusual batch input to the program and pins the full text of
// each complaint. Expected messages are put together from shared pieces: a prefix naming the
// option or batch line, the part specific to the error, and this closing hint with its newline.
// The rows then go through check_tool_case as in the other tool tests. Some batch rows are valid
// input at the edge of the format and expect exit status 0.
const std::string see = "; see kestrom --help\n";
// Starts right after the quoted text, so a message is the quoted input followed by this string. It
// includes the words " is not a complex number", which the string of the same name in
// kestrom_tool_test.cpp leaves out.
const std::string forms = " is not a complex number (write it as 1.5, -2i, 1+2i, 1.5e-3-2.5e2i, i or -i)";

// --a 1 --b 2 and the given --z.
ToolCase with_z(const char* name, const char* z, const std::string& err) {
  // Callers pass only the middle of the message; the "kestrom: --z: " prefix and the closing hint
  // are added here, so neither may be repeated in err.
  return {name, {"--a", "1", "--b", "2", "--z", z}, "", 2, {}, "kestrom: --z: " + err + see};
}

TEST(RobustnessCli, MalformedNumbers) {
  // The wording depends on the kind of error: 1e400 and 1e309 are well formed but exceed the
  // largest double, about 1.8e308, and -Infinity is recognised as a number that is not finite, so
  // neither gets the list of accepted forms. An empty entry quotes the whole list, "1,,2", instead
  // of an entry number. An empty --z is an error, unlike an empty --a or --b.
  const ToolCase cases[] = {
      with_z("two points", "1..5", "\"1..5\"" + forms),
      with_z("an exponent without digits", "1e", "\"1e\"" + forms),
      with_z("hexadecimal", "0x10", "\"0x10\"" + forms),
      with_z("two signs", "++1", "\"++1\"" + forms),
      with_z("two imaginary units", "2ii", "\"2ii\"" + forms),
      with_z("blanks inside", "1 + 2i", "\"1 + 2i\"" + forms + "; a number has no blanks inside"),
      with_z("beyond the double range", "1e400", "\"1e400\" is beyond the range of a double"),
      with_z("an infinity", "-Infinity",
             "\"-Infinity\" is not a finite number: infinite and NaN values are not accepted"),
      with_z("an empty z", "", "a complex number is missing"),
      {"an empty list entry", {"--a", "1,,2", "--b", "2", "--z", "0.5"}, "", 2, {},
       "kestrom: --a: \"1,,2\" has an empty entry (a comma with no number before or after it)" +
           see},
      {"a parameter beyond the double range", {"--a", "1", "--b", "1e309", "--z", "0.5"}, "", 2,
       {}, "kestrom: --b: entry 1: \"1e309\" is beyond the range of a double" + see},
      {"an empty control", {"--a", "1", "--b", "2", "--z", "0.5", "--lnpfq", ""}, "", 2, {},
       "kestrom: --lnpfq: an integer is missing" + see},
  };
  for (const ToolCase& c : cases) check_tool_case(c);
}

TEST(RobustnessCli, MissingValuesAndUnknownOptions) {
  // The "-z" row also lacks --z, yet the unknown option is what gets reported. The "--log=1" row
  // is refused because --log is a flag; options that take a value do accept the "=" form.
  const ToolCase cases[] = {
      {"--z last, without its value", {"--a", "1", "--b", "2", "--z"}, "", 2, {},
       "kestrom: --z needs a value" + see},
      {"--nsig last, without its value", {"--a", "1", "--b", "2", "--z", "0.5", "--nsig"}, "", 2,
       {}, "kestrom: --nsig needs a value" + see},
      {"a single dash", {"--a", "1", "--b", "2", "-z", "0.5"}, "", 2, {},
       "kestrom: unknown option \"-z\"" + see},
      {"a value for a flag", {"--a", "1", "--b", "2", "--z", "0.5", "--log=1"}, "", 2, {},
       "kestrom: --log takes no value" + see},
      {"an option twice", {"--a", "1", "--b", "2", "--z", "0.5", "--z", "0.6"}, "", 2, {},
       "kestrom: --z given more than once" + see},
      {"a stray word", {"--a", "1", "--b", "2", "--z", "0.5", "extra"}, "", 2, {},
       "kestrom: unexpected argument \"extra\" (values follow an option, as --z extra)" + see},
  };
  for (const ToolCase& c : cases) check_tool_case(c);
}

TEST(RobustnessCli, OddBatchLines) {
  // Followed by the control field in quotes without its outer blanks: " 0 0" is shown as "0 0",
  // and an empty field as "".
  const std::string controls = "the controls must be three integers LNPFQ NTERMS NSIG, found ";
  const ToolCase cases[] = {
      {"an empty line", {"--batch"}, "\n", 0, {}, ""},
      {"blanks and a tab only", {"--batch"}, "   \t \n", 0, {}, ""},
      {"empty lines around a call", {"--batch"}, "\n\n | | 1\n\n", 0, {"~ 2.718281828459045 0"},
       ""},
      {"no newline at the end", {"--batch"}, " | | 1", 0, {"~ 2.718281828459045 0"}, ""},
      {"a bar inside the comment", {"--batch"}, " | | 1 # comment | with bar\n", 0,
       {"~ 2.718281828459045 0"}, ""},
      {"all three fields empty", {"--batch"}, " | | \n", 2, {},
       "kestrom: line 1: Z: a complex number is missing" + see},
      {"two controls", {"--batch"}, "1 | 2 | 0.5 | 0 0\n", 2, {},
       "kestrom: line 1: " + controls + "\"0 0\"" + see},
      {"four controls", {"--batch"}, "1 | 2 | 0.5 | 0 0 15 7\n", 2, {},
       "kestrom: line 1: " + controls + "\"0 0 15 7\"" + see},
      {"an empty control field", {"--batch"}, "1 | 2 | 0.5 |\n", 2, {},
       "kestrom: line 1: " + controls + "\"\"" + see},
      {"a control that is no number", {"--batch"}, "1 | 2 | 0.5 | x 0 15\n", 2, {},
       "kestrom: line 1: LNPFQ: \"x\" is not an integer" + see},
      {"six fields", {"--batch"}, "1|2|0.5|||\n", 2, {},
       "kestrom: line 1: expected A | B | Z or A | B | Z | LNPFQ NTERMS NSIG, found 6 fields" +
           see},
      {"a NaN z", {"--batch"}, "1 | 2 | nan\n", 2, {},
       "kestrom: line 1: Z: \"nan\" is not a finite number: infinite and NaN values are not "
       "accepted" + see},
      // The line before is answered, its warning too; the bad line ends the run.
      {"a bad line after one that warns", {"--batch"}, "1 | 1 | 0.5 | 0 0 20\n\n | | \n | | 1\n", 2,
       {"  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED",
        "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER", "WILL BE ACCURATE TO ONLY 15 DIGITS",
        "~ 1.6487212707001282 0"},
       "kestrom: line 3: Z: a complex number is missing" + see},
  };
  for (const ToolCase& c : cases) check_tool_case(c);
}

}  // namespace
}  // namespace kestrom::testing
