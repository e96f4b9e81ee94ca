#!/usr/bin/python3
"""Reference values of the function layer, hypergeometric(a, b, z, options),
from mpmath at 40 digits (each checked against 60 digits).

Writes tests/data/function_values.csv in the format of reference/table.py:
    name         the row's name
    route        the route the layer is expected to choose
    a, b, z      the call, exact doubles
    log          1 for the principal logarithm
    regularized  1 for pFq / prod Gamma(b)
    value        the expected result, %.17g each part
    tol          the relative tolerance (of the logarithm: relative to max(1, |log|))
On the cut z > 1 (real, p = q + 1) the value is the limit from below,
computed at z - i 1e-(dps+10); at a non-positive integer b the regularized
value is the limit b -> b + delta, delta = 1e-(dps+10), both at 2 dps + 20 digits. 2F0 is mpmath's,
the one through Kummer's U.
Run from the repository root:
    /usr/bin/python3 reference/function_values.py
"""
import cmath
import math

import mpmath as mp

from table import exact, exact_list, value17, write_table


def is_pole(x):
    x = complex(x)
    return x.imag == 0 and x.real <= 0 and x.real == int(x.real)


def evaluate(a, b, z, log, regularized, dps):
    with mp.workdps(2 * dps + 20):
        tiny = mp.mpf(10) ** (-(dps + 10))
        A = [mp.mpc(x) for x in a]
        B = [mp.mpc(x) + (tiny if regularized and is_pole(x) else 0) for x in b]
        Z = mp.mpc(z)
        if Z.imag == 0 and Z.real > 1 and len(a) == len(b) + 1:
            Z = mp.mpc(Z.real, -tiny)
        if log and not regularized:
            v = mp.log(mp.hyper(A, B, Z))
        else:
            v = mp.hyper(A, B, Z)
            if regularized:
                for x in B:
                    v = v * mp.rgamma(x)
            if log:
                v = mp.log(v)
    with mp.workdps(dps):
        return +v


def value(a, b, z, log=0, regularized=0):
    v40 = evaluate(a, b, z, log, regularized, 40)
    v60 = evaluate(a, b, z, log, regularized, 60)
    with mp.workdps(60):
        scale = max(abs(v60), 1) if log else abs(v60)
        assert scale == 0 or abs(v40 - v60) <= mp.mpf(10) ** -30 * scale, (a, b, z, v40, v60)
    return v40


