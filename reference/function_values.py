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
