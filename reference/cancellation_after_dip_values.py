#!/usr/bin/python3
"""Writes tests/data/cancellation_after_dip_values.csv: mpmath values for the
calls of tests/summation/cancellation_after_dip_test.cpp, series whose terms
dip after a numerator just past a negative integer and then rise, far above
the first peak, before they cancel: 1F1 and 2F2 with large |z| of the
opposite sign, 2F1 with a large second numerator, real and complex, values
and logarithms, and a few with fewer significant figures asked for.

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/cancellation_after_dip_values.py

Every parameter and z is a double; mpmath evaluates at exactly that double,
at 50 significant digits, and the value is checked against one at 80.
Columns: name, a, b, z, lnpfq, nsig, value (%.17g). A row whose lnpfq is 1
holds the principal natural logarithm of the value.
"""

from mpmath import mpf

from table import exact, exact_list, pfq_value, value17, write_table

# (name, a, b, z, lnpfq, nsig)
CASES = [
    # 1F1, real
    ("1F1 a=-6.04337 z=-272.177", [-6.04337], [0.609], -272.177, 0, 15),
    ("1F1 a=-6.0004337 z=-272.177", [-6.0004337], [0.609], -272.177, 0, 15),
    ("1F1 a=-6.0000004337 z=-272.177", [-6.0000004337], [0.609], -272.177, 0, 15),
    ("1F1 a=-10.05 z=-500", [-10.05], [2.2], -500.0, 0, 15),
    ("1F1 a=-10.005 z=-500", [-10.005], [2.2], -500.0, 0, 15),
    # 1F1, complex
    ("1F1 a=-6.04337+0.01i", [-6.04337 + 0.01j], [0.609], -272.177, 0, 15),
    ("1F1 z=-272.177+3i", [-6.04337], [0.609], -272.177 + 3j, 0, 15),
    ("1F1 a=-6.0004337+1e-4i b=0.609-0.2i z=-272.177-10i",
     [-6.0004337 + 1e-4j], [0.609 - 0.2j], -272.177 - 10j, 0, 15),
    # logarithms
    ("1F1 a=-6.04337 z=-272.177 log", [-6.04337], [0.609], -272.177, 1, 15),
    ("1F1 a=-6.0004337+1e-4i b=0.609-0.2i z=-272.177-10i log",
     [-6.0004337 + 1e-4j], [0.609 - 0.2j], -272.177 - 10j, 1, 15),
    ("1F1 a=-30.0000004337 z=-3000 log", [-30.0000004337], [0.609], -3000.0, 1, 15),
    # 2F2
    ("2F2 a=-9.03 z=-320", [-9.03, 1.3], [0.609, 1.7], -320.0, 0, 15),
    ("2F2 a=-9.03 z=-450", [-9.03, 1.3], [0.609, 1.7], -450.0, 0, 15),
    ("2F2 a=-9.0021 z=-450", [-9.0021, 1.3], [0.609, 1.7], -450.0, 0, 15),
    ("2F2 a=-9.0021 z=-450 log", [-9.0021, 1.3], [0.609, 1.7], -450.0, 1, 15),
    # 2F1 with a large second numerator
    ("2F1 a=-3.03 120 z=-0.85", [-3.03, 120.0], [1.5], -0.85, 0, 15),
    ("2F1 a=-3.0021 120 z=-0.85", [-3.0021, 120.0], [1.5], -0.85, 0, 15),
    ("2F1 a=-6.03 60 z=-0.85", [-6.03, 60.0], [1.5], -0.85, 0, 15),
    ("2F1 a=-6.0021 60 z=-0.85", [-6.0021, 60.0], [1.5], -0.85, 0, 15),
    ("2F1 a=-6.0021 120 z=-0.6", [-6.0021, 120.0], [1.5], -0.6, 0, 15),
    # fewer significant figures
    ("1F1 a=-6.04337 z=-272.177 nsig 5", [-6.04337], [0.609], -272.177, 0, 5),
    ("1F1 a=-6.04337 z=-272.177 nsig 7", [-6.04337], [0.609], -272.177, 0, 7),
    ("1F1 a=-6.0004337 z=-272.177 nsig 10", [-6.0004337], [0.609], -272.177, 0, 10),
]


def checked_value(a, b, z, lnpfq):
    v = pfq_value(a, b, z, lnpfq)
    w = pfq_value(a, b, z, lnpfq, dps=80)
    assert abs(v - w) <= mpf(10) ** -30 * max(abs(w), 1), (a, b, z, v, w)
    return v


def main():
    rows = [[name, exact_list(a), exact_list(b), exact(z), lnpfq, nsig,
             value17(checked_value(a, b, z, lnpfq))]
            for name, a, b, z, lnpfq, nsig in CASES]
    write_table("cancellation_after_dip_values.csv",
                "reference/cancellation_after_dip_values.py (mpmath, 50 digits)",
                ["name", "a", "b", "z", "lnpfq", "nsig", "value"], rows)


if __name__ == "__main__":
    main()
