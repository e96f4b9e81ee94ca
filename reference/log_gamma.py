#!/usr/bin/python3
"""Reference values of ln Gamma(x) where cgamma's own Stirling series needs
help (left of the imaginary axis, |x| >= 10, |Im x| < 6), and a few ordinary
points, from mpmath at 40 digits. Writes tests/data/log_gamma.csv in the
format of reference/table.py: x (exact), value = ln Gamma(x) (the imaginary
part modulo 2 pi is what counts). Run from the repository root:
    /usr/bin/python3 reference/log_gamma.py
"""
import mpmath as mp

from table import exact, value17, write_table

mp.mp.dps = 40

POINTS = [
    -15 + 0.5j, -12.5 - 1.5j, -10.25 + 5.9j, -40.75 + 1e-3j, -1e6 + 0.25j, -2.1482e139 + 0.5j,
    -3e9 + 2j, 0.5 + 1j, 12.5 - 3j, -15 + 7j, 2.5, -2.5,
]


def main():
    rows = [(exact(p), value17(mp.loggamma(mp.mpc(complex(p))))) for p in POINTS]
    write_table("log_gamma.csv", "reference/log_gamma.py (mpmath, 40 digits)", ["x", "value"], rows)


if __name__ == "__main__":
    main()
