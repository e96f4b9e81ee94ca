"""Stops in the three error modes, the warnings, NaN input and refused
arguments."""

import warnings

import numpy as np
import pytest

import kestrom
from kestrom import _api

DIVERGENT_AT_2 = ["", " IP= 2   IQ= 1   AND ABS(Z)= 0.20000E+01",
                  " WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE"]
NEAR_POLE = (" WARNING - B( 1) IS TOO NEAR A NONPOSITIVE INTEGER--FINAL ANSWER WILL BE ACCURATE"
             " TO ONLY  6 DIGITS")


def test_raise_gives_the_first_stop_in_element_order():
    with pytest.raises(kestrom.StopError) as info:
        kestrom.pfq([1, 1], [1], [0.5, 2.0, 3.0])
    e = info.value
    assert isinstance(e, ArithmeticError)
    assert (e.kind, e.code, e.records, e.index) == ("divergent_series", "", DIVERGENT_AT_2, 1)
    assert str(e) == ("evaluation stopped at index 1: series does not converge (IP= 2 IQ= 1 AND "
                      "ABS(Z)= 0.20000E+01 WHICH IS GREATER THAN ONE--SERIES DOES NOT CONVERGE)")


def test_a_stop_names_the_element_of_a_multidimensional_result():
    z = np.array([[0.5, 0.25], [2.0, 0.5]])
    with pytest.raises(kestrom.StopError, match=r"^evaluation stopped at index \(1, 0\): ") as info:
        kestrom.pfq([1, 1], [1], z)
    assert info.value.index == 2
    with pytest.raises(kestrom.StopError, match=r"^evaluation stopped: series") as info:
        kestrom.pfq([1, 1], [1], 2.0)
    assert info.value.index == 0


def test_nan_and_warn_give_nan_where_elements_stopped():
    z = np.array([0.5, 2.0, 0.25, 3.0])
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        nan = kestrom.pfq([1, 1], [1], z, errors="nan")
    assert np.array_equal(np.isnan(nan), [False, True, False, True])
    assert nan[0] == kestrom.pfq([1, 1], [1], 0.5) and nan[2] == kestrom.pfq([1, 1], [1], 0.25)
    with pytest.warns(kestrom.StopWarning) as caught:
        warn = kestrom.pfq([1, 1], [1], z, errors="warn")
    assert len(caught) == 1
    w = caught[0].message
    assert list(w.indices) == [1, 3]
    assert [e.index for e in w.errors] == [1, 3]
    assert w.errors[0].records == DIVERGENT_AT_2 and w.errors[1].kind == "divergent_series"
    assert str(w).startswith("2 of 4 elements stopped, NaN there: evaluation stopped at index 1: ")
    assert caught[0].filename == __file__
    assert np.array_equal(warn, nan, equal_nan=True)


def test_records_give_one_accuracy_warning_per_call():
    b = np.array([[1.5], [1e-13], [2.5], [1e-13]])
    with pytest.warns(kestrom.AccuracyWarning) as caught:
        got = kestrom.pfq([0.5], b, 1.5)
    assert len(caught) == 1
    w = caught[0].message
    assert list(w.indices) == [1, 3]
    assert w.records == [[NEAR_POLE], [NEAR_POLE]]
    assert str(w).startswith("diagnostic records at 2 of 4 elements: index 1: WARNING - B( 1) IS "
                             "TOO NEAR A NONPOSITIVE INTEGER--FINAL ANSWER WILL BE ACCURATE TO "
                             "ONLY 6 DIGITS; index 3: ")
    assert caught[0].filename == __file__
    assert np.all(np.isfinite(got))
    with pytest.warns(kestrom.AccuracyWarning) as caught:
        kestrom.hyp1f1(0.5, b[:, 0], 1.5)
    assert caught[0].filename == __file__


def test_a_call_that_raises_warns_nothing():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(kestrom.StopError):
            kestrom.pfq([0.5, 1], [np.array(-2 + 1e-9)], [1.5, 5.0, 0.5])


