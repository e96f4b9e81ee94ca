"""Shapes, dtypes and memory: NumPy's broadcasting over every argument, the
result's dtype and scalars, inputs read in place."""

import tracemalloc

import numpy as np
import pytest

import kestrom

A, B, C = 0.5, 1.5, 2.25


def test_named_functions_broadcast_every_argument():
    a = np.array([0.25, 0.5])[:, None, None]  # (2, 1, 1)
    b = np.array([1.0, 1.5, 2.0])[None, :, None]  # (1, 3, 1)
    c = 2.5
    z = np.array([-0.5, 0.1, 0.4, 0.7])  # (4,)
    got = kestrom.hyp2f1(a, b, c, z)
    assert got.shape == (2, 3, 4) and got.dtype == np.float64
    for i, j, k in np.ndindex(got.shape):
        one = kestrom.hyp([a[i, 0, 0], b[0, j, 0]], [c], z[k])
        assert got[i, j, k] == one
    one_f_one = kestrom.hyp1f1(a, b, z)
    assert one_f_one.shape == (2, 3, 4)
    assert one_f_one[1, 2, 3] == kestrom.hyp([0.5], [2.0], 0.7)
    assert kestrom.hyp0f1(b, z).shape == (1, 3, 4)


@pytest.mark.parametrize("shape_a, shape_z, shape", [
    ((2,), (), ()),
    ((2,), (5,), (5,)),
    ((3, 2), (3,), (3,)),
    ((3, 2), (4, 1), (4, 3)),
    ((1, 2), (2, 3), (2, 3)),
    ((2,), (0,), (0,)),
    ((4, 1, 2), (5,), (4, 5)),
])
def test_parameter_arrays_broadcast_against_z(shape_a, shape_z, shape):
    a = np.broadcast_to([A, B], shape_a)
    z = np.zeros(shape_z) + 0.25
    got = kestrom.hyp(a, [C], z)
    assert np.shape(got) == shape
    if shape == ():
        assert isinstance(got, np.float64)
    else:
        assert isinstance(got, np.ndarray)
    assert np.all(got == kestrom.hyp([A, B], [C], 0.25))


def test_shapes_that_do_not_broadcast_are_refused():
    with pytest.raises(ValueError, match="cannot be broadcast together"):
        kestrom.hyp(np.ones((3, 2)), [C], np.zeros(4))
    with pytest.raises(ValueError, match="cannot be broadcast together"):
        kestrom.hyp2f1(np.ones(2), B, C, np.zeros(3))


@pytest.mark.parametrize("dtype", [np.int32, np.int64, np.uint8, np.float16, np.float32,
                                   np.float64, ">f8", np.longdouble, bool])
def test_real_dtypes_give_float64(dtype):
    z = np.array([0, 1, 0], dtype=dtype)  # each one exact in every dtype
    got = kestrom.hyp([1], [2], z)
    assert got.dtype == np.float64
    assert np.array_equal(got, kestrom.hyp([1.0], [2.0], np.array([0.0, 1.0, 0.0])))
    params = kestrom.hyp(np.array([1], dtype=dtype), np.array([1], dtype=dtype), 0.5)
    assert params == kestrom.hyp([1.0], [1.0], 0.5)


@pytest.mark.parametrize("dtype", [np.complex64, np.complex128, ">c16", np.clongdouble])
def test_complex_dtypes_give_complex128(dtype):
    z = np.array([0.5 + 0.25j, -0.5], dtype=dtype)
    got = kestrom.hyp([1], [2], z)
    assert got.dtype == np.complex128
    assert np.array_equal(got, kestrom.hyp([1], [2], np.array([0.5 + 0.25j, -0.5])))


def test_result_is_complex_where_a_value_is():
    # Real inputs, complex values (the cut of 1F0, a logarithm of a negative
    # value): the whole result complex128, the real values exact in it.
    z = np.array([0.5, 5.0, -0.5])
    got = kestrom.hyp([0.5], [], z)
    assert got.dtype == np.complex128
    assert got[0] == kestrom.hyp([0.5], [], 0.5) and got[0].imag == 0
    assert got[1].imag != 0
    assert got[2] == kestrom.hyp([0.5], [], -0.5)
    assert kestrom.hyp([-2.5, 1], [0.5], [0.1, 0.9], log=True).dtype == np.complex128
    assert kestrom.hyp([-2.5, 1], [0.5], [0.1, 0.2], log=True).dtype == np.float64
    # Complex inputs with real values stay complex.
    assert kestrom.hyp([1], [2], np.array([0.5 + 0j])).dtype == np.complex128


def test_strided_and_broadcast_views_are_read_in_place():
    base = np.linspace(-0.9, 0.9, 60).reshape(6, 10)
    view = base[::2, ::-3]  # non-contiguous, negative strides
    assert np.array_equal(kestrom.hyp2f1(A, B, C, view), kestrom.hyp2f1(A, B, C, view.copy()))
    params = np.linspace(0.1, 2, 12).reshape(3, 4)[:, ::2]  # (3, 2), strided
    assert np.array_equal(kestrom.hyp(params, [C], 0.5), kestrom.hyp(params.copy(), [C], 0.5))
    fortran = np.asfortranarray(base)
    assert np.array_equal(kestrom.hyp2f1(A, B, C, fortran), kestrom.hyp2f1(A, B, C, base))


def test_a_large_call_allocates_nothing_beside_the_result():
    # The inputs are not copied: a broadcast z of 10^6 elements, a parameter
    # array broadcast to (10^6, 2). NumPy reports its own allocations to
    # tracemalloc; the result's buffer is the module's.
    z = np.broadcast_to(np.linspace(-0.5, 0.5, 1000), (1000, 1000))
    a = np.broadcast_to([A, B], (1000, 1000, 2))
    tracemalloc.start()
    try:
        got = kestrom.hyp(a, [C], z, threads=None)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    assert got.shape == (1000, 1000)
    assert peak < 1_000_000  # 8 MB for a copy of z, 16 MB of a
    assert np.array_equal(got[0], got[999])


def test_empty_parameter_lists_and_empty_z():
    assert kestrom.hyp([], [], 1.0) == kestrom.hyp(np.zeros(0), np.zeros((0,)), 1.0)
    empty = kestrom.hyp([A], [C], np.zeros((0, 3)))
    assert empty.shape == (0, 3) and empty.dtype == np.float64
    assert kestrom.hyp2f1(A, B, C, np.zeros((2, 0), complex)).dtype == np.complex128
