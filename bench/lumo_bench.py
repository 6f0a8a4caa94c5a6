"""What the comparison scripts beside it share: the folder where Lumo's benchmarks leave their
files, Lumo's times from its benchmark program, and the best time of a Python callable.

The scripts import it from their own folder (Python puts a script's folder first on its
path), so they run from anywhere as /usr/bin/python3 bench/NAME.py.
"""
import json
import os
import subprocess
import tempfile
import timeit

# Seconds per unit of the benchmark program's "time_unit".
_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def bench_folder():
    """$LUMO_BENCH_DIR, or lumo_bench/ in the temporary folder when it is unset or empty:
    where the benchmark program writes the files compared here (bench/bench_folder.h)."""
    return os.environ.get("LUMO_BENCH_DIR") or os.path.join(tempfile.gettempdir(), "lumo_bench")


def lumo_runs(binary, benchmark_filter, repetitions, env=None):
    """Runs Lumo's benchmark program on the benchmarks that `benchmark_filter` selects, each
    `repetitions` times, and returns one dict per run (the aggregates left out) as the
    program's JSON gives it, with its counters, plus "seconds": its wall time per iteration.
    `env` is the program's environment (default: this one's)."""
    out = subprocess.run(
        [binary, f"--benchmark_filter={benchmark_filter}", "--benchmark_format=json",
         f"--benchmark_repetitions={repetitions}"],
        check=True, capture_output=True, text=True, env=env).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    for b in runs:
        b["seconds"] = b["real_time"] * _SECONDS[b["time_unit"]]
    return runs


def best_by_name(runs):
    """The best "seconds" of each benchmark among `runs`, by its name without the repetition
    (run_name; the name itself from a program too old to give it)."""
    best = {}
    for b in runs:
        name = b.get("run_name", b["name"])
        best[name] = min(best.get(name, b["seconds"]), b["seconds"])
    return best


def best_seconds(function, repeat):
    """The best time of one call of `function`: timeit's automatic count of calls, timed
    `repeat` times, the best time divided by that count."""
    timer = timeit.Timer(function)
    number, _ = timer.autorange()
    return min(timer.repeat(repeat=repeat, number=number)) / number
