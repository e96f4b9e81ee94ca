## kib = rss_kib (): the resident memory of this Octave process in KiB.
function kib = rss_kib ()
  txt = fileread ("/proc/self/status");
  tok = regexp (txt, 'VmRSS:\s*(\d+)\s*kB', "tokens", "once");
  kib = str2double (tok{1});
endfunction
