#!/usr/bin/python3
"""Writes tests/data/pfq_reference.csv: reference values of pFq(a; b; z) and
of its principal logarithm, from mpmath at 60 significant digits.

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/pfq_reference.py

Every parameter and z is a double; mpmath evaluates at exactly that double.
Each value from mpmath.hyper is checked against a direct summation of the
series at a precision raised by the size of its largest term, so that
cancellation cannot go unnoticed.

Columns:
    name      a short label
    a, b      parameter lists: blank-separated complex values, each RE:IM
    z         the argument, RE:IM
    lnpfq     0: the value; 1: the principal natural logarithm
    value     the expected result, RE:IM, %.17g each part
    class     tolerance class: "dyadic" when every part of every parameter
              and of z is a multiple of 2^-37 (held exactly by the evaluator's
              split form, relative tolerance 1e-12), else "general" (1e-10).
              Even exact parameters do not reach the double's precision: the
              quotient of the partial sum is converted through powers of ten
              whose exponent, thousands for a sum of a hundred terms, is
              itself a double; 2F1(50, 60; 70; 0.5) comes out 4e-13 off.
For a general row the script also checks that rounding every part to the
2^-37 grid moves the result by less than a third of the tolerance, so that
the tolerance is honest for the row.
"""

import math
import os
import sys

import mpmath
from mpmath import mp, mpc, mpf

from table import exact, exact_list, value17, write_table

mp.dps = 60

TOL = {"dyadic": 1e-12, "general": 1e-10}
GRID = 2.0**-37

# (name, a, b, z, lnpfq); Python numbers, each part a double.
CASES = [
    # 0F0: the exponential series
    ("0F0 zero", [], [], 0, 0),
    ("0F0 one", [], [], 1, 0),
    ("0F0 cancellation", [], [], -20, 0),
    ("0F0 complex", [], [], 0.5 + 0.25j, 0),
    ("0F0 |z|=50 cancellation", [], [], -50, 0),
    ("0F0 |z|=50 complex", [], [], 30 + 40j, 0),
    ("0F0 log at zero", [], [], 0, 1),
    ("0F0 log beyond double", [], [], 800, 1),
    ("0F0 log beyond double negative", [], [], -800, 1),
    ("0F0 log complex wrapped", [], [], 700 + 300j, 1),
    # 1F0: the binomial series
    ("1F0 geometric", [1], [], 0.5, 0),
    ("1F0 square root", [-0.5], [], 0.3 + 0.4j, 0),
    ("1F0 complex parameter", [2.5 + 1j], [], -0.7, 0),
    ("1F0 log", [3.25], [], -0.875, 1),
    # 0F1
    ("0F1 real", [], [1.5], -10, 0),
    ("0F1 complex", [], [0.3 + 0.7j], 20 - 10j, 0),
    ("0F1 |z|=50", [], [2], 50, 0),
    # 1F1
    ("1F1 cancellation", [0.5], [1.5], -30, 0),
    ("1F1 exp ratio", [1], [2], -50, 0),
    ("1F1 terminating Laguerre", [-3], [2], 5, 0),
    ("1F1 complex", [0.3 + 0.2j], [1.7 - 0.4j], 3 + 4j, 0),
    ("1F1 negative a", [-10.5], [3], 25, 0),
    ("1F1 imaginary z", [2.5], [1.25], 40j, 0),
    ("1F1 negative non-integer b", [1], [-2.5], 3, 0),
    ("1F1 near a non-positive integer", [-2.992], [1], -100, 0),
    ("1F1 log large negative z", [0.5], [1.5], -1000, 1),
    ("1F1 log parameter near one", [0.5], [0.992], -1000, 1),
    ("1F1 log beyond double", [1], [2], 800, 1),
    ("1F1 log beyond double 2", [1.5], [2.5], 750, 1),
    ("1F1 parameter near one", [0.992], [0.744], -4.1411, 0),
    # 2F1 inside |z| < 0.9
    ("2F1 example", [0.5, 1], [2], 0.5 + 0.2j, 0),
    ("2F1 large parameters", [50, 60], [70], 0.5, 0),
    ("2F1 terminating", [-3, 2.5], [1.5], 0.7, 0),
    ("2F1 complex", [1 + 1j, 0.5 - 2j], [2.5 + 0.5j], -0.6 + 0.3j, 0),
    ("2F1 arcsin type", [0.25, 0.75], [1.5], -0.85, 0),
    ("2F1 terminating cancellation", [-20, 10], [5], 0.5, 0),
    ("2F1 logarithm", [1, 1], [2], 0.8, 0),
    ("2F1 imaginary z", [1.5, 2.5], [3.5], 0.89j, 0),
    ("2F1 log", [0.75, 1.25], [0.5], -0.5 + 0.5j, 1),
    ("2F1 log beyond double", [500, 600], [10], 0.5, 1),
    # more denominator than numerator parameters
    ("0F2", [], [1, 2], 10, 0),
    ("1F2", [1], [1.5, 2], -40, 0),
    ("2F2 complex z", [0.5, 1.5], [2.5, 3], -25 + 10j, 0),
    ("2F3 |z|=50", [1, 2], [3, 4, 5], 50, 0),
    ("3F3 cancellation", [1, 2, 3], [4, 5, 6], -30, 0),
    ("3F4 complex", [0.5j, 1, 1.5], [2, 2.5 - 1j, 3, 0.75], 15 - 20j, 0),
    ("5F5 imaginary z", [0.5, 1, 1.5, 2, 2.5], [3, 3.5, 4, 4.5, 5], 20j, 0),
    # one more numerator parameter, |z| < 1
    ("3F2 dilogarithm", [1, 1, 1], [2, 2], 0.5, 0),
    ("3F2 terminating", [-4, 1.5, 2], [3, 0.5], 0.9 + 0.4j, 0),
    ("3F2 complex", [0.2 + 0.1j, 1, 1.3], [2.1, 0.7j], -0.6, 0),
    ("4F3 trilogarithm", [1, 1, 1, 1], [2, 2, 2], 0.5, 0),
    ("4F3 terminating", [0.5, 1.5, -6, 2], [1, 3, 4], 0.8, 0),
    ("5F4 real", [0.1, 0.2, 0.3, 0.4, 0.5], [1.1, 1.2, 1.3, 1.4], 0.7, 0),
    ("5F4 complex", [1 + 1j, 1 - 1j, 2, 0.5, 0.25], [3, 2, 1.5, 1.25], -0.75 + 0.5j, 0),
    ("5F4 log", [0.5, 0.5, 0.5, 0.5, 0.5], [1.5, 1.5, 1.5, 1.5], -0.5, 1),
    # terminating with more numerator parameters than the series allows
    ("2F0 terminating", [-3, 2], [], 0.5, 0),
]


