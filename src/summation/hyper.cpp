// hyper: the entry of the summation engine and its three phases.
#include "summation/hyper.hpp"

#include "common/stop.hpp"
#include "summation/hyper_internal.hpp"
#include "summation/storage.hpp"

namespace kestrom {

Complex hyper(const Complex* A, const Complex* B, int IP, int IQ, Complex& Z, int LNPFQ,
              int NTERMS, int& NSIG) {
  // The parameter tables hold ten entries each.
  if (IP < 0 || IP > detail::MAXPARAM || IQ < 0 || IQ > detail::MAXPARAM) {
    StopRecords()
        .free_format("ERROR IN FN HYPER: IP AND IQ MUST BE BETWEEN 0 AND 10")
        .stop(StopKind::bad_argument);
  }
  detail::HyperCall c;
  Complex early;
  EvalStorage& s = storage();
  if (detail::hyper_setup(A, B, IP, IQ, Z, LNPFQ, NSIG, c, s.hyper, early)) return early;
  detail::hyper_digits(A, B, Z, NTERMS, NSIG, c, s.factors);
  return detail::hyper_sum(c, s);
}

}  // namespace kestrom
