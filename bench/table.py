#!/usr/bin/python3
"""Runs every benchmark of Lumo and prints one table: what, Lumo, peer, ratio, goal, met.

    /usr/bin/python3 bench/table.py --build build/default --display :99 --log DIR

scripts/bench.sh is the way to call it (it builds the benchmarks and starts the virtual
display first). In order:
  - the core benchmark program (lumo_bench_core), every benchmark, best of three runs;
  - each Qt benchmark program on the display (QT_QPA_PLATFORM=xcb), and the canvas tick
    offscreen too;
  - each comparison script beside numpy or scipy (bench/*.py --json), which runs its Lumo
    benchmarks and its peer's in the same run, both with warm memory;
  - the start of the program (bench/startup.sh).
The output of every run goes to the log folder. The table's goals are the figures the
project holds each benchmark to: a ratio Lumo / peer (below 1, Lumo is faster) or a time.
"""
import argparse
import json
import os
import subprocess
import sys
import time

import lumo_bench

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

US, MS, NS = 1e-6, 1e-3, 1e-9

# The goals: key -> (kind, limit). "ratio": Lumo / peer at most the limit; "time": Lumo's
# time at most the limit (seconds). A figure without a goal is shown for information.
GOALS = {
    # Speed at the limit: reading, normalising, energies, absorption, the canvas tick.
    "asc_load": ("ratio", 0.20),
    "asc_number": ("time", 10 * NS),
    "normalise": ("ratio", 1.0),
    "point_energies": ("ratio", 1.0),
    "absorption": ("ratio", 1.0),
    "canvas_tick_offscreen": ("time", 50 * US),
    "canvas_tick_xvfb": ("time", 50 * US),
    # The ruby scales (in C++ and from Python on an array) and the refinement.
    "python_pressure_mao": ("ratio", 1.0),
    "python_pressure_dewaele": ("ratio", 1.0),
    "ruby_0": ("ratio", 1.0),
    "ruby_1": ("ratio", 1.0),
    "ruby_2": ("ratio", 1.0),
    "ruby_3": ("ratio", 1.0),
    "refine_20x5000_lorentzian": ("ratio", 0.10),
    "refine_20x5000_gaussian": ("ratio", 0.10),
    # Ahead of the peer, and to stay so.
    "smooth": ("ratio", 1.0),
    "peak_sum_lorentzian": ("ratio", 1.0),
    "peak_sum_gaussian": ("ratio", 1.0),
    "derivative": ("ratio", 1.0),
    "line_fit": ("ratio", 1.0),
    # The targets each benchmark's own header states.
    "BM_SaveSpectrum5000": ("time", 0.5 * MS),
    "BM_LoadSpectrum5000": ("time", 0.5 * MS),
    "NumberTextDouble": ("time", 300 * NS),
    "NumberTextFloat": ("time", 300 * NS),
    "TextValue": ("time", 300 * NS),
    "BM_Derivative5000": ("time", 50 * US),
    "BM_ClipboardText5000": ("time", 1 * MS),
    "BM_PasswordRefusedForItsTimeCost": ("time", 1 * MS),
    "BM_OnePressure/0": ("time", 100 * NS),
    "BM_OnePressure/1": ("time", 100 * NS),
    "BM_OnePressure/2": ("time", 100 * NS),
    "BM_OnePressure/3": ("time", 100 * NS),
    "BM_SavePre100": ("time", 50 * US),
    "BM_LoadPre100": ("time", 50 * US),
    "BM_AcumularPress": ("time", 20 * US),
    "BM_Thickness100": ("time", 5 * US),
    "BM_SaveTrackingFile100": ("time", 1 * MS),
    "BM_ScanTickCardWithJournal p99": ("time", 200 * US),
    "BM_RecoverJournal5000": ("time", 2 * MS),
    "BM_ScanTickTestSource": ("time", 200 * US),
    "BM_ScanTickHpibDouble": ("time", 200 * US),
    "BM_ScanTickCard": ("time", 200 * US),
    "BM_EnergyRedrawAfterScale5000": ("time", 100 * US),
    "BM_AccumulatedPeaks20x5000/Lorentzian": ("time", 1 * MS),
    "BM_AccumulatedPeaks20x5000/Gaussian": ("time", 2 * MS),
    "BM_RefineFixture/Lorentzian": ("time", 1 * MS),
    "BM_RefineFixture/Gaussian": ("time", 1 * MS),
    "BM_Refine20x5000/Lorentzian": ("time", 100 * MS),
    "BM_Refine20x5000/Gaussian": ("time", 100 * MS),
    "BM_Absorption5000": ("time", 100 * US),
    "BM_EdgeModel5000": ("time", 0.5 * MS),
    "BM_LineFit5000": ("time", 20 * US),
    "BM_AbsSave5000": ("time", 0.5 * MS),
    "BM_AbsLoad5000": ("time", 0.5 * MS),
    "BM_AlphaWithModelAt1080p": ("time", 2 * MS),
    "BM_EnergyRedrawAndRasterise5000At1080p": ("time", 2 * MS),
    "BM_ExportDerivadaPdf": ("time", 50 * MS),
    "BM_ExportDerivadaSvg": ("time", 50 * MS),
    "BM_ExportDerivadaPng": ("time", 150 * MS),
    "BM_PaintDerivadaAt1080p": ("time", 2 * MS),
    "BM_RedrawDerivadaViewAt1080p": ("time", 2 * MS),
    "BM_PresRedrawAndRasterise100At1080p": ("time", 1 * MS),
    "timer drift": ("time", 1 * MS),
    "scan first point late": ("time", 1 * MS),
    "timer p99 jitter": ("time", 2 * MS),
}

