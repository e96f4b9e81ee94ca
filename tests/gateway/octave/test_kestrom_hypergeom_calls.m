## kestrom_hypergeom in Octave: shapes, classes, options, statuses and
## warnings, bad input, values against tests/data/function_surfaces.csv
## (reference/function_surfaces.py, mpmath) inside the unit disc and beyond.

%!function rows = surfaces (names)
%!  ## The named rows of the reference table: a, b, z, log, regularized, value.
%!  file = fullfile (getenv ("KESTROM_SOURCE_DIR"), "tests", "data", "function_surfaces.csv");
%!  text = strsplit (fileread (file), "\n");
%!  rows = struct ("name", {}, "a", {}, "b", {}, "z", {}, "log", {}, "reg", {}, "value", {});
%!  for line = text(3:end)
%!    cells = strsplit (line{1}, ",", "CollapseDelimiters", false);
%!    if (numel (cells) != 7 || ! any (strcmp (cells{1}, names)))
%!      continue;
%!    endif
%!    rows(end+1) = struct ("name", cells{1}, "a", parse_list (cells{2}), "b", parse_list (cells{3}),
%!                          "z", parse_list (cells{4}), "log", str2double (cells{5}),
%!                          "reg", str2double (cells{6}), "value", parse_list (cells{7}));
%!  endfor
%!  assert (numel (rows), numel (names));
%!endfunction

%!function v = parse_list (cell)
%!  v = [];
%!  for item = strsplit (strtrim (cell), " ")
%!    if (isempty (item{1}))
%!      continue;
%!    endif
%!    parts = str2double (strsplit (item{1}, ":"));
%!    v(end+1) = complex (parts(1), parts(2));
%!  endfor
%!endfunction

%!function check_rows (names)
%!  for r = surfaces (names)
%!    [y, status] = kestrom_hypergeom (r.a, r.b, r.z, "Log", r.log, "Regularized", r.reg);
%!    scale = abs (r.value);
%!    if (r.log)
%!      scale = max (1, scale);
%!    endif
%!    assert (abs (y - r.value) <= 1e-10 * scale,
%!            sprintf ("%s: got %.17g%+.17gi, want %.17g%+.17gi", r.name, real (y), imag (y),
%!                     real (r.value), imag (r.value)));
%!    assert (status, 0, r.name);
%!  endfor
%!endfunction

%!test
%! ## Values where the series serves, the logarithm, the regularized function.
%! check_rows ({"f21_inside", "f11_cancels", "f11_log", "regularized_b0", "regularized_plain_b"});

%!test
%! ## Beyond the disc: 2F1 at negative and complex z, on the cut from below,
%! ## with integer a - b, the logarithm at |z| = 1e6; 3F2 at z = -3; 2F0
%! ## through U; the regularized function at b = -1 beyond the disc.
%! check_rows ({"f21_negative", "f21_cut", "f21_complex", "f21_cut_integer", "f21_log_far", ...
%!              "f32_negative", "f20_u", "regularized_bm1_outside"});

%!test
%! ## 2F1 outside the unit disc and on the cut, from below (the rows f21_*
%! ## of the table); 1F1 whose partial sums leave the double range though
%! ## its value does not.
%! [y, status] = kestrom_hypergeom ([0.5 1], 2, [0.5 -3 5 2+3i NaN]);
%! want = [1.1715728752538099, 0.66666666666666663, 0.40000000000000002 - 0.80000000000000004i, ...
%!         0.65358296973029351 + 0.46224081985724269i, NaN];
%! assert (y, want, -1e-10);
%! assert (status, [0 0 0 0 3]);
%! assert (kestrom_hypergeom (1, 2, -1000), 1e-3, -1e-10);
%! assert (kestrom_hypergeom ([1 2], 3, 5), -0.51090354888959122 - 0.25132741228718347i, -1e-10);


%!test
%! ## y and status have the size of z, any number of dimensions; y is real
%! ## when every imaginary part is zero; nothing is printed.
%! z = reshape (linspace (-0.9, 0.9, 24), 2, 3, 4);
%! out = evalc ("[y, status] = kestrom_hypergeom ([0.5 1], 2, z);");
%! assert (out, "");
%! assert (size (y), [2 3 4]);
%! assert (size (status), [2 3 4]);
%! assert (isreal (y));
%! assert (y, 2 * (1 - sqrt (1 - z)) ./ z, -1e-10);
%! assert (all (status(:) == 0));
%! ## Beyond the disc as well, where the function is real (real z < 1).
%! z = [-1.5 -3 -10 -1e4];
%! y = kestrom_hypergeom ([0.5 1], 2, z);
%! assert (isreal (y));
%! assert (y, 2 * (1 - sqrt (1 - z)) ./ z, -1e-15);
%! y = kestrom_hypergeom ([], [], [1 2i]);
%! assert (iscomplex (y));
%! assert (y, exp ([1 2i]), -1e-14);
%! [e, s] = kestrom_hypergeom (1, 2, zeros (3, 0));
%! assert (size (e), [3 0]);
%! assert (size (s), [3 0]);

