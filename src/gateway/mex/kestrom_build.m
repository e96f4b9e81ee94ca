function kestrom_build (varargin)
% KESTROM_BUILD  Build kestrom_mex and kestrom_hypergeom with the mex command of MATLAB or Octave.
%
%  -- kestrom_build
%  -- kestrom_build (extra1, extra2, ...)
%
%   This file lies in the top folder of the unpacked kestrom package, with
%   src/ and inst/; it builds there, whatever the current folder (put the
%   folder on the path or cd into it to call it). For each module it
%   compiles every source listed in src/sources.txt and the module's entry
%   point (src/gateway/mex/) with the include folder src/, C++20 and the
%   floating-point flags the digit arithmetic needs, and leaves the modules
%   kestrom_mex and kestrom_hypergeom (.mex in Octave, .mexa64 and the like
%   in MATLAB) next to this file, with their help texts (.m). Add that
%   folder to the path to use them. Further arguments go to mex as they are.
%
%   MATLAB builds with -R2017b (separate real and imaginary arrays, which
%   the binding is written for); Octave's mex takes the same sources.
%
%   See also: mex, kestrom_mex, kestrom_hypergeom.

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
  modules = {'kestrom_mex', 'kestrom_hypergeom'};
  entries = {'kestrom_mexfunction.cpp', 'kestrom_hypergeom_mexfunction.cpp'};
  if is_octave
    old_flags = getenv ('CXXFLAGS');
    default_flags = mkoctfile ('-p', 'CXXFLAGS');
    setenv ('CXXFLAGS', [strtrim(default_flags) ' ' flags]);
    restore = onCleanup (@() setenv ('CXXFLAGS', old_flags));
  elseif ispc ()
    compiler_flags = 'COMPFLAGS=$COMPFLAGS /std:c++20 /fp:precise';
    linker_flags = {};
  else
    compiler_flags = ['CXXFLAGS=$CXXFLAGS ' flags];
    linker_flags = {'LDFLAGS=$LDFLAGS -pthread', '-ldl'};
  end
  for k = 1:numel (modules)
    entry = fullfile (src, 'gateway', 'mex', entries{k});
    if is_octave
      mex (['-I' src], '-pthread', sources{:}, entry, '-ldl', ...
           '-o', fullfile (here, [modules{k} '.mex']), varargin{:});
    else
      mex ('-R2017b', compiler_flags, linker_flags{:}, ['-I' src], sources{:}, entry, ...
           '-output', modules{k}, '-outdir', here, varargin{:});
    end
    copyfile (fullfile (here, 'inst', [modules{k} '.m']), fullfile (here, [modules{k} '.m']));
  end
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
