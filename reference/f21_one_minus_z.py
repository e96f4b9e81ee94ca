#!/usr/bin/python3
"""Reference values of 2F1(a1, a2; c; z) near the unit circle, from mpmath.

Writes tests/data/f21_one_minus_z.csv, one case a row: a (a1 a2), b (c), z,
the value of 2F1 (20 digits), and the cancellation factor of the connection
formula's two halves.
Every number is a double; mpmath evaluates at the exact double values with
50 digits. Rows with |1 - z| < 1 are evaluated by the 1 - z formula, the others
by direct summation. Run with the system interpreter:
    /usr/bin/python3 reference/f21_one_minus_z.py
"""
import math

import mpmath as mp

from table import exact, exact_list, on_circle, value_digits, write_table

mp.mp.dps = 50


# Screening of c - a1 - a2 (kept in step with the evaluator): next to an
# integer the case is summed directly.
def screened(s):
    n = math.trunc(s.real + 0.5) if s.real >= 0 else math.trunc(s.real - 0.5)
    d = abs(s - n)
    return d < 0.05 if n != 0 else d < 1e-4


def cancellation(a1, a2, c, z):
    """(|T1| + |T2|) / |T1 + T2| of the connection formula: the factor by which
    the errors of its two halves grow in the sum; 1 where it is not used."""
    s = c - a1 - a2
    if abs(1 - z) >= 1 or z == 1 or screened(s):
        return mp.mpf(1)
    a1, a2, c, z = (mp.mpc(v.real, v.imag) for v in (a1, a2, c, z))
    g = mp.gamma
    t1 = g(c) * g(c - a1 - a2) / (g(c - a1) * g(c - a2)) * mp.hyp2f1(a1, a2, a1 + a2 - c + 1, 1 - z)
    t2 = ((1 - z) ** (c - a1 - a2) * g(c) * g(a1 + a2 - c) / (g(a1) * g(a2))
          * mp.hyp2f1(c - a1, c - a2, c - a1 - a2 + 1, 1 - z))
    return (abs(t1) + abs(t2)) / abs(t1 + t2)


# (a1, a2, c, z)
CASES = [
    # real parameters, real z
    (0.3, 0.7, 1.9, 0.95),
    (0.5, 0.5, 1.7, 0.99),
    (1.0, 1.5, 3.2, 0.999),
    (0.25, 0.6, 1.4, 0.905),
    (2.5, -0.7, 1.3, 0.97),
    (-1.5, 0.25, 0.8, 0.93),
    (3.3, 1.1, 2.2, 0.92),
    (0.1, 0.2, 0.4, 0.9999999),
    (1.0, 1.0, 2.5, 0.96),
    (5.5, 3.2, 10.1, 0.95),
    (10.0, 12.0, 25.5, 0.97),
    (0.3, 0.64, 2.0, 0.95),       # c - a1 - a2 = 1.06, just outside the screen
    (0.5, 0.5, 1.0002, 0.95),     # c - a1 - a2 = 2e-4, just outside the screen
    # z = 1 (Gauss's sum)
    (1.2, 2.3, 4.1, 1.0),
    (0.3, 0.4, 2.5, 1.0),
    (2.0, 0.5, complex(4.2, 1.0), 1.0),
    # complex parameters and arguments
    (1.0, complex(2.0, 1.0), 3.5, on_circle(math.pi / 4)),
    (complex(0.5, 0.5), 0.3, complex(1.2, -0.4), 0.95),
    (complex(1.0, 2.0), complex(1.0, -2.0), 3.7, 0.98),
    (0.2, 0.3, complex(1.0, 3.0), complex(0.91, 0.3)),
    (complex(0.7, -0.2), complex(1.3, 0.1), complex(2.9, 0.5), complex(0.6, 0.75)),
    (0.5, 0.75, 1.9, complex(0.5, 0.8)),
    (complex(1.1, 0.3), 0.4, complex(2.0, -0.2), complex(0.999, 0.001)),
    (complex(1.5, 0.5), 2.0, 2.7, 0.94),  # Re(c - a1 - a2) < 0
    # on the unit circle
    (0.4, 0.9, 2.1, on_circle(math.pi / 6)),
    (1.5, complex(0.5, 1.0), 3.3, on_circle(-math.pi / 5)),
    (0.3, 0.6, 1.6, on_circle(0.1)),
    (complex(0.2, 0.1), complex(0.3, -0.2), complex(1.8, 0.3), on_circle(1.0)),
    # c - a1 - a2 next to an integer, or gamma products beyond the double
    # range: handed to direct summation
    (0.3, 0.7, 3.0 + 1e-6, 0.95),
    (0.5, 0.5, 1.0 + 1e-14, 0.95),
    (0.3, 0.7, 3.0 + 1e-10, 0.97),
    (0.3, 0.66, 2.0, 0.95),                 # 1.04
    (0.5, 0.5, 1.00005, 0.95),              # 5e-5
    (0.3, 0.7, complex(2.0, 0.04), 0.95),   # 1 + 0.04i
    (0.3, 0.4, 165.0, 0.95),
    # kept by the 1 - z formula
    (0.3, 0.7, complex(2.0, 0.06), 0.95),   # 1 + 0.06i
    (0.3, 0.69, 2.0, 1.0),                  # 1.01 at z = 1
    (0.3, 0.7, 1.9, complex(0.95, 1e-13)),  # Im(1 - z) below the split's resolution
    # |1 - z| >= 1: direct summation
    (0.3, 0.7, 1.9, -0.95),
    (0.5, 1.5, 2.5, -0.97),
    (1.0, 0.5, 1.8, complex(0.0, 0.95)),
    (complex(0.4, 0.2), 0.8, 2.6, complex(-0.6, 0.75)),
    (0.3, 0.7, 1.9, -1.0),
    (0.3, 0.7, 1.9, on_circle(2.0 * math.pi / 3)),
]


def main():
    rows = []
    for a1, a2, c, z in CASES:
        a1, a2, c, z = (complex(v) for v in (a1, a2, c, z))
        val = mp.hyp2f1(*[mp.mpc(v.real, v.imag) for v in (a1, a2, c, z)])
        rows.append([exact_list([a1, a2]), exact(c), exact(z), value_digits(val, 20),
                     mp.nstr(cancellation(a1, a2, c, z), 4)])
    write_table("f21_one_minus_z.csv", "reference/f21_one_minus_z.py (mpmath, 50 digits)",
                ["a", "b", "z", "value", "cancellation"], rows)


if __name__ == "__main__":
    main()
