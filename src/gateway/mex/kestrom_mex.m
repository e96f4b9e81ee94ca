% KESTROM_MEX  Generalized hypergeometric function pFq(a; b; z) and its logarithm.
%
%  -- y = kestrom_mex (a, b, z, lnpfq, nterms, nsig)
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
%   z = exp(+-i pi/3), where none converges fast enough, and for 3F2 and
%   higher (p = q + 1) beyond abs(z) = 0.97, the value is continued along
%   the differential equation from an inner point, with an error bound;
%   at z = 1 the series is summed with its remainder.
%
%   Arguments (all six are required; numeric or logical, full, not sparse;
%   single, integer and logical values count as their doubles):
%     a       numerator parameters a1..ap, complex; every element is one
%             parameter, in storage order (any shape; [] for none). At most 10.
%     b       denominator parameters b1..bq, likewise; [] for none. A b that
%             is zero or a negative integer is refused unless a numerator
%             parameter ends the series first.
%     z       the argument, complex. An array is evaluated element by
%             element: y(k) is pFq(a; b; z(k)), and y has the size of z
%             (an empty z gives an empty y).
%     lnpfq   0 returns the value, 1 its natural logarithm (principal
%             branch, phase in (-pi, pi]), for results beyond the range of
%             a double. z and the parameters enter the sum as the doubles
%             they are, so the phase of a value next to the negative real
%             axis is that at the given z: kestrom_mex([], [],
%             3.141592653589793i, 1, 0, 15) has the phase
%             3.1415926535897931, that double lying just below pi.
%     nterms  least number of digits of the working arithmetic; 0 lets the
%             function choose (use 0).
%     nsig    significant decimal figures wanted; 15, the precision of a
%             double, is the sensible choice.
%   lnpfq, nterms and nsig are truncated toward zero (1.7 gives 1); only
%   their first element and real part are used; values beyond the 32-bit
%   integer range saturate; NaN or Inf is an error.
%
%   Result: y, double, complex (Octave shows a result whose imaginary parts
%   are all zero as real).
%
%   Accuracy: over the README's accuracy grid the median relative error is
%   4e-16, and away from near-singular parameters the worst 3e-14:
%   parameters and z enter the sum as the doubles they are (those below
%   2^-10 to 2^-63 absolute). A parameter below 2^-10 close to zero or to a
%   negative integer, a small z whose contribution is the result, or terms
%   next to a pole that the stopping test leaves out, cost relative
%   accuracy; where fewer than nine digits may be left, a warning names it
%   and the digits left (see Messages below).
%
%   Domain: what the method cannot evaluate, and what each limit prints.
%     - abs(z) > 1 with p = q + 1 or p > q + 1: the series diverges; the
%       call stops, printing
%         " IP= 2   IQ= 1   AND ABS(Z)= 0.15000E+01"
%         " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE"
%       (for 2F1 at z = 1.5), even when a parameter that is zero or a
%       negative integer ends the series. With p > q + 1 the series
%       diverges for every z other than 0 unless a parameter ends it: for
%       abs(z) <= 1, where a term falls below 10^-nsig of the partial sum
%       before the terms grow again, the result is the sum truncated there
%       (near its smallest term), with the warning
%         " WARNING - IP= 2   IQ= 0   AND ABS(Z)= 0.10000E-01"
%         " THE SERIES DIVERGES: THE RESULT IS ITS SUM TRUNCATED AT A TERM
%         NEAR THE SMALLEST,"
%         " WITH AN ESTIMATED RELATIVE ERROR OF 0.71815E-16"
%       (the terms from there to the smallest and the smallest itself,
%       relative to the sum); otherwise the call stops (the same kind,
%       "series does not converge") with " THE SERIES DIVERGES AND NO TERM
%       FALLS BELOW THE TOLERANCE 0.10000E-14 OF THE SUM" and " BEFORE THE
%       TERMS GROW AGAIN--NO VALUE IS RETURNED".
%     - Parameters whose magnitude, plus the number of terms the sum needs,
%       reaches 65 536: the digit products stop being exact and the call
%       stops with " ERROR IN FN HYPER: TERMS EXCEED THE EXACT RANGE OF THE
%       DIGIT ARITHMETIC" (1F1(1; 65533; 0.5) stops, 1F1(1; 65532; 0.5)
%       does not).
%     - The digit limit: a sum whose largest term needs 777 or more digits
%       stops with " ERROR IN FN HYPER: L MUST BE <  777", even with
%       lnpfq = 1. 2F2(1, 1; 2, 2; z) reaches it between abs(z) = 4 470
%       and 4 480, and so does nterms of 777 or more (for every route).
%       0F0 and 1F0 are not summed (exp(z) and (1 - z)^(-a)), nor are 1F1
%       and 0F1 at large abs(z) where their asymptotic expansion reaches
%       double precision (1F1 from about abs(z) = 25 on, 0F1 from 100):
%       these have no other limit than the double range.
%     - The exponent stop of the value mode (lnpfq = 0): when a term or the
%       value lies beyond the double range, the call stops with
%         " ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER"
%         " THAN THE MAXIMUM MACHINE EXPONENT 322"
%       and suggestions, the first " 1) RE-RUN USING LNPFQ=1.". Do so: the
%       logarithm has no such limit. This happens to 1F1(1; 2; 800), whose
%       value is e^800/800, and to 2F2(1, 1; 2, 2; -1000), whose value is
%       small but whose terms are not.
%     - nsig below 1 gives a coarse answer without a warning: nsig = 0
%       gives 1.125 for 2F1(1/2, 1; 2; 1/2) = 1.1716, a negative nsig only
%       the leading terms. nsig above 15 prints a warning and works with 15.
%
%   Messages and errors: every call first prints an empty line. Warnings
%   are printed and the evaluation goes on, for instance a part of a
%   parameter or of z too small to represent ("  WARNING - REAL PART OF Z
%   WAS SET TO ZERO"), a parameter so close to zero or a negative integer,
%   or a z so small, that fewer digits hold (" WARNING - B( 1) IS TOO NEAR
%   A NONPOSITIVE INTEGER--FINAL ANSWER WILL BE ACCURATE TO ONLY  6
%   DIGITS"), or nsig above 15. A stop (lnpfq not 0 or 1, a divergent
%   series, a zero or negative-integer b, too many parameters, a
%   continuation that cannot bound its error, one of the limits above
%   ...) prints its message and raises an error with identifier
%   kestrom:stop whose message says why: "evaluation stopped", " at z(k)" for an array z, " with stop code
%   C" when the stop has a code, then the kind of stop and the text it
%   printed, e.g. "evaluation stopped: parameter at a pole (ERROR -
%   ARGUMENT B( 1) WAS A NEGATIVE INTEGER)". Wrong
%   arguments (char, cell, struct, sparse, an empty control, a NaN control)
%   raise kestrom:input naming the argument, for instance "input 3 (z) must
%   be a full numeric or logical array". Wrong argument counts raise
%   "Kestrom_mex requires 6 input arguments" or "Kestrom_mex requires 1
%   output arguments" (a call must assign its result). The next call works
%   as usual.
%
%   Threads: the elements of an array z are evaluated on every CPU the
%   process may use; the environment variable KESTROM_NUM_THREADS caps the
%   number (setenv ('KESTROM_NUM_THREADS', '1') for one). The result, the
%   printed messages and the errors are the same, in element order, whatever
%   the number: on a stop, the messages of the elements up to the one that
%   stopped, then the error naming it. Ctrl-C during a long call stops it
%   after the elements in progress with the error kestrom:interrupted.
%
%   Examples:
%     y = kestrom_mex ([0.5 1], 2, 0.5, 0, 0, 15)     % 2F1(1/2, 1; 2; 1/2)
%     % y = 1.1716, which is 4*(1 - sqrt(0.5))
%     y = kestrom_mex ([], [], [1 2i; -1 0], 0, 0, 15) % exp(z) elementwise
%     y = kestrom_mex (1, 2, 800, 1, 0, 15)            % ln 1F1(1; 2; 800)
%     % y = 793.32, which is 800 - log(800)
%     out = evalc ('y = kestrom_mex ([], [], 1e-20 + 2i, 0, 0, 15);')
%     % out holds the warning that Re z was set to zero
%     try
%       y = kestrom_mex (1, -2, 0.5, 0, 0, 15);
%     catch err
%       disp (err.identifier)                          % kestrom:stop
%     end
%
%   See also: exp, gamma, hypergeom.

