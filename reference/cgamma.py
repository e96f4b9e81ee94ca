#!/usr/bin/python3
"""Reference values of the complex gamma function, from mpmath at 40 digits.

Writes tests/data/cgamma.csv: z, lf, value (20 digits).
For lf = 1 the expected value is ln Gamma with the continuous (mpmath) phase;
the test compares the phase modulo 2 pi. For lf = 0 it is Gamma itself.
Run with the system interpreter: /usr/bin/python3 reference/cgamma.py
"""
import mpmath as mp

from table import exact, value_digits, write_table

mp.mp.dps = 40

# (re, im, lf); arguments are exact doubles.
CASES = [
    (3.5, 0.0, 1), (3.5, 0.0, 0), (0.5, 0.0, 0), (12.25, 0.0, 0),
    (-2.5, 0.0, 1), (-2.5, 0.0, 0), (-0.5, 0.0, 0), (-7.3, 0.0, 1), (-7.3, 0.0, 0),
    (1.5, 2.0, 1), (1.5, 2.0, 0), (0.2, -0.1, 1), (0.2, -0.1, 0), (15.0, -11.0, 0),
    (170.0, 0.0, 0), (200.0, 0.0, 1), (171.7, 0.0, 1),
    (1.0, 0.0, 0), (2.0, 0.0, 0), (1e-3, 0.0, 0), (9.99, 0.0, 0), (10.0, 0.0, 0),
    (-0.1, 1e-20, 0), (0.0, 1.0, 0), (-4.5, 3.25, 0),
    (-9.0, 0.5, 1), (2.0, 30.0, 1), (0.25, -40.0, 1), (50.5, 60.0, 1),
    (-100.5, 0.0, 1), (-1e6 - 0.5, 0.0, 1), (1e-300, 0.0, 1), (150.0, 0.0, 0),
    (171.6, 0.0, 0), (-175.5, 0.0, 0), (-180.5, 0.0, 1),
]


def value(re, im, lf):
    z = mp.mpc(re, im) if im != 0 else mp.mpf(re)
    if lf == 1:
        v = mp.loggamma(z)
        if im == 0 and re < 0:
            # real argument: ln|Gamma| and the phase 0 or pi of its sign
            g = mp.gamma(z)
            v = mp.mpc(mp.log(abs(g)), mp.pi if g < 0 else 0)
        return mp.mpc(v)
    return mp.mpc(mp.gamma(z))


def main():
    rows = [[exact(complex(re, im)), lf, value_digits(value(re, im, lf), 20)] for re, im, lf in CASES]
    write_table("cgamma.csv", "reference/cgamma.py (mpmath, 40 digits)", ["z", "lf", "value"], rows)


if __name__ == "__main__":
    main()
