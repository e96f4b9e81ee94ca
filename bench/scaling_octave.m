## scaling_octave (threads): the time of kestrom_mex over a 10 000-element z
## of 2F1(0.5, 1.5; 2.25; z) on a grid in |z| < 0.9, the median of 5 calls,
## for each thread count (KESTROM_NUM_THREADS). Prints "octave <threads> <s>".
function scaling_octave (threads)
  n = 10000;
  k = 0:n-1;
  z = 0.9 * sqrt ((k + 0.5) / n) .* exp (1i * 2.399963229728653 * k);
  y = kestrom_mex ([0.5 1.5], 2.25, z(1:100), 0, 0, 15);
  ## The thread counts interleaved, call by call, so that a change in the
  ## machine's load reaches all of them alike.
  s = zeros (5, numel (threads));
  for r = 1:5
    for i = 1:numel (threads)
      setenv ("KESTROM_NUM_THREADS", sprintf ("%d", threads(i)));
      t0 = tic ();
      y = kestrom_mex ([0.5 1.5], 2.25, z, 0, 0, 15);
      s(r, i) = toc (t0);
    endfor
  endfor
  for i = 1:numel (threads)
    printf ("octave\t%d\t%.6f\n", threads(i), median (s(:, i)));
  endfor
endfunction