% Tests of the installed function: run them with "test kestrom_mex" (or
% "pkg test kestrom" where the installed Octave has it). The reference values
% are rows of tests/data/pfq_reference.csv, computed with mpmath at 60 digits
% by reference/pfq_reference.py.

%!function check_value (a, b, z, lnpfq, want, tol)
%!  evalc ("y = kestrom_mex (a, b, z, lnpfq, 0, 15);");
%!  assert (abs (y - want) <= tol * abs (want),
%!          sprintf ("got %.17g%+.17gi, want %.17g%+.17gi", real (y), imag (y),
%!                   real (want), imag (want)));
%!endfunction

%!test  # 2F1 example
%! check_value ([0.5 1], 2, 0.5+0.2i, 0, 1.1548754176934946+0.093146081971002131i, 1e-10);
%!test  # 1F1 complex
%! check_value (0.3+0.2i, 1.7-0.4i, 3+4i, 0, 0.19083261589128753-0.20258029241599995i, 1e-10);
%!test  # 0F1 complex
%! check_value ([], 0.3+0.7i, 20-10i, 0, -699.25864273640559+2880.3902945776335i, 1e-10);
%!test  # 2F1 imaginary z
%! check_value ([1.5 2.5], 3.5, 0.89i, 0, 0.52048832036686121+0.54516693946162875i, 1e-10);
%!test  # 1F1 log parameter near one
%! check_value (0.5, 0.992, -1000, 1, -4.0371852041635528, 1e-10);
%!test  # 3F2 terminating
%! check_value ([-4 1.5 2], [3 0.5], 0.9+0.4i, 0, -0.064099999999999949+0.2384i, 1e-10);

