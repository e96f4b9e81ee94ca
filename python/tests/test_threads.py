"""Threads: the same result on one thread as on many, the GIL released while
the engine runs, Ctrl-C within a moment."""

import os
import signal
import subprocess
import sys
import threading
import time
import warnings

import numpy as np
import pytest

import kestrom
from kestrom import _kestrom

HERE = os.path.dirname(os.path.abspath(__file__))


def series_call(threads):
    """20 000 elements: values, records and stops (errors='warn')."""
    z = np.linspace(-1.5, 1.5, 20_000)
    b = np.where(np.arange(z.size) % 97 == 0, 1e-13, 2.25)[:, None]
    return kestrom.pfq([0.5, 1.5], b, z, errors="warn", threads=threads)


def widening_call(threads):
    """Real inputs, real values up to z = 1 and complex ones on the cut
    after it, NaN among both: the result becomes complex128 part way."""
    z = np.linspace(-3, 3, 20_000)
    z[::101] = np.nan
    return kestrom.hyp2f1(0.5, 1.5, 2.25, z, threads=threads)


def caught(call, threads):
    with warnings.catch_warnings(record=True) as got:
        warnings.simplefilter("always")
        value = call(threads)
    return value, [(w.category, list(w.message.indices), str(w.message)) for w in got]


@pytest.mark.parametrize("call, want_warnings, want_dtype", [
    (series_call, {kestrom.StopWarning, kestrom.AccuracyWarning}, np.float64),
    (widening_call, set(), np.complex128),
])
def test_one_thread_and_many_give_identical_results(call, want_warnings, want_dtype):
    one, one_warnings = caught(call, 1)
    assert {c for c, _, _ in one_warnings} == want_warnings
    assert one.dtype == want_dtype
    for threads in (None, 3):
        many, many_warnings = caught(call, threads)
        assert many.dtype == one.dtype
        assert np.array_equal(one.view(np.uint64), many.view(np.uint64))
        assert many_warnings == one_warnings


@pytest.mark.skipif(_kestrom.thread_count(0) < 2, reason="one CPU")
def test_a_long_call_runs_on_worker_threads():
    z = np.linspace(-0.9, 0.9, 20_000)
    ones = [np.broadcast_to(x, z.shape) for x in (0.5, 1.5)]
    run = _kestrom.evaluate(z.shape, z, ones, [np.broadcast_to(2.25, z.shape)], 0, 0, 15, True,
                            False, "raise", 0, True, True)
    assert run["threads"] >= 2


def test_the_gil_is_released_while_the_engine_runs():
    z = np.full(2_000, 0.99)  # some 0.6 s on one thread
    done = threading.Event()

    def call():
        kestrom.pfq([0.5, 0.25, 1], [1.5, 2], z, threads=1)
        done.set()

    worker = threading.Thread(target=call)
    worker.start()
    time.sleep(0.05)
    spins = 0
    while not done.is_set():
        spins += 1
    worker.join()
    # Held through the call, the GIL would let this loop run only between
    # the call's start and end: a handful of turns.
    assert spins > 100_000


CHILD = r"""
import os, signal, sys, threading, time
import numpy as np
import kestrom

how, threads = sys.argv[1], int(sys.argv[2]) or None
z = np.full(400_000, 0.99)  # some 2 minutes of work on one thread

def fire():
    time.sleep(0.5)
    if how == "interrupt_main":
        import _thread
        _thread.interrupt_main()
    else:
        os.kill(os.getpid(), signal.SIGINT)

if how != "parent":
    threading.Thread(target=fire, daemon=True).start()
print("ready", flush=True)
start = time.perf_counter()
try:
    kestrom.pfq([0.5, 0.25, 1], [1.5, 2], z, threads=threads)
    print("finished", flush=True)
except KeyboardInterrupt:
    print("interrupted %.3f" % (time.perf_counter() - start), flush=True)
# Nothing is left pending: the next call runs.
print("next", kestrom.pfq([1], [2], 0.5), flush=True)
"""


@pytest.mark.parametrize("how", ["interrupt_main", "signal", "parent"])
@pytest.mark.parametrize("threads", [1, 0])
def test_ctrl_c_raises_keyboard_interrupt_within_a_moment(how, threads):
    child = subprocess.Popen([sys.executable, "-c", CHILD, how, str(threads)],
                             stdout=subprocess.PIPE, text=True, env=dict(os.environ))
    try:
        assert child.stdout.readline() == "ready\n"
        if how == "parent":
            time.sleep(0.5)
            sent = time.perf_counter()
            child.send_signal(signal.SIGINT)
        line = child.stdout.readline().split()
        if how == "parent":
            assert time.perf_counter() - sent < 1.0
        assert line[0] == "interrupted"
        assert float(line[1]) < 1.5  # the signal comes after 0.5 s
        assert child.stdout.readline() == f"next {kestrom.pfq([1], [2], 0.5)!r}\n"
        assert child.wait(timeout=60) == 0
    finally:
        child.kill()
        child.wait()


def test_kestrom_num_threads_caps_the_threads():
    code = ("import numpy as np\nfrom kestrom import _kestrom\n"
            "z = np.linspace(-0.9, 0.9, 20000)\n"
            "o = [np.broadcast_to(x, z.shape) for x in (0.5, 1.5)]\n"
            "r = _kestrom.evaluate(z.shape, z, o, [np.broadcast_to(2.25, z.shape)], 0, 0, 15, True,"
            " False, 'raise', 0, True, True)\n"
            "print(_kestrom.thread_count(0), r['threads'])\n")
    env = dict(os.environ, KESTROM_NUM_THREADS="2")
    out = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True,
                         check=True).stdout.split()
    assert int(out[0]) == min(2, _kestrom.thread_count(0))
    assert int(out[1]) <= 2
