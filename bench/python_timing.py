#!/usr/bin/python3
"""Times the Python package against SciPy and mpmath, in one run, and writes
bench/results/python.md.

    PYTHONPATH=build/bench/python taskset -c 2-14 /usr/bin/python3 bench/python_timing.py

For each case: kestrom on every CPU of the process's affinity and on one
thread, SciPy's function where it has one (one thread, as its ufuncs run),
each the median of REPEATS interleaved runs over the whole array; mpmath on
an evenly spaced sample of the elements (its time per element is that of
the sample). Errors are relative to mpmath at 30 digits on the sample.
"""

import os
import platform
import statistics
import subprocess
import sys
import time

import mpmath
import numpy as np

import kestrom

try:
    import scipy
    import scipy.special as sc
except ImportError:  # scipy is optional: its columns stay empty
    scipy = None
    sc = None

REPEATS = 3
N = int(os.environ.get("KESTROM_BENCH_N", 10**6))
SAMPLE = 400
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
rng = np.random.default_rng(20261225)


def uniform(lo, hi, n=N):
    return rng.uniform(lo, hi, n)


def cases():
    """name, what, kestrom call, scipy call or None, mpmath element function, arrays."""
    hyp2f1_real = (uniform(0.1, 2.0), uniform(0.1, 2.0), uniform(0.5, 3.0), uniform(-0.95, 0.95))
    yield ("hyp2f1 real", "2F1(a, b; c; z), a, b in (0.1, 2), c in (0.5, 3), z in (-0.95, 0.95)",
           lambda t, a, b, c, z: kestrom.hyp2f1(a, b, c, z, threads=t),
           sc.hyp2f1 if sc else None, mpmath.hyp2f1, hyp2f1_real)
    zc = uniform(0, 0.9) * np.exp(1j * uniform(-np.pi, np.pi))
    yield ("hyp2f1 complex z", "2F1(0.5, 1.5; 2.25; z), \\|z\\| < 0.9 complex",
           lambda t, z: kestrom.hyp2f1(0.5, 1.5, 2.25, z, threads=t),
           (lambda z: sc.hyp2f1(0.5, 1.5, 2.25, z)) if sc else None,
           lambda z: mpmath.hyp2f1(0.5, 1.5, 2.25, z), (zc,))
    yield ("hyp1f1 real", "1F1(a; b; z), a in (-5, 5), b in (0.5, 5), z in (-30, 30)",
           lambda t, a, b, z: kestrom.hyp1f1(a, b, z, threads=t),
           sc.hyp1f1 if sc else None, mpmath.hyp1f1,
           (uniform(-5, 5), uniform(0.5, 5), uniform(-30, 30)))
    yield ("hyp0f1 Bessel", "0F1(; b; -x^2/4), b in (0.5, 10), x in (0, 30)",
           lambda t, b, z: kestrom.hyp0f1(b, z, threads=t),
           sc.hyp0f1 if sc else None, mpmath.hyp0f1,
           (uniform(0.5, 10), -uniform(0, 30) ** 2 / 4))
    yield ("3F2 real", "3F2(0.5, 0.25, 1; 1.5, 2; z), z in (-0.9, 0.9)",
           lambda t, z: kestrom.hyp([0.5, 0.25, 1], [1.5, 2], z, threads=t), None,
           lambda z: mpmath.hyper([0.5, 0.25, 1], [1.5, 2], z), (uniform(-0.9, 0.9),))


def seconds(f):
    start = time.perf_counter()
    f()
    return time.perf_counter() - start


def relative_errors(values, exact):
    v = np.asarray(values, dtype=complex)
    e = np.asarray(exact, dtype=complex)
    return np.abs(v - e) / np.abs(e)


def fmt(x):
    if x is None:
        return "—"
    if x >= 100:
        return f"{x:.0f}"
    if x >= 10:
        return f"{x:.1f}"
    return f"{x:.3g}"


