## kestrom_mex in Octave: argument counts, shapes, real and complex inputs,
## controls, classes, empty z, and arrays of z evaluated element by element.
## Octave puts the function's name before the text of a host error.

%!function v = f21_half_one_two (z)
%!  ## 2F1(1/2, 1; 2; z) = 2 (1 - sqrt(1 - z)) / z
%!  v = 2 * (1 - sqrt (1 - z)) ./ z;
%!endfunction

%!function [msg, id, out] = host_error (code)
%!  ## Runs code, which must raise a host error; out is what it printed.
%!  msg = ""; id = "";
%!  out = evalc (["try, " code "; catch err, msg = err.message; id = err.identifier; end"]);
%!  assert (! isempty (msg), ["no error from: " code]);
%!endfunction

## Argument counts: the empty line comes first, the input count is tested first.
%!test
%! six = "kestrom_mex: Kestrom_mex requires 6 input arguments";
%! one = "kestrom_mex: Kestrom_mex requires 1 output arguments";
%! cases = {"y = kestrom_mex (1, 2, 0.5, 0, 0)", six;
%!          "kestrom_mex (1, 2, 0.5, 0, 0)", six;
%!          "[p, q] = kestrom_mex (1, 2, 0.5, 0, 0)", six;
%!          "y = kestrom_mex (1, 2, 0.5, 0, 0, 15, 1)", six;
%!          "y = kestrom_mex ()", six;
%!          "kestrom_mex (1, 2, 0.5, 0, 0, 15)", one;
%!          "[p, q] = kestrom_mex (1, 2, 0.5, 0, 0, 15)", one};
%! for k = 1:rows (cases)
%!   [msg, id, out] = host_error (cases{k, 1});
%!   assert (msg, cases{k, 2}, cases{k, 1});
%!   assert (id, "");
%!   assert (out, "\n");
%! endfor

%!test
%! ## a = [0.5 1], b = 2: IP = 2, IQ = 1, a 1 x 1 complex result.
%! z = 0.5 + 0.2i;
%! out = evalc ("y = kestrom_mex ([0.5 1], 2, z, 0, 0, 15);");
%! assert (out, "\n");
%! assert (size (y), [1 1]);
%! assert (y, 1.1548754176934946 + 0.093146081971002131i, -1e-10);  # mpmath
%! assert (y, f21_half_one_two (z), -1e-11);
%! ## Any shape of a and b: all elements.
%! assert (kestrom_mex ([0.5; 1], 2, z, 0, 0, 15), y);

%!test
%! ## Empty a and b: 0F0(; ; z) = exp z.
%! z = 1 + 2i;
%! assert (kestrom_mex ([], [], z, 0, 0, 15), exp (z), -1e-14);
%! assert (kestrom_mex (zeros (1, 0), zeros (0, 3), z, 0, 0, 15), exp (z), -1e-14);

%!test
%! ## Real inputs: imaginary parts zero. The module returns a complex matrix;
%! ## Octave narrows one whose imaginary parts are all zero to a real one.
%! y = kestrom_mex ([0.5 1], 2, 0.5, 0, 0, 15);
%! assert (isreal (y));
%! assert (y, 4 * (1 - sqrt (0.5)), -1e-15);
%! y = kestrom_mex ([0.5 1], 2, -0.5i, 0, 0, 15);
%! assert (iscomplex (y));

%!test
%! ## The flag is truncated toward zero; only the real part of a control counts.
%! v = f21_half_one_two (0.5);
%! assert (kestrom_mex ([0.5 1], 2, 0.5, 0.9, 0, 15), v, -1e-15);
%! assert (kestrom_mex ([0.5 1], 2, 0.5, -0.5, 0, 15), v, -1e-15);
%! assert (kestrom_mex ([0.5 1], 2, 0.5, 1.7, 0, 15), log (v), -1e-14);
%! assert (kestrom_mex ([0.5 1], 2, 0.5, complex (1, 5), 0, complex (15, NaN)), log (v), -1e-14);
%! [msg, id, out] = host_error ("y = kestrom_mex ([0.5 1], 2, 0.5, 2.5, 0, 15)");
%! assert (id, "kestrom:stop");
%! assert (out, "\n  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1\n");

%!test
%! ## nsig = 10.99 is NSIG = 10: the same digits as 10, not those of 11.
%! y1099 = kestrom_mex ([0.5 1], 2, 0.5, 0, 0, 10.99);
%! assert (y1099 == kestrom_mex ([0.5 1], 2, 0.5, 0, 0, 10));
%! assert (y1099 != kestrom_mex ([0.5 1], 2, 0.5, 0, 0, 11));
%! assert (y1099, f21_half_one_two (0.5), -1e-9);

%!test
%! ## Controls beyond the 32-bit range saturate instead of wrapping.
%! [msg, id, out] = host_error ("y = kestrom_mex (1, 2, 0.5, 0, 2^32 + 5, 15)");
%! assert (id, "kestrom:stop");
%! assert (out, "\n ERROR IN FN HYPER: L MUST BE <  777\n");
%! [msg, id, out] = host_error ("y = kestrom_mex (1, 2, 0.5, -2^32, 0, 15)");
%! assert (out, "\n  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1\n");

