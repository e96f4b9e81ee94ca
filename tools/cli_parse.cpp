/*
 * Turns the text of a command line or a batch line into checked values, or into a message saying
 * what is wrong with it. At the bottom, scan_decimal finds how far a decimal number reaches,
 * to_double converts just that stretch, and parse_complex joins one or two such numbers with their
 * signs and the i. parse_list cuts a text into entries for parse_complex; parse_command_line and
 * parse_batch_line use these and parse_int to fill a Call. The first failure ends the parse and
 * travels up in Parsed::error, gaining a prefix on the way, as in "--a: entry 2: ...". No state is
 * kept between calls, and the results own their data, so the input text need not outlive the call.
 */
#include "cli_parse.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kestrom::cli {

namespace {

// Doubles as the failure value of scan_decimal, besides meaning "not found" for the searches
// below.
constexpr std::size_t npos = std::string_view::npos;

// A fixed set, so the locale has no say. Carriage return belongs to it: a batch line that ended in
// CR LF still carries the CR when it gets here, and it must count as a blank.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns a view into the caller's text, not a copy; a text of blanks alone gives an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The text in double quotes for a message, shortened when it is long;
// control bytes (a NUL would end the message where it is printed) as \xHH.
std::string quoted(std::string_view s) {
  // Counts bytes of the input, before escaping, so a text full of control bytes can print longer
  // than this.
  constexpr std::size_t shown = 60;
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string q = "\"";
  for (const char c : s.substr(0, shown)) {
    // Where char is signed, bytes from 0x80 up are negative: without the cast they would pass the
    // test for control bytes and then index hex out of range.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      q += "\\x";
      // High half first, then low: a tab, 0x09, gives digits 0 and 9 and is shown as \x09.
      q += hex[u >> 4];
      q += hex[u & 0xF];
    } else {
      q += c;
    }
  }
  if (s.size() > shown) q += "...";
  q += '"';
  return q;
}

// Looks for the letters anywhere and in either case, so "-Infinity" and "1+NaNi" both match. It
// only chooses the wording for a text already refused, so a loose match does not change what is
// accepted.
bool mentions_non_finite(std::string_view s) {
  std::string lower;
  for (char c : s) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower.find("inf") != npos || lower.find("nan") != npos;
}

// The message must not be empty, because Parsed::ok() takes an empty error for success. The value
// stays default-constructed.
template <class T>
Parsed<T> failure(std::string message) {
  Parsed<T> p;
  p.error = std::move(message);
  return p;
}

// Scans an unsigned decimal number (digits, optional fraction, optional
// exponent) starting at pos. Returns the position after it, or npos when the
// text there is not such a number.
std::size_t scan_decimal(std::string_view s, std::size_t pos) {
  std::size_t i = pos;
  // Counts digits on both sides of the point together, so "5." and ".5" pass while "." alone does
  // not.
  std::size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return npos;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t k = j;
    while (k < s.size() && is_digit(s[k])) ++k;
    // An e with no digits after it spoils the whole number: "1e" and "1e+" are refused, not read
    // as 1 with text left over.
    if (k == j) return npos;
    i = k;
  }
  return i;
}

// Converts a scanned decimal number; false when it lies beyond the double range.
bool to_double(std::string_view digits, double& out) {
  // strtod needs a terminating NUL, and the view usually runs on into the rest of the text, such
  // as the sign or i after the number. As scan_decimal has already fixed the extent, the inf, nan
  // and hexadecimal forms that strtod also reads do not reach it.
  const std::string copy(digits);
  out = std::strtod(copy.c_str(), nullptr);
  // Only overflow fails, since strtod then returns infinity: 1e400 is refused, but 1e-400
  // underflows to a finite value and is accepted.
  return std::isfinite(out);
}

double sign_of(char c) { return c == '-' ? -1.0 : 1.0; }

}  // namespace

