#!/usr/bin/python3
"""How the golden file's values compare with mpmath: the relative error of
every value row (the logarithm's error relative to max(1, |ln F|) for LNPFQ =
1), its median and worst per family, for one golden file or two (before and
after), side by side.

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/golden_accuracy.py tests/data/golden/golden_bits.tsv
    git show be2c37a:tests/data/golden/golden_bits.tsv > /tmp/before.tsv
    /usr/bin/python3 reference/golden_accuracy.py /tmp/before.tsv tests/data/golden/golden_bits.tsv

A family is the first word of a row's name, and for the rows of the table
of reference calls (ref) and of the extra cases (x, hv) also the class pFq
of the call. mpmath evaluates at exactly the doubles of the row, at 40
significant digits; rows whose mpmath value cannot be found (or is zero) are
left out and counted.
"""

import statistics
import sys

import mpmath

mpmath.mp.dps = 40


def cplx(text):
    re, im = text.split(":")
    return mpmath.mpc(mpmath.mpf(float.fromhex(re)), mpmath.mpf(float.fromhex(im)))


def clist(text):
    return [cplx(t) for t in text.split()] if text.strip() else []


def rows(path):
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            name, entry, lnpfq, nterms, nsig, a, b, z, outcome, result = fields[:10]
            if outcome != "value":
                continue
            yield name, int(lnpfq), clist(a), clist(b), cplx(z), cplx(result)


def family(name, a, b):
    first = name.split()[0]
    if first in ("ref", "x", "hv"):
        return f"{first} {len(a)}F{len(b)}"
    return first


def reference(a, b, z, lnpfq):
    try:
        v = mpmath.hyper(a, b, z, maxterms=10**6)
    except Exception:  # no value or no convergence within mpmath's limits
        return None
    if v == 0:
        return None
    return mpmath.log(v) if lnpfq else v


def errors(path):
    out = {}
    skipped = 0
    for name, lnpfq, a, b, z, got in rows(path):
        want = reference(a, b, z, lnpfq)
        if want is None or not mpmath.isfinite(got.real) or not mpmath.isfinite(got.imag):
            skipped += 1
            continue
        scale = max(1, abs(want)) if lnpfq else abs(want)
        out[name] = (family(name, a, b), float(abs(got - want) / scale))
    return out, skipped


def main():
    if not 2 <= len(sys.argv) <= 3:
        sys.exit(__doc__)
    tables = [errors(p) for p in sys.argv[1:]]
    fams = sorted({f for t, _ in tables for f, _ in t.values()})
    head = "| family | rows |" + "".join(f" median {k} | worst {k} |" for k in
                                          (["before", "after"] if len(tables) == 2 else [""]))
    print(head)
    print("|" + "---|" * (head.count("|") - 1))
    for fam in fams + ["all"]:
        cells = []
        n = 0
        for t, _ in tables:
            e = [v for f, v in t.values() if fam in ("all", f)]
            n = max(n, len(e))
            cells += [f"{statistics.median(e):.2g}", f"{max(e):.2g}"] if e else ["-", "-"]
        print(f"| {fam} | {n} | " + " | ".join(cells) + " |")
    for path, (_, skipped) in zip(sys.argv[1:], tables):
        print(f"\n{path}: {skipped} value rows without an mpmath value")


if __name__ == "__main__":
    main()
