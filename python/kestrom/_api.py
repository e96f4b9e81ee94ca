"""The functions of the package: arguments checked and broadcast here, every
value computed by the C++ engine (the extension module ``kestrom._kestrom``)."""

import operator
import string
import threading
import warnings

import numpy as np

from . import _kestrom

__all__ = [
    "hyp",
    "hyp0f1",
    "hyp1f1",
    "hyp2f1",
    "pfq",
    "StopError",
    "StopWarning",
    "AccuracyWarning",
]

MAX_PARAMETERS = 10
_ERRORS = ("raise", "nan", "warn")
# So many elements are listed in a warning's text.
_LISTED = 5


class StopError(ArithmeticError):
    """An element of a call that the evaluator could not answer.

    Raised with ``errors='raise'`` (the default) for the first element, in
    C order, that stopped; nothing is returned.

    Attributes
    ----------
    kind : str
        Why it stopped: ``'bad_argument'``, ``'divergent_series'``,
        ``'pole'``, ``'out_of_range'``, ``'digit_limit'``,
        ``'exactness_bound'``, ``'search_failure'`` or
        ``'slow_convergence'``.
    code : str
        The stop code, ``'010801'``, ``'010802'`` or ``''`` for a stop
        without one.
    records : list of str
        The diagnostic records the element wrote, in order, ending with
        those of the stop.
    index : int
        The flat (C-order) index of the element in the result; 0 for a
        scalar call.
    """

    def __init__(self, message, kind, code, records, index):
        super().__init__(message)
        self.kind = kind
        self.code = code
        self.records = list(records)
        self.index = index

    def __reduce__(self):
        return (type(self), (str(self), self.kind, self.code, self.records, self.index))


class StopWarning(RuntimeWarning):
    """Elements that stopped in a call made with ``errors='warn'``; they are NaN.

    One warning per call.

    Attributes
    ----------
    indices : ndarray of intp
        The flat indices of every element that stopped, in order.
    errors : list of StopError
        The stops of the first 100 of them.
    """

    def __init__(self, message, indices, errors):
        super().__init__(message)
        self.indices = indices
        self.errors = errors


class AccuracyWarning(RuntimeWarning):
    """Elements whose evaluation wrote diagnostic records (warnings about the
    digits left, a part of z too small for the summation set to zero).

    One warning per call, given with :func:`warnings.warn`; the values are
    returned as computed.

    Attributes
    ----------
    indices : ndarray of intp
        The flat indices of every element that wrote records, in order.
    records : list of list of str
        The records of the first 100 of them, in the order of `indices`.
    """

    def __init__(self, message, indices, records):
        super().__init__(message)
        self.indices = indices
        self.records = records


def _array(x, name):
    """x as a float64 or complex128 array, x itself where it is one."""
    if isinstance(x, (str, bytes)):
        raise TypeError(f"{name}: numbers expected, not {type(x).__name__}")
    try:
        arr = np.asarray(x)
    except (TypeError, ValueError) as error:
        raise ValueError(f"{name}: not an array of numbers ({error})") from None
    kind = arr.dtype.kind
    if kind == "c":
        target = np.complex128
    elif kind in "biuf":
        target = np.float64
    else:
        raise TypeError(f"{name}: numbers expected, not an array of dtype {arr.dtype}")
    if arr.dtype != target:
        arr = arr.astype(target)
    return arr


def _parameters(x, name):
    """A parameter list, or an array whose last axis holds the parameters."""
    arr = _array(x, name)
    if arr.ndim == 0:
        raise ValueError(
            f"{name}: a list of parameters expected (one-dimensional, or an array whose last "
            "axis holds them), not a scalar"
        )
    if arr.shape[-1] > MAX_PARAMETERS:
        raise ValueError(f"{name}: at most {MAX_PARAMETERS} parameters, not {arr.shape[-1]}")
    return arr


