#!/usr/bin/env python3
"""Per-element time of the Python module over arrays against the native
calculation in a C++ loop over the same states.

    PYTHONPATH=build/native/python /usr/bin/python3 bench/python_bench.py \\
        build/native/bench/quorvex_native_loop [--states N] [--repetitions R] [--loop-states M]

For TofPH, HofTP and Psat over N states (default 10^6): the module on one
thread and on every core, the native loop (quorvex_native_loop), the
binding's overhead per element (module on one thread minus native), the
speed-up with threads, and a naive Python loop of scalar calls over M of
the states (default 20000). Each time is the fastest of R repetitions
(default 3): other processes only add time. The module's results are
checked against the native loop's, bit for bit.
"""
import argparse
import os
import pathlib
import subprocess
import tempfile
import time

import numpy as np

import quorvex


def states(count):
    """The states of each function, in US customary units (code 0): sweeps
    of the kind engineers tabulate."""
    rng = np.random.default_rng(2021)
    # Saturation temperatures between those at 1 and 250 psia.
    low, high = quorvex.Tsat(1.0), quorvex.Tsat(250.0)
    Ts = rng.uniform(low, high, count)
    # (T, P) from -40 to 300 °F and 1 to 500 psia: liquid and vapour.
    T = rng.uniform(-40.0, 300.0, count)
    P = np.exp(rng.uniform(np.log(1.0), np.log(500.0), count))
    # (P, H) from 1 to 250 psia, H = Hf + x (Hg - Hf) at Tsat(P) with the
    # quality x from -0.3 to 1.3: subcooled, two-phase and superheated.
    Pph = np.exp(rng.uniform(np.log(1.0), np.log(250.0), count))
    Tsat = quorvex.Tsat(Pph)
    Hf, Hg = quorvex.Hf(Tsat), quorvex.Hg(Tsat)
    H = Hf + rng.uniform(-0.3, 1.3, count) * (Hg - Hf)
    return {"TofPH": (Pph, H), "HofTP": (T, P), "Psat": (Ts,)}


def best_time(call, repetitions):
    best = None
    for _ in range(repetitions):
        start = time.perf_counter()
        result = call()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, result


def native_loop(tool, name, arguments, repetitions, scratch):
    paths = []
    for i, array in enumerate(arguments):
        path = scratch / f"{name}{i}.bin"
        np.ascontiguousarray(array, dtype=np.float64).tofile(path)
        paths.append(str(path))
    out = scratch / f"{name}.out"
    run = subprocess.run([tool, name, "0", str(repetitions), str(out)] + paths, check=True, capture_output=True, text=True)
    return float(run.stdout) * 1e-9 * len(arguments[0]), np.fromfile(out, dtype=np.float64)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("native_loop")
    parser.add_argument("--states", type=int, default=1_000_000)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--loop-states", type=int, default=20_000)
    options = parser.parse_args()

    cores = len(os.sched_getaffinity(0))
    print(f"quorvex {quorvex.__version__} from {quorvex.__file__}")
    print(f"{options.states} states per function, fastest of {options.repetitions}; {cores} cores")
    print(
        f"{'function':8} {'native ns':>10} {'1 thread ns':>12} {'overhead ns':>12} {'overhead':>9}"
        f" {f'{cores} threads ns':>14} {'speed-up':>9} {'py loop ns':>11}"
    )
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        for name, arguments in states(options.states).items():
            function = getattr(quorvex, name)
            n = options.states
            native, native_result = native_loop(options.native_loop, name, arguments, options.repetitions, scratch)
            quorvex.set_threads(1)
            single, result = best_time(lambda: function(*arguments), options.repetitions)
            quorvex.set_threads(None)
            threaded, threaded_result = best_time(lambda: function(*arguments), options.repetitions)
            for got in (result, threaded_result):
                if not np.array_equal(got.view(np.uint64), native_result.view(np.uint64)):
                    raise SystemExit(f"{name}: the module's results differ from the native loop's")
            m = min(options.loop_states, n)
            lists = [a[:m].tolist() for a in arguments]
            loop, _ = best_time(lambda: [function(*values) for values in zip(*lists)], options.repetitions)
            per = 1e9 / n
            print(
                f"{name:8} {native * per:10.1f} {single * per:12.1f} {(single - native) * per:12.1f}"
                f" {100 * (single - native) / native:8.1f}% {threaded * per:14.1f} {single / threaded:9.2f}"
                f" {loop * 1e9 / m:11.1f}"
            )


if __name__ == "__main__":
    main()
