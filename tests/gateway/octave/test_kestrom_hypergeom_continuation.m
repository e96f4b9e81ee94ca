## kestrom_hypergeom where the series does not serve: 2F1 beyond the unit
## disc and on the cut (from below), 3F2 at z = -3, 2F0 through U, the
## regularized function beyond the disc, the logarithm at |z| = 1e6; values
## of tests/data/function_surfaces.csv (reference/function_surfaces.py,
## mpmath). These need the continuation routes of the function layer; the
## test is registered disabled (tests/CMakeLists.txt) until they are merged.

%!function check_rows (names)
%!  file = fullfile (getenv ("KESTROM_SOURCE_DIR"), "tests", "data", "function_surfaces.csv");
%!  lines = strsplit (fileread (file), "\n");
%!  seen = 0;
%!  for line = lines(3:end)
%!    cells = strsplit (line{1}, ",");
%!    if (numel (cells) != 7 || ! any (strcmp (cells{1}, names)))
%!      continue;
%!    endif
%!    seen += 1;
%!    v = cellfun (@parse_list, cells([2 3 4 7]), "UniformOutput", false);
%!    log = str2double (cells{5});
%!    [y, status] = kestrom_hypergeom (v{1}, v{2}, v{3}, "Log", log,
%!                                     "Regularized", str2double (cells{6}));
%!    scale = abs (v{4});
%!    if (log)
%!      scale = max (1, scale);
%!    endif
%!    assert (abs (y - v{4}) <= 1e-10 * scale,
%!            sprintf ("%s: got %.17g%+.17gi, want %.17g%+.17gi", cells{1}, real (y), imag (y),
%!                     real (v{4}), imag (v{4})));
%!    assert (status, 0, cells{1});
%!  endfor
%!  assert (seen, numel (names));
%!endfunction

%!function v = parse_list (cell)
%!  v = [];
%!  for item = strsplit (strtrim (cell), " ")
%!    if (! isempty (item{1}))
%!      parts = str2double (strsplit (item{1}, ":"));
%!      v(end+1) = complex (parts(1), parts(2));
%!    endif
%!  endfor
%!endfunction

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
%! check_rows ({"f21_negative", "f21_cut", "f21_complex", "f21_cut_integer", "f21_log_far", ...
%!              "f32_negative", "f20_u", "regularized_bm1_outside"});