def _integer(x, name):
    if isinstance(x, (bool, np.bool_)):
        raise TypeError(f"{name}: an integer expected, not {x!r}")
    try:
        v = operator.index(x)
    except TypeError:
        raise TypeError(f"{name}: an integer expected, not {x!r}") from None
    if not -(2**31) <= v < 2**31:
        raise ValueError(f"{name}: {v} is outside the 32-bit range")
    return v


def _flag(x, name):
    if not isinstance(x, (bool, np.bool_)):
        raise TypeError(f"{name}: True or False expected, not {x!r}")
    return bool(x)


def _errors(x):
    if not isinstance(x, str) or x not in _ERRORS:
        raise ValueError(f"errors: one of 'raise', 'nan', 'warn' expected, not {x!r}")
    return x


def _threads(x):
    if x is None:
        return 0
    v = _integer(x, "threads")
    if v < 1:
        raise ValueError(f"threads: a positive number expected, not {v}")
    return min(v, 256)


def _broadcast(z, numerators, denominators):
    """The result's shape and every input as a view of that shape.

    z is (name, array); numerators and denominators are lists of
    (name, array, axis): axis None for a scalar parameter broadcast like
    z, else the array's last axis holds parameters.
    """
    shapes = [z[1].shape]
    for _, arr, last in numerators + denominators:
        shapes.append(arr.shape[:-1] if last else arr.shape)
    try:
        shape = np.broadcast_shapes(*shapes)
    except ValueError:
        names = [z[0]] + [n for n, _, _ in numerators + denominators]
        described = ", ".join(
            f"{n} {s}" for n, s in zip(names, shapes)
        )
        raise ValueError(
            f"{', '.join(names[:-1])} and {names[-1]} cannot be broadcast together "
            f"(shapes {described}; for a parameter list, without its last axis)"
        ) from None

    def views(group):
        out = []
        for _, arr, last in group:
            if last:
                full = np.broadcast_to(arr, shape + arr.shape[-1:])
                out.extend(full[..., j] for j in range(arr.shape[-1]))
            else:
                out.append(np.broadcast_to(arr, shape))
        return out

    return shape, np.broadcast_to(z[1], shape), views(numerators), views(denominators)


def _stop_error(stop):
    return StopError(stop["message"], stop["kind"], stop["code"], stop["records"], stop["index"])


def _listing(total, texts):
    """The first texts, then how many more there are of `total`."""
    shown = list(texts[:_LISTED])
    more = total - len(shown)
    if more > 0:
        shown.append(f"and {more} more")
    return "; ".join(shown)


def _one_line(records):
    return " ".join(" ".join(r.split()) for r in records if r.strip())


def _run(z, numerators, denominators, *, lnpfq, nterms, nsig, function, regularized, errors,
         threads, stacklevel):
    """Evaluates and gives the warnings; stacklevel is that of the caller's
    caller, whose line the warnings name."""
    shape, zv, av, bv = _broadcast(z, numerators, denominators)
    real = all(v.dtype.kind != "c" for v in [zv] + av + bv)
    result = _kestrom.evaluate(
        shape, zv, av, bv, lnpfq, nterms, nsig, function, regularized, errors, threads, real,
        threading.current_thread() is threading.main_thread(),
    )
    stops = result["stops"]
    if errors == "raise" and stops:
        raise _stop_error(stops[0])
    if errors == "warn" and stops:
        indices = result["stopped"]
        message = f"{len(indices)} of {int(np.prod(shape))} elements stopped, NaN there: " + (
            _listing(len(indices), [s["message"] for s in stops])
        )
        warnings.warn(StopWarning(message, indices, [_stop_error(s) for s in stops]),
                      stacklevel=stacklevel)
    if len(result["warned"]):
        indices = result["warned"]
        records = result["warned_records"]
        message = f"diagnostic records at {len(indices)} of {int(np.prod(shape))} elements: " + (
            _listing(
            len(indices), [f"index {i}: {_one_line(r)}" for i, r in zip(indices, records)])
        )
        warnings.warn(AccuracyWarning(message, indices, records), stacklevel=stacklevel)
    value = result["value"]
    return value[()] if value.ndim == 0 else value