// Reads left to right: an optional sign, then a lone i or a number, then the end, an i, or a
// second signed part that must end in i. For "1.5e-3-2.5e2i" the first scan stops at index 6,
// because the minus at index 4 belongs to the exponent; the second covers indices 7 to 11 and
// leaves the i at 12, giving 0.0015-250i.
Parsed<Complex> parse_complex(std::string_view text) {
  const std::string_view t = trim(text);
  if (t.empty()) return failure<Complex>("a complex number is missing");

  // Picks the most helpful wording: non-finite values first, then the general form. As t is
  // trimmed, a blank found here lies inside the number.
  auto malformed = [&]() {
    if (mentions_non_finite(t)) {
      return failure<Complex>(quoted(t) +
                              " is not a finite number: infinite and NaN values are not accepted");
    }
    std::string m = quoted(t) +
                    " is not a complex number (write it as 1.5, -2i, 1+2i, 1.5e-3-2.5e2i, i or -i)";
    for (char c : t) {
      if (is_blank(c)) {
        m += "; a number has no blanks inside";
        break;
      }
    }
    return failure<Complex>(std::move(m));
  };
  auto beyond_range = [&]() {
    return failure<Complex>(quoted(t) + " is beyond the range of a double");
  };

  std::size_t pos = 0;
  double s1 = 1.0;
  if (t[pos] == '+' || t[pos] == '-') s1 = sign_of(t[pos++]);
  // A bare i means a coefficient of 1 and has to be caught before scan_decimal, which demands a
  // digit.
  if (pos < t.size() && t[pos] == 'i') {
    if (pos + 1 != t.size()) return malformed();
    return Parsed<Complex>{Complex(0.0, s1), {}};
  }
  std::size_t end = scan_decimal(t, pos);
  if (end == npos) return malformed();
  double v1 = 0.0;
  if (!to_double(t.substr(pos, end - pos), v1)) return beyond_range();
  pos = end;
  // The sign is applied by multiplying, which keeps a negative zero: "-0" gives a real part of
  // -0.0.
  if (pos == t.size()) return Parsed<Complex>{Complex(s1 * v1, 0.0), {}};
  if (t[pos] == 'i') {
    if (pos + 1 != t.size()) return malformed();
    return Parsed<Complex>{Complex(0.0, s1 * v1), {}};
  }
  // After a complete first number only a sign may follow, so "1 2" and "0x10" (read as 0, then x)
  // stop here.
  if (t[pos] != '+' && t[pos] != '-') return malformed();
  const double s2 = sign_of(t[pos++]);
  if (pos < t.size() && t[pos] == 'i') {
    if (pos + 1 != t.size()) return malformed();
    return Parsed<Complex>{Complex(s1 * v1, s2), {}};
  }
  end = scan_decimal(t, pos);
  // The second part must be imaginary and must end the text, so "1+2" and "1+2i3" are both
  // refused. The npos test comes first because the other two use end as a position.
  if (end == npos || end + 1 != t.size() || t[end] != 'i') return malformed();
  double v2 = 0.0;
  if (!to_double(t.substr(pos, end - pos), v2)) return beyond_range();
  return Parsed<Complex>{Complex(s1 * v1, s2 * v2), {}};
}

Parsed<std::vector<Complex>> parse_list(std::string_view text) {
  using List = std::vector<Complex>;
  List items;
  const std::string_view t = text;
  // Built before the scan because two places need it: a comma met too early, and a comma left at
  // the end.
  const std::string empty_entry =
      quoted(trim(t)) + " has an empty entry (a comma with no number before or after it)";
  std::size_t i = 0;
  // True from a comma until the next entry. It tells "1, 2", where blanks around the comma are
  // harmless, from "1,,2" and "1,", where an entry is missing.
  bool after_comma = false;
  while (true) {
    while (i < t.size() && is_blank(t[i])) ++i;
    if (i == t.size()) break;
    if (t[i] == ',') {
      if (items.empty() || after_comma) return failure<List>(empty_entry);
      after_comma = true;
      ++i;
      continue;
    }
    // The character at i is neither a blank nor a comma, so the entry holds at least one character
    // and entry.back() below is valid.
    std::size_t j = i;
    while (j < t.size() && !is_blank(t[j]) && t[j] != ',') ++j;
    const std::string_view entry = t.substr(i, j - i);
    Parsed<Complex> c = parse_complex(entry);
    if (!c.ok()) {
      std::string m = "entry " + std::to_string(items.size() + 1) + ": " + c.error;
      // "1+ 2i" is cut at the blank into "1+" and "2i"; the dangling sign gives this away, and
      // parse_complex, seeing only "1+", cannot mention the blank itself.
      const char last = entry.back();
      if (last == '+' || last == '-') m += "; a number has no blanks inside (write 1+2i)";
      return failure<List>(std::move(m));
    }
    items.push_back(c.value);
    after_comma = false;
    i = j;
  }
  if (after_comma) return failure<List>(empty_entry);
  // Checked after the loop so that the message gives the full count; a malformed entry is
  // therefore reported before an excess of entries.
  if (items.size() > MAX_PARAMETERS) {
    return failure<List>(std::to_string(items.size()) + " parameters given, at most " +
                         std::to_string(MAX_PARAMETERS) + " are allowed");
  }
  return Parsed<List>{std::move(items), {}};
}

