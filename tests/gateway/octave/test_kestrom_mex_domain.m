## The limits of the domain as kestrom_mex's help text states them: each call
## just inside a limit gives its value, each call at it prints the stated
## message and stops with kestrom:stop, its error message naming the kind.

%!function [out, msg] = stop_records (args, kind = "")
%!  ## Runs kestrom_mex (args{:}), which must stop; returns what it printed
%!  ## and the error message, which must start with the kind of stop.
%!  id = ""; msg = "";
%!  out = evalc ("try, y = kestrom_mex (args{:}); catch err, id = err.identifier; msg = err.message; end");
%!  assert (id, "kestrom:stop");
%!  if (! isempty (kind))
%!    assert (strncmp (msg, ["kestrom_mex: evaluation stopped: " kind], 33 + numel (kind)), msg);
%!  endif
%!endfunction

%!test
%! ## abs(z) > 1 with p = q + 1 and with p > q + 1: the divergence message.
%! assert (stop_records ({[0.5 1], 2, 1.5, 0, 0, 15}, "series does not converge"),
%!         ["\n\n IP= 2   IQ= 1   AND ABS(Z)= 0.15000E+01\n" ...
%!          " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE\n"]);
%! assert (stop_records ({[1 2 3], [], -1.01i, 0, 0, 15}),
%!         ["\n\n IP= 3   IQ= 0   AND ABS(Z)= 0.10100E+01\n" ...
%!          " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE\n"]);
%! ## p > q + 1 and abs(z) <= 1: the divergence stop where no term gets below
%! ## the tolerance, else the truncated sum with its record.
%! assert (strfind (stop_records ({[1 2 3], 4, 0.1, 0, 0, 15}, "series does not converge"),
%!                  " THE SERIES DIVERGES AND NO TERM FALLS BELOW THE TOLERANCE"));
%! out = evalc ("y = kestrom_mex ([1 2 3], [], 0.001, 0, 0, 15);");
%! assert (strfind (out, " THE SERIES DIVERGES: THE RESULT IS ITS SUM TRUNCATED AT A TERM"));
%! ## A parameter ending the series makes it a polynomial: evaluated for
%! ## abs(z) <= 1, refused beyond all the same.
%! assert (kestrom_mex ([-2 1 1], [], -0.75, 0, 0, 15), 1 + 2*0.75 + 4*0.75^2, -1e-12);
%! assert (strfind (stop_records ({[-2 1 1], [], 3, 0, 0, 15}), "SERIES DOES NOT CONVERGE"));

%!test
%! ## Parameters reaching 65 536 with the terms the sum needs.
%! exact = "\n ERROR IN FN HYPER: TERMS EXCEED THE EXACT RANGE OF THE DIGIT ARITHMETIC\n";
%! assert (stop_records ({1, 65533, 0.5, 0, 0, 15}, "terms beyond the exact range of the digits"), exact);
%! assert (stop_records ({1, 65536i, 0.5, 0, 0, 15}), exact);
%! assert (kestrom_mex (1, 65532, 0.5, 0, 0, 15), 1 + 0.5 / 65532, -1e-10);

%!test
%! ## The digit limit, with the logarithm too: 2F2(1, 1; 2, 2; z) between
%! ## abs(z) = 4 470 and 4 480, and nterms of 777; exp(z) and 1F1 by its
%! ## asymptotic expansion have no such limit.
%! digits = "\n ERROR IN FN HYPER: L MUST BE <  777\n";
%! assert (stop_records ({[1 1], [2 2], 4480, 1, 0, 15}, "more digits needed than the arrays hold"), digits);
%! assert (stop_records ({[1 1], [2 2], 4480i, 1, 0, 15}), digits);
%! assert (isfinite (kestrom_mex ([1 1], [2 2], 4470, 1, 0, 15)));
%! assert (kestrom_mex ([], [], 4461, 1, 0, 15), 4461);
%! assert (stop_records ({[], [], 4461, 1, 777, 15}), digits);
%! assert (stop_records ({[0.5 1], 2, 0.5, 0, 777, 15}), digits);
%! assert (kestrom_mex (1, 2, 4470, 1, 0, 15), 4470 - log (4470), -1e-15);

%!test
%! ## The exponent stop of the value mode and its advice, for a large value and
%! ## for a small value with large terms; the logarithm works for both.
%! records = ["\n ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER\n" ...
%!            " THAN THE MAXIMUM MACHINE EXPONENT 322\n" ...
%!            " SUGGESTIONS:\n" ...
%!            " 1) RE-RUN USING LNPFQ=1.\n" ...
%!            " 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION\n"];
%! assert (stop_records ({1, 2, 800, 0, 0, 15}, "value beyond the double range"), records);
%! assert (stop_records ({[1 1], [2 2], -1000, 0, 0, 15}), records);
%! assert (kestrom_mex (1, 2, 800, 1, 0, 15), 800 - log (800), -1e-12);
%! ## mpmath: 2F2(1, 1; 2, 2; -1000) = 0.00748497094388366991
%! assert (kestrom_mex ([1 1], [2 2], -1000, 1, 0, 15), log (0.00748497094388366991), -1e-12);
%! ## 1F1 at large abs(z) by its asymptotic expansion: the value where it fits.
%! assert (kestrom_mex (1, 2, -756, 0, 0, 15), 1 / 756, -1e-15);

%!test
%! ## nsig below 1: a coarse answer without a record.
%! want = 4 * (1 - sqrt (0.5));
%! out = evalc ("y0 = kestrom_mex ([0.5 1], 2, 0.5, 0, 0, 0);");
%! assert (out, "\n");
%! assert (y0, 1.125, 1e-12);
%! assert (kestrom_mex ([0.5 1], 2, 0.5, 0, 0, -3), 1);
%! assert (abs (kestrom_mex ([0.5 1], 2, 0.5, 0, 0, 15) - want) < 1e-14);
