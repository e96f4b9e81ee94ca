"""Values against mpmath on every route of the function layer and through
every function of the package; the series bit for bit as the C++ engine
gives it (the golden outcomes, which the plug-in kestrom_mex returns)."""

import warnings

import numpy as np
import pytest

import kestrom
from tables import complex_cell, list_cell, read_golden, read_table

VALUES = read_table("python_values.csv")


def call(row):
    def array(values):
        v = np.array(values, dtype=np.complex128)
        return v.real.copy() if row.dtype == "float64" else v

    a = array(list_cell(row.a))
    b = array(list_cell(row.b))
    z = array(complex_cell(row.z))
    options = {"log": row.log == "1"}
    if row.function != "pfq":
        options["regularized"] = row.regularized == "1"
    if row.function == "pfq":
        return kestrom.pfq(a, b, z, **options)
    if row.function == "hyp":
        return kestrom.hyp(a, b, z, **options)
    if row.function == "hyp0f1":
        return kestrom.hyp0f1(b[0], z, **options)
    if row.function == "hyp1f1":
        return kestrom.hyp1f1(a[0], b[0], z, **options)
    return kestrom.hyp2f1(a[0], a[1], b[0], z, **options)


@pytest.mark.parametrize("row", VALUES, ids=[r.name for r in VALUES])
def test_value_against_mpmath(row):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        got = call(row)
    expected = complex_cell(row.value)
    assert isinstance(got, np.generic)
    scale = max(1.0, abs(expected)) if row.log == "1" else abs(expected)
    assert abs(complex(got) - expected) <= float(row.tol) * scale


@pytest.mark.parametrize("row", VALUES, ids=[r.name for r in VALUES])
def test_result_is_real_where_the_inputs_and_the_value_are(row):
    real = row.dtype == "float64" and complex_cell(row.value).imag == 0
    assert call(row).dtype == (np.float64 if real else np.complex128)


def test_the_example_of_the_readme():
    assert str(kestrom.hyp2f1(0.5, 1, 2, -3)) == "0.6666666666666666"


def bits(x):
    return float(x).hex()


GOLDEN = [r for r in read_golden() if r.entry == "pfq" and r.lnpfq in (0, 1)]


@pytest.mark.parametrize("row", GOLDEN, ids=[r.name for r in GOLDEN])
def test_pfq_bits_equal_to_the_engine(row):
    """pfq gives the engine's value bit for bit, its records as warnings and
    its stops as StopError with the stop's code and records."""
    call = lambda: kestrom.pfq(np.array(row.a, complex), np.array(row.b, complex), row.z,
                               log=row.lnpfq == 1, nterms=row.nterms, nsig=row.nsig)
    if max(len(row.a), len(row.b)) > 10:
        with pytest.raises(ValueError, match="at most 10 parameters"):
            call()  # refused before the engine, which would stop with bad_argument
        return
    if row.outcome.startswith("stop:"):
        with pytest.raises(kestrom.StopError) as info:
            call()
        assert info.value.code == row.outcome[len("stop:"):]
        assert info.value.records == row.records
        assert info.value.index == 0
        return
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        got = call()
    re, im = row.result.split(":")
    assert got.dtype == np.complex128
    assert (bits(got.real), bits(got.imag)) == (bits(float.fromhex(re)), bits(float.fromhex(im)))
    if row.records:
        (w,) = caught
        assert w.category is kestrom.AccuracyWarning
        assert list(w.message.indices) == [0]
        assert w.message.records == [row.records]
    else:
        assert caught == []


def test_arrays_hold_the_values_of_single_calls():
    """A parameter array whose last axis holds each element's parameters,
    against z of another shape: every element as its own call gives it."""
    a = np.array([[0.5, 1.0], [0.25 + 0.5j, 2.0], [-3.0, 1.5]])
    b = np.array([[2.0], [1.5], [0.5]])
    z = np.array([[0.3], [-0.6 + 0.2j]])  # (2, 1) against (3,): (2, 3)
    got = kestrom.hyp(a, b, z)
    assert got.shape == (2, 3) and got.dtype == np.complex128
    for i in range(2):
        for j in range(3):
            one = kestrom.hyp(a[j], b[j], z[i, 0])
            assert complex(got[i, j]) == complex(one)
    assert np.array_equal(kestrom.pfq(a, b, z), got)  # the series route for all of these
