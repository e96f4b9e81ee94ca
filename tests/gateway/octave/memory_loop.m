## memory_loop: resident memory of Octave over 10000 kestrom_mex calls with
## values, warnings and stops mixed (or, with plugin = "kestrom_hypergeom",
## calls of that function with values, statuses, warnings, warnings made
## errors and refused inputs). Run from a folder where the plug-ins are on
## the path:
##   octave-cli --norc --path build/<dir>/octave --path tests/gateway/octave \
##     --eval "memory_loop"            (or memory_loop (calls, limit_kib, plugin))
## Prints the figures; exits with status 1 when the growth after warm-up
## exceeds limit_kib (default 256 KiB; a leak of 16 bytes a call shows as 800).
function memory_loop (calls = 10000, limit_kib = 256, plugin = "kestrom_mex")
  warmup = 2000;
  round = @one_round;
  if (strcmp (plugin, "kestrom_hypergeom"))
    round = @one_hypergeom_round;
  endif
  rss_kib ();  # its own first use costs some 400 KiB
  round (warmup);
  before = rss_kib ();
  t0 = tic ();
  counts = round (calls);
  seconds = toc (t0);
  after = rss_kib ();
  printf ("calls %d (values %d, warnings %d, stops %d, input errors %d) in %.1f s\n",
          calls, counts(1), counts(2), counts(3), counts(4), seconds);
  printf ("resident memory: %d KiB after %d warm-up calls, %d KiB after %d more: growth %d KiB\n",
          before, warmup, after, calls, after - before);
  exit (double (after - before > limit_kib));
endfunction

function counts = one_round (calls)
  counts = zeros (1, 4);
  z = linspace (-0.9, 0.9, 16) + 0.1i;
  for k = 1:calls
    switch (mod (k, 8))
      case {0, 1}
        y = kestrom_mex ([0.5 1], 2, z(mod (k, 16) + 1), 0, 0, 15);
        counts(1) += 1;
      case 2  # double copies of single and integer inputs
        y = kestrom_mex (int32 ([1 2]), single (2.5), single (z(mod (k, 16) + 1)), false, 0, int8 (15));
        counts(1) += 1;
      case 3
        y = kestrom_mex ([0.5 1], 2.5, z, 0, 0, 15);  # an array z, 0.9 < |z| too
        counts(1) += 1;
      case 4
        evalc ("y = kestrom_mex ([], [], 1e-20 + 2i, 0, 0, 20);");  # two warnings
        counts(2) += 1;
      case 5
        try
          evalc ("y = kestrom_mex (int8 ([1 2 3]), [4 5], single ([0.5 1.5]), 0, 0, 15);");  # stop at z(2)
        catch
          counts(3) += 1;
        end_try_catch
      case 6
        try
          evalc ("y = kestrom_mex ([0.3 0.4], 2.1, 0.5+0.8660254037844386i, 0, 0, 15);");  # no fast series
        catch
          counts(3) += 1;
        end_try_catch
      case 7
        try
          evalc ("y = kestrom_mex (1, {2}, 0.5, 0, 0, 15);");
        catch
          counts(4) += 1;
        end_try_catch
    endswitch
  endfor
endfunction

function counts = one_hypergeom_round (calls)
  counts = zeros (1, 4);
  z = linspace (-0.9, 0.9, 16) + 0.1i;
  for k = 1:calls
    switch (mod (k, 8))
      case {0, 1}
        y = kestrom_hypergeom ([0.5 1], 2, z(mod (k, 16) + 1));
        counts(1) += 1;
      case 2  # double copies of single, integer and logical inputs and options
        [y, status] = kestrom_hypergeom (int32 ([1 2]), single (2.5), single (z), "Log", true, ...
                                         "nsig", int8 (15));
        counts(1) += 1;
      case 3  # statuses 2 and 3, no warning
        [y, status] = kestrom_hypergeom ([1 1 1], [], [0 0.5 NaN]);
        counts(1) += 1;
      case 4  # both warnings
        evalc ("y = kestrom_hypergeom ([1 1 1], [], [0.5 0], 'NSig', 20);");
        counts(2) += 1;
      case 5  # a warning made an error
        try
          warning ("error", "kestrom:notEvaluated", "local");
          y = kestrom_hypergeom ([1 1 1], [], [0.25 0.5]);
        catch
          counts(3) += 1;
        end_try_catch
        warning ("on", "kestrom:notEvaluated");
      case 6
        try
          y = kestrom_hypergeom (1, 2, 0.5, "Digits", 3);
        catch
          counts(4) += 1;
        end_try_catch
      case 7
        try
          y = kestrom_hypergeom (ones (2), [2 3], single ([0.5 1.5]));
        catch
          counts(4) += 1;
        end_try_catch
    endswitch
  endfor
endfunction
