// The pieces the routes of the function layer share. Internal.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/stop.hpp"
#include "common/types.hpp"

namespace kestrom {

// One evaluation run with its records held back: they reach the sink in force only when replayed.
struct Held {
  std::optional<Complex> value;
  std::optional<Stop> stop;
  std::vector<std::string> records;

  void replay() const;             // writes the records to the current sink
  [[noreturn]] void rethrow() const;  // replays, then throws the stop
};
Held held_run(const std::function<Complex()>& run);

// The value from `run(lnpfq)` (0: value, 1: logarithm): the value mode first; where it stops on
// the exponent, the logarithm, and its exponential when that is a normal double. Otherwise the
// value mode's records and stop.
Complex value_or_exp_of_log(const std::function<Complex(int)>& run);

// e^L where it is finite; else the exponent records and an out_of_range stop.
Complex exp_within_range(const Complex& L);

// ln pFq(a; b; z) (not regularized) by the route of function_route, principal imaginary part.
Complex function_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                     int nterms, int nsig);

// pFq(a; b; z) (not regularized), value or principal logarithm.
Complex function_eval(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                      bool log, int nterms, int nsig);

// ln of -z, with -z approached from above the real axis where z > 1 (the cut's lower side).
Complex log_minus_z(const Complex& z);

// The least distance of a_j - a_k (j < k) to an integer.
double least_integer_distance(std::span<const Complex> a);
// Differences closer than this to an integer are passed by the parameter circle.
inline constexpr double PARAMETER_BAND = 0.05;

// ln f(0) for f analytic in delta, from f on the circle |delta| = r (the trapezoidal rule of the
// mean value), f(delta) given as the logarithms of parts that sum to it. *error: the estimated
// relative error, from the rule with half the nodes and the cancellation among the parts.
// Logarithms of parts of a sum, and the largest relative error of one part.
struct Parts {
  std::vector<Complex> L;
  double unit = 0x1p-52;
};
// The relative error a series summed by pfq may carry (its parameters' split into digits).
inline constexpr double PFQ_UNIT = 3e-11;

Complex circle_mean_log(const std::function<Parts(const Complex&)>& parts, double r, double* error);

// ln of the sum of the parts; *error: its estimated relative error, the parts' unit times the
// largest part over the sum.
Complex sum_of_parts(const Parts& P, double* error);

// The record for a continued value whose estimated relative error exceeds 1e-10.
void continued_accuracy_record(const char* form, double error);
inline constexpr double CONTINUED_TOLERANCE = 1e-10;

// A denominator parameter at zero or a negative integer, outside the series' reach: pfq's stop.
void refuse_denominator_poles(std::span<const Complex> b);

// ln pFq(a; b; w) by the plain sum of its series in long double; false where it does not settle
// within a million terms or leaves the long double range. *error: the estimated relative error
// from the largest term.
bool plain_series_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& w,
                      Complex& out, double* error);

// ln 2F1(a, b; c; z) by Taylor steps of its differential equation from z / (2|z|); false where the
// steps do not settle. *error: the estimated relative error.
bool f21_ode_log(const Complex& a, const Complex& b, const Complex& c, const Complex& z, Complex& out,
                 double* error);

// ln pFq, p = q + 1, by Taylor steps of its differential equation from z0, |z0| = 1/2; false
// where the steps do not settle. *error: the estimated relative error.
bool pfq_ode_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z, Complex& out,
                 double* error, double start = 0.5);

// The same from two starting points, |z0| = 1/2 and 0.35: *error also counts their difference,
// which the growth of other solutions along the path would show. ok: both settled.
Complex checked_ode_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                        bool& ok, double* error);
// A continued form whose estimate exceeds the tolerance is checked against the equation within
// this modulus of z.
inline constexpr double ODE_SECOND_OPINION = 4.0;
// Within this modulus of z the differential equation serves p = q + 1 > 2 (2F1: within
// 1/PLAIN_LIMIT, where the 1/z form is taken).
inline constexpr double ODE_RING = 1.1;

// The largest modulus of an argument whose series the routes sum plainly.
inline constexpr double PLAIN_LIMIT = 0.95;

// ln pFq, p = q + 1, |z| > 1: the q + 1 series at 1/z with gamma prefactors.
Complex inversion_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                      int nterms, int nsig);

// Pfaff's transformation 2F1(a1, a2; c; z) = (1 - z)^(-e) 2F1(e, c - f; c; z/(z - 1)), {e, f} =
// {a1, a2}: e the parameter that makes the series terminate, else the one that leaves the smaller
// parameters. A holds e and c - f.
struct PfaffForm {
  Complex e;
  Complex A[2];
};
PfaffForm pfaff_form(std::span<const Complex> a, std::span<const Complex> b);

// A continued form's ln pFq `out` with its estimated error: where the estimate exceeds
// CONTINUED_TOLERANCE within ODE_SECOND_OPINION of 0, the differential equation's value
// (checked_ode_log) instead where its own estimate is smaller; then the accuracy record, naming
// `form` or the equation.
Complex with_second_opinion(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                            Complex out, double error, const char* form);

// ln 2F1, |z| > 1: Pfaff's transformation to z/(z - 1) where its modulus is at most 1, the 1/z
// form otherwise.
Complex f21_outside_log(std::span<const Complex> a, std::span<const Complex> b, const Complex& z,
                        int nterms, int nsig);

// Every parameter and z real, and the function real there (p <= q; z < 1 for p = q + 1; z < 0
// for 2F0; any z for a polynomial).
bool real_where_real(std::span<const Complex> a, std::span<const Complex> b, const Complex& z);

// v with its imaginary part exactly 0; of a logarithm, 0 or pi.
Complex real_part_only(const Complex& v, bool log);

// The value of a continued route (1F0, Pfaff's form, the 1/z form away from the ring and the
// circle of parameters) in real long double arithmetic, where real_where_real holds; false where
// that form is not the route's, or its estimated error exceeds the tolerance, or it leaves the
// double range: the general route then.
bool real_continued_value(std::span<const Complex> a, std::span<const Complex> b, double z, double& v);

// ln 2F0(a, b;; z) = ln of (-1/z)^a U(a, 1 + a - b, -1/z).
Complex f20_log(std::span<const Complex> a, const Complex& z, int nterms, int nsig);

}  // namespace kestrom
