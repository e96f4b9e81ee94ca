## memory_loop_threads: resident memory of Octave over array calls of
## kestrom_mex that run on many threads (KESTROM_NUM_THREADS unset: every
## CPU), with values, warnings and stops mixed. Each call starts its own
## threads and joins them, so a leak per thread or per call shows here.
##   octave-cli --norc --path build/<dir>/octave --path tests/gateway/octave \
##     --eval "memory_loop_threads"    (or memory_loop_threads (calls, limit_kib))
## Prints the figures; exits with status 1 when the growth after warm-up
## exceeds limit_kib (default 1024 KiB: under load the C library may open
## another malloc arena for a worker, some 130 KiB each, while a leak of 16
## bytes an element shows as several MiB).
function memory_loop_threads (calls = 10000, limit_kib = 1024)
  unsetenv ("KESTROM_NUM_THREADS");
  warmup = 2000;
  rss_kib ();
  one_round (warmup);
  before = rss_kib ();
  t0 = tic ();
  counts = one_round (calls);
  seconds = toc (t0);
  after = rss_kib ();
  printf ("array calls %d (values %d, warnings %d, stops %d) in %.1f s\n",
          calls, counts(1), counts(2), counts(3), seconds);
  printf ("resident memory: %d KiB after %d warm-up calls, %d KiB after %d more: growth %d KiB\n",
          before, warmup, after, calls, after - before);
  exit (double (after - before > limit_kib));
endfunction

function counts = one_round (calls)
  counts = zeros (1, 3);
  ## 2F1 on 48 points inside |z| < 0.9 (about 2 ms of work on one thread).
  z = 0.85 * exp (2i * pi * ((0:47) + 0.3) / 48) .* linspace (0.2, 1, 48);
  warn = z;
  warn(7) = 1e-20 + 0.5i;  # a set-to-zero warning
  stop = z;
  stop(30) = 1.5;          # divergent: a stop at z(30)
  for k = 1:calls
    switch (mod (k, 4))
      case {0, 1}
        y = kestrom_mex ([0.5 1.5], 2.25, z, 0, 0, 15);
        counts(1) += 1;
      case 2
        evalc ("y = kestrom_mex ([0.5 1.5], 2.25, warn, 0, 0, 20);");
        counts(2) += 1;
      case 3
        try
          evalc ("y = kestrom_mex ([0.5 1.5], 2.25, stop, 0, 0, 15);");
        catch
          counts(3) += 1;
        end_try_catch
    endswitch
  endfor
endfunction
