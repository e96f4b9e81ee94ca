#!/usr/bin/python3
"""Reference values of 2F1(a, b; c; z) on the annulus 0.9 < |z| <= 1, from
mpmath at 40 digits (each checked against 60 digits).

Writes tests/data/f21_annulus.csv in the format of reference/table.py, one
call a row:
    route     the route the evaluator is expected to choose for the row
              ("Series" for |z| = 0.9, the series itself)
    a, b, z, lnpfq  the call (a = a1 a2, b = c), exact doubles
    value     the expected result
    ode       1 where the evaluator continues along the differential
              equation: no transformed series converges fast enough, or the
              halves of the split form cancel by more than 10 where the
              series itself does not settle (the value is then right to the
              tolerance or to the digits its warning states, or the
              continuation's stop for parameters beyond 10)
    tol       the relative tolerance (of the value; of the logarithm,
              relative to max(1, |log|)): 1e-10, 1e-8 where c - a - b lies
              within 1e-6 of an integer, more for a series summed as it is
              where its inputs' split moves it more, 0.05 for c within
              1e-10 of a pole
    dist      the distance of c - a - b to its nearest integer
Every row appears with lnpfq = 0 and with lnpfq = 1.
Run from the repository root:
    /usr/bin/python3 reference/f21_annulus.py
"""
import cmath
import math

import mpmath as mp

from table import exact, exact_list, on_circle, value17, write_table

RHO_MAX = 0.97
BAND = 0.05
INTEGER_TOL = 1e-13


def converges_fast(a, b, c, z, within=100):
    """The series itself settles within `within` terms and no later ratio exceeds RHO_MAX."""
    rz = abs(z)
    if rz > RHO_MAX:
        return False
    settled = 2 * (abs(a) + abs(b) + abs(c)) + 100
    if settled >= 1e6:
        return False
    lt = top = 0.0
    small = False
    n = 0
    while n < settled or not small:
        r = abs((a + n) * (b + n) / ((c + n) * (n + 1))) * rz
        if small and r > RHO_MAX:
            return False
        if not small:
            lt += math.log(r)
            top = max(top, lt)
            small = lt < top - 39
            if not small and n >= within:
                return False
        n += 1
    return small


def route(a, b, c, z):
    """The route the evaluator takes: transformed moduli and c - a - b."""
    def npi(x):
        return x.imag == 0 and x.real <= 0 and abs(x.real - round(x.real)) <= 2 * 2.0**-52
    if npi(a) or npi(b) or npi(c) or converges_fast(a, b, c, z):
        return "Direct"
    if (abs(a) < 2e-3 or abs(b) < 2e-3) and converges_fast(a, b, c, z, 20000):
        return "Direct"
    w = complex(1 - z.real, 0 - z.imag)
    r1 = abs(w)
    if r1 == 0:
        return "Gauss" if (c - (a + b)).real > 0 else "Direct"
    r2 = abs(z) / r1
    euler = npi(c - a) or npi(c - b)
    if min(r1, r2) > RHO_MAX:
        return "Euler" if euler else "Ode"
    if r2 < r1:
        k = round(c.real)
        near_pole = c.real < 0.5 and math.hypot(c.real - k, c.imag) < 0.04
        return "Ode" if near_pole and not euler else "Pfaff"
    if euler:
        return "Euler"
    s = c - (a + b)
    n = math.floor(s.real + 0.5) if s.real >= 0 else math.ceil(s.real - 0.5)
    d = math.hypot(s.real - n, s.imag)
    if d <= INTEGER_TOL:
        return "Integer"
    if d < BAND:
        return "Band"
    return "OneMinusZ"


def halves(a, b, c, z, with_power=True, m=None):
    """The two halves of the 1 - z formula at 30 digits, as moduli; the second
    with (1 - z)^(c-a-b), or with (1 - z)^m only."""
    with mp.workdps(30):
        a, b, c, z = mp.mpc(a), mp.mpc(b), mp.mpc(c), mp.mpc(z)
        s = c - a - b
        w = 1 - z
        A = mp.gamma(c) * mp.gamma(s) / (mp.gamma(c - a) * mp.gamma(c - b)) * mp.hyp2f1(a, b, 1 - s, w)
        B = mp.gamma(c) * mp.gamma(-s) / (mp.gamma(a) * mp.gamma(b)) * mp.hyp2f1(c - a, c - b, 1 + s, w)
        B *= w**s if with_power else w**m
        return float(abs(A)), float(abs(B))


