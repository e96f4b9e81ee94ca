#!/usr/bin/python3
"""Reference values for the routes on and near the unit circle, from mpmath
at 40 digits (each checked against 60 digits): 2F1 where no transformed
series converges fast (around e^(+-i pi/3)) and where the 1 - z form cancels
and the series is slow, both continued along the differential equation;
pFq with p = q + 1 beyond |z| = 0.97: 1F0 as (1 - z)^-a, z = 1 by the series
and its remainder, elsewhere the continuation.

Writes tests/data/circle_routes.csv in the format of reference/table.py:
    route   the route the evaluator is expected to choose: for 2F1 the
            route of f21_route ("Ode"; "Cancel" where the 1 - z form
            cancels and the continuation takes over), for other p = q + 1
            the route of pfq_route ("Binomial", "Ode", "AtOne")
    a, b, z, lnpfq  the call, exact doubles
    value   the expected result
    tol     the relative tolerance (of the logarithm relative to
            max(1, |log|)): 1e-10
Every row appears with lnpfq = 0 and with lnpfq = 1.
Run from the repository root:
    /usr/bin/python3 reference/circle_routes.py
"""
import cmath
import math

import mpmath as mp

from table import exact, exact_list, on_circle, value17, write_table


def cases():
    c = []
    # 2F1 on the arc: points across it, complex parameters, integer
    # c - a - b (0, 1, -2), |z| = 1 exactly and down to 0.95.
    for deg in (58.5, 59.5, 60, 61, 62, -60, -58.5):
        c.append(("Ode", [0.3, 0.7], [1.9], on_circle(math.radians(deg))))
        c.append(("Ode", [0.25 + 0.5j, 1.5], [2.75 - 0.5j], on_circle(math.radians(deg))))
    for r in (0.95, 0.97, 0.99):
        c.append(("Ode", [0.3, 0.7], [2.1], r * on_circle(math.radians(60))))
        c.append(("Ode", [-2.5 + 1j, 3.25], [-1.5 + 0.5j], r * on_circle(math.radians(-60))))
    for m in (0, 1, -2):
        c.append(("Ode", [0.25, 0.625], [0.875 + m], on_circle(math.radians(60))))
        c.append(("Ode", [0.25 + 0.5j, -0.375 + 0.25j], [-0.125 + 0.75j + m], on_circle(math.radians(-61))))
    c.append(("Ode", [7.5, -6.25], [9.75], on_circle(math.radians(60))))
    c.append(("Ode", [-9.5, 8.25 + 2j], [-7.3], 0.98 * on_circle(math.radians(59))))
    # Where Pfaff's series would have c within 0.04 of a pole.
    c.append(("Ode", [0.3, 0.7], [-2.97], complex(-0.95, 0)))
    c.append(("Ode", [1.2072102555464275 + 2.878420434271473j, 6.04139532517223],
              [-1.9980179704832102], complex(-0.6638776729955522, -0.683347052922744)))
    # 2F1 where the halves of the 1 - z form cancel and the series is slow.
    c.append(("Cancel", [1.086, 2.835], [4.206], complex(0.930546, -0.34867)))
    c.append(("Cancel", [3.472, -3.128], [0.345], complex(0.999791, 0)))
    c.append(("Cancel", [8, 9], [17.02], complex(0.96, 0.28)))
    # p = q + 1 other than 2F1.
    c.append(("Binomial", [4], [], complex(-0.99951171875, 0)))
    c.append(("Binomial", [-1.5 + 0.5j], [], on_circle(math.radians(100))))
    c.append(("Binomial", [2.5], [], complex(0.9999, 0)))
    c.append(("AtOne", [0.5, 0.75, 1], [1.25, 2.5], complex(1, 0)))
    c.append(("AtOne", [1, 1, 1], [2, 2], complex(1, 0)))
    c.append(("AtOne", [1, 1, 1], [2, 1.1], complex(1, 0)))
    c.append(("AtOne", [0.5 + 1j, 0.75, 1.25], [1.5 - 0.5j, 2.25], complex(1, 0)))
    c.append(("AtOne", [0.5, 0.75, 1, 1.5], [1.25, 2.5, 3], complex(1, 0)))
    c.append(("AtOne", [1, 2, 3, 0.5, 1.5], [2.5, 3.5, 1.75, 1.25], complex(1, 0)))
    c.append(("Ode", [1, 1, 1], [2, 2], complex(-1, 0)))
    c.append(("Ode", [1, 1, 1], [2, 2], complex(0.6, 0.8)))
    c.append(("Ode", [1, 1, 1], [2, 2], complex(0.9999, 0)))
    c.append(("Ode", [0.5, 0.75, 1], [1.25, 2.5], complex(0.999999, 0)))
    c.append(("Ode", [0.5, 0.75, 1, 1.5], [1.25, 2.5, 3], complex(-1, 0)))
    c.append(("Ode", [0.5, 0.75, 1, 1.5], [1.25, 2.5, 3], on_circle(math.radians(137))))
    c.append(("Ode", [0.5 + 0.5j, 1.25, 0.75 - 1j], [2.5, 1.75 + 0.5j], on_circle(math.radians(-33))))
    c.append(("Ode", [1, 2, 3], [4, 5], complex(0.99, 0)))
    c.append(("Ode", [0.25, 0.5, 1.5], [1.75, 2.25], 0.9995 * on_circle(math.radians(3))))
    c.append(("Ode", [1.5, 0.5, 2, 1], [3, 2.5, 1.25], complex(0.98, -0.1)))
    # Higher orders take shorter steps.
    c.append(("Ode", [1] * 8, [2] * 7, complex(-1, 0)))
    c.append(("Ode", [0.5, 1, 1.5, 2, 2.5, 0.25, 0.75, 1.25], [3, 3.5, 1.75, 2.25, 2.75, 1.5, 4],
              complex(-0.3, -0.95)))
    c.append(("Ode", [1] * 10, [2] * 9, complex(0.6, 0.8)))
    c.append(("AtOne", [1] * 10, [2] * 9, complex(1, 0)))
    return c


def value_at(a, b, z, lnpfq, dps):
    with mp.workdps(dps):
        v = mp.hyper([mp.mpc(x) for x in a], [mp.mpc(x) for x in b], mp.mpc(z))
        return mp.log(v) if lnpfq else v


def main():
    rows = []
    for route, a, b, z in cases():
        a = [complex(x) for x in a]
        b = [complex(x) for x in b]
        assert abs(z) <= 1.0, z
        for lnpfq in (0, 1):
            v = value_at(a, b, z, lnpfq, 40)
            check = value_at(a, b, z, lnpfq, 60)
            assert abs(v - check) <= 1e-30 * max(1, abs(check)), (a, b, z)
            rows.append((route, exact_list(a), exact_list(b), exact(z), lnpfq, value17(v), "1e-10"))
    write_table("circle_routes.csv", "reference/circle_routes.py (mpmath, 40 digits)",
                ["route", "a", "b", "z", "lnpfq", "value", "tol"], rows)


if __name__ == "__main__":
    main()
