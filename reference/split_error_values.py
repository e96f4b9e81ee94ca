#!/usr/bin/python3
"""Writes tests/data/split_error_values.csv: mpmath values for the calls of
tests/summation/split_error_warning_test.cpp, parameters next to a
non-positive integer or to zero and small z, where the split form's error on
the input can move the result, and calls beside them where it cannot.

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/split_error_values.py

Every parameter and z is a double; mpmath evaluates at exactly that double,
at 50 significant digits. Columns: name, a, b, z, lnpfq, value (%.17g). A
row whose lnpfq is 1 holds the principal natural logarithm of the value.
"""

from table import exact, exact_list, pfq_value, value17, write_table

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
    # numerators next to 0
    ("1F1 a=1e-9 z=30", [1e-9], [1.0], 30.0, 0),
    ("1F1 a=-2e-8-2e-10i z=28.76+6.34i", [-2e-8 - 2e-10j], [2.7738], 28.76 + 6.34j, 0),
    ("2F2 a=3.4e-11", [3.4e-11, 3.9259], [2.4463, 1.3555], 24.9831, 0),
    ("2F1 a=1e-8 z=0.95", [1e-8, 2.5], [0.5], 0.95, 0),
    ("1F1 a=1e-9 z=0.5 log", [1e-9], [1.0], 0.5, 1),
    ("1F1 a=1e-6 z=-3 log", [1e-6], [2.0], -3.0, 1),
    ("1F1 a=1.58e-11 z=-44.8653", [1.58e-11], [0.5975], -44.8653, 0),
    # a sum the loop's stopping test ends before terms that weigh
    ("1F1 b=-22.999999999887422 z=-2.9302", [-0.7824], [-22.999999999887422], -2.9302, 0),
    # small z
    ("1F1 z=1e-11 log", [1.0], [2.0], 1e-11, 1),
    ("1F1 z=1e-6 log", [1.0], [2.0], 1e-6, 1),
    ("0F1 z=1e-4 log", [], [3.0], 1e-4, 1),
    ("1F1 b=1e-6 z=1e-5", [1.0], [1e-6], 1e-5, 0),
    ("1F1 z=1e-11", [1.0], [2.0], 1e-11, 0),
    # parts below 2^-10, off the grid of the split form
    ("1F1 b=1e-12", [1.0], [1e-12], 1.0, 0),
    ("1F1 b=1e-13 z=-2", [0.5], [1e-13], -2.0, 0),
    ("1F1 b=1e-15", [1.0], [1e-15], 1.0, 0),
    ("1F1 b=-1+1e-12i", [1.0], [-1 + 1e-12j], 2.0, 0),
    ("1F1 a=-2+1e-12i", [-2 + 1e-12j], [1.0], 50.0, 0),
    ("1F1 a=-2+1e-14i", [-2 + 1e-14j], [1.0], 50.0, 0),
    ("1F1 a=3e-12 z=30", [3e-12], [1.0], 30.0, 0),
    ("1F1 a=1e-13 z=30 log", [1e-13], [1.0], 30.0, 1),
    ("1F1 z=1e-13", [1.0], [2.0], 1e-13, 0),
    ("2F1 a=1e-12 z=0.95", [1e-12, 2.5], [0.5], 0.95, 0),
    # ordinary calls, and ones whose closeness to -n does not matter
    ("1F1 a=-2.992+0.001i", [-2.992 + 0.001j], [1.0], -100.0, 0),
    ("1F1 a=-2.5", [-2.5], [1.0], 20.0, 0),
    ("1F1 b=-2.5", [1.0], [-2.5], 3.0, 0),
    ("2F1 b=0.1", [0.3, 0.7], [0.1], 0.05, 0),
    ("1F1 b=0.02 log", [0.5], [0.02], -30.0, 1),
    ("1F1 complex b=-0.7+0.2i", [1 + 2j], [-0.7 + 0.2j], 4.0, 0),
    ("1F0 z=0.1+0.05i log", [3.88], [], 0.1 + 0.05j, 1),
    ("1F1 a=1e-9", [1e-9], [1.0], 0.5, 0),
    ("2F1 a=1e-7 z=0.3", [1e-7, 0.5], [1.5], 0.3, 0),
    ("1F1 a=1e-8-2e-8i z=-0.5", [1e-8 - 2e-8j], [1.0], -0.5, 0),
    ("2F1 a=1e-4 z=0.99", [1e-4, 1.0], [2.0], 0.99, 0),
    ("1F1 a=-1.0957825700615401e-07 z=8.4403",
     [-1.0957825700615401e-07], [2.6287], 8.4403, 0),
    # parameters next to -n whose terms weigh little
    ("1F1 a=-1.99999999 z=0.5", [-1.99999999], [1.0], 0.5, 0),
    ("1F1 a=-1.99999999 z=0.5 log", [-1.99999999], [1.0], 0.5, 1),
    ("1F1 a=-3+1e-9i z=1", [-3 + 1e-9j], [2.0], 1.0, 0),
    ("2F1 a=-4.0000001 z=0.2", [-4.0000001, 1.5], [2.5], 0.2, 0),
    ("1F1 b=-100.00001", [1.0], [-100.00001], 0.5, 0),
    ("3F2 a=-8 -4.7953 -4.0015", [-8.0, -4.7953, -4.0015], [4.7164, 7.1652], -0.7291, 0),
    ("1F1 b=-6.0000001 z=-0.05", [1.0], [-6.0000001], -0.05, 0),
    ("1F1 b=-50.000000017629134 z=-9.5882", [-0.5721], [-50.000000017629134], -9.5882, 0),
    ("2F1 a=-2 ends before b=-3.0000001", [-2.0, 1.0], [-3.0000001], 0.5, 0),
    ("2F1 a=-2 ends before a=-4.9999999", [-2.0, -4.9999999], [1.0], 0.5, 0),
    ("2F2 a and b both -1.99999999", [-1.99999999, 1.0], [-1.99999999, 3.0], 2.0, 0),
]


def main():
    rows = [[name, exact_list(a), exact_list(b), exact(z), lnpfq, value17(pfq_value(a, b, z, lnpfq))]
            for name, a, b, z, lnpfq in CASES]
    write_table("split_error_values.csv", "reference/split_error_values.py (mpmath, 50 digits)",
                ["name", "a", "b", "z", "lnpfq", "value"], rows)


if __name__ == "__main__":
    main()