Parsed<int> parse_int(std::string_view text) {
  const std::string_view t = trim(text);
  if (t.empty()) return failure<int>("an integer is missing");
  std::size_t pos = 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    pos = 1;
  }
  if (pos == t.size()) return failure<int>(quoted(t) + " is not an integer");
  // Accumulate with a cap so that any number of digits is judged without overflow.
  constexpr std::int64_t cap = std::int64_t{1} << 32;
  // Held in 64 bits and without the sign, so that -2147483648, whose magnitude does not fit a
  // 32-bit int, is accepted.
  std::int64_t magnitude = 0;
  for (std::size_t k = pos; k < t.size(); ++k) {
    if (!is_digit(t[k])) return failure<int>(quoted(t) + " is not an integer");
    magnitude = magnitude * 10 + (t[k] - '0');
    // From the cap the next step reaches at most 42949672969, far inside 64 bits, and is clamped
    // again, so an overlong number stays out of range. The loop still runs to the end, so a stray
    // character after many digits is reported as "not an integer".
    if (magnitude > cap) magnitude = cap;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) {
    return failure<int>(quoted(t) + " is outside the 32-bit integer range");
  }
  return Parsed<int>{static_cast<int>(value), {}};
}

// Goes through the arguments once, then checks how the options combine, so their order does not
// matter. The seen flags record what was given, since values cannot: "--nsig 15" equals the
// default, and --a "" is an empty list just like a missing --a.
Parsed<Options> parse_command_line(int argc, const char* const* argv) {
  Options opt;
  bool seen_a = false, seen_b = false, seen_z = false, seen_lnpfq = false, seen_log = false,
       seen_nterms = false, seen_nsig = false, seen_batch = false, seen_jobs = false,
       seen_continue = false, seen_regularized = false;

  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg.size() < 2 || arg[0] != '-') {
      return failure<Options>("unexpected argument " + quoted(arg) +
                              " (values follow an option, as --z " + std::string(arg) + ")");
    }
    std::string_view name = arg;
    std::optional<std::string_view> inline_value;
    // Only long options split, at the first equals sign. "--a=" gives a value that is present but
    // empty, which is the empty list.
    if (const std::size_t eq = arg.find('='); eq != npos && arg.substr(0, 2) == "--") {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }

    const bool is_flag = name == "--help" || name == "-h" || name == "--log" || name == "--batch" ||
                         name == "--continue" || name == "--regularized";
    const bool takes_value = name == "--a" || name == "--b" || name == "--z" ||
                             name == "--lnpfq" || name == "--nterms" || name == "--nsig" ||
                             name == "--jobs";
    if (!is_flag && !takes_value) return failure<Options>("unknown option " + quoted(name));
    if (is_flag) {
      if (inline_value) return failure<Options>(std::string(name) + " takes no value");
      // Help wins over everything after it and over missing options, but an error in an earlier
      // argument has already been returned.
      if (name == "--help" || name == "-h") {
        opt.mode = Options::Mode::help;
        return Parsed<Options>{std::move(opt), {}};
      }
      bool& seen = name == "--log"        ? seen_log
                   : name == "--batch"    ? seen_batch
                   : name == "--continue" ? seen_continue
                                          : seen_regularized;
      if (seen) return failure<Options>(std::string(name) + " given more than once");
      seen = true;
      continue;
    }

    std::string_view value;
    if (inline_value) {
      value = *inline_value;
    } else {
      if (k + 1 >= argc) return failure<Options>(std::string(name) + " needs a value");
      // The next argument is taken whatever it looks like, so a negative number works as a value:
      // "--z -2i".
      value = argv[++k];
    }
    const std::string prefix = std::string(name) + ": ";
    auto duplicate = [&](bool& seen) {
      if (seen) return true;
      seen = true;
      return false;
    };

    if (name == "--a" || name == "--b") {
      if (duplicate(name == "--a" ? seen_a : seen_b)) {
        return failure<Options>(std::string(name) + " given more than once");
      }
      Parsed<std::vector<Complex>> list = parse_list(value);
      if (!list.ok()) return failure<Options>(prefix + list.error);
      (name == "--a" ? opt.call.a : opt.call.b) = std::move(list.value);
    } else if (name == "--jobs") {
      if (duplicate(seen_jobs)) return failure<Options>("--jobs given more than once");
      Parsed<int> n = parse_int(value);
      if (!n.ok()) return failure<Options>(prefix + n.error);
      // Zero is refused because Options::jobs uses 0 for "not given".
      if (n.value < 1) return failure<Options>(prefix + "at least 1 thread");
      opt.jobs = static_cast<unsigned>(n.value);
    } else if (name == "--z") {
      if (duplicate(seen_z)) return failure<Options>("--z given more than once");
      Parsed<Complex> z = parse_complex(value);
      if (!z.ok()) return failure<Options>(prefix + z.error);
      opt.call.z = z.value;
    } else {
      // The last of the three is the fallback: a new option that takes a value needs its own
      // branch above, or it would be stored as --nsig.
      bool& seen = name == "--lnpfq" ? seen_lnpfq : name == "--nterms" ? seen_nterms : seen_nsig;
      if (duplicate(seen)) return failure<Options>(std::string(name) + " given more than once");
      Parsed<int> n = parse_int(value);
      if (!n.ok()) return failure<Options>(prefix + n.error);
      (name == "--lnpfq" ? opt.call.lnpfq : name == "--nterms" ? opt.call.nterms : opt.call.nsig) =
          n.value;
    }
  }

  if (seen_log && seen_lnpfq) return failure<Options>("--log and --lnpfq both given");
  if (seen_log) opt.call.lnpfq = 1;
  if (seen_regularized && !seen_continue) {
    return failure<Options>("--regularized needs --continue (it is an option of the function)");
  }
  opt.function = seen_continue;
  opt.regularized = seen_regularized;

  if (seen_batch) {
    if (seen_a || seen_b || seen_z || seen_lnpfq || seen_log || seen_nterms || seen_nsig) {
      return failure<Options>(
          "--batch reads every call from standard input and takes no other option than --jobs, "
          "--continue and --regularized");
    }
    opt.mode = Options::Mode::batch;
    return Parsed<Options>{std::move(opt), {}};
  }
  if (argc <= 1) return failure<Options>("nothing to evaluate: give --a, --b and --z, or --batch");
  if (!seen_a) return failure<Options>("missing --a (an empty list is --a \"\")");
  if (!seen_b) return failure<Options>("missing --b (an empty list is --b \"\")");
  if (!seen_z) return failure<Options>("missing --z");
  return Parsed<Options>{std::move(opt), {}};
}

