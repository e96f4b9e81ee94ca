#!/usr/bin/env python3
"""Writes the starting corpus of the pfq fuzz target (fuzz/corpus/pfq/).

Each seed is one call in the byte encoding of pfq_fuzz.cpp: IP, IQ, the three
controls (tag 2: a small value), z, then the parameters, every real part as a
raw double (tag 0) and every imaginary part flagged present or absent.
Every seed runs in milliseconds, so that the short run in the test command
spends its executions on mutations rather than on a few slowly converging
series (the fuzzer finds those by itself).

The files corpus/pfq/found_* are not written here: they are inputs the fuzzer
found, kept byte for byte (tests/robustness/regression_test.cpp has them as
calls).
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def control(value, offset):
    return bytes([2, value - offset])


def real(x):
    return bytes([0]) + struct.pack("<d", x)


def cplx(c):
    c = complex(c)
    if c.imag == 0:
        return real(c.real) + bytes([0])
    return real(c.real) + bytes([1]) + real(c.imag)


def raw_control(value):
    return bytes([0]) + struct.pack("<i", value)


def seed(a, b, z, lnpfq=0, nterms=0, nsig=15, raw=None):
    head = bytes([len(a), len(b)])
    if raw is None:
        head += control(lnpfq, 0) + control(nterms, -2) + control(nsig, -2)
    else:
        head += b"".join(raw_control(v) for v in raw)
    return head + cplx(z) + b"".join(cplx(x) for x in a) + b"".join(cplx(x) for x in b)


SEEDS = {
    "exp_series": seed([], [], 2.0),
    "exp_series_log": seed([], [], 2.0, lnpfq=1),
    "binomial": seed([1.0], [], 0.5),
    "kummer": seed([0.5], [1.5], -30.0),
    "kummer_complex": seed([0.5 + 1j], [2 - 0.5j], 3 + 4j),
    "factor_near_one": seed([0.992], [0.744], -4.1411),
    "dip_and_rise": seed([-2.992], [1.0], -100.0),
    "near_negative_integer": seed([1.0], [-2 + 1e-13], 0.5),
    "terminating": seed([-2.0, 1.0], [1.0], 0.5),
    "terminating_huge_z": seed([-2.0], [1.0], 10000.0),
    "large_parameters": seed([50.0, 60.0], [70.0], 0.5),
    "continuation": seed([0.3, 0.7], [1.9], 0.95),
    "continuation_circle": seed([1.0, 2 + 1j], [3.5], complex(math.cos(math.pi / 4), math.sin(math.pi / 4))),
    "gamma_range": seed([1.0, 1.5], [200.0], 0.95),
    "near_minus_one": seed([0.3, 0.7], [1.9], -0.95),
    "five_four": seed([0.1, 0.2, 0.3, 0.4, 0.5], [1.1, 1.2, 1.3, 1.4], 0.7j),
    "ten_ten": seed([0.5] * 10, [1.5] * 10, 5.0),
    "eleven": seed([0.5] * 11, [1.5], 0.5),
    "divergent": seed([1.0, 1.0, 1.0], [2.0, 2.0], 1.5),
    "zero_denominator": seed([1.0], [0.0], 0.5),
    "tiny_parts": seed([1e-12], [1e-13 + 1j], 1e-13 + 0.5j),
    "not_finite": seed([float("nan")], [1.0], 0.5),
    "infinite_z": seed([1.0], [1.0], float("inf")),
    "precision_warning": seed([1.0], [2.0], 0.5, nsig=20),
    "digit_limit": seed([1.0], [2.0], 0.5, raw=[0, 777, 15]),
    "controls_extreme": seed([1.0], [2.0], 0.5, raw=[1, -2147483648, 2147483647]),
}


# Inputs that are not seeds, under bounded/: a call of the most summation
# work there is, ten numerator parameters with NTERMS = 776 digits and a
# complex z as near 1 as the series itself is summed for 10F9 (beyond
# |z| = 0.97 the continuation along the differential equation takes it),
# which the short run must cut short within its bound.
BOUNDED = {
    "worst_work": seed([1.5 + 0.25j] * 10, [1.5] * 9, 0.969 * complex(math.cos(0.01), math.sin(0.01)),
                       raw=[0, 776, 15]),
}


def write(folder, files):
    out = os.path.join(HERE, *folder)
    os.makedirs(out, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


def main():
    write(["corpus", "pfq"], SEEDS)
    write(["bounded"], BOUNDED)


if __name__ == "__main__":
    main()
