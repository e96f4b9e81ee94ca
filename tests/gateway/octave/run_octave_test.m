## run_octave_test (FILE): runs the test blocks of FILE with Octave's test
## runner and exits with status 0 only when every block passed.
function run_octave_test (file)
  [n, nmax] = test (file, "quiet", stdout);
  printf ("%d passed, %d failed\n", n, nmax - n);
  exit (double (nmax == 0 || n != nmax));
endfunction