# name, route, a, b, z, log, regularized, tol
CASES = [
    ("series_2f1", "Series", [0.5, 1], [2], 0.5 + 0.2j, 0, 0, 1e-10),
    ("series_1f1_cancels", "Series", [1], [2], -1000, 0, 0, 1e-10),
    ("series_1f1_log", "Series", [1], [2], 800, 1, 0, 1e-10),
    ("polynomial_3f2_outside", "Polynomial", [-3, 1.5, 2], [0.5, 4], -7.5, 0, 0, 1e-10),
    ("polynomial_2f0", "Polynomial", [-4, 2.5], [], 3 + 1j, 0, 0, 1e-10),
    ("binomial_cut", "Binomial", [0.5], [], 5, 0, 0, 1e-14),
    ("binomial_complex", "Binomial", [1.5 - 0.5j], [], -3 + 2j, 0, 0, 1e-14),
    ("regularized_b0", "Series", [1.5, 2], [0], 0.3, 0, 1, 1e-10),
    ("regularized_bm1", "Series", [1.5, 2], [-1], 0.3 - 0.2j, 0, 1, 1e-10),
    ("regularized_bm2_1f1", "Series", [0.5], [-2], 2.5, 0, 1, 1e-10),
    ("regularized_bm2_log", "Series", [0.5], [-2], 2.5, 1, 1, 1e-10),
    ("regularized_plain_b", "Series", [0.5], [3.5, 1.25], -4, 0, 1, 1e-10),
    ("f21_cut", "F21Outside", [1, 2], [3], 5, 0, 0, 1e-10),
    ("f21_cut_log", "F21Outside", [0.5, 1.5], [2], 5, 1, 0, 1e-10),
    ("f21_minus3", "F21Outside", [0.5, 1], [2], -3, 0, 0, 1e-10),
    ("f21_pfaff_complex", "F21Outside", [0.5, 1], [2], -2 + 3j, 0, 0, 1e-10),
    ("f21_inversion_complex", "F21Outside", [0.5, 1], [2], 2 + 3j, 0, 0, 1e-10),
    ("f21_integer_a_minus_b", "F21Outside", [1, 3], [2.5], 1.5 + 2j, 0, 0, 1e-10),
    ("f21_equal_ab_cut", "F21Outside", [1.5, 1.5], [4], 3, 0, 0, 1e-10),
    ("f21_near_integer_a_minus_b", "F21Outside", [1, 2.01], [3.5], 7 - 1j, 0, 0, 1e-10),
    ("f21_integer_pfaff", "F21Outside", [2, 2], [1.5], -4 + 1j, 0, 0, 1e-10),
    ("f21_complex_parameters", "F21Outside", [0.5 + 1j, -1.5 + 0.25j], [2 - 1j], 3 + 0.5j, 0, 0, 1e-10),
    ("f21_log_1e6", "F21Outside", [7.5, -3.25], [9.5], 1e6 + 1e5j, 1, 0, 1e-10),
    ("f21_log_minus_1e6", "F21Outside", [8.5, 9.25], [0.75], -1e6, 1, 0, 1e-10),
    ("f21_large_parameters", "F21Outside", [9.5, -8.25], [-7.5], 2.5 - 3j, 0, 0, 1e-10),
    ("f32_minus3", "Inversion", [1, 2.5, 3.25], [4.5, 5], -3, 0, 0, 1e-10),
    ("f32_cut", "Inversion", [1, 2.5, 3.25], [4.5, 5], 2.5, 0, 0, 1e-10),
    ("f32_integer_differences", "Inversion", [1, 2, 3], [4.5, 5], -3, 0, 0, 1e-10),
    ("f32_complex", "Inversion", [0.5 + 0.5j, 1.25, -0.75], [2.5, 1.5 - 1j], 1.5 + 4j, 0, 0, 1e-10),
    ("f32_log_1e6", "Inversion", [1.5, 2.25, 0.75], [3.5, 2], -1e6 + 2e5j, 1, 0, 1e-10),
    ("f43_ring", "Inversion", [0.5, 1.25, 1.75, 2.5], [3, 2.5, 4], 1.05 * (0.6 + 0.8j), 0, 0, 1e-10),
    ("f20_integer", "F20", [1, 1], [], -0.1, 0, 0, 1e-10),
    ("f20_generic", "F20", [1.25, 1.5], [], -0.2 + 0.1j, 0, 0, 1e-10),
    ("regularized_outside_bm1", "F21Outside", [1.5, 2], [-1], -3 + 1j, 0, 1, 1e-10),
    ("regularized_outside_b0_cut", "F21Outside", [0.5, 1.5], [0], 4, 0, 1, 1e-10),
    ("regularized_f32_bm2", "Inversion", [1.5, 2.25, 0.5], [-2, 3], 2 - 5j, 0, 1, 1e-10),
    ("f21_corner_inside", "Series", [0.3, 0.7], [2.1], 0.999 * (0.5 + 0.8660254037844386j), 0, 0, 1e-10),
    ("f21_corner_on_circle", "Series", [0.3, 0.7], [2.1], 0.5 + 0.8660254037844386j, 0, 0, 1e-10),
    ("f21_corner_outside", "F21Outside", [0.3, 0.7], [2.1], 1.01 * (0.5 - 0.8660254037844386j), 0, 0, 1e-10),
    ("f21_corner_complex", "F21Outside", [1.5 - 2j, 0.25], [3.5 + 1j], 1.02 * (0.5 + 0.8660254037844386j), 1, 0, 1e-10),
    ("f32_near_integer_differences", "Inversion", [1, 2.01, 3.5], [4.5, 1.25], 4 - 7j, 0, 0, 1e-10),
    ("f32_ring_plain", "Inversion", [0.5, 1.25, 2.75], [3, 1.5], 1.003 * (0.6 + 0.8j), 0, 0, 1e-10),
    ("f32_ring_ode_near_cut", "Inversion", [0.5, 1.25, 2.75], [3, 1.5], 1.02 * cmath.exp(-0.02j * math.pi), 0, 0, 1e-10),
    ("f32_ring_ode_close", "Inversion", [0.5, 1.5, 2.5], [3, 1.25], 1.00001 * (0.6 + 0.8j), 0, 0, 1e-10),
    ("f43_ring_ode_log", "Inversion", [0.5 + 1j, 1.25, -1.75, 2], [3, 2.5 - 0.5j, 1.5], -1.08, 1, 0, 1e-10),
    ("f21_ring_near_one", "F21Outside", [0.5, 1.5], [2.25], 1.0001 + 1e-4j, 0, 0, 1e-10),
    ("f32_regularized_b0", "Inversion", [0.5, 1.25, 2.75], [0, 1.5], -30, 0, 1, 1e-10),
    ("f32_regularized_log_1e6", "Inversion", [0.5, 1.25, 2.75], [-1, 1.5], 1e6j, 1, 1, 1e-10),
    ("f20_positive_axis", "F20", [1, 1.2], [], 0.05, 0, 0, 1e-10),
    ("f20_complex", "F20", [0.5 + 1j, 2.25], [], 0.3 - 0.4j, 0, 0, 1e-10),
    ("f20_log", "F20", [1.5, 2.5], [], -0.02, 1, 0, 1e-10),
    ("binomial_log_1e6", "Binomial", [2.5 + 1j], [], 1e6, 1, 0, 1e-14),
    ("polynomial_log", "Polynomial", [-5, 2.5, 1], [1.5], 1e6, 1, 0, 1e-10),
    ("regularized_large_gamma", "Series", [1], [170.5], 20, 0, 1, 1e-10),
]


def main():
    rows = []
    for name, route, a, b, z, log, reg, tol in CASES:
        v = value(a, b, z, log, reg)
        rows.append([name, route, exact_list(a), exact_list(b), exact(z), log, reg, value17(v), tol])
    write_table("function_values.csv", "reference/function_values.py",
                ["name", "route", "a", "b", "z", "log", "regularized", "value", "tol"], rows)


if __name__ == "__main__":
    main()
