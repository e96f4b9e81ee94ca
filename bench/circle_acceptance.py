#!/usr/bin/python3
"""Acceptance run near the unit circle: random 2F1 calls with |a|, |b|, |c| <= 10
on 0.9 < |z| <= 1, and 3F2/4F3 calls at z = +-1, on |z| = 1 and at
0.999 <= |z| < 1 where the series converges (Re(sum b - sum a) > 0), evaluated
by `kestrom --batch --jobs 1` and by mpmath in the same run: the share
answered, the worst error of the answers against mpmath at 30 digits (those
with an accuracy warning apart), and the time per call of each, median and
worst (kestrom's from the wall time of batches of the call repeated).

    /usr/bin/python3 bench/circle_acceptance.py build/release/tools/kestrom [N]
"""
import cmath
import math
import random
import subprocess
import sys
import time

import mpmath as mp


def rnd_param(rng):
    r = 10 * math.sqrt(rng.random())
    if rng.random() < 0.5:
        return complex(rng.uniform(-r, r), 0)
    t = rng.uniform(0, 2 * math.pi)
    return complex(r * math.cos(t), r * math.sin(t))


def f21_calls(rng, n):
    out = []
    while len(out) < n:
        a, b, c = rnd_param(rng), rnd_param(rng), rnd_param(rng)
        if rng.random() < 0.3:
            t = rng.uniform(-0.1, 0.1) + (math.pi / 3) * rng.choice((1, -1))
        elif rng.random() < 0.5:
            t = rng.uniform(-0.4, 0.4)
        else:
            t = rng.uniform(-math.pi, math.pi)
        r = 1.0 if rng.random() < 0.3 else rng.uniform(0.9, 1.0)
        z = complex(r * math.cos(t), r * math.sin(t))
        if abs(z) > 1:
            z /= abs(z) * (1 + 2**-52)
        if abs(z) <= 0.9:
            continue
        out.append(([a, b], [c], z))
    return out


def pfq_calls(rng, n):
    out = []
    while len(out) < n:
        q = rng.choice((2, 3))
        a = [complex(round(rng.uniform(0.1, 3), 3), 0) for _ in range(q + 1)]
        b = [complex(round(rng.uniform(0.5, 4), 3), 0) for _ in range(q)]
        s = sum(b) - sum(a)
        if s.real <= 0.05:
            continue
        kind = rng.random()
        if kind < 0.25:
            z = complex(1, 0)
        elif kind < 0.5:
            z = complex(-1, 0)
        elif kind < 0.75:
            t = rng.uniform(-math.pi, math.pi)
            z = complex(math.cos(t), math.sin(t))
            if abs(z) > 1:
                z /= abs(z) * (1 + 2**-52)
        else:
            t = rng.uniform(-math.pi, math.pi)
            r = rng.uniform(0.999, 1.0)
            z = complex(r * math.cos(t), r * math.sin(t))
            if abs(z) >= 1:
                z /= abs(z) * (1 + 2**-50)
        out.append((a, b, z))
    return out


def fmt(x):
    return "%.17g%+.17gi" % (x.real, x.imag)


def mp_value(a, b, z):
    with mp.workdps(30):
        return complex(mp.hyper([mp.mpc(x) for x in a], [mp.mpc(x) for x in b], mp.mpc(z)))


def call_line(a, b, z):
    return "%s | %s | %s\n" % (" ".join(fmt(x) for x in a), " ".join(fmt(x) for x in b), fmt(z))


def kestrom_call(tool, line, repeat):
    t0 = time.perf_counter()
    p = subprocess.run([tool, "--batch", "--jobs", "1"], input=line * repeat, capture_output=True, text=True)
    return p, time.perf_counter() - t0


def run(tool, calls):
    """Each call's outcome (value or None, warned) and its time: the wall time
    of a batch of the call 41 times less that of a batch of it once, over 40."""
    vals, times = [], []
    for a, b, z in calls:
        line = call_line(a, b, z)
        p, t1 = kestrom_call(tool, line, 1)
        out = p.stdout.strip().splitlines()
        if p.returncode == 0:
            re, im = out[-1].split()
            vals.append((complex(float(re), float(im)), any("WARNING" in l for l in out[:-1])))
            _, t41 = kestrom_call(tool, line, 41)
            times.append(max(t41 - t1, 0.0) / 40)
        else:
            vals.append((None, False))
            times.append(t1)
    return vals, times


def median(xs):
    xs = sorted(xs)
    return xs[len(xs) // 2]


def report(name, tool, calls):
    vals, times = run(tool, calls)
    refs, mp_times = [], []
    for a, b, z in calls:
        t0 = time.perf_counter()
        try:
            refs.append(mp_value(a, b, z))
        except Exception:
            refs.append(None)
        mp_times.append(time.perf_counter() - t0)
    answered = sum(v is not None for v, _ in vals)
    no_ref = sum(r is None for r in refs)
    warned = 0
    worst = worst_warned = 0.0
    worst_call = None
    for (v, w), r, c in zip(vals, refs, calls):
        if v is None or r is None:
            continue
        warned += w
        e = abs(v - r) / max(abs(r), 1e-300)
        if w:
            worst_warned = max(worst_warned, e)
        elif e > worst:
            worst, worst_call = e, c
    print("%s: %d calls, kestrom answered %d (%.1f %%), mpmath gave no value for %d; of those compared %d "
          "with an accuracy warning (worst error of those %.2g); worst error of the rest %.3g at %s" %
          (name, len(calls), answered, 100.0 * answered / len(calls), no_ref, warned, worst_warned, worst,
           worst_call))
    print("  time per call, median / worst: kestrom %.3g / %.3g ms, mpmath %.3g / %.3g ms; "
          "ratio of medians %.3g" % (1e3 * median(times), 1e3 * max(times), 1e3 * median(mp_times),
                                     1e3 * max(mp_times), median(times) / median(mp_times)))


def main():
    tool = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    rng = random.Random(23)
    report("2F1 on 0.9 < |z| <= 1", tool, f21_calls(rng, n))
    report("3F2/4F3 on and near |z| = 1", tool, pfq_calls(rng, max(n // 10, 50)))


if __name__ == "__main__":
    main()
