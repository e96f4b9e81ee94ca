#!/usr/bin/python3
"""Writes tests/data/route_log_near_one_values.csv: mpmath values of ln pFq
for the calls of tests/evaluator/route_log_near_one_test.cpp, values near 1
(|ln F| from 1e-3 down to 1e-13) that the routes beside the series answer:
2F1 at z = 1 and on the annulus, p = q + 1 on the circle and at 1 (entry
pfq), and the continuations beyond the disc (entry function; on the cut
z > 1 the limit from below).

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/route_log_near_one_values.py

mpmath evaluates at exactly the given doubles, at 60 significant digits.
Columns: name, entry, a, b, z, value (%.17g).
"""

from mpmath import mp, mpc, hyper, log

from table import exact, exact_list, value17, write_table

T = 2.0**-40  # about 9.1e-13

# (name, entry, a, b, z)
CASES = [
    ("2F1(2^-40 0.5;2.5;1) Gauss", "pfq", [T, 0.5], [2.5], 1.0),
    ("2F1(2^-40 i 0.5;2.5;1) Gauss", "pfq", [complex(0.0, T), 0.5], [2.5], 1.0),
    ("2F1(1e-9 0.75;3.25;1) Gauss", "pfq", [1e-9, 0.75], [3.25], 1.0),
    ("2F1(2^-40 0.5;2.5;0.99)", "pfq", [T, 0.5], [2.5], 0.99),
    ("2F1(2^-40 0.5;2.5;-0.999)", "pfq", [T, 0.5], [2.5], -0.999),
    ("2F1(1e-6 0.5;1.5;0.3+0.93i)", "pfq", [1e-6, 0.5], [1.5], complex(0.3, 0.93)),
    ("3F2(2^-40 0.5 1;2.5 2;0.99)", "pfq", [T, 0.5, 1.0], [2.5, 2.0], 0.99),
    ("3F2(2^-40 0.5 1;2.5 2;1) at one", "pfq", [T, 0.5, 1.0], [2.5, 2.0], 1.0),
    ("3F2(1e-5 1 1;3 3;0.98i)", "pfq", [1e-5, 1.0, 1.0], [3.0, 3.0], complex(0.0, 0.98)),
    ("2F1(2^-40 0.5;2.5;-3)", "function", [T, 0.5], [2.5], -3.0),
    ("2F1(2^-40 0.5;2.5;3) cut", "function", [T, 0.5], [2.5], 3.0),
    ("2F1(1e-7 0.5;1.5;2+i)", "function", [1e-7, 0.5], [1.5], complex(2.0, 1.0)),
    ("3F2(2^-40 0.5 1;2.5 2;-3)", "function", [T, 0.5, 1.0], [2.5, 2.0], -3.0),
]


def value(a, b, z):
    with mp.workdps(60):
        Z = mpc(z)
        if Z.imag == 0 and Z.real > 1:
            Z = mpc(Z.real, -mp.mpf(10) ** -80)
        return +log(hyper([mpc(x) for x in a], [mpc(x) for x in b], Z))


def main():
    rows = []
    for name, entry, a, b, z in CASES:
        rows.append([name, entry, exact_list(a), exact_list(b), exact(z), value17(value(a, b, z))])
    write_table("route_log_near_one_values.csv", "reference/route_log_near_one_values.py (mpmath, 60 digits)",
                ["name", "entry", "a", "b", "z", "value"], rows)


if __name__ == "__main__":
    main()
