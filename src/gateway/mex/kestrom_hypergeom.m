% KESTROM_HYPERGEOM  Generalized hypergeometric function pFq(a; b; z) wherever it is defined.
%
%  -- y = kestrom_hypergeom (a, b, z)
%  -- y = kestrom_hypergeom (a, b, z, Name, Value, ...)
%  -- [y, status] = kestrom_hypergeom (...)
%
%   y(k) is the function pFq(a; b; z(k)), the sum of the series
%
%     pFq(a; b; z) = sum over n >= 0 of
%                    (a1)_n ... (ap)_n / ((b1)_n ... (bq)_n) * z^n / n!
%
%   where it converges and its analytic continuation where it does not:
%   2F1 and every p = q + 1 for abs(z) > 1, 2F0 by its Borel integral or
%   Kummer's U, terminating series at any z. It is the principal branch, cut along
%   z > 1 for p = q + 1; on the cut the value is the limit from below
%   (Im z -> 0-), as mpmath and Arb give it: kestrom_hypergeom ([1 2], 3, 5)
%   is -0.51090 - 0.25133i. A value that fits a double though the partial
%   sums of the series do not is returned too (kestrom_hypergeom (1, 2,
%   -1000) is 1e-3). Unlike kestrom_mex, which sums the series and stops
%   outside its disc of convergence, this function works element by element
%   and never stops a call: an element without a value is NaN, with its
%   status.
%
%   Arguments (numeric or logical, full; single, integer and logical values
%   count as double () gives them):
%     a       numerator parameters a1..ap, complex: a vector (row or column)
%             or [] for none; at most 10.
%     b       denominator parameters b1..bq, likewise.
%     z       the argument, complex, an array of any size: y and status
%             have its size (an empty z gives empty results).
%
%   Options, as Name, Value pairs after z (names in any case; a later
%   value of a name replaces an earlier one):
%     'Log'          true: the natural logarithm of the value (principal
%                    branch), which never overflows: kestrom_hypergeom (1,
%                    2, 800, 'Log', true) is 793.32 (default false).
%     'Regularized'  true: pFq / (Gamma(b1) ... Gamma(bq)), finite where a
%                    b is zero or a negative integer (default false).
%     'NSig'         significant decimal figures wanted (default 15; more
%                    than 15 works with 15 and records a warning).
%     'NTerms'       least number of digits of the working arithmetic; 0
%                    lets the function choose (default 0).
%   A value is a real scalar: true or false (1 or 0) for Log and
%   Regularized, an integer for NSig and NTerms.
%
%   Results:
%     y       double, of the size of z; real when every imaginary part is
%             zero, complex otherwise. NaN where there is no value.
%     status  double, of the size of z, what became of each element:
%               0  a value
%               1  a value with a record: a warning of the evaluation,
%                  about its accuracy or its inputs (the digits left, a
%                  part of z too small to hold, NSig above 15)
%               2  no value (y is NaN): the evaluation stopped, for
%                  instance 3F0 at z = 0.5, whose series diverges and has
%                  no sum here, a value beyond the range of a double
%                  ('Log', true helps), or a b at a pole (zero or a
%                  negative integer the series reaches) without
%                  'Regularized'
%               3  a NaN in z(k) or in a parameter (y is NaN)
%   Nothing is printed. Without the status output a call that has
%   elements of status 2 issues one warning, identifier
%   kestrom:notEvaluated, "N of M elements could not be evaluated; first
%   at z(k): <why>", and one with status 1 the warning kestrom:accuracy,
%   "N of M elements have an accuracy record; first at z(k): <record>".
%   Ask for status to have neither; warning ('off', 'kestrom:accuracy')
%   silences one.
%
%   Accuracy: inside the unit disc as kestrom_mex (near 1e-15 relative;
%   parameters and z enter as the doubles they are); beyond it the
%   continuations aim at 1e-10 relative, and an element that may have fewer
%   digits left has status 1 and its record.
%   Near a cancellation (a value much smaller than the terms that make it),
%   near the corner points exp(+-i pi/3) of 2F1 and close to the cut the
%   relative error grows; the record says how far.
%
%   Errors (identifier kestrom:input, naming the argument; nothing else
%   happens): a, b or z not numeric or logical (char, cell, struct,
%   sparse), a or b not a vector or with more than 10 elements, an option
%   name that is not text or not one of the four, a name without a value,
%   a value that is not a real scalar or not of its option's kind, more
%   than 2 outputs, fewer than 3 inputs.
%
%   Threads: the elements of z are evaluated on every CPU the process may
%   use; setenv ('KESTROM_NUM_THREADS', '1') caps them (here at one). The
%   results are the same whatever the number. Ctrl-C during a long call
%   ends it after the elements in progress with the error
%   kestrom:interrupted.
%
%   Examples:
%     y = kestrom_hypergeom ([0.5 1], 2, [0.5 -3 5 2+3i])   % 2F1 on the plane
%     y = kestrom_hypergeom (1, 2, -1000)                  % 1F1: 1e-3
%     y = kestrom_hypergeom ([1.5 2], 0, 0.3, 'Regularized', true)
%     y = kestrom_hypergeom (1, 2, 800, 'log', true)       % 800 - log(800)
%     [y, status] = kestrom_hypergeom ([1 1 1], [], [0 0.5 NaN])
%     % y = [1 NaN NaN], status = [0 2 3]
%
%   See also: kestrom_mex, hypergeom.

