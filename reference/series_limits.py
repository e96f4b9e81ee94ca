#!/usr/bin/python3
"""Writes tests/data/series_limits.csv: mpmath values of calls at the limits
of the series path, in four families:
- overflow: exp and 1F1 at complex z whose value lies near or beyond the
  double range (fits: 1 where both parts of the value are finite doubles);
- log_near_one: p = q + 1 with 0.99 <= |z| < 1, where the sum takes
  thousands of terms;
- long_sum: 1F0 to 4F3 near |z| = 1 at exact binary inputs, sums of
  hundreds to tens of thousands of terms;
- divergent: 2F0 and 3F1 (p > q + 1), whose series diverges; mpmath gives
  the Borel sum, which the sum truncated at its smallest term approximates.

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/series_limits.py

Every parameter and z is a double; mpmath evaluates at exactly that double,
at 40 significant digits. Columns: name, family, a, b, z, fits, value,
log. value is the function's value to 20 digits (beyond the double range
where fits is 0), log its principal logarithm (%.17g).
"""

from mpmath import mp, mpc, hyper, log, nstr

from table import exact, exact_list, write_table

# (name, family, a, b, z)
CASES = [
    ("exp 740+3i", "overflow", [], [], 740 + 3j),
    ("exp 710+3i", "overflow", [], [], 710 + 3j),
    ("exp 709.5+2i", "overflow", [], [], 709.5 + 2j),
    ("exp 709+100i", "overflow", [], [], 709 + 100j),
    ("exp 709.7+0.6i", "overflow", [], [], 709.7 + 0.6j),
    ("exp 705+3i", "overflow", [], [], 705 + 3j),
    ("exp 650-40i", "overflow", [], [], 650 - 40j),
    ("1F1(2.5;0.5) 700+3i", "overflow", [2.5], [0.5], 700 + 3j),
    ("1F1(2.5;0.5) 690+3i", "overflow", [2.5], [0.5], 690 + 3j),
    ("1F1(1;2) 712+50i", "overflow", [1.0], [2.0], 712 + 50j),
    ("1F0(8) 0.9990234375", "log_near_one", [8.0], [], 0.9990234375),
    ("3F2(8 1 1;2 2) 0.99951171875", "log_near_one", [8.0, 1.0, 1.0], [2.0, 2.0], 0.99951171875),
    ("1F0(3.5) 0.995i", "log_near_one", [3.5], [], 0.995j),
    ("1F0(-2.25) -0.9975", "log_near_one", [-2.25], [], -0.9975),
    ("3F2(2.5 1.5 1;3 0.75) 0.99+0.05i", "log_near_one", [2.5, 1.5, 1.0], [3.0, 0.75], 0.99 + 0.05j),
    ("4F3(1.5 2 2 0.5;1 1 3) -0.998", "log_near_one", [1.5, 2.0, 2.0, 0.5], [1.0, 1.0, 3.0], -0.998),
    ("3F2(6 3 1;2 2) 0.998046875", "long_sum", [6.0, 3.0, 1.0], [2.0, 2.0], 0.998046875),
    ("4F3(4 4 2 1;2 2 2) 0.998046875", "long_sum", [4.0, 4.0, 2.0, 1.0], [2.0, 2.0, 2.0], 0.998046875),
    ("3F2(5 2.5 1.5;1.5 2) -0.998046875", "long_sum", [5.0, 2.5, 1.5], [1.5, 2.0], -0.998046875),
    ("1F0(6) 0.9990234375", "long_sum", [6.0], [], 0.9990234375),
    ("3F2(3 3 3;1.25 1.5) 0.99609375i", "long_sum", [3.0, 3.0, 3.0], [1.25, 1.5], 0.99609375j),
    ("3F2(1 1 1;2 2) 0.9921875", "long_sum", [1.0, 1.0, 1.0], [2.0, 2.0], 0.9921875),
    ("2F0(1 1) 0.01", "divergent", [1.0, 1.0], [], 0.01),
    ("2F0(1 1) 0.02+0.01i", "divergent", [1.0, 1.0], [], 0.02 + 0.01j),
    ("2F0(0.5 1.5) -0.02", "divergent", [0.5, 1.5], [], -0.02),
    ("2F0(0.5 0.5) -0.05", "divergent", [0.5, 0.5], [], -0.05),
    ("2F0(1 1) 0.03", "divergent", [1.0, 1.0], [], 0.03),
    ("2F0(2.5 -0.5) 0.9i", "divergent", [2.5, -0.5], [], 0.9j),
    ("3F1(1 1 1;2) -0.02", "divergent", [1.0, 1.0, 1.0], [2.0], -0.02),
    ("3F1(0.5 1.5 1;2.5) -0.004", "divergent", [0.5, 1.5, 1.0], [2.5], -0.004),
    ("3F1(1 1 1;2) 0.5", "divergent", [1.0, 1.0, 1.0], [2.0], 0.5),
]


def main():
    rows = []
    for name, family, a, b, z in CASES:
        with mp.workdps(40):
            v = mpc(hyper([mpc(x) for x in a], [mpc(x) for x in b], mpc(z)))
            lv = log(v)
            fits = int(abs(v.real) < 2 ** 1024 and abs(v.imag) < 2 ** 1024)
            rows.append([name, family, exact_list(a), exact_list(b), exact(z), fits,
                         f"{nstr(v.real, 20)}:{nstr(v.imag, 20)}",
                         "%.17g:%.17g" % (float(lv.real), float(lv.imag))])
    write_table("series_limits.csv", "reference/series_limits.py (mpmath, 40 digits)",
                ["name", "family", "a", "b", "z", "fits", "value", "log"], rows)


if __name__ == "__main__":
    main()
