#!/usr/bin/python3
"""Reference values of the complex digamma function psi(x), from mpmath at 40
digits. Writes tests/data/digamma.csv in the format of reference/table.py:
x (exact), value = psi(x). Run from the repository root:
    /usr/bin/python3 reference/digamma.py
"""
import mpmath as mp

from table import exact, value17, write_table

mp.mp.dps = 40

POINTS = [
    1, 2, 0.5, 1e-8, 3.25, 9.99, 10, 12.5, 100.5, 1e6,
    -0.5, -1.5, -2.75, -10.25, -1e-8, -3 + 1e-9, -100.3,
    0.5 + 1j, 2 - 3j, 1e-3j, -0.5 + 0.25j, -7.5 - 2j, -12 + 0.5j, 0.25 + 20j,
    -3 + 1e-6j, 15 + 15j, -40 + 3j, 1 + 300j,
]


def main():
    rows = [(exact(p), value17(mp.digamma(mp.mpc(complex(p))))) for p in POINTS]
    write_table("digamma.csv", "reference/digamma.py (mpmath, 40 digits)", ["x", "value"], rows)


if __name__ == "__main__":
    main()