# The comparison scripts, in the order they run, and whether they need the Python module.
SCRIPTS = [("numpy_loadtxt.py", False), ("numpy_operations.py", False),
           ("energy_scipy.py", False), ("absorption_numpy.py", False),
           ("numpy_pressure.py", False), ("numpy_thickness.py", False),
           ("scipy_derivative.py", False), ("python_module.py", True)]

# The Qt benchmark programs; the canvas tick also runs offscreen.
QT_PROGRAMS = ["canvas_tick", "alpha_raster", "energy_raster", "output", "plot_raster",
               "pressure_raster", "scan_timing", "timer_drift"]


class Log:
    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)

    def run(self, name, command, env=None):
        """Runs `command`, keeps its output in the log folder, returns its standard output."""
        started = time.monotonic()
        print(f"  {name} ...", end="", flush=True)
        done = subprocess.run(command, capture_output=True, text=True, env=env, cwd=ROOT)
        with open(os.path.join(self.folder, name + ".log"), "w") as f:
            f.write(f"$ {' '.join(command)}\n{done.stdout}\n{done.stderr}")
        print(f" {time.monotonic() - started:.0f} s" +
              ("" if done.returncode == 0 else f", FAILED ({done.returncode})"), flush=True)
        return done.stdout if done.returncode == 0 else None