Parsed<std::optional<Call>> parse_batch_line(std::string_view line) {
  using Line = std::optional<Call>;
  // The comment goes first, so a line holding only a comment becomes blank, and a bar inside a
  // comment does not add a field.
  if (const std::size_t hash = line.find('#'); hash != npos) line = line.substr(0, hash);
  // Success with no call in it: the error is empty and the value is nullopt, so callers must test
  // ok() first and then the value.
  if (trim(line).empty()) return Parsed<Line>{};

  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = line.find('|', start);
    // Empty fields are kept, so "||0.5" gives three fields: two empty lists and z = 0.5.
    fields.push_back(line.substr(start, bar == npos ? npos : bar - start));
    if (bar == npos) break;
    start = bar + 1;
  }
  if (fields.size() != 3 && fields.size() != 4) {
    return failure<Line>("expected A | B | Z or A | B | Z | LNPFQ NTERMS NSIG, found " +
                         std::to_string(fields.size()) + " field" +
                         (fields.size() == 1 ? "" : "s"));
  }

  Call call;
  Parsed<std::vector<Complex>> a = parse_list(fields[0]);
  if (!a.ok()) return failure<Line>("A: " + a.error);
  Parsed<std::vector<Complex>> b = parse_list(fields[1]);
  if (!b.ok()) return failure<Line>("B: " + b.error);
  Parsed<Complex> z = parse_complex(fields[2]);
  if (!z.ok()) return failure<Line>("Z: " + z.error);
  call.a = std::move(a.value);
  call.b = std::move(b.value);
  call.z = z.value;

  if (fields.size() == 4) {
    std::vector<std::string_view> words;
    const std::string_view controls = fields[3];
    std::size_t i = 0;
    while (i < controls.size()) {
      while (i < controls.size() && is_blank(controls[i])) ++i;
      std::size_t j = i;
      while (j < controls.size() && !is_blank(controls[j])) ++j;
      // Trailing blanks bring a last pass that finds no word; without this test it would add an
      // empty one.
      if (j > i) words.push_back(controls.substr(i, j - i));
      i = j;
    }
    if (words.size() != 3) {
      return failure<Line>("the controls must be three integers LNPFQ NTERMS NSIG, found " +
                           quoted(trim(controls)));
    }
    static constexpr const char* names[3] = {"LNPFQ", "NTERMS", "NSIG"};
    // In the same order as names, so that an error names the field it came from.
    int* targets[3] = {&call.lnpfq, &call.nterms, &call.nsig};
    for (int k = 0; k < 3; ++k) {
      Parsed<int> n = parse_int(words[static_cast<std::size_t>(k)]);
      if (!n.ok()) return failure<Line>(std::string(names[k]) + ": " + n.error);
      *targets[k] = n.value;
    }
  }
  return Parsed<Line>{Line(std::move(call)), {}};
}