%!test
%! ## Every numeric class and logical counts as its double; a and b as rows
%! ## or columns.
%! z = [0.25 -0.5];
%! want = kestrom_hypergeom ([1 2], 3, z);
%! for cls = {"single", "int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64"}
%!   assert (isequal (kestrom_hypergeom (cast ([1 2], cls{1}), cast (3, cls{1}), z), want), cls{1});
%! endfor
%! assert (kestrom_hypergeom ([1; 2], 3, z), want);
%! assert (kestrom_hypergeom (true, 1, int8 ([1 -2])), exp ([1 -2]), -1e-14);
%! assert (kestrom_hypergeom (1, 2, single (0.5)), kestrom_hypergeom (1, 2, 0.5));
%! assert (class (kestrom_hypergeom (1, 2, single (0.5))), "double");

%!test
%! ## Option names in any case, values of any numeric or logical class; a
%! ## later value wins.
%! want = 800 - log (800);
%! assert (kestrom_hypergeom (1, 2, 800, "Log", true), want, -1e-12);
%! assert (kestrom_hypergeom (1, 2, 800, "log", 1), want, -1e-12);
%! assert (kestrom_hypergeom (1, 2, 800, "LOG", int8 (1), "NSig", single (15)), want, -1e-12);
%! [y, status] = kestrom_hypergeom (1, 2, 800, "Log", true, "log", false);
%! assert (isnan (y) && status == 2);
%! assert (kestrom_hypergeom ([1.5 2], 0, 0.3, "regularized", true), 3.3713809898863722, -1e-10);
%! assert (kestrom_hypergeom (1, 2, 0.5, "NTerms", 40), 2 * (exp (0.5) - 1), -1e-14);

%!test
%! ## Statuses: 0 value, 1 value with a record, 2 no value, 3 NaN input.
%! [y, status] = kestrom_hypergeom ([1 1 1], [], [0 0.5 NaN 1i*NaN]);
%! assert (status, [0 2 3 3]);
%! assert (y(1), 1);
%! assert (all (isnan (y(2:4))));
%! [y, status] = kestrom_hypergeom (1, 2, [0.5 -0.5], "NSig", 20);
%! assert (status, [1 1]);
%! assert (y, (exp ([0.5 -0.5]) - 1) ./ [0.5 -0.5], -1e-14);
%! [y, status] = kestrom_hypergeom ([0.5 NaN], 2, [0.1 0.2]);
%! assert (status, [3 3]);
%! assert (all (isnan (y)));
%! [y, status] = kestrom_hypergeom (1, 0, 0.5);
%! assert (isnan (y) && status == 2);

%!test
%! ## Without the status output: one kestrom:notEvaluated warning, one
%! ## kestrom:accuracy; a NaN input alone warns of nothing.
%! lastwarn ("");
%! evalc ("kestrom_hypergeom ([0.5 1], 2, [0.1 NaN]);");
%! assert (lastwarn (), "");
%! out = evalc ("y = kestrom_hypergeom ([1 1 1], [], [0 0.5 0.25 NaN]);");
%! [msg, id] = lastwarn ();
%! assert (strfind (out, "warning: kestrom_hypergeom: 2 of 4 elements could not be evaluated"));
%! assert (id, "kestrom:notEvaluated");
%! ## Octave puts the function's name before the message.
%! assert (msg, ["kestrom_hypergeom: 2 of 4 elements could not be evaluated; first at z(2): series does not " ...
%!               "converge (IP=3 IQ=0: THE SERIES DIVERGES FOR EVERY NONZERO Z AND NO SUM OF " ...
%!               "IT IS BUILT--NO VALUE IS RETURNED)"]);
%! lastwarn ("");
%! evalc ("y = kestrom_hypergeom (1, 2, [0.5 -0.5], 'NSig', 20);");
%! [msg, id] = lastwarn ();
%! assert (id, "kestrom:accuracy");
%! assert (strncmp (msg, "kestrom_hypergeom: 2 of 2 elements have an accuracy record; first at z(1): WARNING", 82), msg);
%! lastwarn ("");
%! out = evalc ("[y, status] = kestrom_hypergeom ([1 1 1], [], 0.5);");
%! assert (out, "");
%! assert (lastwarn (), "");

