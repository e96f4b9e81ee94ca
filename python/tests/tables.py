"""Readers of the repository's test data: the reference tables of
tests/data/ (reference/table.py's format) and the golden outcomes of
tests/data/golden/golden_bits.tsv."""

import csv
import pathlib
from types import SimpleNamespace

DATA = pathlib.Path(__file__).resolve().parents[2] / "tests" / "data"


def complex_cell(text):
    re, im = text.split(":")
    return complex(float(re), float(im))


def list_cell(text):
    return [complex_cell(t) for t in text.split()]


def read_table(name):
    """The rows of tests/data/<name> as namespaces of their columns (str)."""
    with open(DATA / name, newline="") as f:
        lines = [line for line in f if not line.startswith("#")]
    return [SimpleNamespace(**row) for row in csv.DictReader(lines)]


def hex_complex(text):
    re, im = text.split(":")
    return complex(float.fromhex(re), float.fromhex(im))


def read_golden():
    """The golden outcomes: one namespace per line."""
    rows = []
    with open(DATA / "golden" / "golden_bits.tsv") as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            name, entry, lnpfq, nterms, nsig, a, b, z, outcome, result = fields[:10]
            records = fields[13]
            rows.append(SimpleNamespace(
                name=name, entry=entry, lnpfq=int(lnpfq), nterms=int(nterms), nsig=int(nsig),
                a=[hex_complex(t) for t in a.split()], b=[hex_complex(t) for t in b.split()],
                z=hex_complex(z), outcome=outcome, result=result,
                records=records.split("|") if records else [],
            ))
    return rows
