#!/usr/bin/python3
"""Reference values for the Python package's tests (python/tests/), from
mpmath at 40 digits, each checked against 60 digits (function_values.py's
evaluation: on the cut z > 1 of p = q + 1 the limit from below, at a
non-positive integer b the regularized value as a limit).

Writes tests/data/python_values.csv in the format of reference/table.py:
    name         the row's name
    function     the Python function called: hyp, hyp0f1, hyp1f1, hyp2f1 or pfq
    route        the route of the function layer the call takes (pfq: Series)
    a, b, z      the call, exact doubles (for hyp0f1 ... hyp2f1 the parameters
                 in order, a then b, as hyp takes them)
    log          1 for the principal logarithm
    regularized  1 for pFq / prod Gamma(b)
    dtype        float64 when every input is real (the result is then real
                 where its imaginary part is zero), else complex128
    value        the expected result, %.17g each part
    tol          the relative tolerance (of the logarithm: relative to max(1, |log|))
Run from the repository root:
    /usr/bin/python3 reference/python_values.py
"""
from function_values import value
from table import exact, exact_list, value17, write_table

# name, function, route, a, b, z, log, regularized, tol
CASES = [
    ("pfq_2f1_complex", "pfq", "Series", [0.5, 1], [2], 0.5 + 0.2j, 0, 0, 1e-10),
    ("pfq_3f2_real", "pfq", "Series", [1.5, 0.25, 2], [3, 1.75], 0.75, 0, 0, 1e-10),
    ("pfq_log_0f0_beyond_range", "pfq", "Series", [], [], 800, 1, 0, 1e-12),
    ("hyp_0f0_exp", "hyp", "Series", [], [], -20, 0, 0, 1e-12),
    ("hyp_1f1_cancels", "hyp", "Series", [1], [2], -1000, 0, 0, 1e-10),
    ("hyp_1f1_log_beyond_range", "hyp", "Series", [1], [2], 800, 1, 0, 1e-10),
    ("hyp_2f1_complex_parameters", "hyp", "Series", [0.5 + 1j, 1 - 0.5j], [2.5 + 0.25j],
     0.3 - 0.4j, 0, 0, 1e-10),
    ("hyp_3f2_near_one", "hyp", "Series", [0.5, 0.25, 1], [1.5, 2], 0.95, 0, 0, 1e-10),
    ("hyp_2f1_log_negative_value", "hyp", "Series", [-2.5, 1], [0.5], 0.9, 1, 0, 1e-10),
    ("hyp_4f3_real", "hyp", "Series", [-2.5, 1, 2, 3], [0.5, 1.5, 2.5], -0.9, 0, 0, 1e-10),
    ("hyp_polynomial_3f2_outside", "hyp", "Polynomial", [-3, 1.5, 2], [0.5, 4], -7.5, 0, 0, 1e-10),
    ("hyp_polynomial_2f0_complex", "hyp", "Polynomial", [-4, 2.5], [], 3 + 1j, 0, 0, 1e-10),
    ("hyp_2f1_outside_real", "hyp", "F21Outside", [0.5, 1], [2], -3, 0, 0, 1e-12),
    ("hyp_2f1_outside_complex", "hyp", "F21Outside", [0.25 + 0.5j, 1.5], [2.75], 4 - 3j, 0, 0,
     1e-10),
    ("hyp_2f1_outside_log", "hyp", "F21Outside", [0.5, 1.5], [2.5], -1e6, 1, 0, 1e-10),
    ("hyp_3f2_inversion", "hyp", "Inversion", [1.5, 0.25, 2.25], [3, 1.75], -2.5, 0, 0, 1e-10),
    ("hyp_3f2_inversion_complex", "hyp", "Inversion", [0.5, 0.75 + 0.5j, 1.25], [2, 2.5], 3 + 2j,
     0, 0, 1e-10),
    ("hyp_2f0_real", "hyp", "F20", [1.5, 2], [], -0.5, 0, 0, 1e-10),
    ("hyp_2f1_near_exp_i_pi_3", "hyp", "Series (the equation near e^(i pi/3))", [0.5, 1.5],
     [2.25], 0.5 + 0.86j, 0, 0, 1e-10),
    ("hyp_3f2_just_outside", "hyp", "Inversion (the equation near the circle)", [0.5, 0.25, 1.5],
     [1.75, 2.5], -1.05, 0, 0, 1e-10),
    ("hyp_3f2_just_outside_complex", "hyp", "Inversion (the equation near the circle)",
     [0.5, 0.25, 1.5], [1.75, 2.5], 0.3 + 1.02j, 0, 0, 1e-10),
    ("hyp_binomial_cut", "hyp", "Binomial", [0.5], [], 5, 0, 0, 1e-14),
    ("hyp_binomial_complex", "hyp", "Binomial", [1.5 - 0.5j], [], -3 + 2j, 0, 0, 1e-14),
    ("hyp_regularized_pole", "hyp", "Series", [1.5, 2], [-1], 0.3, 0, 1, 1e-10),
    ("hyp_regularized_log", "hyp", "Series", [0.5], [-2], 2.5, 1, 1, 1e-10),
    ("hyp0f1_bessel_j0", "hyp0f1", "Series", [], [1], -0.25, 0, 0, 1e-12),
    ("hyp0f1_complex", "hyp0f1", "Series", [], [2.5 - 1j], 30 + 10j, 0, 0, 1e-10),
    ("hyp0f1_regularized", "hyp0f1", "Series", [], [-3], 2.0, 0, 1, 1e-10),
    ("hyp1f1_kummer", "hyp1f1", "Series", [0.5], [1.5], -3.0, 0, 0, 1e-10),
    ("hyp1f1_large_z_log", "hyp1f1", "Series", [2], [0.5], 1500, 1, 0, 1e-10),
    ("hyp1f1_complex", "hyp1f1", "Series", [1 + 1j], [3], 5 - 2j, 0, 0, 1e-10),
    ("hyp2f1_arcsin", "hyp2f1", "Series", [0.5, 0.5], [1.5], 0.25, 0, 0, 1e-12),
    ("hyp2f1_near_one", "hyp2f1", "Series", [0.5, 1], [2], 0.99, 0, 0, 1e-10),
    ("hyp2f1_unit_circle", "hyp2f1", "Series", [0.25, 0.5], [2], -1, 0, 0, 1e-10),
    ("hyp2f1_outside_acceptance", "hyp2f1", "F21Outside", [0.5, 1], [2], -3, 0, 0, 1e-14),
    ("hyp2f1_outside_on_the_cut", "hyp2f1", "F21Outside", [0.5, 1], [2], 3, 0, 0, 1e-12),
    ("hyp2f1_terminating_outside", "hyp2f1", "Polynomial", [-3, 2], [1.5], -10, 0, 0, 1e-12),
]


def main():
    rows = []
    for name, function, route, a, b, z, log, reg, tol in CASES:
        v = value(a, b, z, log, reg)
        real = all(complex(x).imag == 0 for x in a + b + [z])
        rows.append([name, function, route, exact_list(a), exact_list(b), exact(z), log, reg,
                     "float64" if real else "complex128", value17(v), tol])
    write_table("python_values.csv", "reference/python_values.py",
                ["name", "function", "route", "a", "b", "z", "log", "regularized", "dtype",
                 "value", "tol"], rows)


if __name__ == "__main__":
    main()
