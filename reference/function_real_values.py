#!/usr/bin/python3
"""Reference values of the function layer for real parameters and a real z
where the function is real (p <= q; z < 1 for p = q + 1; z < 0 for 2F0; a
polynomial anywhere), from mpmath (reference/function_values.py's `value`:
40 digits, checked against 60).

Writes tests/data/function_real_values.csv in the format of reference/table.py:
    name         the row's name
    a, b, z      the call, exact doubles
    log          1 for the principal logarithm
    regularized  1 for pFq / prod Gamma(b)
    value        the expected result, %.17g (imaginary part 0, or pi for the
                 logarithm of a negative value)
    ulps         the largest distance of the real part from the double nearest
                 the value, in units in the last place of that double
Run from the repository root:
    /usr/bin/python3 reference/function_real_values.py
"""
import math

import mpmath as mp

from function_values import value
from table import exact, exact_list, value17, write_table

# name, a, b, z, log, regularized, ulps
CASES = [
    ("f21_inverted_the_example", [0.5, 1], [2], -3.0, 0, 0, 1),
    ("f21_inverted_far", [0.3, 1.7], [2.9], -10.0, 0, 0, 2),
    ("f21_inverted_very_far", [2.5, 0.75], [3.2], -1e4, 0, 0, 2),
    ("f21_inverted_negative_c", [0.5, 1.25], [-1.5], -3.0, 0, 0, 2),
    ("f21_pfaff_near", [0.5, 1], [2], -1.5, 0, 0, 1),
    ("f21_pfaff_cancelling_c", [1.25, -0.75], [0.6], -2.2, 0, 0, 4),
    ("f21_pfaff_negative_c", [3.5, 1], [-2.5], -1.25, 0, 0, 2),
    ("f21_negative_value", [3.5, 1], [-2.5], -3.0, 0, 0, 2),
    ("f21_inverted_log", [0.5, 1], [2], -3.0, 1, 0, 2),
    ("f21_log_of_negative_value", [3.5, 1], [-2.5], -3.0, 1, 0, 2),
    ("f21_integer_a_minus_b", [1, 2], [3], -3.0, 0, 0, 40),
    ("f21_regularized", [0.5, 1], [2.5], -3.0, 0, 1, 4),
    ("f21_regularized_at_a_pole", [0.5, 1], [-1], -3.0, 0, 1, 4),
    ("f21_polynomial", [-3, 1.5], [2], -5.0, 0, 0, 4),
    ("f10_binomial", [0.5], [], -3.0, 0, 0, 1),
    ("f10_on_the_circle", [0.5], [], -1.0, 0, 0, 1),
    ("f10_on_the_circle_higher", [2.5], [], -1.0, 0, 0, 1),
    ("f32_integer_a_difference", [0.5, 1, 1.5], [2, 2.25], -3.0, 0, 0, 100),
    ("f32_inverted", [0.25, 0.5, 1.75], [1.5, 3.25], -3.0, 0, 0, 2),
    ("f32_inverted_far", [0.25, 0.5, 1.75], [1.5, 3.25], -40.0, 0, 0, 2),
    ("f32_in_the_ring", [0.5, 1, 1.5], [2, 2.25], -1.05, 0, 0, 8),
    ("f20_negative_axis", [1, 1], [], -0.1, 0, 0, 40),
]


def main():
    rows = []
    for name, a, b, z, log, reg, ulps in CASES:
        v = value(a, b, z, log, reg)
        with mp.workdps(40):
            if log:
                assert abs(v.imag) < 1e-30 or abs(v.imag - mp.pi) < 1e-30, (name, v)
            else:
                assert abs(v.imag) <= 1e-30 * abs(v), (name, v)
        rows.append([name, exact_list(a), exact_list(b), exact(z), log, reg, value17(v), ulps])
    write_table("function_real_values.csv", "reference/function_real_values.py",
                ["name", "a", "b", "z", "log", "regularized", "value", "ulps"], rows)


if __name__ == "__main__":
    main()
