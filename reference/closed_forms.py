#!/usr/bin/python3
"""Reference values of 0F0(;; z) = e^z and 1F0(a;; z) = (1 - z)^(-a), |z| <= 1,
and of their principal logarithms, from mpmath at 40 digits (checked
against 60), at exactly the doubles of the inputs.

Writes tests/data/closed_forms.csv in the format of reference/table.py:
    name    the row's name
    a, z    the call, exact doubles (a empty for 0F0)
    log     1 for the principal logarithm
    value   the expected result, %.17g each part
    tol     the relative tolerance of the result (of a logarithm too)
Run from the repository root:
    /usr/bin/python3 reference/closed_forms.py
"""
from mpmath import mp, mpc, exp, log

from table import exact, exact_list, value17, write_table

# name, a (None for 0F0), z, log, tol
CASES = [
    ("exp_one", None, 1.0, 0, 2.3e-16),
    ("exp_cancelling_sum", None, -50.0, 0, 2.3e-16),
    ("exp_complex", None, 10.0 + 10.0j, 0, 4.5e-16),
    ("exp_imaginary_large", None, 50.0j, 0, 4.5e-16),
    ("exp_subnormal", None, -715.0, 0, 1e-9),
    ("exp_near_overflow", None, 709.0 - 0.5j, 0, 4.5e-16),
    ("exp_small", None, 1e-9 - 2e-9j, 0, 2.3e-16),
    ("exp_log_wrapped", None, 350.0 - 20.0j, 1, 2.3e-16),
    ("exp_log_large", None, 1e6 + 1e3j, 1, 2.3e-16),
    ("exp_log_phase_pi", None, 3.141592653589793j, 1, 2.3e-16),
    ("exp_log_phase_just_past_pi", None, -3.1415926535897936j, 1, 2.3e-16),
    ("binomial_real", 0.3, 0.5, 0, 2.3e-16),
    ("binomial_geometric", 1.0, -0.75, 0, 2.3e-16),
    ("binomial_complex", 1.0 + 1.0j, 0.3j, 0, 4.5e-16),
    ("binomial_large_parameter", 250.5, -0.9, 0, 4.5e-16),
    ("binomial_large_value", 300.0, 0.9, 0, 4.5e-16),
    ("binomial_near_one", 0.5, 0.99999 + 1e-6j, 0, 4.5e-16),
    ("binomial_on_circle", 2.5 - 1.5j, complex(0.6, -0.8), 0, 4.5e-16),
    ("binomial_polynomial", -7.0, 0.9 + 0.3j, 0, 4.5e-16),
    ("binomial_polynomial_near_one", -12.0, 0.999, 0, 4.5e-16),
    ("binomial_small_z_log", 0.3, 1e-10, 1, 2.3e-16),
    ("binomial_small_complex_z_log", 2.0 - 1.0j, 1e-8 + 3e-8j, 1, 4.5e-16),
    ("binomial_log_beyond_double", 310.0, 0.9, 1, 2.3e-16),
    ("binomial_log_wrapped", 3.0 + 40.0j, 0.5 + 0.5j, 1, 4.5e-16),
    ("binomial_log_polynomial", -40.0, -0.9 + 0.2j, 1, 4.5e-16),
]


def closed_form(a, z, lnpfq, dps):
    with mp.workdps(dps):
        z = mpc(z)
        if a is None:
            v = z if lnpfq == 1 else exp(z)
        else:
            # (1 - z)^(-a) = exp(-a ln(1 - z)); the logarithm from ln(1 - z)
            # itself keeps its relative accuracy next to z = 0.
            v = -mpc(a) * log(1 - z)
            if lnpfq == 0:
                v = exp(v)
        return +v


def main():
    rows = []
    for name, a, z, lnpfq, tol in CASES:
        v = closed_form(a, z, lnpfq, 40)
        w = closed_form(a, z, lnpfq, 60)
        with mp.workdps(60):
            if lnpfq == 1:
                # the principal logarithm, phase in (-pi, pi]
                w = mpc(w.real, w.imag - 2 * mp.pi * mp.floor((w.imag + mp.pi) / (2 * mp.pi)))
                if w.imag == -mp.pi:
                    w = mpc(w.real, mp.pi)
                v = mpc(v.real, v.imag - 2 * mp.pi * mp.floor((v.imag + mp.pi) / (2 * mp.pi)))
            assert abs(v - w) <= abs(w) * mp.mpf(10) ** -35, name
        rows.append([name, "" if a is None else exact_list([a]), exact(z), lnpfq, value17(w), tol])
    write_table("closed_forms.csv", "reference/closed_forms.py",
                ["name", "a", "z", "log", "value", "tol"], rows)


if __name__ == "__main__":
    main()
