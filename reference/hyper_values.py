#!/usr/bin/python3
"""Writes tests/data/hyper_values.csv: the named calls, with their mpmath
values, that the tests of the summation engine, of pfq's direct path and of
the continuation's screening compare with.

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/hyper_values.py

Every parameter and z is a double; mpmath evaluates at exactly that double,
at 50 significant digits. Columns: name, a, b, z, lnpfq, value (%.17g). A
row whose lnpfq is 1 holds the principal natural logarithm of the value.
"""

from table import exact, exact_list, pfq_value, value17, write_table

# (name, a, b, z, lnpfq)
CASES = [
    # the warnings case, with its zeroed parts already removed
    ("2F2 zeroed parts", [0.5, 1j], [2j, 3.0], 0.5j, 0),
    # series that end or not
    ("1F1 a=-2.5", [-2.5], [1.0], 0.5, 0),
    ("2F1 b=-5 terminating", [-3.0, 0.5], [-5.0], 0.5, 0),
    ("3F1 terminating", [-3.0, 2.0, 1.5], [4.0], 0.5, 0),
    ("1F3", [1.5], [2.0, 0.5, 3.25], -2.0, 0),
    ("4F2 terminating", [-2.0, 1.0, 1.5, 2.0], [3.0, 0.5], 0.5, 0),
    ("3F2 terminating at 1", [-3.0, 2.0, 1.5], [4.0, 2.5], 1.0, 0),
    # the estimate follows the terms to their first peak only
    ("1F1 near -3", [-2.992], [1.0], -100.0, 0),
    # 2F1 inside |z| < 0.9
    ("2F1 real", [0.5, 1.0], [1.5], 0.5, 0),
    ("2F1 negative z", [1.25, -0.75], [2.5], -0.8, 0),
    ("2F1 complex", [1 + 2j, 0.5 - 1j], [3 + 0.5j], 0.3 + 0.6j, 0),
    ("2F1 imaginary z", [3.0, 4.5], [1.25], 0.85j, 0),
    ("2F1 general", [0.3, -1.7], [0.45], -0.89, 0),
    ("2F1 real log", [0.5, 1.0], [1.5], 0.5, 1),
    ("2F1 complex log", [1 + 2j, 0.5 - 1j], [3 + 0.5j], 0.3 + 0.6j, 1),
    ("2F1 imaginary z log", [3.0, 4.5], [1.25], 0.85j, 1),
    # pfq's direct path at and near the unit circle
    ("2F1 |z|=0.9", [0.5, 1.0], [1.5], 0.9, 0),
    ("2F1 |z|=0.95 log", [0.5, 1.0], [1.5], 0.95, 1),
    ("2F2 |z|=0.95", [0.5, 1.0], [1.5, 2.0], 0.95j, 0),
    ("1F1 |z|=0.95", [0.5], [1.5], -0.95, 0),
    ("0F0 at 0.25-0.5i", [], [], 0.25 - 0.5j, 0),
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
    # a gamma argument far left with a small imaginary part: summed directly
    ("2F1 c=-15+0.5i", [0.5, 0.3], [-15.0 + 0.5j], 0.95, 0),
    ("2F1 c=-12.5-1.5i", [0.5, 0.3], [-12.5 - 1.5j], 0.95, 0),
]


def main():
    rows = [[name, exact_list(a), exact_list(b), exact(z), lnpfq, value17(pfq_value(a, b, z, lnpfq))]
            for name, a, b, z, lnpfq in CASES]
    write_table("hyper_values.csv", "reference/hyper_values.py (mpmath, 50 digits)",
                ["name", "a", "b", "z", "lnpfq", "value"], rows)


if __name__ == "__main__":
    main()
