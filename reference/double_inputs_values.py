#!/usr/bin/python3
"""Writes tests/data/double_inputs_values.csv: mpmath values for the calls of
tests/summation/double_inputs_test.cpp, series whose condition amplifies any
rounding of their decimal parameters and z, and small parameters.

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/double_inputs_values.py

Every parameter and z is a double; mpmath evaluates at exactly that double,
at 50 significant digits (the series 3F2 at z = 0.999, where mpmath's hyper
fails on whole parameters, by direct summation at 60 digits until the terms
fall below 1e-70 of the sum). Columns: name, a, b, z, lnpfq, value (%.17g).
"""

from mpmath import mp, mpf

from table import exact, exact_list, pfq_value, value17, write_table

# (name, a, b, z, lnpfq, summed directly)
CASES = [
    ("1F0 a=4 z=0.999", [4.0], [], 0.999, 0, False),
    ("3F2 a=2 2 2 b=1 1 z=0.999", [2.0, 2.0, 2.0], [1.0, 1.0], 0.999, 0, True),
    ("3F2 a=5 5 5 b=1 1 z=0.999", [5.0, 5.0, 5.0], [1.0, 1.0], 0.999, 0, True),
    ("P_200(0.7)", [-200.0, 201.0], [1.0], 0.15, 0, False),
    ("2F1 a=161.275 223.66 b=13.735 z=0.1833", [161.275, 223.66], [13.735], 0.1833, 0, False),
    ("2F1 a=-50.5 60 b=10 z=0.4", [-50.5, 60.0], [10.0], 0.4, 0, False),
    ("2F1 a=10 12 b=0.7 z=0.001", [10.0, 12.0], [0.7], 0.001, 0, False),
    ("1F1 a=3e-12 z=1", [3e-12], [1.0], 1.0, 0, False),
    ("2F1 a=1e-11 1 b=2 z=0.5", [1e-11, 1.0], [2.0], 0.5, 0, False),
    ("1F1 a=0.1 b=0.3 z=-7.7", [0.1], [0.3], -7.7, 0, False),
]


def summed(a, b, z):
    with mp.workdps(60):
        z = mpf(z)
        term = total = mpf(1)
        n = 0
        while True:
            num = z
            for x in a:
                num *= mpf(x) + n
            den = mpf(n + 1)
            for x in b:
                den *= mpf(x) + n
            term = term * num / den
            total += term
            n += 1
            if n > 100 and abs(term) < mpf(10) ** -70 * abs(total):
                return +total


def main():
    rows = []
    for name, a, b, z, lnpfq, direct in CASES:
        v = summed(a, b, z) if direct else pfq_value(a, b, z, lnpfq)
        rows.append([name, exact_list(a), exact_list(b), exact(z), lnpfq, value17(v)])
    write_table("double_inputs_values.csv", "reference/double_inputs_values.py (mpmath, 50 digits)",
                ["name", "a", "b", "z", "lnpfq", "value"], rows)


if __name__ == "__main__":
    main()
