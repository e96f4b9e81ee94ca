#!/usr/bin/python3
"""Plots the relative error of every call of the accuracy report against |z|.

    /usr/bin/python3 bench/plot_accuracy.py [CSV] [PNG]

CSV is the per-call file written by the accuracy program (default
bench/results/accuracy.csv), PNG the picture (default docs/accuracy.png).
An exact result is drawn at 1e-17; a call that stopped, or that the peer
could not evaluate, is drawn in the band at the top.
"""
import csv
import math
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

FLOOR = 1e-17
FAILED = 1e2
ZMIN = 1e-3


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "bench/results/accuracy.csv"
    out = sys.argv[2] if len(sys.argv) > 2 else "docs/accuracy.png"
    with open(src, newline="") as f:
        rows = list(csv.DictReader(f))

    series = [
        ("ours", "kestrom pfq", "tab:blue", "o", 18),
        ("arb", "Arb double wrapper", "tab:orange", "s", 10),
        ("boost", "Boost.Math hypergeometric_pFq (real calls)", "tab:green", "^", 12),
    ]
    fig, ax = plt.subplots(figsize=(9, 5.5), dpi=110)
    for key, label, color, marker, size in series:
        xs, ys, fx, fy = [], [], [], []
        for r in rows:
            status = r[key + "_status"]
            if status == "n/a":
                continue
            x = max(float(r["abs_z"]), ZMIN)
            if status in ("ok", "warned"):
                err = float(r[key + "_err"])
                if math.isnan(err) or math.isinf(err) or err > FAILED:
                    err = FAILED
                xs.append(x)
                ys.append(max(err, FLOOR))
            else:
                fx.append(x)
                fy.append(FAILED * 3)
        ax.scatter(xs, ys, s=size, c=color, marker=marker, alpha=0.6, label=label, linewidths=0)
        if fx:
            ax.scatter(fx, fy, s=size * 2, c=color, marker="x", alpha=0.8)
    ax.axhline(1e-6, color="red", lw=0.8, ls="--")
    ax.text(ZMIN * 1.1, 1.6e-6, "silent-failure threshold 1e-6", color="red", fontsize=8)
    ax.axhspan(FAILED * 1.5, FAILED * 6, color="0.9", zorder=0)
    ax.text(ZMIN * 1.1, FAILED * 1.7, "x: stop / unable / throws", fontsize=8)
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xlim(ZMIN * 0.7, 80)
    ax.set_ylim(FLOOR / 3, FAILED * 8)
    ax.set_xlabel("|z|  (z = 0 drawn at 1e-3)")
    ax.set_ylabel("relative error against Arb at 256 bits")
    ax.set_title(f"pFq accuracy over {len(rows)} calls (exact results drawn at 1e-17)")
    ax.grid(True, which="major", lw=0.3)
    ax.legend(loc="upper right", fontsize=8, framealpha=0.9, bbox_to_anchor=(1.0, 0.93))
    fig.tight_layout()
    fig.savefig(out)
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
