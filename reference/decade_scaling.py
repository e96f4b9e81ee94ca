#!/usr/bin/python3
"""Reference values of the decade scaling of a leading value of binary
exponent e (base 2^25): E10 = 25 (e - 2) log10(2), from mpmath at 40 digits.
Writes tests/data/decade_scaling.csv in the format of reference/table.py:
e (exact), floor = floor(E10), p = 10^(E10 - floor(E10)) rounded to a double.
Run from the repository root:
    /usr/bin/python3 reference/decade_scaling.py
"""
import random

import mpmath as mp

from table import write_table

mp.mp.dps = 40

EXPONENTS = [0, 1, 2, 3, -1, -2, 12, -12, 41, 100, -100, 1000, -1000, 40000, -40000,
             10**6, -10**6, 10**7 + 3, -(10**7) - 3, 1.3e8, -1.3e8]


def main():
    gen = random.Random(20261226)
    es = list(EXPONENTS)
    for scale in (1e2, 1e4, 1e6, 1.3e8):
        es += [float(int(gen.uniform(-scale, scale))) for _ in range(40)]
    rows = []
    for e in es:
        e10 = 25 * (mp.mpf(e) - 2) * mp.log10(2)
        fl = mp.floor(e10)
        rows.append((repr(float(e)), int(fl), "%.17g" % float(mp.power(10, e10 - fl))))
    write_table("decade_scaling.csv", "reference/decade_scaling.py (mpmath, 40 digits)",
                ["e", "floor", "p"], rows)


if __name__ == "__main__":
    main()