def main():
    cpus = len(os.sched_getaffinity(0))
    rows = []
    for name, what, ours, peer, exact, arrays in cases():
        idx = np.linspace(0, N - 1, SAMPLE).astype(int)
        sample = [a[idx] for a in arrays]
        args = [[complex(a[k]) if np.iscomplexobj(a) else float(a[k]) for a in sample]
                for k in range(SAMPLE)]
        with mpmath.workdps(15):
            start = time.perf_counter()
            for x in args:
                exact(*x)
            mp_time = (time.perf_counter() - start) / SAMPLE
        with mpmath.workdps(30):
            ref = [complex(exact(*x)) for x in args]
        times = {"all": [], "one": [], "scipy": []}
        for _ in range(REPEATS):  # interleaved: the machine's load falls on each alike
            times["all"].append(seconds(lambda: ours(None, *arrays)))
            times["one"].append(seconds(lambda: ours(1, *arrays)))
            if peer is not None:
                times["scipy"].append(seconds(lambda: peer(*arrays)))
        med = {k: statistics.median(v) if v else None for k, v in times.items()}
        ours_err = relative_errors(ours(None, *sample), ref)
        peer_err = relative_errors(peer(*sample), ref) if peer is not None else None
        rows.append((name, what, med, mp_time, ours_err, peer_err))
        print(name, {k: v for k, v in med.items()}, "mpmath", mp_time, file=sys.stderr)

    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip()
    cpu = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    out = []
    out.append(f"Measured {time.strftime('%Y-%m-%d', time.gmtime())} at commit {commit} on {cpus} "
               f"CPUs of {os.cpu_count()} ({cpu}); Python {platform.python_version()}, NumPy "
               f"{np.__version__}, SciPy {scipy.__version__ if scipy else 'not installed'}, "
               f"mpmath {mpmath.__version__}; load average {' '.join(f'{x:.2f}' for x in os.getloadavg())} "
               "at the end.")
    out.append("")
    out.append(f"Each array has 10^6 elements; times are the median of {REPEATS} interleaved runs "
               f"over the whole array, in ns per element; mpmath's is that of {SAMPLE} elements "
               "evenly spaced over the array, at its default 15 digits. Errors: relative to mpmath at "
               "30 digits on those elements (median / largest).")
    out.append("")
    out.append(f"| case | kestrom, {cpus} threads | kestrom, 1 thread | speed-up | SciPy | mpmath | "
               "kestrom error | SciPy error |")
    out.append("|---|--:|--:|--:|--:|--:|--:|--:|")
    for name, what, med, mp_time, ours_err, peer_err in rows:
        per = {k: (v / N * 1e9 if v is not None else None) for k, v in med.items()}
        speedup = med["one"] / med["all"]
        pe = (f"{np.median(peer_err):.1e} / {np.max(peer_err):.1e}" if peer_err is not None
              else "—")
        out.append(f"| {what} | {fmt(per['all'])} | {fmt(per['one'])} | {speedup:.2f} | "
                   f"{fmt(per['scipy'])} | {fmt(mp_time * 1e9)} | "
                   f"{np.median(ours_err):.1e} / {np.max(ours_err):.1e} | {pe} |")
    out.append("")
    name, what, med, _, _, _ = rows[0]
    out.append(f"10^6-element `kestrom.hyp2f1` on real inputs: {med['all']:.3f} s on {cpus} threads, "
               f"{med['one']:.3f} s on one ({med['one'] / med['all']:.2f} times faster; 0.6 x {cpus} = "
               f"{0.6 * cpus:.1f})" + (f", SciPy {med['scipy']:.3f} s." if med["scipy"] else "."))
    text = "\n".join(out) + "\n"
    os.makedirs(os.path.join(ROOT, "bench", "results"), exist_ok=True)
    with open(os.path.join(ROOT, "bench", "results", "python.md"), "w") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
