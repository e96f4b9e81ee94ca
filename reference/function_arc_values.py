#!/usr/bin/python3
"""Reference values of 2F1 inside the unit disc near e^(+-i pi/3), where the
function layer's value is pfq's (its continuation along the differential
equation, or its stop where that cannot bound its error), from mpmath at 30
digits (checked against 40).

Writes tests/data/function_arc_values.csv in the format of reference/table.py:
    name    the row's name
    a, b, z the call, exact doubles
    value   mpmath's value, %.17g each part
Run from the repository root:
    /usr/bin/python3 reference/function_arc_values.py
"""
import mpmath as mp

from table import exact, exact_list, value17, write_table

ARC = complex(0.5, 0.8660254037844386)

CASES = [
    ("f21_at_e_i_pi_3", [0.3, 0.7], [2.1], ARC),
    ("f21_below_the_arc", [1.5, -0.25], [0.75], complex(0.49, -0.86)),
    ("f21_large_parameters", [300.5, -250.25], [10.3], ARC),
]


def f21(a, b, z, dps):
    with mp.workdps(dps):
        return mp.hyp2f1(a[0], a[1], b[0], mp.mpc(z))


def main():
    rows = []
    for name, a, b, z in CASES:
        v30, v40 = f21(a, b, z, 30), f21(a, b, z, 40)
        assert abs(v30 - v40) <= 1e-25 * abs(v40), (name, v30, v40)
        rows.append([name, exact_list(a), exact_list(b), exact(z), value17(v40)])
    write_table("function_arc_values.csv", "reference/function_arc_values.py",
                ["name", "a", "b", "z", "value"], rows)


if __name__ == "__main__":
    main()
