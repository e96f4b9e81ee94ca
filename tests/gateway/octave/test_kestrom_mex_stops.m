## kestrom_mex in Octave: warnings reach the command window (evalc captures
## them), every kind of fatal stop ends only the call with kestrom:stop, and
## the next call works.

%!function [msg, id, out] = host_error (code)
%!  msg = ""; id = "";
%!  out = evalc (["try, " code "; catch err, msg = err.message; id = err.identifier; end"]);
%!  assert (! isempty (msg), ["no error from: " code]);
%!endfunction

%!test
%! ## More figures than the machine has: a warning, and the value.
%! out = evalc ("y = kestrom_mex ([0.5 1], 2, 0.5, 0, 0, 20);");
%! assert (out, ["\n" ...
%!               "  WARNING--THE NUMBER OF SIGNIFICANT FIGURES REQUESTED\n" ...
%!               "IS GREATER THAN THE MACHINE PRECISION--FINAL ANSWER\n" ...
%!               "WILL BE ACCURATE TO ONLY 15 DIGITS\n"]);
%! assert (y, 4 * (1 - sqrt (0.5)), -1e-14);

%!test
%! ## A part of z too small to represent: set to zero in the module's own copy.
%! z = 1e-20 + 0.5i;
%! out = evalc ("y = kestrom_mex ([], [], z, 0, 0, 15);");
%! assert (out, "\n  WARNING - REAL PART OF Z WAS SET TO ZERO\n");
%! assert (y, exp (0.5i), -1e-14);
%! assert (z, 1e-20 + 0.5i);
%! ## The same for a parameter, named by its place in storage order.
%! out = evalc ("y = kestrom_mex ([1 2; 3+1e-20i 4], [5 6 7 8], 0.25, 0, 0, 15);");
%! assert (out, "\n WARNING - IMAG PART OF A( 2) WAS SET TO ZERO\n");
%! ## A denominator parameter next to 0: the split form's error costs digits.
%! out = evalc ("y = kestrom_mex (1, 1e-12, 1, 0, 0, 15);");
%! assert (out, ["\n WARNING - B( 1) IS TOO NEAR A NONPOSITIVE INTEGER" ...
%!               "--FINAL ANSWER WILL BE ACCURATE TO ONLY  8 DIGITS\n"]);
%! assert (y, 2718281828457.8799, -1e-8);

%!test
%! ## Each kind of stop: its records, the identifier, a message with the kind
%! ## of stop and the records on one line, and then a working call.
%! cases = {
%!   "1, 2, 0.5, 2, 0, 15", "  ERROR IN INPUT ARGUMENTS: LNPFQ /= 0 OR 1\n", ": argument refused";
%!   "[NaN 1], [], 0.5, 0, 0, 15", "  ERROR IN INPUT ARGUMENTS: A, B AND Z MUST BE FINITE\n", ": argument refused";
%!   "[1 2 3], [4 5], 1.5, 0, 0, 15", ["\n IP= 3   IQ= 2   AND ABS(Z)= 0.15000E+01\n" ...
%!                                      " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE\n"], ": series does not converge";
%!   "ones(1, 11), 2, 0.5, 0, 0, 15", " ERROR IN FN HYPER: IP AND IQ MUST BE BETWEEN 0 AND 10\n", ": argument refused";
%!   "1, 0, 0.5, 0, 0, 15", " ERROR - ARGUMENT B( 1) WAS EQUAL TO ZERO\n", ": parameter at a pole";
%!   "1, [2 -3], 0.5, 0, 0, 15", " ERROR - ARGUMENT B( 2) WAS A NEGATIVE INTEGER\n", ": parameter at a pole";
%!   "1, 2, 0.5, 0, 777, 15", " ERROR IN FN HYPER: L MUST BE <  777\n", ": more digits needed than the arrays hold";
%!   "[1 1], [2 2], 200000, 1, 0, 15", "  ERROR IN IPREMAX--DID NOT FIND MAXIMUM EXPONENT\n", ": largest term not found";
%!   "1, 70000, 0.5, 0, 0, 15", " ERROR IN FN HYPER: TERMS EXCEED THE EXACT RANGE OF THE DIGIT ARITHMETIC\n", ": terms beyond the exact range of the digits";
%!   "[], [], 800, 0, 0, 15", [" ERROR - VALUE OF EXPONENT REQUIRED FOR SUMMATION WAS LARGER\n" ...
%!                             " THAN THE MAXIMUM MACHINE EXPONENT 322\n" ...
%!                             " SUGGESTIONS:\n" ...
%!                             " 1) RE-RUN USING LNPFQ=1.\n" ...
%!                             " 2) IF YOU ARE USING A VAX, TRY USING THE FORTRAN/G_FLOATING OPTION\n"], ": value beyond the double range";
%!   "[300.5 -250.25], 10.3, 0.5+0.8660254037844386i, 0, 0, 15", ["\n PFQ AT Z=( 0.50000E+00, 0.86603E+00): THE CONTINUATION ALONG THE DIFFERENTIAL EQUATION\n" ...
%!     " CANNOT BOUND ITS ERROR BELOW ONE TENTH--NO VALUE IS RETURNED\n"], ": no transformed series converges fast enough"};
%! for k = 1:rows (cases)
%!   [msg, id, out] = host_error (["y = kestrom_mex (" cases{k, 1} ")"]);
%!   assert (id, "kestrom:stop", cases{k, 1});
%!   ## The records' text on one line: outer blanks gone, runs of blanks as one.
%!   why = strtrim (regexprep (sprintf (cases{k, 2}), '\s+', ' '));
%!   assert (msg, ["kestrom_mex: evaluation stopped" cases{k, 3} " (" why ")"], cases{k, 1});
%!   assert (out, ["\n" cases{k, 2}], cases{k, 1});
%!   assert (exist ("y", "var") == 0, "no result after a stop");
%!   y = kestrom_mex ([0.5 1], 2, 0.5, 0, 0, 15);
%!   assert (y, 4 * (1 - sqrt (0.5)), -1e-15);
%!   clear y
%! endfor

%!test
%! ## A stop at one element of an array z ends the whole call and names it.
%! [msg, id, out] = host_error ("y = kestrom_mex ([0.5 1], 2, [0.5 -0.5 1.5 0.25], 0, 0, 15)");
%! assert (id, "kestrom:stop");
%! assert (msg, ["kestrom_mex: evaluation stopped at z(3): series does not converge (IP= 2 IQ= 1 " ...
%!               "AND ABS(Z)= 0.15000E+01 WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE)"]);
%! assert (out, ["\n\n IP= 2   IQ= 1   AND ABS(Z)= 0.15000E+01\n" ...
%!               " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE\n"]);

%!test
%! ## try/catch in the user's own code, and error () to rethrow.
%! try
%!   y = kestrom_mex (1, -2, 0.5, 0, 0, 15);
%!   caught = "";
%! catch err
%!   caught = err.identifier;
%! end_try_catch
%! assert (caught, "kestrom:stop");
%! assert (kestrom_mex (1, 2, 0, 0, 0, 15), 1);
