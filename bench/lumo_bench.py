"""What the comparison scripts beside it share: the folder where Lumo's benchmarks leave their
files, Lumo's times from its benchmark program, the best time of a Python callable with warm
memory, and the load the machine was under.

The scripts import it from their own folder (Python puts a script's folder first on its
path), so they run from anywhere as /usr/bin/python3 bench/NAME.py.

Warm memory on both sides: importing this module restarts the script once with the C
library's allocator told to keep what is freed (MALLOC_MMAP_THRESHOLD_, MALLOC_TRIM_THRESHOLD_,
MALLOC_TOP_PAD_). Without it each numpy temporary of more than 128 KiB is a fresh mapping of
the system's, and every call pays its page faults (hundreds a call on 10^5 points), which a
program that works on arrays over and over does not pay. Lumo's benchmark program, started
from the script, inherits the same setting. best_seconds() counts the page faults of the
timed calls, so a script can show that none were paid.
"""
import json
import os
import resource
import subprocess
import sys
import tempfile
import timeit

# The allocator's settings for warm memory: 1 GiB, far above any array of these benchmarks.
_WARM = {"MALLOC_MMAP_THRESHOLD_": str(1 << 30), "MALLOC_TRIM_THRESHOLD_": str(1 << 30),
         "MALLOC_TOP_PAD_": str(64 << 20)}
if any(os.environ.get(k) != v for k, v in _WARM.items()) and sys.argv[0].endswith(".py"):
    os.environ.update(_WARM)
    sys.stdout.flush()
    os.execv(sys.executable, [sys.executable] + sys.argv)

# Seconds per unit of the benchmark program's "time_unit".
_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

# Page faults per call of the last best_seconds(), for the scripts that report them.
last_faults_per_call = 0.0


def bench_folder():
    """$LUMO_BENCH_DIR, or lumo_bench/ in the temporary folder when it is unset or empty:
    where the benchmark program writes the files compared here (bench/bench_folder.h)."""
    return os.environ.get("LUMO_BENCH_DIR") or os.path.join(tempfile.gettempdir(), "lumo_bench")


def load_text():
    """The machine's load averages (1, 5 and 15 minutes) and its processors, as a line to
    print beside the figures: a ratio measured on a busy machine says so."""
    one, five, fifteen = os.getloadavg()
    return f"load {one:.2f} {five:.2f} {fifteen:.2f} on {os.cpu_count()} processors"


def print_load(when):
    print(f"{when}: {load_text()}", flush=True)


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
    """The best time of one call of `function`: timeit's automatic count of calls (which also
    warms the memory the calls use), timed `repeat` times, the best time divided by that
    count. The page faults per call of the timed runs go to last_faults_per_call."""
    global last_faults_per_call
    timer = timeit.Timer(function)
    number, _ = timer.autorange()
    before = resource.getrusage(resource.RUSAGE_SELF).ru_minflt
    times = timer.repeat(repeat=repeat, number=number)
    faults = resource.getrusage(resource.RUSAGE_SELF).ru_minflt - before
    last_faults_per_call = faults / (repeat * number)
    return min(times) / number


def ratio_text(lumo_seconds, peer_seconds, peer="numpy"):
    """Lumo / peer, the figure every script prints: below 1, Lumo is faster."""
    return f"ratio Lumo / {peer} {lumo_seconds / peer_seconds:.3f}"


def figure(key, what, lumo_seconds, peer_seconds=None, peer="numpy", **extra):
    """One figure of a script, as bench/table.py reads it: `key` names it for the table."""
    return dict(key=key, what=what, lumo=lumo_seconds, peer=peer_seconds, peer_name=peer,
                **extra)


def print_json(figures):
    """With --json a script prints its figures as one JSON list, for bench/table.py."""
    print(json.dumps({"load": os.getloadavg(), "figures": figures}))
