#!/usr/bin/python3
"""Writes tests/data/log_near_one_values.csv: mpmath values of ln pFq for the
calls of tests/summation/log_near_one_test.cpp, series whose value lies near
1 (1 + w: |w| from 1e-3 down to 1e-14, and far below, where SUM - DENOM
needs more digits than the sum; real and complex; and 0.1 on either side of
the bound where the summation changes how it forms the logarithm).

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/log_near_one_values.py

Every parameter and z is a double the summation holds exactly (|x| >= 2^-10
or a multiple of 2^-62); mpmath evaluates at exactly that double, at 100
significant digits, so that ln(1 + w) keeps more than 40 of them. Columns:
name, a, b, z, lnpfq, value (%.17g).
"""

from table import exact, exact_list, pfq_value, value17, write_table

T = 2.0**-40  # about 9.1e-13

# (name, a, b, z)
CASES = [
    ("1F1(1;2;2^-10)", [1.0], [2.0], 2.0**-10),
    ("1F1(1;2;2^-20)", [1.0], [2.0], 2.0**-20),
    ("1F1(1;2;2^-30)", [1.0], [2.0], 2.0**-30),
    ("1F1(1;2;2^-40)", [1.0], [2.0], T),
    ("1F1(1;2;2^-46)", [1.0], [2.0], 2.0**-46),
    ("1F1(1;2;-2^-46)", [1.0], [2.0], -(2.0**-46)),
    ("1F1(1;2;2^-56)", [1.0], [2.0], 2.0**-56),
    ("1F1(1;2;2^-62(1-i))", [1.0], [2.0], complex(2.0**-62, -(2.0**-62))),
    ("2F1(2^-62 1;1;2^-62)", [2.0**-62, 1.0], [1.0], 2.0**-62),
    ("2F1(2^-62 2^-62;1;2^-62(1+i))", [2.0**-62, 2.0**-62], [1.0], complex(2.0**-62, 2.0**-62)),
    ("1F1(2^-46;1;1)", [2.0**-46], [1.0], 1.0),
    ("1F1(2^-30;1;0.5)", [2.0**-30], [1.0], 0.5),
    ("1F0(-1;;2^-44)", [-1.0], [], 2.0**-44),
    ("2F1(2^-40 1;1.5;0.5)", [T, 1.0], [1.5], 0.5),
    ("2F1(0.5 1;1.5;-2^-24)", [0.5, 1.0], [1.5], -(2.0**-24)),
    ("3F2(1 1 1;2 2;2^-36)", [1.0, 1.0, 1.0], [2.0, 2.0], 2.0**-36),
    ("1F1(1;2;2^-40(1+i))", [1.0], [2.0], complex(T, T)),
    ("1F1(1;2;2^-40 i)", [1.0], [2.0], complex(0.0, T)),
    ("0F1(;1.5;-2^-20 i)", [], [1.5], complex(0.0, -(2.0**-20))),
    ("2F1(2^-44 1;1.5;0.5+0.25i)", [2.0**-44, 1.0], [1.5], complex(0.5, 0.25)),
    ("1F1(2^-40 i;1;-0.75)", [complex(0.0, T)], [1.0], -0.75),
    ("2F1(1+i 1;2;2^-12(1-i))", [complex(1.0, 1.0), 1.0], [2.0], complex(2.0**-12, -(2.0**-12))),
    ("1F1(1;0.3+0.7i;2^-40)", [1.0], [complex(0.3, 0.7)], T),
    ("2F1(0.5+0.1i 1;1.3-0.2i;2^-30 i)", [complex(0.5, 0.1), 1.0], [complex(1.3, -0.2)],
     complex(0.0, 2.0**-30)),
    ("1F1(0.7i;2.1+0.4i;-2^-44(1+i))", [complex(0.0, 0.7)], [complex(2.1, 0.4)],
     complex(-(2.0**-44), -(2.0**-44))),
    ("1F1(1;2;0.2)", [1.0], [2.0], 0.2),
    ("1F1(1;2;0.3)", [1.0], [2.0], 0.3),
    ("1F1(1;2;0.25i)", [1.0], [2.0], complex(0.0, 0.25)),
]


def main():
    rows = []
    for name, a, b, z in CASES:
        v = pfq_value(a, b, z, 1, dps=100)
        rows.append([name, exact_list(a), exact_list(b), exact(z), 1, value17(v)])
    write_table("log_near_one_values.csv", "reference/log_near_one_values.py (mpmath, 100 digits)",
                ["name", "a", "b", "z", "lnpfq", "value"], rows)


if __name__ == "__main__":
    main()
