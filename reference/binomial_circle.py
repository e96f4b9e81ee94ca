#!/usr/bin/python3
"""Reference values of 1F0(a;; z) = (1 - z)^(-a) on the unit circle |z| = 1,
z != 1 (where the series does not converge, or only slowly), from mpmath at
40 digits (reference/function_values.py's `value`, checked against 60).

Writes tests/data/binomial_circle.csv in the format of reference/table.py:
    name    the row's name
    a, z    the call, exact doubles (z = e^(i theta) rounded; -1 and i exactly)
    log     1 for the principal logarithm
    value   the expected result, %.17g each part
    tol     the relative tolerance (of the logarithm: relative to max(1, |log|))
Run from the repository root:
    /usr/bin/python3 reference/binomial_circle.py
"""
import cmath

from function_values import value
from table import exact, exact_list, value17, write_table

# name, a, theta, log
CASES = [
    ("half_at_minus_one", 0.5, cmath.pi, 0),
    ("half_at_i", 0.5, cmath.pi / 2, 0),
    ("half_near_one", 0.5, 1e-3, 0),
    ("half_very_near_one", 0.5, -1e-6, 0),
    ("negative_at_minus_one", -0.5, cmath.pi, 0),
    ("negative_near_one", -7.5, 0.01, 0),
    ("large_at_e_i", 10.25, 1.0, 0),
    ("complex_parameter", 0.5 + 2j, 2.0, 0),
    ("log_at_minus_one", 0.5, cmath.pi, 1),
    ("log_near_one", 2.5, 1e-3, 1),
]


def main():
    rows = []
    for name, a, theta, log in CASES:
        z = {cmath.pi: -1 + 0j, cmath.pi / 2: 1j}.get(theta, complex(cmath.cos(theta), cmath.sin(theta)))
        rows.append([name, exact_list([a]), exact(z), log, value17(value([a], [], z, log)), "1e-14"])
    write_table("binomial_circle.csv", "reference/binomial_circle.py",
                ["name", "a", "z", "log", "value", "tol"], rows)


if __name__ == "__main__":
    main()
