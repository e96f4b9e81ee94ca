% KESTROM_MEX  Generalized hypergeometric function pFq(a; b; z).
%
%   y = kestrom_mex(a, b, z, lnpfq, nterms, nsig)
%
%   Sums the series
%
%     pFq(a; b; z) = sum over n >= 0 of
%                    (a1)_n ... (ap)_n / ((b1)_n ... (bq)_n) * z^n / n!
%
%   in an extended-precision digit arithmetic, so that large terms that
%   cancel still give a correct sum. For 2F1 with 0.9 < abs(z) <= 1 the
%   value (or its logarithm) is found through a transformation whose series
%   converges fast: 1 - z and its limits where c - a - b is an integer or
%   close to one, Pfaff's z/(z - 1), Gauss's sum at z = 1. Around
%   z = exp(+-i pi/3), where none converges fast enough, the call stops.
%
%   Arguments (all six are required, all double, not sparse):
%     a       numerator parameters a1..ap, complex; every element is one
%             parameter, in storage order (row or column vector; [] for none).
%             At most 10.
%     b       denominator parameters b1..bq, likewise; [] for none. A b that
%             is zero or a negative integer is refused unless a numerator
%             parameter ends the series first.
%     z       the argument, complex. An array is evaluated element by
%             element: y(k) is pFq(a; b; z(k)), and y has the size of z.
%             The series must converge: p <= q + 1, and abs(z) <= 1 when
%             p = q + 1.
%     lnpfq   0 returns the value (use this), 1 its natural logarithm, for
%             results beyond the range of a double.
%     nterms  least number of digits of the working arithmetic; 0 lets the
%             function choose (use 0).
%     nsig    significant decimal figures wanted; 15 (the machine's
%             precision) is the sensible choice, fewer is faster.
%   lnpfq, nterms and nsig are truncated toward zero (1.7 gives 1); only
%   their first element and real part are used; values beyond the 32-bit
%   integer range saturate; NaN or Inf is an error.
%
%   Result: y, complex (Octave shows a result whose imaginary parts are all
%   zero as real).
%
%   Diagnostics: every call first prints an empty line. Warnings are printed
%   and the evaluation goes on, for instance a part of a parameter or of z
%   too small to represent ("WARNING - REAL PART OF Z WAS SET TO ZERO"), a
%   parameter so close to zero or a negative integer, or a z so small, that
%   fewer digits hold ("WARNING - B( 1) IS TOO NEAR A NONPOSITIVE
%   INTEGER--FINAL ANSWER WILL BE ACCURATE TO ONLY  6 DIGITS"), or nsig
%   above 15 ("WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED
%   IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER WILL BE ACCURATE TO
%   ONLY 15 DIGITS"). A fatal error (lnpfq not 0 or 1, a divergent series,
%   a zero or negative-integer b, too many parameters, a 2F1 around
%   exp(+-i pi/3) ...)
%   prints its message and raises an error with identifier kestrom:stop;
%   the message says why: the element of z (for an array z), the stop code
%   when there is one ("010801" gamma pole, "010802" exponential out of
%   range), the kind of stop and the text of its messages, e.g.
%   "evaluation stopped: parameter at a pole (ERROR - ARGUMENT B( 1) WAS A
%   NEGATIVE INTEGER)". Wrong arguments raise kestrom:input;
%   wrong argument counts raise "Kestrom_mex requires 6 input arguments" or
%   "Kestrom_mex requires 1 output arguments". The next call works as usual.
%
%   Threads: the elements of an array z are evaluated on every CPU the
%   process may use; the environment variable KESTROM_NUM_THREADS caps the
%   number (setenv("KESTROM_NUM_THREADS", "1") for one). The result, the
%   printed messages and the errors are the same, in element order, whatever
%   the number: on a stop, the messages of the elements up to the one that
%   stopped, then the error naming it. Ctrl-C during a long call stops it
%   after the elements in progress with the error kestrom:interrupted.
%
%   Example:
%     y = kestrom_mex([0.5 1], 2, 0.5, 0, 0, 15)   % 2F1(1/2, 1; 2; 1/2)
%     % y = 1.1716, which is 4*(1 - sqrt(0.5))
%     y = kestrom_mex([], [], [1 2i], 0, 0, 15)     % exp(z) = 0F0(; ; z)
%     try
%       y = kestrom_mex(1, -2, 0.5, 0, 0, 15);
%     catch err
%       disp(err.identifier)                         % kestrom:stop
%     end
