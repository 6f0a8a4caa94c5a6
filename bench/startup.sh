#!/usr/bin/env bash
# Process start to the first painted frame: runs `lumo --screenshot` (which
# exits right after rendering the main window) a number of times and prints
# the mean and the best wall time.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
lumo=./build/default/lumo
out=$(mktemp --suffix=.png)
trap 'rm -f "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$lumo" --screenshot "$out" >/dev/null 2>&1  # warm the file cache
python3 - "$lumo" "$out" "$runs" <<'PY'
import os, subprocess, sys, time
lumo, out, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
times = []
for _ in range(runs):
    t = time.perf_counter()
    subprocess.run([lumo, "--screenshot", out], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append((time.perf_counter() - t) * 1000)
print(f"start to first frame (--screenshot), {runs} runs: mean {sum(times)/len(times):.1f} ms, best {min(times):.1f} ms")
PY
