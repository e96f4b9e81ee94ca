#!/usr/bin/python3
"""Writes tests/data/robustness_values.csv: the mpmath values of the calls of
the robustness tests (tests/robustness/), the call with odd but valid
controls and the calls the pfq fuzz target found.

Run with the system interpreter, which has python3-mpmath:
    /usr/bin/python3 reference/robustness_values.py

Every parameter and z is a double; mpmath evaluates at exactly that double,
at 30 significant digits. Columns: name, a, b, z, lnpfq, value (%.17g). A
row whose lnpfq is 1 holds the principal natural logarithm of the value.
"""

from table import exact, exact_list, pfq_value, value17, write_table

W = -0.001 - 0.001j  # a = b = z of the calls whose logarithm is near zero
C = -132.53125

# (name, a, b, z, lnpfq)
CASES = [
    # evaluated under odd but valid controls (bad_input_test.cpp)
    ("1F1(0.5; 2; 0.5)", [0.5], [2.0], 0.5, 0),
    # logarithms near zero that ran into the exactness bound (regression_test.cpp)
    ("2F1 fuzz be05a575", [W, W], [-0.001 + 0.255j], W, 1),
    ("1F8 fuzz 80feceae", [W],
     [W, -1 - 1j, -1 - 1j, -1 + 6296.5j, 12.799 - 1j, -1 - 1j, -1 + 6296.5j, W], W, 1),
    # a terminating 4F5 whose value, about e^736.8, lies beyond the double range
    ("4F5 fuzz d6c587d4", [-8482.0, -0.0647125244140625, C, C], [C, C, C, C, C], -230.0, 1),
]


def main():
    rows = [[name, exact_list(a), exact_list(b), exact(z), lnpfq,
             value17(pfq_value(a, b, z, lnpfq, dps=30))] for name, a, b, z, lnpfq in CASES]
    write_table("robustness_values.csv", "reference/robustness_values.py (mpmath, 30 digits)",
                ["name", "a", "b", "z", "lnpfq", "value"], rows)


if __name__ == "__main__":
    main()