%!test
%! ## Inputs that are not full numeric or logical arrays, empty controls,
%! ## and non-finite controls: refused, naming the argument, before any
%! ## evaluation.
%! bad = "must be a full numeric or logical array";
%! cases = {"'1', 2, 0.5, 0, 0, 15", ["input 1 (a) " bad];
%!          "1, {2}, 0.5, 0, 0, 15", ["input 2 (b) " bad];
%!          "1, 2, sparse (0.5), 0, 0, 15", ["input 3 (z) " bad];
%!          "1, 2, @sin, 0, 0, 15", ["input 3 (z) " bad];
%!          "1, 2, 0.5, '0', 0, 15", ["input 4 (lnpfq) " bad];
%!          "1, 2, 0.5, sparse (true), 0, 15", ["input 4 (lnpfq) " bad];
%!          "1, 2, 0.5, 0, {0}, 15", ["input 5 (nterms) " bad];
%!          "1, 2, 0.5, 0, 0, struct ('n', 15)", ["input 6 (nsig) " bad];
%!          "1, 2, 0.5, zeros (1, 0), 0, 15", "input 4 (lnpfq) must not be empty";
%!          "1, 2, 0.5, 0, [], 15", "input 5 (nterms) must not be empty";
%!          "1, 2, 0.5, 0, 0, int8 ([])", "input 6 (nsig) must not be empty";
%!          "1, 2, 0.5, NaN, 0, 15", "input 4 (lnpfq) must be finite";
%!          "1, 2, 0.5, 0, Inf, 15", "input 5 (nterms) must be finite";
%!          "1, 2, 0.5, 0, 0, single (-Inf)", "input 6 (nsig) must be finite"};
%! for k = 1:rows (cases)
%!   [msg, id, out] = host_error (["y = kestrom_mex (" cases{k, 1} ")"]);
%!   assert (msg, ["kestrom_mex: " cases{k, 2}]);
%!   assert (id, "kestrom:input");
%!   assert (out, "\n");
%! endfor

%!test
%! ## single, integer and logical inputs count as their double values, as in
%! ## the host's own numeric functions; the result is double.
%! a = [-3 1]; b = 2; z = [0.25, -0.5 + 0.125i];
%! want = kestrom_mex (a, b, z, 0, 0, 15);
%! cases = {int8(a), b, z, 0, 0, 15;
%!          a, uint16(b), z, 0, 0, 15;
%!          a, b, single(z), 0, 0, 15;
%!          a, b, z, false, uint8(0), int32(15);
%!          int64(a), uint64(b), z, int16(0), single(0), [uint32(15) 99]};
%! for k = 1:rows (cases)
%!   y = kestrom_mex (cases{k, :});
%!   assert (class (y), "double");
%!   assert (isequal (y, want), sprintf ("case %d", k));
%! endfor
%! ## logical: true is 1, so lnpfq = true gives the logarithm.
%! assert (kestrom_mex ([], [], [true false], true, 0, 15),
%!         kestrom_mex ([], [], [1 0], 1, 0, 15));
%! assert (kestrom_mex ([], [], 0.75, true, 0, 15), 0.75, 4 * eps);

%!test
%! ## An empty z gives an empty double result of its size, nothing printed
%! ## but the empty line; the controls are still checked.
%! for sz = {[0 0], [1 0], [0 3], [2 0 4]}
%!   out = evalc ("y = kestrom_mex ([0.5 1], 2, zeros (sz{1}), 0, 0, 15);");
%!   assert (size (y), sz{1});
%!   assert (class (y), "double");
%!   assert (out, "\n");
%! endfor
%! assert (size (kestrom_mex (1, 2, single ([]), 0, 0, 15)), [0 0]);
%! [msg, id] = host_error ("y = kestrom_mex (1, 2, [], 0, 0, NaN)");
%! assert (msg, "kestrom_mex: input 6 (nsig) must be finite");

%!test
%! ## An array z: element k is the scalar call at z(k); the size is kept.
%! a = [0.5 1]; b = 2;
%! z = [0.1, -0.7 + 0.2i, 0.95; 0.5i, 0, -0.99];
%! y = kestrom_mex (a, b, z, 0, 0, 15);
%! assert (size (y), size (z));
%! for k = 1:numel (z)
%!   assert (y(k) == kestrom_mex (a, b, z(k), 0, 0, 15), sprintf ("z(%d)", k));
%! endfor
%! assert (y, f21_half_one_two (z + (z == 0)) .* (z != 0) + (z == 0), -1e-11);
%! y3 = kestrom_mex ([], [], reshape (1:8, 2, 2, 2) / 4, 0, 0, 15);
%! assert (size (y3), [2 2 2]);
%! assert (y3, exp (reshape (1:8, 2, 2, 2) / 4), -1e-14);

%!test
%! ## The help text beside the module: the usage line, the identifiers, the
%! ## examples; lookfor finds it by its first sentence.
%! txt = evalc ("help kestrom_mex");
%! assert (! isempty (strfind (txt, "-- y = kestrom_mex (a, b, z, lnpfq, nterms, nsig)")));
%! assert (! isempty (strfind (txt, "kestrom:stop")));
%! assert (! isempty (strfind (txt, "kestrom:input")));
%! assert (! isempty (strfind (txt, "Examples:")));
%! [fns, sentences] = lookfor ("hypergeometric");
%! assert (any (strcmp (fns, "kestrom_mex")));
