#!/usr/bin/env bash
# Builds the benchmarks (normal build), runs them all and prints one table: what, Lumo's
# figure, its peer's (numpy, scipy), the ratio Lumo / peer, the goal, and whether it is met.
# The C++ benchmarks run as they are, the Qt ones on a virtual display (Xvfb) and, for the
# canvas tick, offscreen too; the Python scripts time numpy beside Lumo in the same run, both
# with warm memory. Each run's whole output is kept in a log folder named at the end.
#
#   ./scripts/bench.sh                       # a free display is chosen
#   LUMO_BENCH_DISPLAY=:29 ./scripts/bench.sh # this display number (an Xvfb is started on it)
#
# Not part of ./scripts/test.sh: a benchmark is never a test. Run it on an idle machine; the
# table gives the load it ran under. It takes several minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"

echo "== Build (normal build) =="
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc 2>/dev/null || echo 2)"

log=$(mktemp -d "${TMPDIR:-/tmp}/lumo_bench_log.XXXXXX")
export LUMO_BENCH_DIR="$log/files"

echo "== Virtual display =="
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
if [ -n "${LUMO_BENCH_DISPLAY:-}" ]; then
  display="$LUMO_BENCH_DISPLAY"
  Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >"$log/xvfb.log" 2>&1 &
  xvfb_pid=$!
else
  # Xvfb picks a free display number itself and writes it to the pipe.
  exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1200x24 -nolisten tcp 2>"$log/xvfb.log" &
            echo "pid $!"; wait)
  read -r _ xvfb_pid <&3
  read -r number <&3
  display=":$number"
fi
# Ready when its socket is there (with -displayfd it is by the time the number comes).
for _ in $(seq 100); do
  [ -S "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
echo "Xvfb on $display"

echo "== Benchmarks =="
/usr/bin/python3 bench/table.py --build build/default --display "$display" --log "$log"