def test_nan_input_gives_nan():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert np.isnan(kestrom.hyp2f1(0.5, 1, 2, np.nan))
        got = kestrom.hyp2f1([0.5, np.nan, 0.5, 0.5], 1, [2, 2, np.nan, 2], [0.25, 0.25, 0.25, np.nan])
        assert got.dtype == np.float64
        assert np.array_equal(np.isnan(got), [False, True, True, True])
        c = kestrom.hyp([0.5], [1.5], np.array([0.25, complex(np.nan, 0)]))
        assert c.dtype == np.complex128 and np.isnan(c[1].real) and np.isnan(c[1].imag)
        assert np.isnan(kestrom.hyp([1.0, np.nan], [2.0], 0.5, log=True))


def test_the_series_refuses_nan_as_the_plug_in_does():
    with pytest.raises(kestrom.StopError) as info:
        kestrom.pfq([0.5], [1.5], [0.25, np.nan])
    assert info.value.kind == "bad_argument" and info.value.index == 1
    assert info.value.records == ["  ERROR IN INPUT ARGUMENTS: A, B AND Z MUST BE FINITE"]
    assert np.isnan(kestrom.pfq([0.5], [1.5], [0.25, np.nan], errors="nan")[1])


REFUSED = [
    (lambda: kestrom.hyp("1", [2], 0.5), TypeError, "a: "),
    (lambda: kestrom.hyp([1], [2], "0.5"), TypeError, "z: "),
    (lambda: kestrom.hyp([1], [2], np.array([0.5], dtype=object)), TypeError, "z: "),
    (lambda: kestrom.hyp([1], [2], [0.5, None]), TypeError, "z: "),
    (lambda: kestrom.hyp([[1], [1, 2]], [2], 0.5), ValueError, "a: "),
    (lambda: kestrom.hyp(1.0, [2], 0.5), ValueError, "a: a list of parameters"),
    (lambda: kestrom.hyp(np.ones(11), [2], 0.5), ValueError, "a: at most 10 parameters"),
    (lambda: kestrom.pfq([1], np.ones((3, 11)), 0.5), ValueError, "b: at most 10 parameters"),
    (lambda: kestrom.hyp([1], [2], 0.5, nsig=15.0), TypeError, "nsig: "),
    (lambda: kestrom.hyp([1], [2], 0.5, nsig=True), TypeError, "nsig: "),
    (lambda: kestrom.hyp([1], [2], 0.5, nsig=2**40), ValueError, "nsig: "),
    (lambda: kestrom.pfq([1], [2], 0.5, nterms="3"), TypeError, "nterms: "),
    (lambda: kestrom.hyp([1], [2], 0.5, errors="ignore"), ValueError, "errors: "),
    (lambda: kestrom.hyp([1], [2], 0.5, errors=None), ValueError, "errors: "),
    (lambda: kestrom.hyp([1], [2], 0.5, log=1), TypeError, "log: "),
    (lambda: kestrom.hyp([1], [2], 0.5, regularized="yes"), TypeError, "regularized: "),
    (lambda: kestrom.hyp([1], [2], 0.5, threads=0), ValueError, "threads: "),
    (lambda: kestrom.hyp([1], [2], 0.5, threads=1.5), TypeError, "threads: "),
    (lambda: kestrom.hyp2f1(0.5, "b", 2, 0.5), TypeError, "b: "),
    (lambda: kestrom.hyp2f1(0.5, 1, None, 0.5), TypeError, "c: "),
    (lambda: kestrom.hyp1f1(1, 2, [1, [2]]), ValueError, "z: "),
    (lambda: kestrom.hyp0f1([1, 2], [0.5, 0.25, 0.125]), ValueError, "z and b cannot be broadcast"),
]


@pytest.mark.parametrize("call, error, start", REFUSED)
def test_bad_arguments_are_refused_before_any_evaluation(monkeypatch, call, error, start):
    def no_evaluation(*args, **kwargs):
        raise AssertionError("evaluated")

    monkeypatch.setattr(_api._kestrom, "evaluate", no_evaluation)
    with pytest.raises(error, match="^" + start):
        call()
