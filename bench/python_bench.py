#!/usr/bin/env python3
"""Per-element time of the Python module over arrays against the native
calculation in a C++ loop over the same states.

    PYTHONPATH=build/native/python /usr/bin/python3 bench/python_bench.py \\
        build/native/bench/quorvex_native_loop [--states N] [--repetitions R] [--loop-states M]

For TofPH, HofTP and Psat over N states (default 10^6): the native loop
(quorvex_native_loop) and the module on one thread, as CPU time per
element (the steadier figure on a shared machine), and the binding's
overhead (their difference); elapsed time per element on one thread and on
every core, and the speed-up; a naive Python loop of scalar calls over M of
the states (default 20000), CPU time per call. Each figure is the fastest of
R repetitions (default 3): other processes only add time. The module's
results are checked against the native loop's, bit for bit.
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
    """The fastest elapsed and CPU times of the call, and its result."""
    wall = cpu = None
    for _ in range(repetitions):
        start, start_cpu = time.perf_counter(), time.process_time()
        result = call()
        elapsed, elapsed_cpu = time.perf_counter() - start, time.process_time() - start_cpu
        wall = elapsed if wall is None else min(wall, elapsed)
        cpu = elapsed_cpu if cpu is None else min(cpu, elapsed_cpu)
    return wall, cpu, result


def native_loop(tool, name, arguments, repetitions, scratch):
    paths = []
    for i, array in enumerate(arguments):
        path = scratch / f"{name}{i}.bin"
        np.ascontiguousarray(array, dtype=np.float64).tofile(path)
        paths.append(str(path))
    out = scratch / f"{name}.out"
    run = subprocess.run([tool, name, "0", str(repetitions), str(out)] + paths, check=True, capture_output=True, text=True)
    wall, cpu = (float(x) * 1e-9 * len(arguments[0]) for x in run.stdout.split())
    return wall, cpu, np.fromfile(out, dtype=np.float64)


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
    print("per element, ns: CPU time of the native loop and of the module on 1 thread, their difference;")
    print("elapsed time of the native loop and of the module on 1 and on every thread; a Python loop of scalar calls")
    print(
        f"{'function':8} {'native cpu':>10} {'1 thr cpu':>10} {'overhead':>15}"
        f" {'native wall':>11} {'1 thr wall':>10} {f'{cores} thr wall':>10} {'speed-up':>8} {'py loop cpu':>11}"
    )
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        for name, arguments in states(options.states).items():
            function = getattr(quorvex, name)
            n = options.states
            native, native_cpu, native_result = native_loop(
                options.native_loop, name, arguments, options.repetitions, scratch
            )
            quorvex.set_threads(1)
            single, single_cpu, result = best_time(lambda: function(*arguments), options.repetitions)
            quorvex.set_threads(None)
            threaded, _, threaded_result = best_time(lambda: function(*arguments), options.repetitions)
            for got in (result, threaded_result):
                if not np.array_equal(got.view(np.uint64), native_result.view(np.uint64)):
                    raise SystemExit(f"{name}: the module's results differ from the native loop's")
            m = min(options.loop_states, n)
            lists = [a[:m].tolist() for a in arguments]
            _, loop_cpu, _ = best_time(lambda: [function(*values) for values in zip(*lists)], options.repetitions)
            per = 1e9 / n
            overhead = f"{(single_cpu - native_cpu) * per:.1f} ({100 * (single_cpu - native_cpu) / native_cpu:+.1f}%)"
            print(
                f"{name:8} {native_cpu * per:10.1f} {single_cpu * per:10.1f} {overhead:>15}"
                f" {native * per:11.1f} {single * per:10.1f} {threaded * per:10.1f} {single / threaded:8.2f}"
                f" {loop_cpu * 1e9 / m:11.1f}"
            )


if __name__ == "__main__":
    main()
