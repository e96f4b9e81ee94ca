## kestrom_mex in Octave against the mpmath table tests/data/pfq_reference.csv
## (written by reference/pfq_reference.py), every row with nsig = 15, and the
## whole table once more as arrays of z, one call per parameter set; the
## values the help file's tests check must be rows of it.

%!function c = parse_complex_list (field)
%!  ## "re:im re:im ..." -> row of complex values; "" -> [].
%!  c = zeros (1, 0);
%!  for item = strsplit (strtrim (field), " ", "CollapseDelimiters", true)
%!    if (isempty (item{1}))
%!      continue;
%!    endif
%!    parts = str2double (strsplit (item{1}, ":"));
%!    c(end + 1) = complex (parts(1), parts(2));
%!  endfor
%!endfunction

%!function rows = reference_rows ()
%!  file = fullfile (getenv ("KESTROM_SOURCE_DIR"), "tests", "data", "pfq_reference.csv");
%!  fid = fopen (file, "r");
%!  assert (fid >= 0, ["cannot open " file]);
%!  rows = struct ("name", {}, "a", {}, "b", {}, "z", {}, "lnpfq", {}, "want", {}, "tol", {});
%!  while (true)
%!    line = fgetl (fid);
%!    if (! ischar (line))
%!      break;
%!    endif
%!    if (isempty (line) || line(1) == "#" || strncmp (line, "name,", 5))
%!      continue;
%!    endif
%!    f = strsplit (line, ",", "CollapseDelimiters", false);
%!    r.name = f{1};
%!    r.a = parse_complex_list (f{2});
%!    r.b = parse_complex_list (f{3});
%!    r.z = parse_complex_list (f{4});
%!    r.lnpfq = str2double (f{5});
%!    r.want = parse_complex_list (f{6});
%!    r.tol = ifelse_tol (f{7});
%!    rows(end + 1) = r;
%!  endwhile
%!  fclose (fid);
%!endfunction

%!function t = ifelse_tol (class_name)
%!  if (strcmp (class_name, "dyadic"))
%!    t = 1e-12;
%!  else
%!    t = 1e-10;
%!  endif
%!endfunction

%!function assert_close (got, r)
%!  ## Relative for values, absolute near zero and for logarithms.
%!  scale = abs (r.want);
%!  if (r.lnpfq == 1)
%!    scale = max (scale, 1);
%!  endif
%!  err = abs (got - r.want);
%!  assert (err <= r.tol * scale, sprintf ("%s: got %.17g%+.17gi, want %.17g%+.17gi",
%!          r.name, real (got), imag (got), real (r.want), imag (r.want)));
%!endfunction

%!test
%! rows = reference_rows ();
%! assert (numel (rows) >= 40);
%! for r = rows
%!   evalc ("y = kestrom_mex (r.a, r.b, r.z, r.lnpfq, 0, 15);");
%!   assert_close (y, r);
%! endfor

%!test
%! ## Rows sharing parameters and flag, evaluated as one array z, agree with
%! ## the scalar calls bit for bit.
%! rows = reference_rows ();
%! keys = arrayfun (@(r) sprintf ("%s|%s|%d", num2str (r.a), num2str (r.b), r.lnpfq), rows,
%!                  "UniformOutput", false);
%! grouped = 0;
%! for key = unique (keys)
%!   group = rows(strcmp (keys, key{1}));
%!   z = [group.z];
%!   evalc ("y = kestrom_mex (group(1).a, group(1).b, z.', group(1).lnpfq, 0, 15);");
%!   assert (size (y), [numel(z) 1]);
%!   for k = 1:numel (group)
%!     evalc ("s = kestrom_mex (group(k).a, group(k).b, z(k), group(k).lnpfq, 0, 15);");
%!     assert (y(k) == s, group(k).name);
%!   endfor
%!   grouped += (numel (group) > 1);
%! endfor
%! assert (grouped >= 1);

%!test
%! ## The values the help file's own tests (the package's tests) check are
%! ## rows of this table, copied digit for digit.
%! rows = reference_rows ();
%! file = fullfile (getenv ("KESTROM_SOURCE_DIR"), "src", "gateway", "mex", "kestrom_mex.m");
%! text = fileread (file);
%! calls = regexp (text, '%! check_value \(([^\n]*)\);', "tokens");
%! assert (numel (calls) >= 5);
%! for c = calls
%!   args = eval (["{" c{1}{1} "}"]);
%!   [a, b, z, lnpfq, want] = args{1:5};
%!   same = arrayfun (@(r) isequal (r.a, complex (a(:).')) && isequal (r.b, complex (b(:).')) ...
%!                         && isequal (r.z, z) && r.lnpfq == lnpfq, rows);
%!   assert (nnz (same) == 1, ["no table row for check_value (" c{1}{1} ")"]);
%!   assert (isequal (rows(same).want, want), ["table value differs: " c{1}{1}]);
%! endfor