// The limits and defaults in this text are typed by hand: a change to MAX_PARAMETERS or to the
// defaults in Call must be repeated here. A closing parenthesis directly followed by a double
// quote would end the raw string early.
std::string help_text() {
  return R"(kestrom - the generalized hypergeometric function pFq(a; b; z)

Usage:
  kestrom --a LIST --b LIST --z NUMBER [--lnpfq N | --log] [--nterms N] [--nsig N]
          [--continue [--regularized]]
  kestrom --batch [--jobs N] [--continue [--regularized]] < calls.txt
  kestrom --help

Options:
  --a LIST      numerator parameters a(1..p), at most 10
  --b LIST      denominator parameters b(1..q), at most 10
  --z NUMBER    the argument z
  --lnpfq N     0: the value of pFq (default); 1: its natural logarithm
                (principal branch, phase in (-pi, pi])
  --log         the same as --lnpfq 1
  --nterms N    least number of digits of the summation (default 0)
  --nsig N      significant decimal figures wanted (default 15; more than 15
                gives a warning and 15)
  --continue    evaluate the function pFq wherever it is defined, not only
                where its series converges: 2F1 and p = q + 1 for abs(z) > 1
                (on the cut z > 1 the limit from below, Im z -> 0-), 2F0 by
                its Borel integral or the U function, and a value that fits
                a double though the partial sums do not; in a batch, for
                every line
  --regularized with --continue: the regularized function pFq / prod
                Gamma(b(i)), finite where a b(i) is zero or a negative integer
  --batch       read one call per line from standard input
  --jobs N      evaluate a batch on N threads (default: every CPU the
                process may use; 1 evaluates the lines one after another);
                the environment variable KESTROM_NUM_THREADS caps it
  --help, -h    this text
A value may also be attached as --z=0.5.

Numbers: complex numbers are written 1.5, -2i, 1+2i, 1.5e-3-2.5e2i, i or -i,
with no blanks inside. Only finite decimal numbers are accepted (no inf or
nan). A list separates its numbers by commas or blanks, as "0.5, 1" or
"0.5 1"; the empty list is "". N is a decimal integer in the 32-bit range.

Batch input: one call per line, as
  A | B | Z
  A | B | Z | LNPFQ NTERMS NSIG
with A and B lists and Z a number as above; an empty field is an empty list.
# starts a comment; blank lines are skipped. The input is read as it comes,
in blocks of bounded size; a line is answered as soon as it and every line
before it are evaluated.

Logarithms: z and the parameters enter the sum rounded to multiples of 2^-38
(about 3.6e-12), so a value next to the negative real axis takes the side the
rounded z gives it: --a 1 --b 1 --z 0+3.141592653589793i --log has a phase
near -pi, not pi, because that z was rounded past pi. 0F0 and 1F0 (e^z and
(1 - z)^(-a)) and 1F1 and 0F1 at large |z| are not sums and take z as it is.

Output: the evaluator's messages, then the result, for each call in input
order, whatever the number of threads; a result is one line "RE IM", each
part printed with 17 significant digits.

Exit status:
  0  every call was evaluated
  1  the evaluator stopped (its messages are on standard output; one line on
     standard error names the kind of stop, its stop code if any, and the
     messages' text; in batch mode the calls after it are not evaluated)
  2  malformed command line, number or batch line (a message on standard
     error; in batch mode the lines before the malformed one are evaluated
     and printed, the lines after it are not)
  3  standard output could not be written (a full disk, for one), or
     standard input could not be read; the reason is on standard error, and
     the run ends there (a failed read after the lines read before it are
     answered)

Example:
  kestrom --a "0.5, 1" --b "2" --z "0.5+0.2i"
)";
}

}  // namespace kestrom::cli
