#!/usr/bin/python3
"""Writes tests/data/split_error_values.csv: mpmath values for the calls of
tests/summation/split_error_warning_test.cpp, parameters next to a
non-positive integer and small z, where the split form's error on the input
can move the result, and ordinary calls beside them.

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/split_error_values.py

Every parameter and z is a double; mpmath evaluates at exactly that double,
at 50 significant digits. Columns: name, re, im (%.17g). A row whose lnpfq
is 1 holds the principal natural logarithm of the value.
"""

from named_values import write_table

# (name, a, b, z, lnpfq)
CASES = [
    # denominators next to 0 and to -n
    ("1F1 b=1e-9", [0.5], [1e-9], -2.0, 0),
    ("2F1 b=3e-8", [1.0, 1.0], [3e-8], 0.5, 0),
    ("1F1 b=1e-7", [1.0], [1e-7], 1.0, 0),
    ("1F1 b=1e-5", [1.0], [1e-5], 1.0, 0),
    ("1F1 b=-2.9999999", [1.0], [-2.9999999], 0.5, 0),
    ("0F2 b=-2.88508e-08", [], [-2.88508e-08, 1.9237], 4.2209, 0),
    ("2F2 b=3.22135e-07", [0.7123, 1.5307], [3.22135e-07, 3.1295], -9.8491, 0),
    ("1F1 b=-1+1e-8i", [1.0], [-1 + 1e-8j], 2.0, 0),
    ("2F1 b=1e-7-2e-7i", [0.5, 1.0], [1e-7 - 2e-7j], 0.3, 0),
    ("1F1 b=-4.9999", [1.5], [-4.9999], 3.0, 0),
    ("1F1 b=-4.9999 log", [1.5], [-4.9999], 3.0, 1),
    # numerators next to -n
    ("1F1 a=-1.99999999", [-1.99999999], [1.0], 200.0, 0),
    ("1F1 a=-2+1e-9i", [-2 + 1e-9j], [1.0], 50.0, 0),
    ("1F1 a=-3.0000001+1e-7i", [-3.0000001 + 1e-7j], [2.0], 30.0, 0),
    ("1F1 a=-2.001", [-2.001], [1.0], 20.0, 0),
    ("2F2 a=-1.9999999 b=-3.000001", [-1.9999999, 1.5], [-3.000001, 2.5], 12.0, 0),
    ("1F1 a=-2+1e-13", [-2 + 1e-13], [1.0], 200.0, 0),
    # small z
    ("1F1 z=1e-11 log", [1.0], [2.0], 1e-11, 1),
    ("1F1 z=1e-6 log", [1.0], [2.0], 1e-6, 1),
    ("0F1 z=1e-4 log", [], [3.0], 1e-4, 1),
    ("1F1 b=1e-6 z=1e-5", [1.0], [1e-6], 1e-5, 0),
    ("1F1 z=1e-11", [1.0], [2.0], 1e-11, 0),
    # ordinary calls, and ones whose closeness to -n does not matter
    ("1F1 a=-2.992+0.001i", [-2.992 + 0.001j], [1.0], -100.0, 0),
    ("1F1 a=-2.5", [-2.5], [1.0], 20.0, 0),
    ("1F1 b=-2.5", [1.0], [-2.5], 3.0, 0),
    ("2F1 b=0.1", [0.3, 0.7], [0.1], 0.05, 0),
    ("1F1 b=0.02 log", [0.5], [0.02], -30.0, 1),
    ("1F1 complex b=-0.7+0.2i", [1 + 2j], [-0.7 + 0.2j], 4.0, 0),
    ("1F0 z=0.1+0.05i log", [3.88], [], 0.1 + 0.05j, 1),
    ("1F1 a=1e-9", [1e-9], [1.0], 0.5, 0),
    ("2F1 a=-2 ends before b=-3.0000001", [-2.0, 1.0], [-3.0000001], 0.5, 0),
    ("2F1 a=-2 ends before a=-4.9999999", [-2.0, -4.9999999], [1.0], 0.5, 0),
    ("2F2 a and b both -1.99999999", [-1.99999999, 1.0], [-1.99999999, 3.0], 2.0, 0),
]


if __name__ == "__main__":
    write_table("split_error_values.py", "split_error_values.csv", CASES)
