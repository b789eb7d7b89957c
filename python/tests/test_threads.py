# Results do not depend on the number of threads or on how the elements are
# split between them; the GIL is released while an array is computed.
import os
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import quorvex
from conftest import bits

STATES = 100_000


def mixed_states():
    """10^5 states of each kind a sweep meets: liquid, two-phase, vapour,
    supercritical, beyond the domain, NaN."""
    rng = np.random.default_rng(20211)
    P = np.exp(rng.uniform(np.log(0.05), np.log(2000.0), STATES))
    H = rng.uniform(-60.0, 220.0, STATES)
    T = rng.uniform(-250.0, 600.0, STATES)
    for array in (P, H, T):
        array[rng.integers(0, STATES, 500)] = np.nan
    return P, H, T


@pytest.fixture
def restore_threads():
    before = quorvex.get_threads()
    yield
    quorvex.set_threads(before)


@pytest.mark.parametrize(
    "name, arguments",
    [("TofPH", lambda P, H, T: (P, H)), ("HofTP", lambda P, H, T: (T, P)), ("Vg", lambda P, H, T: (T,))],
)
def test_one_two_and_eight_threads_give_identical_results(name, arguments, restore_threads):
    function = getattr(quorvex, name)
    args = arguments(*mixed_states())
    results = {}
    for threads in (1, 2, 8):
        quorvex.set_threads(threads)
        assert quorvex.get_threads() == threads
        results[threads] = function(*args, units=0)
    for threads in (2, 8):
        assert np.array_equal(results[1].view(np.uint64), results[threads].view(np.uint64))
    # And as single calls, on every 97th state.
    sample = slice(0, STATES, 97)
    single = [function(*(float(a) for a in element), units=0) for element in zip(*(a[sample] for a in args))]
    assert [bits(x) for x in results[8][sample]] == [bits(x) for x in single]
    assert len(np.unique(results[1])) > STATES // 2


def test_set_threads_refuses_what_is_not_a_count(restore_threads):
    for bad in (-1, 1.5, "2", True, 10**6):
        with pytest.raises(ValueError, match="set_threads"):
            quorvex.set_threads(bad)
    quorvex.set_threads(None)
    every_core = quorvex.get_threads()
    assert every_core == len(os.sched_getaffinity(0))
    quorvex.set_threads(np.int64(3))
    assert quorvex.get_threads() == 3
    quorvex.set_threads(0)
    assert quorvex.get_threads() == every_core


@pytest.mark.parametrize("value, expected", [("3", 3), ("1", 1), ("zero", None), ("-2", None)])
def test_environment_variable_sets_the_threads(value, expected):
    code = "import warnings, os; warnings.simplefilter('always'); import quorvex; print(quorvex.get_threads())"
    env = dict(os.environ, QUORVEX_THREADS=value)
    run = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True, check=True)
    threads = int(run.stdout)
    if expected is None:
        assert threads == len(os.sched_getaffinity(0))
        assert "QUORVEX_THREADS" in run.stderr
    else:
        assert threads == expected


def test_the_gil_is_released_during_an_array_call(restore_threads):
    quorvex.set_threads(1)
    P, H, _ = mixed_states()
    P, H = P[:20_000], H[:20_000]
    started = threading.Event()
    times = {}

    def compute():
        started.set()
        times["before"] = time.perf_counter()
        quorvex.TofPH(P, H)
        times["after"] = time.perf_counter()

    worker = threading.Thread(target=compute)
    worker.start()
    started.wait()
    # This thread runs again as soon as the worker lets go of the GIL: at
    # the start of the computation, not at its end.
    seen = time.perf_counter()
    worker.join()
    duration = times["after"] - times["before"]
    assert duration > 0.05, "the call is too short to tell"
    assert seen - times["before"] < 0.5 * duration
