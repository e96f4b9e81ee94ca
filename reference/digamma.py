#!/usr/bin/python3
"""Reference values of the complex digamma function psi(x), from mpmath at 40
digits. Writes tests/data/digamma.csv: x (re, im), psi(x) (re, im), each x an
exact double. Run from the repository root:
    /usr/bin/python3 reference/digamma.py
"""
import os

import mpmath as mp

mp.mp.dps = 40

POINTS = [
    1, 2, 0.5, 1e-8, 3.25, 9.99, 10, 12.5, 100.5, 1e6,
    -0.5, -1.5, -2.75, -10.25, -1e-8, -3 + 1e-9, -100.3,
    0.5 + 1j, 2 - 3j, 1e-3j, -0.5 + 0.25j, -7.5 - 2j, -12 + 0.5j, 0.25 + 20j,
    -3 + 1e-6j, 15 + 15j, -40 + 3j, 1 + 300j,
]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data",
                       "digamma.csv")
    with open(out, "w") as f:
        f.write("x_re,x_im,psi_re,psi_im\n")
        for p in POINTS:
            x = complex(p)
            v = mp.digamma(mp.mpc(x))
            f.write("%.17g,%.17g,%.17g,%.17g\n" % (x.real, x.imag, float(v.real), float(v.imag)))


if __name__ == "__main__":
    main()