def cancels(r, a, b, c, z):
    """The halves the route forms cancel by more than 10: for OneMinusZ the
    two of the formula, for Band and Integer (whose cancellation fallback is
    the band's expansion) the largest on the band's circle of nodes, or the
    formula's own where that circle shrinks to nothing."""
    if r not in ("OneMinusZ", "Band", "Integer"):
        return False
    with mp.workdps(30):
        f = float(abs(mp.hyp2f1(mp.mpc(a), mp.mpc(b), mp.mpc(c), mp.mpc(z))))
    s = c - (a + b)
    m = round(s.real)
    c0 = a + b + m
    pole = math.hypot(c0.real - (0 if c0.real >= 0 else round(c0.real)), c0.imag)
    rad = min(0.35, pole / 3)
    e = s - m
    if r == "OneMinusZ" or not abs(e) < 0.5 * rad:
        return sum(halves(a, b, c, z)) > 10 * f
    top = 0.0
    for k in range(40):
        node = rad * cmath.exp(2j * math.pi * (k + 0.5) / 40)
        top = max(top, *halves(a, b, c0 + node, z, False, m))
    return top > 10 * f


def split_bound(a, b, c, z):
    """The relative change of 2F1 when a, b, c and z each move by 2^-38 (the
    summation holds them to that absolute), twice over."""
    with mp.workdps(30):
        x = [mp.mpc(a), mp.mpc(b), mp.mpc(c), mp.mpc(z)]
        f = mp.hyp2f1(*x)
        total = 0
        for i in range(4):
            h = mp.mpf(2)**-38
            y = list(x)
            y[i] += h
            total += abs(mp.hyp2f1(*y) - f)
        return float(2 * total / abs(f))


def value_at(a, b, c, z, lnpfq, dps):
    with mp.workdps(dps):
        v = mp.hyp2f1(mp.mpc(a), mp.mpc(b), mp.mpc(c), mp.mpc(z))
        return mp.log(v) if lnpfq else v


def cases():
    c = []
    # The calls of the issue: silently wrong before, stopped before.
    c += [(-0.5, 0.5, 1, 0.99999), (-0.5, 1.5, 2, 1 - 2.5e-5), (-1.5, 0.5, 1, 1 - 7.1e-5),
          (-0.5, 0.5, 1, 0.9999), (0.5, 0.5, 1, 0.9999), (1, 1, 2, 0.9998), (1, 2, 4, 1),
          (-0.5, 0.5, 1, 1), (0.5, 0.5, 2.04, 0.9999), (0.5, 0.5, 2.04, 0.999),
          (0.3, 0.7, 2.1, -1), (0.3, 0.7, 2.1, 1j), (0.3, 0.7, 2.1, -1j), (0.3, 0.7, 2.1, -0.95),
          (0.3, 0.7, 2.1, 1), (2, 3, -0.5, 0.96), (0.3, 0.4, 200.1, 0.95), (0.3, 0.7, 1.9, 0.95)]
    # Parameters at and near the poles of the 1 - z formula's gamma factors,
    # and gamma arguments where Stirling's series needs a shift.
    t = 2.0**-51
    c += [(-2, 0.5, 1.7, 0.95), (0.5, -3, 1.7, 0.97), (-2 + t, 0.5, 1.7, 0.95),
          (-2 + 2 * t, 0.5, 1.7, 0.95), (0.5, 0.5, 1, 0.95), (0.5, 0.5, 3, 0.95),
          (2.5, 0.3, 1.5, 0.95), (0.4, 3.2, 1.2, 0.95), (0.3, 0.7, 3 + 1e-6, 0.95),
          (0.5, 0.5, 1 + 1e-14, 0.95), (0.3, 0.66, 2, 0.95), (0.6, 0.7, 0.33, 0.95),
          (0.5, 0.5, 1.00005, 0.95), (0.3, 0.7, 2 + 0.04j, 0.95), (0.5, 0.3, -15 + 0.5j, 0.95),
          (0.3, 0.5, -12.5 - 1.5j, 0.95), (0.5, 0.3, -15 + 7j, 0.95), (0.3, 0.4, 165, 0.95),
          (0.3, 0.45, -2 + 1e-10j, 0.95), (0.3, 0.45, 3, 0.95), (0.3, 0.64, 2, 0.95),
          (0.5, 0.5, 1.0002, 0.95), (0.3, 0.7, 2 + 0.06j, 0.95), (0.3, 0.69, 2, 1),
          (0.5, 0.5, 1.00001, 1), (1.2, 2.3, 4.1, 1), (-1.5, 0.75, 0.6, 1),
          (0.5 + 1j, 0.25 - 0.5j, 2 + 0.3j, 1), (5.5, 7.25, 20, 1), (0.3, 0.7, 1.9, 0.95 + 1e-13j)]
    # The two halves of the 1 - z formula cancel (by 327 and by 22).
    c += [(10, 12, 25.5, 0.97), (5.5, 3.2, 10.1, 0.95)]
    # K and E near m = 1.
    for k in range(1, 13):
        m = 1 - 10.0**-k
        c += [(0.5, 0.5, 1, m), (-0.5, 0.5, 1, m)]
    # Integer c - a - b = m near and at z = 1, real and complex parameters.
    for m in (0, 1, 2, 5, -1, -3):
        for z in (0.95, 1 - 1e-3, 1 - 1e-8, 0.97 + 0.1j, 1 - 1e-15):
            c.append((0.25, 0.625, 0.875 + m, z))
            c.append((0.25 + 0.5j, -0.375 + 0.25j, -0.125 + 0.75j + m, z))
        if m > 0:
            c.append((0.25, 0.625, 0.875 + m, 1))
            c.append((0.25 + 0.5j, -0.375 + 0.25j, -0.125 + 0.75j + m, 1))
    # Near-integer c - a - b, real and complex.
    for d in (1e-2, 1e-4, 1e-6, 1e-8, 1e-10, 1e-12):
        for m in (0, 1, 3, -2):
            c.append((0.25, 0.625, 0.875 + m + d, 0.99))
            c.append((0.25 + 0.5j, -0.375 + 0.25j, complex(-0.125 + m, 0.75 + d), 0.95 + 0.2j))
    # Twelve angles on the unit circle.
    for k in range(12):
        z = on_circle(math.radians(30 * k))
        c.append((0.3, 0.7, 2.1, z))
        c.append((0.25 + 0.5j, 1.5, 2.75 - 0.5j, z))
    # Terminating by Euler's transformation at e^(i pi/3), where no series
    # converges fast.
    c.append((2.5, 0.3, 0.5, on_circle(math.radians(60))))
    # |1 - z| from 1e-15 to 1.
    for e in (1e-15, 1e-12, 1e-9, 1e-6, 1e-3, 0.1, 0.5, 0.9, 1.0):
        for t in (0.0, 1.0, 2.5):
            z = 1 - e * cmath.exp(1j * t)
            if 0.9 < abs(z) <= 1.0:
                c.append((0.3 + 0.1j, 0.45, 1.6 - 0.2j, z))
    return c


