// The inputs and controls of a call that a closed form answers, checked and
// recorded as the summation does.
#include <algorithm>
#include <string>

#include "common/arrays.hpp"
#include "common/format.hpp"
#include "common/io.hpp"
#include "digits/digits.hpp"
#include "evaluator/closed_form.hpp"
#include "summation/hyper_internal.hpp"

namespace kestrom {

namespace {

// Whether the summation's split form turns x into zero.
bool split_to_zero(double x) {
  double high = 0.0, low = 0.0, low2 = 0.0;
  // Takes the split from the summation itself, so both paths agree on which parts vanish.
  detail::split_part(x, high, low, low2);
  // A zero input is not reported: nothing was lost by splitting it.
  return x != 0.0 && high == 0.0 && low == 0.0 && low2 == 0.0;
}

// The index is fixed at 1 because each list holds at most one parameter here.
void parameter_warning(const char* part, char list) {
  write_record(std::string(" WARNING - ") + part + " PART OF " + list + "( 1) WAS SET TO ZERO");
}

void zero_parts(Complex* p, char list, bool write) {
  if (p == nullptr) return;
  if (split_to_zero(p->real())) {
    if (write) parameter_warning("REAL", list);
    *p = Complex(0.0, p->imag());
  }
  // Reads p again, so a real part zeroed above stays zero in the value written here.
  if (split_to_zero(p->imag())) {
    if (write) parameter_warning("IMAG", list);
    *p = Complex(p->real(), 0.0);
  }
}

}  // namespace

void closed_form_parts(Complex* a, Complex* b, Complex& Z, bool write) {
  zero_parts(a, 'A', write);
  zero_parts(b, 'B', write);
  // The zeroing does not depend on write, which silences only the record.
  if (split_to_zero(Z.real())) {
    if (write) write_free(" WARNING - REAL PART OF Z WAS SET TO ZERO");
    Z = Complex(0.0, Z.imag());
  }
  if (split_to_zero(Z.imag())) {
    if (write) write_free(" WARNING - IMAG PART OF Z WAS SET TO ZERO");
    Z = Complex(Z.real(), 0.0);
  }
}

void closed_form_controls(int NTERMS, int& nsig) {
  // Comes before nsig is lowered; NTERMS equal to LMAX still passes.
  if (NTERMS > LMAX) detail::digit_count_error();
  // Kept because nsig is overwritten before the test for the warning; a request equal to MACHDIG
  // stays silent.
  const int requested = nsig;
  nsig = std::min(nsig, MACHDIG);
  if (requested > MACHDIG) {
    write_free(" WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED");
    write_record("IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER");
    write_record("WILL BE ACCURATE TO ONLY" + fmt_int(MACHDIG, 3) + " DIGITS");
  }
}

}  // namespace kestrom
