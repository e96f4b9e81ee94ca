#!/usr/bin/python3
"""Writes tests/data/review_values.csv: mpmath values for the end-to-end cases
of tests/summation/review_factor_mend_test.cpp and
tests/evaluator/review_near_pole_test.cpp.

Run from the repository root with the system interpreter (python3-mpmath):
    /usr/bin/python3 reference/review_values.py

Every parameter and z is a double; mpmath evaluates at exactly that double at
50 significant digits. Columns: name, re, im (%.17g). A row whose lnpfq is 1
holds the principal natural logarithm of the value.
"""

from named_values import write_table

# (name, a, b, z, lnpfq)
CASES = [
    # parameters within 1/2 of 1: the log-factorial estimate steps up there
    ("1F1 a near 1", [0.992], [0.744], -4.1411, 0),
    ("1F1 b near 1 log", [0.5], [0.992], -1000.0, 1),
    ("1F1 complex a near 1 log", [1.004 + 0.003j], [2.5], -200.0, 1),
    ("1F1 complex b near 1 log", [2.5], [1.006 - 0.004j], -300.0, 1),
    ("1F1 a = 0.6 log", [0.6], [1.45], -400.0, 1),
    ("1F1 b = 1.3", [1.7], [1.3], -60.0, 0),
    ("2F1 a and c near 1", [0.995, 1.5], [0.99], 0.6, 0),
    ("2F1 a near 1 complex z", [1.01, 0.45], [1.02], 0.3 + 0.5j, 0),
    # c - a1 - a2 next to an integer near the unit circle: summed directly
    ("2F1 c-a-b = 2+1e-6", [0.3, 0.7], [3.0 + 1e-6], 0.95, 0),
    ("2F1 c-a-b = 1e-14", [0.5, 0.5], [1.0 + 1e-14], 0.95, 0),
    ("2F1 c-a-b = 2+1e-10", [0.3, 0.7], [3.0 + 1e-10], 0.97, 0),
]


if __name__ == "__main__":
    write_table("review_values.py", "review_values.csv", CASES)