# Sections the docstrings of the public functions share.
_DOC = {
    "arrays": """\
    a, b : array_like
        The numerator and denominator parameters, at most 10 each: a
        sequence, or an array whose last axis holds the parameters of each
        element, the other axes broadcast against `z`.
    z : array_like
        The argument, real or complex, of any shape.
""",
    "threads": """\
    threads : int, optional
        The most threads the call uses; None: every CPU the process may run
        on. The environment variable ``KESTROM_NUM_THREADS`` caps it. The
        result does not depend on it.
""",
    "returns": """\
    Returns
    -------
    ndarray or scalar
        An array of the broadcast shape of `z` and the parameters' leading
        axes (a NumPy scalar for scalar input): float64 where every input is
        real and every value real, else complex128.
""",
    "raises": """\
    Raises
    ------
    StopError
        With ``errors='raise'``, where an element cannot be evaluated.
    TypeError, ValueError
        For arguments that are not numbers or arrays of them, more than 10
        parameters, shapes that do not broadcast and controls out of place;
        nothing is evaluated.

    Warns
    -----
    AccuracyWarning
        Once, listing the elements whose evaluation wrote records.
""",
    "named": """\
    log, nsig, nterms, regularized, errors, threads
        As for :func:`hyp`.

    Returns
    -------
    ndarray or scalar
        The values, of the broadcast shape (a NumPy scalar for scalars):
        float64 where every input is real and every value real, else
        complex128.
""",
}
_DOC["broadcast_together"] = """\
        The parameters and the argument, real or complex, broadcast
        together (SciPy's order).
""" + _DOC["named"]


def _documented(f):
    """f with the shared sections ($name) put into its docstring."""
    f.__doc__ = string.Template(f.__doc__).substitute(
        {k: v.rstrip("\n") for k, v in _DOC.items()})
    return f


@_documented
def pfq(a, b, z, *, log=False, nterms=0, nsig=15, errors="raise", threads=None):
    """The series of pFq(a; b; z), summed as the Octave/MATLAB plug-in sums it.

    The value of every element is that of ``kestrom_mex(a, b, z(k), log,
    nterms, nsig)``, bit for bit, with its stops: the series diverges
    outside the unit disc for p = q + 1, and it stops at NaN or infinite
    input. :func:`hyp` gives the function on the whole plane.

    Parameters
    ----------
$arrays
    log : bool, optional
        Return the principal natural logarithm of the value instead.
    nterms : int, optional
        The least number of digits of the summation (0 lets it choose).
    nsig : int, optional
        The significant figures asked for (15).
    errors : {'raise', 'nan', 'warn'}, optional
        What an element that stops gives: :class:`StopError` for the first
        one (nothing is returned), NaN, or NaN and one :class:`StopWarning`.
$threads

$returns

$raises

    Examples
    --------
    >>> import kestrom
    >>> float(kestrom.pfq([0.5, 1], [2], 0.25))
    1.0717967697244903
    """
    av = _parameters(a, "a")
    bv = _parameters(b, "b")
    zv = _array(z, "z")
    return _evaluate(
        ("z", zv), [("a", av, True)], [("b", bv, True)], log, nsig, nterms, False, errors,
        threads, function=False,
    )


def _evaluate(z, numerators, denominators, log, nsig, nterms, regularized, errors, threads, *,
              function):
    """The controls checked, then _run; called by the public functions, so
    that the warnings name the line of their caller."""
    return _run(
        z, numerators, denominators,
        lnpfq=int(_flag(log, "log")), nterms=_integer(nterms, "nterms"),
        nsig=_integer(nsig, "nsig"), function=function,
        regularized=_flag(regularized, "regularized"), errors=_errors(errors),
        threads=_threads(threads), stacklevel=4,
    )


