#!/usr/bin/python3
"""Reference values for 1F1 and 0F1 at large |z| (the asymptotic expansion's
route) and for the expansion of Kummer's U itself, from mpmath at 40 digits
(checked against 60), at exactly the doubles of the inputs.

Writes tests/data/large_z_values.csv in the format of reference/table.py:
    name       the row's name
    kind       f11: 1F1(a; b; z); f01: 0F1(; b; z); u: U(a, b, w) w^a with
               w = |z| e^(i phi)
    a, b, z    the inputs, exact doubles (a unused for f01)
    phi        the phase of w (u rows)
    log        1 for the principal logarithm
    value      the expected result, %.17g each part
    tol        the relative tolerance of the result (f11, f01)
    expansion  1 where the route must take the expansion, 0 where it must
               leave the call to the series
Run from the repository root:
    /usr/bin/python3 reference/large_z_values.py
"""
from mpmath import mp, mpc, mpf, hyp1f1, hyp0f1, hyperu, log, exp

from table import exact, value17, write_table

# name, kind, a, b, z, phi, log, tol, expansion
CASES = [
    ("f11_terminating_negative", "f11", 1.0, 2.0, -100.0, 0, 0, 4e-16, 1),
    ("f11_terminating_positive", "f11", 1.0, 2.0, 50.0, 0, 0, 4e-16, 1),
    ("f11_incomplete_gamma", "f11", 0.5, 1.5, -50.0, 0, 0, 4e-16, 1),
    ("f11_log_positive", "f11", 3.0, 0.5, 50.0, 0, 1, 4e-16, 1),
    ("f11_log_complex", "f11", 1.0, 2.0, -40 + 5j, 0, 1, 4e-16, 1),
    ("f11_real_negative", "f11", 0.3, 1.7, -60.0, 0, 0, 4e-16, 1),
    ("f11_large_parameter", "f11", 7.25, 0.5, -200.0, 0, 0, 4e-16, 1),
    ("f11_complex_parameters", "f11", 1 + 2j, 3 - 1j, 50j, 0, 0, 4e-16, 1),
    ("f11_complex_z", "f11", 1 + 2j, 3 - 1j, -80 + 20j, 0, 0, 4e-16, 1),
    ("f11_small_value_large_terms", "f11", 2.0, 3.0, -756.0, 0, 0, 4e-16, 1),
    ("f11_log_beyond_digit_limit", "f11", 1.0, 2.0, 4470.0, 0, 1, 4e-16, 1),
    ("f11_log_far_out", "f11", 0.5, 3.5, 1e5, 0, 1, 4e-16, 1),
    ("f11_far_out", "f11", 0.5, 3.5, -1e5, 0, 0, 4e-16, 1),
    ("f11_stokes_line_left_to_series", "f11", 0.3, 1.7, 60.0, 0, 0, 1e-10, 0),
    ("f11_below_reach", "f11", 0.5, 1.5, -20.0, 0, 0, 1e-13, 0),
    ("f01_positive", "f01", 0.0, 1.5, 5000.0, 0, 0, 4e-16, 1),
    ("f01_negative", "f01", 0.0, 2.25, -300.0, 0, 0, 4e-16, 1),
    ("f01_complex", "f01", 0.0, 2 + 1j, -400 + 100j, 0, 0, 4e-16, 1),
    ("f01_log", "f01", 0.0, 0.3, 1000.0, 0, 1, 4e-16, 1),
    ("f01_bessel_far_out", "f01", 0.0, 3.0, -1e4, 0, 0, 4e-16, 1),
    ("f01_log_huge", "f01", 0.0, 1.5, 1e300, 0, 1, 4e-16, 1),
    ("f11_log_huge", "f11", 0.75, 2.5, -1e300, 0, 1, 4e-16, 1),
    ("f01_below_reach", "f01", 0.0, 2.0, -50.0, 0, 0, 1e-13, 0),
    # |w| small enough that the least bound lies well above the rounding
    ("u_easy_sector", "u", 0.3, 1.7, 10.0, 0.4, 0, 0, 1),
    ("u_imaginary_axis", "u", 1 + 2j, 3 - 1j, 20.0, 1.5707963267948966, 0, 0, 1),
    ("u_left_half", "u", 2.5, 0.5, 35.0, 2.6, 0, 0, 1),
    ("u_near_the_cut", "u", 0.75, 2.25, 25.0, -3.1, 0, 0, 1),
    ("u_negative_a", "u", -3.5, 1.25, 10.0, -0.7, 0, 0, 1),
    ("u_terminating", "u", 2.0, 5.0, 6.0, 2.9, 0, 0, 1),
]


def value(kind, a, b, z, phi, lnpfq, dps):
    with mp.workdps(dps):
        if kind == "u":
            w = mpf(abs(z)) * exp(mpc(0, mpf(phi)))
            return +(hyperu(mpc(a), mpc(b), w) * exp(mpc(a) * log(w)))
        v = hyp1f1(mpc(a), mpc(b), mpc(z)) if kind == "f11" else hyp0f1(mpc(b), mpc(z))
        return +(log(v) if lnpfq == 1 else v)


def main():
    rows = []
    for name, kind, a, b, z, phi, lnpfq, tol, expansion in CASES:
        v = value(kind, a, b, z, phi, lnpfq, 40)
        w = value(kind, a, b, z, phi, lnpfq, 60)
        with mp.workdps(60):
            assert abs(v - w) <= abs(w) * mpf(10) ** -30, name
        rows.append([name, kind, exact(a), exact(b), exact(z), repr(float(phi)), lnpfq,
                     value17(w), tol, expansion])
    write_table("large_z_values.csv", "reference/large_z_values.py",
                ["name", "kind", "a", "b", "z", "phi", "log", "value", "tol", "expansion"], rows)


if __name__ == "__main__":
    main()
