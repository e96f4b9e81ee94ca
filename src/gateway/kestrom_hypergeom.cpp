/*
 * Turns option names and values into settings, settings and parameters into an engine call, and
 * outcomes into status codes and warning texts. A name is first resolved to an enum value, then
 * its number is checked and stored, and the call takes its controls from the finished settings.
 * The tally is fed one outcome at a time and asked for its warnings after the last one; it keeps
 * text only for the first stop and the first record.
 */
#include "gateway/kestrom_hypergeom.hpp"

#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

namespace kestrom {

namespace {

struct NamedOption {
  const char* name;
  HypergeomOption option;
};

// Name and option lookups both scan this table, so an option without a row can be neither
// recognised nor named.
constexpr NamedOption kOptions[] = {
    {"Log", HypergeomOption::log},
    {"NSig", HypergeomOption::nsig},
    {"NTerms", HypergeomOption::nterms},
    {"Regularized", HypergeomOption::regularized},
};

bool same_ignoring_case(std::string_view x, std::string_view y) noexcept {
  if (x.size() != y.size()) return false;
  for (std::size_t k = 0; k < x.size(); ++k) {
    // The casts matter where char is signed: tolower is undefined for negative values other than
    // EOF.
    if (std::tolower(static_cast<unsigned char>(x[k])) !=
        std::tolower(static_cast<unsigned char>(y[k]))) {
      return false;
    }
  }
  return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Records on one line: each without its outer blanks, empty ones left out,
// runs of blanks as one, joined by one blank (as Stop::reason).
std::string one_line(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& record : records) {
    bool blank = true;
    for (const char c : record) {
      if (is_blank(c)) {
        blank = true;
        continue;
      }
      // A blank is written only once a further character follows, so none trails; starting each
      // record with blank set separates it from the one before. {" a  b ", "", "c"} gives "a b c".
      if (blank && !text.empty()) text += ' ';
      blank = false;
      text += c;
    }
  }
  return text;
}

std::string at(std::size_t index) { return "z(" + std::to_string(index + 1) + ")"; }

}  // namespace

std::optional<HypergeomOption> hypergeom_option(std::string_view name) noexcept {
  for (const NamedOption& o : kOptions) {
    if (same_ignoring_case(name, o.name)) return o.option;
  }
  return std::nullopt;
}

const char* hypergeom_option_name(HypergeomOption option) noexcept {
  for (const NamedOption& o : kOptions) {
    if (o.option == option) return o.name;
  }
  return "";
}

std::string set_hypergeom_option(HypergeomSettings& settings, HypergeomOption option,
                                 double value) {
  switch (option) {
    case HypergeomOption::log:
    case HypergeomOption::regularized:
      // NaN differs from both values, so it is refused too.
      if (value != 0.0 && value != 1.0) return "must be true or false (1 or 0)";
      (option == HypergeomOption::log ? settings.log : settings.regularized) = value == 1.0;
      return {};
    case HypergeomOption::nsig:
    case HypergeomOption::nterms:
      // The negated equality refuses NaN as well as fractions; infinities pass it but fail the
      // range tests. Both must precede the cast, which is undefined outside the range of int.
      if (!(value == std::trunc(value)) || value < std::numeric_limits<int>::min() ||
          value > std::numeric_limits<int>::max()) {
        return "must be an integer in the 32-bit range";
      }
      (option == HypergeomOption::nsig ? settings.nsig : settings.nterms) = static_cast<int>(value);
      return {};
  }
  return "is not an option";
}

bool has_nan(Complex x) noexcept { return std::isnan(x.real()) || std::isnan(x.imag()); }

bool has_nan(std::span<const Complex> values) noexcept {
  for (const Complex& x : values) {
    if (has_nan(x)) return true;
  }
  return false;
}

PfqCall hypergeom_call(std::span<const Complex> a, std::span<const Complex> b, Complex z,
                       const HypergeomSettings& settings) noexcept {
  PfqCall call;
  call.a = a;
  call.b = b;
  call.z = z;
  call.lnpfq = settings.log ? 1 : 0;
  call.nterms = settings.nterms;
  call.nsig = settings.nsig;
  call.function = true;
  call.regularized = settings.regularized;
  return call;
}

Complex hypergeom_no_value() noexcept {
  return {std::numeric_limits<double>::quiet_NaN(), 0.0};
}

int HypergeomTally::add(std::size_t index, const PfqOutcome& outcome) {
  if (outcome.stop) {
    // "First" means first added, so outcomes must arrive in element order for the warning to name
    // the lowest index.
    if (stopped_++ == 0) {
      first_stop_ = index;
      const Stop& stop = *outcome.stop;
      why_ = stop_kind_text(stop.kind());
      if (stop.has_code()) why_ += ", stop code " + stop.code();
      const std::string reason = stop.reason();
      if (!reason.empty()) why_ += " (" + reason + ")";
    }
    // Returning here keeps a stopped element out of the record count, even if it also has records.
    return status_no_value;
  }
  if (outcome.records.empty()) return status_value;
  if (recorded_++ == 0) {
    first_record_ = index;
    records_ = one_line(outcome.records);
  }
  return status_accuracy;
}

std::optional<std::string> HypergeomTally::not_evaluated_warning() const {
  if (stopped_ == 0) return std::nullopt;
  // The total is the constructor's count, not the number of add calls, so elements the caller
  // settles itself still count in it.
  return std::to_string(stopped_) + " of " + std::to_string(count_) +
         (count_ == 1 ? " element" : " elements") + " could not be evaluated; first at " +
         at(first_stop_) + ": " + why_;
}

std::optional<std::string> HypergeomTally::accuracy_warning() const {
  if (recorded_ == 0) return std::nullopt;
  return std::to_string(recorded_) + " of " + std::to_string(count_) +
         (count_ == 1 ? " element has" : " elements have") + " an accuracy record; first at " +
         at(first_record_) + ": " + records_;
}

}  // namespace kestrom