@_documented
def hyp(a, b, z, *, log=False, nsig=15, nterms=0, regularized=False, errors="raise",
        threads=None):
    """The generalized hypergeometric function pFq(a; b; z).

    The function wherever it is defined: the series where it converges fast
    enough, transformations and continuations of it elsewhere (the
    principal branch; on the cut z > 1 of p = q + 1, the limit from below).

    Parameters
    ----------
$arrays
    log : bool, optional
        Return the principal natural logarithm instead, which stays in
        range where the value would not.
    nsig : int, optional
        The significant figures asked for (15).
    nterms : int, optional
        The least number of digits of the summation (0 lets it choose).
    regularized : bool, optional
        Return pFq(a; b; z) / prod(Gamma(b)), finite at non-positive
        integer denominator parameters.
    errors : {'raise', 'nan', 'warn'}, optional
        What an element that cannot be evaluated gives: :class:`StopError`
        for the first one (nothing is returned), NaN, or NaN and one
        :class:`StopWarning`.
$threads

$returns
        NaN where an input is NaN.

$raises

    See Also
    --------
    hyp0f1, hyp1f1, hyp2f1 : the common cases, every argument broadcast.
    pfq : the series alone.

    Examples
    --------
    >>> import kestrom
    >>> float(kestrom.hyp([1, 1], [2], 0.5))       # -ln(1 - z) / z
    1.3862943611198897
    >>> kestrom.hyp([], [], [0, 1, 800], log=True)  # ln e^z
    array([  0.,   1., 800.])
    """
    return _evaluate(
        ("z", _array(z, "z")), [("a", _parameters(a, "a"), True)],
        [("b", _parameters(b, "b"), True)], log, nsig, nterms, regularized, errors, threads,
        function=True,
    )


@_documented
def hyp0f1(b, z, *, log=False, nsig=15, nterms=0, regularized=False, errors="raise",
           threads=None):
    """The confluent hypergeometric limit function 0F1(; b; z).

    Parameters
    ----------
    b, z : array_like
        The parameter and the argument, real or complex, broadcast together.
$named

    Examples
    --------
    Bessel's J_nu(x) = (x/2)^nu / Gamma(nu + 1) 0F1(; nu + 1; -x^2/4):

    >>> import kestrom
    >>> float(kestrom.hyp0f1(1, -0.25))            # J_0(1)
    0.7651976865579667
    """
    return _evaluate(
        ("z", _array(z, "z")), [], [("b", _array(b, "b"), False)], log, nsig, nterms,
        regularized, errors, threads, function=True,
    )


@_documented
def hyp1f1(a, b, z, *, log=False, nsig=15, nterms=0, regularized=False, errors="raise",
           threads=None):
    """Kummer's confluent hypergeometric function 1F1(a; b; z).

    Parameters
    ----------
    a, b, z : array_like
$broadcast_together

    Examples
    --------
    >>> import kestrom
    >>> float(kestrom.hyp1f1(1, 2, 1))             # (e - 1) / 1
    1.718281828459046
    """
    return _evaluate(
        ("z", _array(z, "z")), [("a", _array(a, "a"), False)], [("b", _array(b, "b"), False)],
        log, nsig, nterms, regularized, errors, threads, function=True,
    )


@_documented
def hyp2f1(a, b, c, z, *, log=False, nsig=15, nterms=0, regularized=False, errors="raise",
           threads=None):
    """Gauss's hypergeometric function 2F1(a, b; c; z).

    Parameters
    ----------
    a, b, c, z : array_like
$broadcast_together

    Examples
    --------
    >>> import kestrom
    >>> float(kestrom.hyp2f1(0.5, 0.5, 1.5, 0.25))  # arcsin(1/2) / (1/2)
    1.0471975511965976
    """
    return _evaluate(
        ("z", _array(z, "z")), [("a", _array(a, "a"), False), ("b", _array(b, "b"), False)],
        [("c", _array(c, "c"), False)], log, nsig, nterms, regularized, errors, threads,
        function=True,
    )
