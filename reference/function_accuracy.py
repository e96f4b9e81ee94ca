#!/usr/bin/python3
"""The acceptance run of the function layer against mpmath, both timed in the same run.

2000 random calls (1000 of 2F1 with |a|, |b|, |c| <= 10, 1000 of 3F2 with parameters of modulus
<= 3), z uniform in log |z| over 1 < |z| <= 1e6 and in angle, one in eight on the cut z > 1.
For each call: the relative error against mpmath at 40 digits (the limit from below on the cut),
whether the layer wrote a record, and the time per call of each. Prints the worst error among
the calls without a record and among those with one, the number of calls with records or stops,
the calls past 1e-10 with no record, and the median times.
Run from the repository root after the default build:
    /usr/bin/python3 reference/function_accuracy.py [build/default [LARGEST]]
with LARGEST (default 1e6) the largest |z| drawn, e.g. 1.1 for the ring near the unit circle.
"""
import cmath
import math
import random
import signal
import statistics
import subprocess
import sys
import time

import mpmath as mp


def draw(rng, n, scale, integer_share=0.15):
    out = []
    for _ in range(n):
        if rng.random() < integer_share:
            out.append(complex(rng.randint(-int(scale), int(scale)) + 0.5 * rng.randint(0, 1), 0))
        elif rng.random() < 0.7:
            out.append(complex(round(rng.uniform(-scale, scale), 3), 0))
        else:
            out.append(complex(round(rng.uniform(-scale, scale), 3), round(rng.uniform(-scale, scale) / 3, 3)))
    return out


def calls(seed=24, largest=1e6):
    rng = random.Random(seed)
    out = []
    for k in range(2000):
        if k < 1000:
            a, b = draw(rng, 2, 10), draw(rng, 1, 10)
        else:
            a, b = draw(rng, 3, 3), draw(rng, 2, 3)
        # Denominators at poles and numerators that end the series are other routes: moved off.
        b = [x + 0.25 if x.imag == 0 and x.real <= 0 and x.real == int(x.real) else x for x in b]
        a = [x + 0.125 if x.imag == 0 and x.real <= 0 and x.real == int(x.real) else x for x in a]
        r = math.exp(rng.uniform(math.log(1.0 + 1e-3), math.log(largest)))
        z = complex(r, 0) if rng.random() < 0.125 else cmath.rect(r, rng.uniform(-math.pi, math.pi))
        out.append((a, b, z))
    return out


def line(a, b, z):
    nums = [len(a), len(b)] + [x for c in a + b + [z] for x in (repr(c.real), repr(c.imag))]
    return " ".join(str(x) for x in nums)


class TooLong(Exception):
    pass


def alarm(signum, frame):
    raise TooLong()


def reference(a, b, z):
    """mpmath's value, or TooLong after MPMATH_SECONDS."""
    signal.signal(signal.SIGALRM, alarm)
    signal.alarm(MPMATH_SECONDS)
    try:
        return reference_value(a, b, z)
    finally:
        signal.alarm(0)


MPMATH_SECONDS = 10


def reference_value(a, b, z):
    with mp.workdps(40):
        Z = mp.mpc(z.real, -mp.mpf(10) ** -60 if z.imag == 0 else z.imag)
        return complex(mp.hyper([mp.mpc(x) for x in a], [mp.mpc(x) for x in b], Z))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    cs = calls(largest=float(sys.argv[2]) if len(sys.argv) > 2 else 1e6)
    text = "\n".join(line(*c) for c in cs) + "\n"
    proc = subprocess.run([build + "/tests/function_accuracy_driver"], input=text, capture_output=True,
                          text=True, check=True)
    ours = [l.split() for l in proc.stdout.splitlines()]
    worst = (0.0, None)
    worst_recorded = (0.0, "", None)
    recorded = stopped = silent_bad = no_reference = 0
    t_ours, t_mp = [], []
    bad = []
    for (a, b, z), o in zip(cs, ours):
        v = complex(float(o[0]), float(o[1]))
        t_ours.append(float(o[2]))
        records = int(o[3])
        t0 = time.perf_counter()
        try:
            w = reference(a, b, z)
        except Exception:  # mpmath gives up or takes longer than MPMATH_SECONDS: not counted
            t_mp.append(time.perf_counter() - t0)
            no_reference += 1
            continue
        t_mp.append(time.perf_counter() - t0)
        if math.isnan(v.real):
            stopped += 1
            print("  stopped:", a, b, z)
            continue
        err = abs(v - w) / abs(w) if w != 0 else abs(v)
        if records:
            recorded += 1
            if err > worst_recorded[0]:
                worst_recorded = (err, o[4].replace("_", " "), (a, b, z))
            continue
        if err > 1e-10:
            silent_bad += 1
            bad.append((err, a, b, z))
        if err > worst[0]:
            worst = (err, (a, b, z))
    print("calls", len(cs), "without a reference (mpmath over %d s)" % MPMATH_SECONDS, no_reference,
          "stopped", stopped, "with records", recorded, "past 1e-10 without record",
          silent_bad)
    print("worst error without a record %.3g at %s" % worst)
    print("worst error with a record %.3g, record %r at %s" % worst_recorded)
    print("median time per call: ours %.3g s, mpmath %.3g s, ratio %.3g" % (
        statistics.median(t_ours), statistics.median(t_mp), statistics.median(t_ours) / statistics.median(t_mp)))
    for e in sorted(bad, key=lambda t: -t[0])[:10]:
        print("  %.3g" % e[0], e[1:])


if __name__ == "__main__":
    main()
