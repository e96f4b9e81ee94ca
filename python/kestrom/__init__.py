"""kestrom: the generalized hypergeometric function pFq(a; b; z) for NumPy.

Complex parameters (up to ten of each) and complex arguments, arrays
evaluated on every CPU, values or their logarithms beyond the double range,
by the C++ library kestrom, which sums the series in an extended-precision
digit arithmetic of its own.

Functions
---------
hyp
    pFq(a; b; z) wherever it is defined, or its logarithm.
hyp0f1, hyp1f1, hyp2f1
    The common cases, every argument broadcast (SciPy's argument order).
pfq
    The series, as the Octave/MATLAB plug-in ``kestrom_mex`` sums it.

Exceptions and warnings
-----------------------
StopError
    An element the evaluator could not answer.
StopWarning
    Elements that stopped, with ``errors='warn'``.
AccuracyWarning
    Elements whose evaluation wrote diagnostic records.
"""

from . import _kestrom
from ._api import AccuracyWarning, StopError, StopWarning, hyp, hyp0f1, hyp1f1, hyp2f1, pfq

__version__ = _kestrom.version

__all__ = ["hyp", "hyp0f1", "hyp1f1", "hyp2f1", "pfq", "StopError", "StopWarning", "AccuracyWarning"]
