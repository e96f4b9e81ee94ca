#!/usr/bin/python3
"""Reference values for factor, the log-factorial estimate, from mpmath at 50 digits.

Writes tests/data/factor.csv: z, kind, value (25 digits).
kind "series": the nested Stirling series with three correction terms,
  0.5 ln(2 pi) + (z + 1/2) ln z - z + 1/(12 z) (1 - 1/(30 z^2) (1 - 2/(7 z^2))),
  evaluated exactly; for 0 < |z| < 1/2 it is taken at the least z + n with
  |z + n| >= 1 and ln(z + 1) + ... + ln(z + n) is subtracted.
kind "lngamma": ln Gamma(z + 1) itself (principal branch), for accuracy checks.
Logarithms are principal (argument in (-pi, pi]). Arguments are exact doubles.
Run with the system interpreter: /usr/bin/python3 reference/factor.py
"""
import mpmath as mp

from table import exact, value_digits, write_table

mp.mp.dps = 50

SERIES = [
    (2.0, 0.0), (2.5, 0.0), (10.0, 0.0), (0.5, 0.0), (-1.0, 0.0), (0.0, 1.0),
    (3.0, 4.0), (-2.5, 0.5), (-0.3, 0.6), (100.0, 0.0), (1e5, 0.0), (7.25, -3.5),
    (-0.5, 0.0), (0.0, -0.5), (-5.0, 0.0), (1.0, 1e-3),
    # stepped up: |z| < 1/2
    (-0.008, 0.0), (0.25, 0.0), (-0.4, 0.0), (0.0, 0.3), (0.1, -0.2),
    (-0.49, 0.0), (1e-10, 0.0), (-0.25, -0.25), (0.4999999999999999, 0.0),
    (-0.3, 0.2), (-0.2, -0.3),
]

# stepped-up arguments, for the accuracy check against ln Gamma itself
LNGAMMA = [(-0.008, 0.0), (0.25, 0.0), (-0.4, 0.0), (0.1, -0.2), (0.0, 0.3), (-0.25, -0.25)]


def stirling(z):
    return (mp.log(2 * mp.pi) / 2 + (z + mp.mpf(1) / 2) * mp.log(z) - z
            + (1 / (12 * z)) * (1 - (1 / (30 * z * z)) * (1 - 2 / (7 * z * z))))


def series(re, im):
    z = mp.mpc(re, im)
    if abs(z) >= mp.mpf(1) / 2:
        return stirling(z)
    logs = mp.mpc(0)
    w = z
    while True:
        w = w + 1
        logs += mp.log(w)
        if abs(w) >= 1:
            break
    return stirling(w) - logs


def main():
    rows = [[exact(complex(re, im)), "series", value_digits(series(re, im), 25)] for re, im in SERIES]
    rows += [[exact(complex(re, im)), "lngamma", value_digits(mp.loggamma(mp.mpc(re, im) + 1), 25)]
             for re, im in LNGAMMA]
    write_table("factor.csv", "reference/factor.py (mpmath, 50 digits)", ["z", "kind", "value"], rows)


if __name__ == "__main__":
    main()
