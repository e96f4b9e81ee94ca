"""Plots bench/results/scaling.tsv (written by scripts/bench.sh) as the speed-up
against one thread, for each kind of run, with the ideal line.

    /usr/bin/python3 bench/plot_scaling.py bench/results/scaling.tsv bench/results/scaling.png
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

LABELS = {
    "array": "10 000-element z, in process",
    "octave": "10 000-element z, through Octave",
    "batch": "100 000-line batch (kestrom --batch --jobs N)",
}


def main(table, image):
    runs = {}
    for line in open(table):
        kind, threads, seconds = line.split("\t")[:3]
        if kind in LABELS:
            runs.setdefault(kind, []).append((int(threads), float(seconds)))
    fig, ax = plt.subplots(figsize=(6.4, 4.4))
    most = 1
    for kind, points in runs.items():
        base = dict(points)[1]
        xs = [t for t, _ in points]
        ax.plot(xs, [base / s for _, s in points], marker="o", label=LABELS[kind])
        most = max(most, max(xs))
    ax.plot([1, most], [1, most], color="grey", linestyle=":", label="ideal")
    ax.plot([1, most], [0.7, 0.7 * most], color="grey", linestyle="--", linewidth=0.8,
            label="0.7 x threads")
    ax.set_xlabel("threads")
    ax.set_ylabel("speed-up against one thread")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(image, dpi=120)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
