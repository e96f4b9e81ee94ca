#include "common/consts.hpp"
#include "common/stop.hpp"
#include "summation/estimates.hpp"

#include <algorithm>
#include <cmath>

namespace kestrom {

int ipremax(const Complex* A, const Complex* B, int IP, int IQ, const Complex& Z,
            std::int64_t NLAST) {
  FactorTables tables;
  FactorMemo memo(tables);
  return ipremax(A, B, IP, IQ, std::log(Z).real(), NLAST, memo);
}

int ipremax(const Complex* A, const Complex* B, int IP, int IQ, double lnz, std::int64_t NLAST,
            FactorMemo& factor, ParameterSum* sum) {
  constexpr int ILAST = 100000;
  // A terminating series has no terms past NLAST: stop the search there.
  // Beyond ILAST the search ends at ILAST instead of failing.
  int stop_at = ILAST + 1;
  if (NLAST >= 0) {
    stop_at = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(NLAST, 3), ILAST));
  }
  // The search returns at 3 at the latest and never before 3.
  if (stop_at == 3) return 3;

  const double log10e = std::log10(std::exp(CONSTS.ONE));
  double TMAX = 0.0;  // log10 of the term of index 0

  // ln (a - 1)! and ln (b - 1)! do not depend on I: the first ones are
  // formed once (the caller's tables hold ten of each).
  constexpr int KEPT = 16;
  auto flo = [&factor](const Complex& a) {
    return factor(Complex(a.real() - CONSTS.ONE, a.imag() - 0.0));
  };
  double flo_a[KEPT];
  double flo_b[KEPT];
  for (int j = 0; j < std::min(IP, KEPT); ++j) flo_a[j] = flo(A[j]);
  for (int j = 0; j < std::min(IQ, KEPT); ++j) flo_b[j] = flo(B[j]);

  for (int I = 1; I <= ILAST; ++I) {
    const double FI = I;
    double S = 0.0;
    for (int j = 0; j < IP; ++j) {
      const Complex hi(A[j].real() + (FI - CONSTS.ONE), A[j].imag() + 0.0);
      S = S + (factor(hi) - (j < KEPT ? flo_a[j] : flo(A[j])));
    }
    for (int j = 0; j < IQ; ++j) {
      const Complex hi(B[j].real() + (FI - CONSTS.ONE), B[j].imag() + 0.0);
      S = S + ((j < KEPT ? flo_b[j] : flo(B[j])) - factor(hi));
    }
    const double T = log10e * ((FI * lnz - factor(Complex(FI, CONSTS.ZERO))) + S);
    if ((T < TMAX && I > 2) || I >= stop_at) {
      if (sum != nullptr) *sum = ParameterSum{true, S};
      return I;
    }
    TMAX = std::max(TMAX, T);
  }

  StopRecords()
      .free_format(" ERROR IN IPREMAX--DID NOT FIND MAXIMUM EXPONENT")
      .stop(StopKind::search_failure);
}

}  // namespace kestrom