def google_benchmark_rows(output, suffix=""):
    """The rows of a Google Benchmark JSON output: the best time of each benchmark over its
    repetitions, and the counters of that best run."""
    best = {}
    for b in json.loads(output)["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        seconds = b["real_time"] * {"ns": NS, "us": US, "ms": MS, "s": 1.0}[b["time_unit"]]
        if name not in best or seconds < best[name]["lumo"]:
            best[name] = dict(key=name + suffix, what=name + suffix, lumo=seconds, peer=None,
                              peer_name="", counters=b)
    return list(best.values())


def core_rows(log, build):
    out = log.run("core", [os.path.join(build, "lumo_bench_core"), "--benchmark_format=json",
                           "--benchmark_repetitions=3"])
    if out is None:
        return []
    rows = google_benchmark_rows(out)
    for r in list(rows):
        if r["key"] == "BM_ScanTickCardWithJournal":
            rows.append(dict(key="BM_ScanTickCardWithJournal p99",
                             what="BM_ScanTickCardWithJournal, 99th percentile",
                             lumo=r["counters"]["p99_us"] * US, peer=None, peer_name=""))
    return rows


def qt_rows(log, build, display):
    rows = []
    runs = [(p, "xcb") for p in QT_PROGRAMS] + [("canvas_tick", "offscreen")]
    for program, platform in runs:
        env = dict(os.environ, QT_QPA_PLATFORM=platform)
        if platform == "xcb":
            env["DISPLAY"] = display
        where = "Xvfb" if platform == "xcb" else "offscreen"
        out = log.run(f"qt_{program}_{where}",
                      [os.path.join(build, f"lumo_bench_qt_{program}"),
                       "--benchmark_format=json"], env)
        if out is None:
            continue
        for r in google_benchmark_rows(out, f" ({where})"):
            name = r["key"][:-len(f" ({where})")].split("/iterations:")[0]
            if name == "BM_TickRepaintAfter100ScansOf5000":
                r["key"] = f"canvas_tick_{where.lower()}"
                r["what"] = f"canvas tick after 100 scans, 1920x1080, {where}"
            elif name == "BM_QtTimerScan200At20ms":
                c = r["counters"]
                rows.append(dict(key="timer drift", what=f"scan timer drift, 200 ticks ({where})",
                                 lumo=c["drift_last_tick_ms"] * MS, peer=None, peer_name=""))
                rows.append(dict(key="timer p99 jitter", what=f"scan timer p99 jitter ({where})",
                                 lumo=c["p99_jitter_ms"] * MS, peer=None, peer_name=""))
                continue
            elif name == "BM_ShownScan200At20ms":
                c = r["counters"]
                rows.append(dict(key="scan first point late",
                                 what=f"shown scan, 200 points: point 1 late ({where})",
                                 lumo=c["first_point_late_ms"] * MS, peer=None, peer_name=""))
                for stat in ("p50", "p99", "max"):
                    rows.append(dict(key=f"scan {stat} late",
                                     what=f"shown scan, 200 points: {stat} lateness ({where})",
                                     lumo=c[f"{stat}_late_ms"] * MS, peer=None, peer_name=""))
                continue
            elif platform == "xcb":
                r["key"] = name
            rows.append(r)
    return rows


def script_rows(log, build):
    rows = []
    bench_core = os.path.join(build, "lumo_bench_core")
    for script, needs_module in SCRIPTS:
        command = [sys.executable, os.path.join(HERE, script), "--json"]
        env = dict(os.environ)
        if needs_module:
            env["PYTHONPATH"] = os.path.join(build, "python")
        else:
            command += ["--lumo", bench_core]
        out = log.run(script[:-3], command, env)
        if out is None:
            continue
        report = json.loads(out.strip().splitlines()[-1])
        rows += report["figures"]
    return rows


def startup_rows(log):
    out = log.run("startup", ["bash", os.path.join(HERE, "startup.sh"), "10"])
    if out is None:
        return []
    # "... mean 250.1 ms, best 243.0 ms"
    best = float(out.rsplit("best", 1)[1].split()[0])
    return [dict(key="startup", what="start to the first frame, best of 10", lumo=best * MS,
                 peer=None, peer_name="")]


def time_text(seconds):
    if seconds is None:
        return "—"
    for unit, size in (("s", 1.0), ("ms", MS), ("µs", US)):
        if seconds >= size:
            return f"{seconds / size:.3g} {unit}"
    return f"{seconds / NS:.3g} ns"


def print_table(rows):
    """The rows with a goal first, in the order of GOALS, then the others as they ran."""
    order = {key: k for k, key in enumerate(GOALS)}
    rows = sorted(rows, key=lambda r: order.get(r["key"], len(order)))
    header = ("what", "Lumo", "peer", "ratio", "goal", "met")
    lines = []
    unmet = 0
    for r in rows:
        ratio = r["lumo"] / r["peer"] if r.get("peer") and r.get("lumo") else None
        peer = f"{time_text(r['peer'])} {r['peer_name']}" if r.get("peer") else "—"
        goal, met = "—", "—"
        if r["key"] in GOALS:
            kind, limit = GOALS[r["key"]]
            if kind == "ratio":
                goal = f"ratio ≤ {limit:g}"
                ok = ratio is not None and ratio <= limit
            else:
                goal = f"≤ {time_text(limit)}"
                ok = r.get("lumo") is not None and r["lumo"] <= limit
            met = "met" if ok else "NOT MET"
            unmet += not ok
        lines.append((r["what"], time_text(r.get("lumo")), peer,
                      f"{ratio:.3f}" if ratio is not None else "—", goal, met))
    widths = [max(len(h), *(len(l[k]) for l in lines)) for k, h in enumerate(header)]
    fmt = "  ".join(f"{{:<{w}}}" for w in widths)
    print(fmt.format(*header))
    print(fmt.format(*("-" * w for w in widths)))
    for l in lines:
        print(fmt.format(*l))
    return unmet


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    parser.add_argument("--display", required=True, help="the X display of the Qt runs")
    parser.add_argument("--log", required=True, help="folder for each run's output")
    args = parser.parse_args()
    log = Log(args.log)
    print(lumo_bench.load_text() + " (before)", flush=True)
    rows = core_rows(log, args.build)
    rows += qt_rows(log, args.build, args.display)
    rows += script_rows(log, args.build)
    rows += startup_rows(log)
    print(lumo_bench.load_text() + " (after)")
    print()
    unmet = print_table(rows)
    print()
    print(f"{unmet} goal(s) not met; each run's output is in {args.log}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