%!test
%! ## A warning made an error ends the call with that error; the next call works.
%! warning ("error", "kestrom:notEvaluated", "local");
%! try
%!   y = kestrom_hypergeom ([1 1 1], [], 0.5);
%!   assert (false);
%! catch err
%!   assert (err.identifier, "kestrom:notEvaluated");
%! end_try_catch
%! assert (kestrom_hypergeom ([0.5 1], 2, 0.5), 4 * (1 - sqrt (0.5)), -1e-14);

%!function check_error (code, message)
%!  out = "";
%!  try
%!    out = evalc (code);
%!    error ("no error from %s", code);
%!  catch err
%!    assert (err.identifier, "kestrom:input", code);
%!    assert (err.message, ["kestrom_hypergeom: " message]);
%!  end_try_catch
%!  assert (out, "");
%!endfunction

%!test
%! ## Bad input: one error naming the argument, nothing printed or warned.
%! lastwarn ("");
%! check_error ("kestrom_hypergeom (1, 2, 0.5, 'Digits', 3)",
%!              ["unknown option name 'Digits' (input 4); the options are 'Log', 'NSig', " ...
%!               "'NTerms' and 'Regularized'"]);
%! check_error ("kestrom_hypergeom (1, 2, 0.5, 'NSig', [10 12])",
%!              "option 'NSig': the value must be a scalar");
%! check_error ("kestrom_hypergeom (1, 2, 0.5, 'nsig', 10.5)",
%!              "option 'NSig': the value must be an integer in the 32-bit range");
%! check_error ("kestrom_hypergeom (1, 2, 0.5, 'Log', 'yes')",
%!              "option 'Log': the value must be a numeric or logical scalar");
%! check_error ("kestrom_hypergeom (1, 2, 0.5, 'Log', 1i)", "option 'Log': the value must be real");
%! check_error ("kestrom_hypergeom (1, 2, 0.5, 'Regularized', 2)",
%!              "option 'Regularized': the value must be true or false (1 or 0)");
%! check_error ("kestrom_hypergeom (1, 2, 0.5, 'Log')",
%!              "options come in Name, Value pairs: input 4 has no value after it");
%! check_error ("kestrom_hypergeom (1, 2, 0.5, 3, 4)",
%!              "input 4 must be an option name: 'Log', 'NSig', 'NTerms' or 'Regularized'");
%! check_error ("kestrom_hypergeom (ones (2), 2, 0.5)",
%!              "input 1 (a) must be a vector of parameters (a row, a column or [])");
%! check_error ("kestrom_hypergeom (1, ones (1, 1, 2), 0.5)",
%!              "input 2 (b) must be a vector of parameters (a row, a column or [])");
%! check_error ("kestrom_hypergeom (1:11, 2, 0.5)", "input 1 (a) holds 11 parameters, at most 10");
%! check_error ("kestrom_hypergeom ({1}, 2, 0.5)",
%!              "input 1 (a) must be a full numeric or logical array");
%! check_error ("kestrom_hypergeom (1, 2, 'z')", "input 3 (z) must be a full numeric or logical array");
%! check_error ("kestrom_hypergeom (1, 2, sparse (0.5))",
%!              "input 3 (z) must be a full numeric or logical array");
%! check_error ("kestrom_hypergeom (1, 2)", "the inputs a, b and z are required (then Name, Value pairs)");
%! check_error ("[p, q, r] = kestrom_hypergeom (1, 2, 0.5)", "at most 2 outputs: y and status");
%! assert (lastwarn (), "");

%!test
%! ## One thread or many: the same values and statuses, bit for bit.
%! z = 0.95 * exp (1i * (1:3000)) .* ((mod (1:3000, 7) + 1) / 7);
%! z(77) = NaN;
%! setenv ("KESTROM_NUM_THREADS", "1");
%! [y1, s1] = kestrom_hypergeom ([0.5 1.5], 2.25, z);
%! setenv ("KESTROM_NUM_THREADS", "4");
%! [y4, s4] = kestrom_hypergeom ([0.5 1.5], 2.25, z);
%! unsetenv ("KESTROM_NUM_THREADS");
%! assert (isequaln (y1, y4));
%! assert (isequal (s1, s4));
%! assert (s1(77), 3);
