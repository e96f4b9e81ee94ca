#!/usr/bin/python3
"""Random sweep of the series path at its limits against mpmath (20 digits):
complex z near the exponent limit, p = q + 1 with 0.99 <= |z| < 1, p > q + 1,
half of them LNPFQ = 1, through the command line's batch mode. A value with no
record must be within 1e-9 (a logarithm of max(1, |ln F|)); a divergent-series
value within its stated error plus 1e-9. Calls mpmath cannot evaluate in 6 s
are counted and left out.
    /usr/bin/python3 reference/series_sweep.py build/release/tools/kestrom 2000 21 SHARD SHARDS
"""
import random, subprocess, sys, math, signal
class TO(Exception): pass
def _al(*a): raise TO()
signal.signal(signal.SIGALRM, _al)
import mpmath as m
m.mp.dps = 20
K = sys.argv[1]; N = int(sys.argv[2]); seed = int(sys.argv[3]); SH = int(sys.argv[4]); NS = int(sys.argv[5])
rnd = random.Random(seed)
def r4(x): return round(x * 4096) / 4096
def par(lo, hi, cplx=False):
    return complex(r4(rnd.uniform(lo, hi)), r4(rnd.uniform(-2, 2)) if cplx else 0.0)
calls = []
for k in range(N):
    fam = k % 4
    ln = rnd.randint(0, 1)
    if fam == 0:  # complex z near the exponent limit
        p = rnd.choice([0, 1]); a = [par(0.5, 4) for _ in range(p)]; b = [par(0.5, 4) for _ in range(p)]
        z = complex(r4(rnd.uniform(680, 750)), r4(rnd.uniform(-60, 60)))
        fam_name = 'overflow'
    elif fam == 1:  # p = q + 1, 0.99 <= |z| < 1
        q = rnd.choice([0, 2, 3]); a = [par(0.2, 6) for _ in range(q + 1)]; b = [par(0.5, 6) for _ in range(q)]
        r = rnd.uniform(0.99, 0.9995); t = rnd.uniform(-math.pi, math.pi)
        z = complex(r * math.cos(t), r * math.sin(t)) if rnd.random() < 0.5 else complex(r if rnd.random() < 0.5 else -r, 0)
        z = complex(r4(z.real * 1024) / 1024, r4(z.imag * 1024) / 1024)
        if abs(z) >= 1: z = z * 0.999
        fam_name = 'p=q+1'
    else:  # p > q + 1
        q = rnd.choice([0, 1]); a = [par(0.2, 3) for _ in range(q + 2)]; b = [par(0.5, 3) for _ in range(q)]
        r = 10 ** rnd.uniform(-4, -0.5); t = rnd.uniform(-math.pi, math.pi)
        z = complex(r4(r * math.cos(t)), r4(r * math.sin(t)))
        if z == 0: z = 0.25
        fam_name = 'p>q+1'
    calls.append((fam_name, a, b, z, ln))
calls = [c for i, c in enumerate(calls) if i % NS == SH]
def s(x): return repr(x.real) + ('' if x.imag < 0 or repr(x.imag).startswith('-') else '+') + repr(x.imag) + 'i'
lines = [",".join(map(s, a)) + " | " + ",".join(map(s, b)) + " | " + s(z) + " | %d 0 15" % ln for _, a, b, z, ln in calls]
worst = {}; silent = {}; counts = {}
for (fam, a, b, z, ln), line in zip(calls, lines):
    counts.setdefault(fam, [0, 0, 0])
    out = subprocess.run([K, '--batch'], input=line + "\n", capture_output=True, text=True)
    o = out.stdout.strip().split('\n')
    if out.returncode != 0:
        print("CALL", fam, ln, "stop", line, flush=True)
        counts[fam][2] += 1; continue
    recs = [x for x in o[:-1] if x.strip()]
    got = complex(*map(float, o[-1].split()))
    try:
        signal.alarm(6)
        v = m.hyper(a, b, z, maxterms=4*10**5)
        want = complex(m.log(v)) if ln else v
        signal.alarm(0)
    except BaseException as e:
        signal.alarm(0)
        print("CALL", fam, ln, "noref", line, flush=True)
        continue
    if ln:
        wl = m.log(v); err = float(abs(m.mpc(got) - wl) / max(1, abs(wl)))
    else:
        err = float(abs(m.mpc(got) - v) / abs(v))
    print("CALL", fam, ln, "%.3e" % err, "rec" if recs else "norec", line, flush=True)
    if recs:
        counts[fam][1] += 1
        est = None
        for x in recs:
            if 'ESTIMATED RELATIVE ERROR OF' in x: est = float(x.split('OF')[-1])
        if est is not None and err > est + 1e-9:
            silent.setdefault(fam, []).append((err, est, line))
        continue
    counts[fam][0] += 1
    if err > worst.get(fam, (0, ''))[0]: worst[fam] = (err, line)
    if err > 1e-9: silent.setdefault(fam, []).append((err, None, line))
print("counts (values without records, with records, stops):", counts)
for f, w in worst.items(): print("worst silent error", f, "%.2e" % w[0], w[1])
for f, l in silent.items():
    print("ABOVE 1e-9 (or above the stated estimate)", f, len(l))
    for e in sorted(l, reverse=True, key=lambda t: t[0])[:5]: print("   ", e)
