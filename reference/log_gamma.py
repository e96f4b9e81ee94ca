#!/usr/bin/python3
"""Reference values of ln Gamma(x) where cgamma's own Stirling series needs
help (left of the imaginary axis, |x| >= 10, |Im x| < 6), and a few ordinary
points, from mpmath at 40 digits. Writes tests/data/log_gamma.csv: x (re, im),
ln Gamma(x) (re, im; the imaginary part modulo 2 pi is what counts).
Run from the repository root:
    /usr/bin/python3 reference/log_gamma.py
"""
import os

import mpmath as mp

mp.mp.dps = 40

POINTS = [
    -15 + 0.5j, -12.5 - 1.5j, -10.25 + 5.9j, -40.75 + 1e-3j, -1e6 + 0.25j, -2.1482e139 + 0.5j,
    -3e9 + 2j, 0.5 + 1j, 12.5 - 3j, -15 + 7j, 2.5, -2.5,
]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data",
                       "log_gamma.csv")
    with open(out, "w") as f:
        f.write("x_re,x_im,lg_re,lg_im\n")
        for p in POINTS:
            x = complex(p)
            v = mp.loggamma(mp.mpc(x))
            f.write("%.17g,%.17g,%.17g,%.17g\n" % (x.real, x.imag, float(v.real), float(v.imag)))


if __name__ == "__main__":
    main()
