## kestrom_mex in Octave on one thread and on every CPU: the same values
## bit for bit, the same printed messages in element order, the same error.

%!function [y, out, msg, id] = call_with (threads, a, b, z, nsig)
%!  ## The call with KESTROM_NUM_THREADS = threads ("" : unset).
%!  if (isempty (threads))
%!    unsetenv ("KESTROM_NUM_THREADS");
%!  else
%!    setenv ("KESTROM_NUM_THREADS", threads);
%!  endif
%!  y = []; msg = ""; id = "";
%!  out = evalc ("try, y = kestrom_mex (a, b, z, 0, 0, nsig); catch err, msg = err.message; id = err.identifier; end");
%!  unsetenv ("KESTROM_NUM_THREADS");
%!endfunction

%!function z = mixed_grid (n)
%!  ## n points in |z| < 0.9, with parts too small to hold here and there.
%!  k = 0:n-1;
%!  z = 0.88 * (mod (k, 29) + 1) / 29 .* exp (0.37i * k);
%!  z(mod (k, 41) == 7) = 1e-20 + 0.4i;
%!  z(mod (k, 53) == 11) = 0.3 - 1e-20i;
%!endfunction

%!test
%! z = mixed_grid (3000);
%! for nsig = [15 20]
%!   [y1, out1, msg1] = call_with ("1", [0.5 1.5], 2.25, z, nsig);
%!   [yn, outn, msgn] = call_with ("", [0.5 1.5], 2.25, z, nsig);
%!   assert (msg1, "");
%!   assert (msgn, "");
%!   assert (outn, out1);
%!   assert (! isempty (strfind (out1, "WAS SET TO ZERO")));
%!   assert (isequal (typecast (real (yn), "uint64"), typecast (real (y1), "uint64")));
%!   assert (isequal (typecast (imag (yn), "uint64"), typecast (imag (y1), "uint64")));
%! endfor

%!test
%! ## A stop in the middle: the messages up to it, the same error; none of later elements.
%! z = mixed_grid (3000);
%! z(2001) = 1.5;
%! z(2500) = 1e-20 + 0.5i;  # would warn, after the stop
%! [y1, out1, msg1, id1] = call_with ("1", [0.5 1.5], 2.25, z, 15);
%! [yn, outn, msgn, idn] = call_with ("", [0.5 1.5], 2.25, z, 15);
%! assert (id1, "kestrom:stop");
%! assert (idn, id1);
%! assert (msgn, msg1);
%! assert (strncmp (msg1, "kestrom_mex: evaluation stopped at z(2001): series does not converge", 68));
%! assert (outn, out1);
%! tail = [" IP= 2   IQ= 1   AND ABS(Z)= 0.15000E+01\n" ...
%!         " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE\n"];
%! assert (out1(end-numel(tail)+1:end), tail);
