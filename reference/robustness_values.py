#!/usr/bin/env /usr/bin/python3
"""Reference values of the robustness tests (tests/robustness/), from mpmath."""
import mpmath as mp

mp.mp.dps = 30

# bad_input_test.cpp: 1F1(0.5; 2; 0.5), evaluated under odd but valid controls.
print("1F1(0.5; 2; 0.5) =", mp.nstr(mp.hyp1f1(0.5, 2, 0.5), 17))

# regression_test.cpp: calls the pfq fuzz target found running to the
# exactness bound, their logarithms near zero (a = b = z = -0.001 - 0.001i).
w = mp.mpc(-0.001, -0.001)
f21 = mp.hyp2f1(w, w, mp.mpc(-0.001, 0.255), w)
print("log 2F1(w, w; -0.001 + 0.255i; w) =", mp.nstr(mp.log(f21), 17))
f18 = mp.hyper([w], [w, -1 - 1j, -1 - 1j, -1 + 6296.5j, 12.799 - 1j, -1 - 1j, -1 + 6296.5j, w], w)
print("log 1F8(w; w, -1-i, -1-i, -1+6296.5i, 12.799-i, -1-i, -1+6296.5i, w; w) =",
      mp.nstr(mp.log(f18), 17))

# regression_test.cpp: a terminating 4F5 whose value, about e^736.8, lies
# beyond the double range (found by the pfq fuzz target returning inf).
c = -132.53125
f45 = mp.hyper([-8482, -0.0647125244140625, c, c], [c, c, c, c, c], -230)
print("log 4F5(-8482, -0.0647125244140625, c, c; c, c, c, c, c; -230), c = -132.53125 =",
      mp.nstr(mp.log(f45), 17))