%!test
%! ## An array z: each element the scalar call, the shape kept; single and
%! ## integer inputs count as their doubles.
%! z = [0.1, -0.7+0.2i; 0.95, 0.5i];
%! evalc ("y = kestrom_mex ([0.5 1], 2, z, 0, 0, 15);");
%! assert (size (y), [2 2]);
%! assert (y, 2 * (1 - sqrt (1 - z)) ./ z, -1e-10);
%! evalc ("y2 = kestrom_mex (single ([0.5 1]), int8 (2), z, false, 0, uint8 (15));");
%! assert (y2, y);
%! evalc ("e = kestrom_mex ([0.5 1], 2, zeros (0, 3), 0, 0, 15);");
%! assert (size (e), [0 3]);

%!test
%! ## A warning is printed, captured by evalc, and the value is still returned.
%! out = evalc ("y = kestrom_mex ([], [], 1e-20 + 2i, 0, 0, 15);");
%! assert (out, "\n  WARNING - REAL PART OF Z WAS SET TO ZERO\n");
%! assert (y, exp (2i), 1e-14);

%!test
%! ## A stop raises kestrom:stop after its message; the next call works.
%! out = evalc ("try, y = kestrom_mex ([0.5 1], 2, [0.5 1.5], 0, 0, 15); catch err, end");
%! assert (err.identifier, "kestrom:stop");
%! assert (err.message, ["kestrom_mex: evaluation stopped at z(2): series does not converge " ...
%!                       "(IP= 2 IQ= 1 AND ABS(Z)= 0.15000E+01 WHICH IS GREATER THAN " ...
%!                       "ONE--SERIES DOES NOT CONVERGE)"]);
%! assert (out, ["\n\n IP= 2   IQ= 1   AND ABS(Z)= 0.15000E+01\n" ...
%!               " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE\n"]);
%! evalc ("y = kestrom_mex ([0.5 1], 2, 0.5, 0, 0, 15);");
%! assert (y, 4 * (1 - sqrt (0.5)), 1e-14);

%!test
%! ## The exponent stop of the value mode, and the logarithm its advice gives.
%! out = evalc ("try, y = kestrom_mex (1, 2, 800, 0, 0, 15); catch err, end");
%! assert (err.identifier, "kestrom:stop");
%! assert (strfind (out, " 1) RE-RUN USING LNPFQ=1."));
%! evalc ("y = kestrom_mex (1, 2, 800, 1, 0, 15);");
%! assert (y, 800 - log (800), 1e-10);

%!error <input 3 \(z\) must be a full numeric or logical array> y = kestrom_mex (1, 2, "z", 0, 0, 15);
%!error <input 6 \(nsig\) must be finite> y = kestrom_mex (1, 2, 0.5, 0, 0, NaN);
%!error id=kestrom:input y = kestrom_mex (1, 2, {0.5}, 0, 0, 15);
%!error <Kestrom_mex requires 6 input arguments> y = kestrom_mex (1, 2, 0.5);

%!test
%! ## The examples of the help text run as written.
%! text = evalc ("help kestrom_mex");
%! first = strfind (text, "Examples:");
%! last = strfind (text, "See also");
%! assert (! isempty (first) && ! isempty (last));
%! examples = text(first + numel ("Examples:"):last(1) - 1);
%! out = evalc (examples);
%! assert (strfind (out, "kestrom:stop"));
%! assert (strfind (out, "y = 793.32"));
