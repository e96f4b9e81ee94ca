#!/usr/bin/python3
"""Reference values for the surfaces of the function layer: the command
line's --continue and --regularized, and the host function
kestrom_hypergeom. The values are mpmath's, through the evaluation of
reference/function_values.py (40 digits, checked against 60; on the cut
z > 1 the limit from below; at a non-positive integer b the regularized
limit).

Writes tests/data/function_surfaces.csv in the format of reference/table.py:
    name         the row's name
    a, b, z      the call, exact doubles
    log          1 for the principal logarithm
    regularized  1 for pFq / prod Gamma(b)
    value        the expected result, %.17g each part
Run from the repository root:
    /usr/bin/python3 reference/function_surfaces.py
"""
from function_values import value
from table import exact, exact_list, value17, write_table

# name, a, b, z, log, regularized
CASES = [
    ("f21_inside", [0.5, 1], [2], 0.5, 0, 0),
    ("f21_negative", [0.5, 1], [2], -3, 0, 0),
    ("f21_cut", [0.5, 1], [2], 5, 0, 0),
    ("f21_complex", [0.5, 1], [2], 2 + 3j, 0, 0),
    ("f21_cut_integer", [1, 2], [3], 5, 0, 0),
    ("f21_log_far", [0.5, 1], [2], -1e6, 1, 0),
    ("f11_cancels", [1], [2], -1000, 0, 0),
    ("f11_log", [1], [2], 800, 1, 0),
    ("f32_negative", [0.5, 1, 1.5], [2, 2.5], -3, 0, 0),
    ("f20_u", [1, 1], [], -0.1, 0, 0),
    ("regularized_b0", [1.5, 2], [0], 0.3, 0, 1),
    ("regularized_bm1_outside", [1.5, 2], [-1], -3, 0, 1),
    ("regularized_plain_b", [0.5], [3.5, 1.25], -4, 0, 1),
]


def main():
    rows = []
    for name, a, b, z, log, reg in CASES:
        v = value(a, b, z, log, reg)
        rows.append([name, exact_list(a), exact_list(b), exact(z), log, reg, value17(v)])
    write_table("function_surfaces.csv", "reference/function_surfaces.py",
                ["name", "a", "b", "z", "log", "regularized", "value"], rows)


if __name__ == "__main__":
    main()
