function kestrom_build (varargin)
% KESTROM_BUILD  Build kestrom_mex with the mex command of MATLAB or Octave.
%
%  -- kestrom_build
%  -- kestrom_build (extra1, extra2, ...)
%
%   This file lies in the top folder of the unpacked kestrom package, with
%   src/ and inst/; it builds there, whatever the current folder (put the
%   folder on the path or cd into it to call it). It compiles every source
%   listed in src/sources.txt with the include folder src/, C++20 and the
%   floating-point flags the digit arithmetic needs, and leaves the module
%   kestrom_mex (kestrom_mex.mex in Octave, kestrom_mex.mexa64 and the like
%   in MATLAB) next to this file, with its help text kestrom_mex.m. Add that
%   folder to the path to use it. Further arguments go to mex as they are.
%
%   MATLAB builds with -R2017b (separate real and imaginary arrays, which
%   the binding is written for); Octave's mex takes the same sources.
%
%   See also: mex, kestrom_mex.

  here = fileparts (mfilename ('fullpath'));
  src = fullfile (here, 'src');
  list = fullfile (src, 'sources.txt');
  if ~exist (list, 'file')
    error ('kestrom:build', 'kestrom_build: %s not found; run kestrom_build in the unpacked package folder', list);
  end
  text = fileread (list);
  names = regexp (text, '[^\r\n]+', 'match');
  sources = cellfun (@(s) fullfile (src, s), names, 'UniformOutput', false);

  is_octave = exist ('OCTAVE_VERSION', 'builtin') ~= 0;
  % No contraction into fused multiply-adds; SSE2 doubles on x86. Threads
  % for array calls and libdl (the lookup of the host's interrupt flag).
  flags = '-std=c++20 -ffp-contract=off -pthread';
  if is_octave
    x86 = ~isempty (regexp (computer (), '^(x86_64|i[3-6]86)', 'once'));
  else
    x86 = any (strcmp (computer ('arch'), {'glnxa64', 'maci64'}));
  end
  if x86
    flags = [flags ' -msse2 -mfpmath=sse'];
  end

  % Object files go to a scratch folder, the module next to this file.
  scratch = tempname ();
  mkdir (scratch);
  previous = pwd ();
  cleanup = onCleanup (@() leave_scratch (previous, scratch));
  cd (scratch);
  if is_octave
    old_flags = getenv ('CXXFLAGS');
    default_flags = mkoctfile ('-p', 'CXXFLAGS');
    setenv ('CXXFLAGS', [strtrim(default_flags) ' ' flags]);
    restore = onCleanup (@() setenv ('CXXFLAGS', old_flags));
    mex (['-I' src], '-pthread', sources{:}, '-ldl', '-o', fullfile (here, 'kestrom_mex.mex'), ...
         varargin{:});
  else
    if ispc ()
      compiler_flags = 'COMPFLAGS=$COMPFLAGS /std:c++20 /fp:precise';
      linker_flags = {};
    else
      compiler_flags = ['CXXFLAGS=$CXXFLAGS ' flags];
      linker_flags = {'LDFLAGS=$LDFLAGS -pthread', '-ldl'};
    end
    mex ('-R2017b', compiler_flags, linker_flags{:}, ['-I' src], sources{:}, ...
         '-output', 'kestrom_mex', '-outdir', here, varargin{:});
  end
  copyfile (fullfile (here, 'inst', 'kestrom_mex.m'), fullfile (here, 'kestrom_mex.m'));
end

function leave_scratch (previous, scratch)
  cd (previous);
  if exist ('OCTAVE_VERSION', 'builtin') ~= 0
    confirm = confirm_recursive_rmdir (false);
    rmdir (scratch, 's');
    confirm_recursive_rmdir (confirm);
  else
    rmdir (scratch, 's');
  end
end