def cancelling_cases():
    """Calls whose split halves cancel: the series itself where it settles
    (|z| <= 0.97; within 1e-10 or the change of the value when its inputs
    move by 2^-38, the summation's resolution), else the continuation along
    the differential equation; the last with c within 1e-10 of the pole
    -3, where the split of c leaves one digit (tolerance 0.05, the
    summation's warning of it)."""
    return [(10, 12, 22.001, 0.97), (10, 11, 21, 0.95), (15, 16, 31, 0.95), (20, 30, 50, 0.95),
            (50, 60, 110, 0.95), (200, 300, 500, 0.95), (50, 60, 110, 0.98),
            (8, 9, 17.02, 0.96 + 0.28j), (20, 30, 50.01, 0.96 + 0.28j), (20, 30, 50.3, 0.98),
            (20, 30, 50.3, 0.96 + 0.28j), (-2.3, -1.7, -2.9999999999, 0.97)]


def main():
    rows = []
    cancelling = [tuple(complex(x) for x in t) for t in cancelling_cases()]
    for a, b, cc, z in [tuple(complex(x) for x in t) for t in cases()] + cancelling:
        assert 0.9 <= abs(z) <= 1.0, z
        r = route(a, b, cc, z) if abs(z) > 0.9 else "Series"
        s = cc - (a + b)
        dist = math.hypot(s.real - round(s.real), s.imag)
        ode = r == "Ode" or ((a, b, cc, z) in cancelling and cancels(r, a, b, cc, z) and
                             not converges_fast(a, b, cc, z, 20000))
        near_pole = (a, b, cc, z) in cancelling and abs(cc - round(cc.real)) < 1e-6 and cc.real < 0
        for lnpfq in (0, 1):
            v = value_at(a, b, cc, z, lnpfq, 40)
            check = value_at(a, b, cc, z, lnpfq, 60)
            assert abs(v - check) <= 1e-30 * max(1, abs(check)), (a, b, cc, z)
            tol = 0.05 if near_pole else 1e-8 if 0 < dist < 1e-6 else 1e-10
            if (a, b, cc, z) in cancelling and not ode and not near_pole:
                # The series itself: its error is the split of its inputs.
                bound = split_bound(a, b, cc, z)
                if lnpfq:
                    bound /= max(1.0, abs(complex(v)))
                tol = max(tol, float("%.2g" % bound))
            rows.append((r, exact_list([a, b]), exact(cc), exact(z), lnpfq,
                         value17(v), "%g" % tol, "%.3g" % dist, int(ode)))
    write_table("f21_annulus.csv", "reference/f21_annulus.py (mpmath, 40 digits)",
                ["route", "a", "b", "z", "lnpfq", "value", "tol", "dist", "ode"], rows)


if __name__ == "__main__":
    main()