% Tests of the installed function: "test kestrom_hypergeom" (or "pkg test
% kestrom"). The values are rows of tests/data/function_surfaces.csv,
% computed with mpmath at 50 digits by reference/function_surfaces.py.

%!test
%! ## Inside the unit disc, the value of the series; the shape of z kept,
%! ## real results real, every class as its double.
%! z = [0.1, -0.7+0.2i; 0.95, 0.5i];
%! [y, status] = kestrom_hypergeom ([0.5 1], 2, z);
%! assert (size (y), [2 2]);
%! assert (y, 2 * (1 - sqrt (1 - z)) ./ z, -1e-10);
%! assert (status, zeros (2, 2));
%! assert (kestrom_hypergeom (single ([0.5 1]), int8 (2), z), y);
%! y = kestrom_hypergeom ([], [], [1 -2]);
%! assert (isreal (y) && isequal (size (y), [1 2]));
%! assert (y, exp ([1 -2]), -1e-14);
%! assert (size (kestrom_hypergeom (1, 2, zeros (0, 3))), [0 3]);

%!test
%! ## A value that fits a double though the partial sums do not; options by
%! ## name in any case; the logarithm beyond the double range.
%! assert (kestrom_hypergeom (1, 2, -1000), 1e-3, -1e-10);
%! assert (kestrom_hypergeom (1, 2, 800, 'Log', true), 793.31538827233203, -1e-10);
%! assert (kestrom_hypergeom (1, 2, 800, 'LOG', 1), 793.31538827233203, -1e-10);
%! assert (kestrom_hypergeom (1, 2, 0.5, 'nsig', 15, 'NTerms', 0), 2 * (exp (0.5) - 1), -1e-14);
%! assert (kestrom_hypergeom ([1.5 2], 0, 0.3, 'Regularized', true), 3.3713809898863722, -1e-10);

%!test
%! ## NaN input gives NaN and status 3; a divergent element NaN and status
%! ## 2; without the status output a warning, kestrom:notEvaluated.
%! [y, status] = kestrom_hypergeom ([1 1 1], [], [0 0.5 NaN]);
%! assert (y, [1 NaN NaN]);
%! assert (status, [0 2 3]);
%! lastwarn ("");
%! out = evalc ("y = kestrom_hypergeom ([1 1 1], [], [0 0.5 NaN]);");
%! [msg, id] = lastwarn ();
%! assert (id, "kestrom:notEvaluated");
%! assert (! isempty (strfind (msg, "1 of 3 elements could not be evaluated; first at z(2): ")));

%!test
%! ## 2F1 outside the unit disc and on the cut, from below (mpmath); 1F1
%! ## whose partial sums leave the double range though its value does not.
%! [y, status] = kestrom_hypergeom ([0.5 1], 2, [0.5 -3 5 2+3i NaN]);
%! want = [1.1715728752538099, 0.66666666666666663, 0.40000000000000002 - 0.80000000000000004i, ...
%!         0.65358296973029351 + 0.46224081985724269i, NaN];
%! assert (y, want, -1e-10);
%! assert (status, [0 0 0 0 3]);
%! assert (kestrom_hypergeom ([1 2], 3, 5), -0.51090354888959122 - 0.25132741228718347i, -1e-10);

%!error <unknown option name 'Digits'> kestrom_hypergeom (1, 2, 0.5, 'Digits', 10)
%!error <option 'NSig': the value must be a scalar> kestrom_hypergeom (1, 2, 0.5, 'NSig', [10 12])
%!error <input 1 \(a\) must be a vector> kestrom_hypergeom (ones (2), 2, 0.5)
%!error id=kestrom:input kestrom_hypergeom (1, 2, 0.5, 'Log')

%!test
%! ## The examples of the help text run as written.
%! text = evalc ("help kestrom_hypergeom");
%! first = strfind (text, "Examples:");
%! last = strfind (text, "See also");
%! assert (! isempty (first) && ! isempty (last));
%! examples = text(first + numel ("Examples:"):last(1) - 1);
%! out = evalc (examples);
%! assert (strfind (out, "status ="));