def parts(values):
    for v in values:
        c = complex(v)
        yield c.real
        yield c.imag


def on_grid(x):
    return (x / GRID) == math.floor(x / GRID)


def to_grid(x):
    # Nearest multiple of 2^-37, halves away from zero: what the split form holds.
    q = abs(x) / GRID
    n = math.floor(q + 0.5)
    return math.copysign(n * GRID, x)


def mpcomplex(v):
    c = complex(v)
    return mpc(mpf(c.real), mpf(c.imag))


def hyper(a, b, z):
    return mpmath.hyper([mpcomplex(x) for x in a], [mpcomplex(x) for x in b], mpcomplex(z))


def terms(a, b, z):
    """The terms after the first, each at the precision in force when it is
    asked for, with the count of terms so far."""
    t, n = mpc(1), 0
    while True:
        for x in a:
            t *= x + n
        for x in b:
            t /= x + n
        t *= z / (n + 1)
        n += 1
        yield t, n


def direct_sum(a, b, z):
    """The series summed term by term, with digits to spare for cancellation."""
    a = [mpcomplex(x) for x in a]
    b = [mpcomplex(x) for x in b]
    z = mpcomplex(z)
    with mp.workdps(30):
        # the size of the largest term decides the working precision
        biggest = mpf(1)
        for t, n in terms(a, b, z):
            biggest = max(biggest, abs(t))
            if t == 0 or (n > 10 and abs(t) < biggest * mpf(10) ** -30):
                break
    # digits lost to cancellation: log10 of the largest term over the sum;
    # the sum is unknown at first, so repeat until the precision covers it
    extra = int(mpmath.log10(biggest)) + 1 if biggest > 1 else 0
    while True:
        with mp.workdps(mp.dps + extra + 20):
            s = mpc(1)
            for t, n in terms(a, b, z):
                s += t
                if t == 0 or (n > 10 and abs(t) < abs(s) * mpf(10) ** -(mp.dps + 5)):
                    break
            if s == 0:
                return s
            lost = int(mpmath.log10(max(biggest, mpf(1)) / abs(s))) + 1
            if lost <= extra:
                return +s
            extra = lost + 10


def principal_log(v):
    return mpmath.log(v)


def rel_change(f0, f1, lnpfq):
    if lnpfq:
        return abs(f1 - f0) / max(1, abs(f0))
    return abs(f1 - f0) / abs(f0)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "tests", "data", "pfq_reference.csv")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    rows = []
    worst_shift = mpf(0)
    for name, a, b, z, lnpfq in CASES:
        if len(a) > len(b) + 1:
            assert any(complex(x).imag == 0 and complex(x).real <= 0 and
                       complex(x).real == int(complex(x).real) for x in a), name
        value = hyper(a, b, z)
        check = direct_sum(a, b, z)
        if abs(check - value) > abs(value) * mpf(10) ** -40:
            sys.exit(f"{name}: mpmath.hyper {value} and the direct sum {check} disagree")
        result = principal_log(value) if lnpfq else value

        dyadic = all(on_grid(x) for x in parts(list(a) + list(b) + [z]))
        cls = "dyadic" if dyadic else "general"
        if not dyadic:
            ga = [complex(to_grid(complex(x).real), to_grid(complex(x).imag)) for x in a]
            gb = [complex(to_grid(complex(x).real), to_grid(complex(x).imag)) for x in b]
            zc = complex(z)
            gz = complex(to_grid(zc.real), to_grid(zc.imag))
            moved = hyper(ga, gb, gz)
            if lnpfq:
                moved = principal_log(moved)
            shift = rel_change(result, moved, lnpfq)
            worst_shift = max(worst_shift, shift)
            if shift > TOL[cls] / 3:
                sys.exit(f"{name}: the 2^-37 grid moves the result by {float(shift):.3g}")

        rows.append([name, exact_list(a), exact_list(b), exact(z), lnpfq, value17(result), cls])

    write_table("pfq_reference.csv",
                "reference/pfq_reference.py (mpmath %s, %d digits)" % (mpmath.__version__, mp.dps),
                ["name", "a", "b", "z", "lnpfq", "value", "class"], rows)
    print(f"{len(rows)} cases written to {os.path.relpath(out, root)}; rounding the general rows'"
          f" parameters to the 2^-37 grid moves them by at most {float(worst_shift):.2g}")


if __name__ == "__main__":
    main()
