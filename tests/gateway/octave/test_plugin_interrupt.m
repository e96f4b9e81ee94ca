## kestrom_mex and kestrom_hypergeom in Octave: Ctrl-C (SIGINT) during a
## long array call ends it within moments of the elements in progress, with
## kestrom:interrupted, and leaves no interrupt pending: the next call works.

%!function [line, done] = next_line (out, seconds)
%!  ## The next line of the child's output (the pipe does not block), or
%!  ## done = true at its end; at most `seconds` of waiting.
%!  EAGAIN = errno ("EAGAIN");
%!  t0 = tic ();
%!  line = ""; done = false;
%!  while (toc (t0) < seconds)
%!    errno (0);  # an EAGAIN of an earlier read must not hide the end
%!    s = fgetl (out);
%!    if (ischar (s))
%!      line = s;
%!      return;
%!    elseif (errno () == EAGAIN)
%!      pause (0.02);
%!      fclear (out);
%!    else
%!      done = true;
%!      return;
%!    endif
%!  endwhile
%!  error ("no output from the child for %g s", seconds);
%!endfunction

%!function interrupt_child (name, extra)
%!   ## Starts a child Octave calling NAME ([0.5 1.5], 2.25, z EXTRA) on a
%!   ## million elements, interrupts it and checks what it printed.
%!  octave = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
%!  dir = fileparts (which (name));
%!  code = ["setenv ('KESTROM_NUM_THREADS', '2');" ...
%!          "z = 0.85 * exp (1i * (1:1000000));" ...
%!          "printf ('started\\n'); fflush (stdout);" ...
%!          "try, y = " name " ([0.5 1.5], 2.25, z" extra "); printf ('finished\\n');" ...
%!          "catch err, printf ('caught %s: %s\\n', err.identifier, err.message); end;" ...
%!          "fflush (stdout);" ...
%!          "y = " name " ([0.5 1.5], 2.25, z(1:2000)" extra ");" ...
%!          "printf ('next call: %d values\\n', numel (y)); fflush (stdout);"];
%!  ## The child starts with no signal blocked, as from a shell (this Octave
%!  ## blocks SIGINT in the thread that would start it, and the mask is inherited).
%!  unblock = "import os, signal, sys; signal.pthread_sigmask(signal.SIG_SETMASK, []); os.execv(sys.argv[1], sys.argv[1:])";
%!  [in, out, pid] = popen2 ("/usr/bin/python3", {"-c", unblock, octave, "--norc", "--no-history", ...
%!                           "--quiet", "--no-window-system", "--path", dir, "--eval", code});
%!  fclose (in);
%!  [line, done] = next_line (out, 60);
%!  while (! done && ! strcmp (line, "started"))
%!    [line, done] = next_line (out, 60);
%!  endwhile
%!  assert (line, "started");
%!  pause (1);  # well inside the call: a million elements take some 45 s on two threads
%!  kill (pid, 2);  # SIGINT
%!  t0 = tic ();
%!  while (waitpid (pid, WNOHANG ()) != pid && toc (t0) < 60)
%!    pause (0.05);
%!  endwhile
%!  ended = toc (t0);
%!  text = "";
%!  [line, done] = next_line (out, 10);
%!  while (! done)
%!    text = [text line "\n"];
%!    [line, done] = next_line (out, 10);
%!  endwhile
%!  fclose (out);
%!  assert (! isempty (regexp (text, ['caught kestrom:interrupted: ' name ': evaluation interrupted after \d+ of 1000000 elements'], "once")), text);
%!  assert (! isempty (strfind (text, "next call: 2000 values")), text);
%!  assert (isempty (strfind (text, "finished")), text);
%!  ## The child ends, its next call and its shutdown included, well within
%!  ## the 40-odd seconds the call would take.
%!  assert (ended < 5, sprintf ("%.2f s from SIGINT to the end of the child", ended));
%!endfunction

%!test
%! interrupt_child ("kestrom_mex", ", 0, 0, 15");

%!test
%! interrupt_child ("kestrom_hypergeom", "");
