#!/usr/bin/env bash
# A fuzzing campaign over the readers: builds the libFuzzer targets (tests/fuzz/*.cpp) with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs each for SECONDS
# (default 60), one after the other. Prints one line per target: executions, executions per
# second, result.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      e.g. scripts/fuzz.sh 600 asc_file records
#
# Inputs that reach new code go to build/fuzz/campaign/TARGET/corpus (the seeds in
# tests/fuzz/corpus/TARGET stay as they are); an input that breaks a property or crashes is
# saved in build/fuzz/campaign/TARGET/ as crash-*, leak-*, timeout-* or oom-*, and its log
# is build/fuzz/campaign/TARGET/log. Copy such an input into tests/fuzz/corpus/TARGET/ with
# the fix, so that the test command replays it from then on.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi

./scripts/install-deps.sh || exit 1
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j2 >/dev/null || { cmake --build --preset fuzz -j1; exit 1; }

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in tests/fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

failed=0
printf '%-16s %14s %10s  %s\n' target executions exec/s result
for t in "${targets[@]}"; do
  binary=build/fuzz/lumo_fuzz_$t
  if [ ! -x "$binary" ]; then
    printf '%-16s %14s %10s  %s\n' "$t" - - "no such target"
    failed=1
    continue
  fi
  work=build/fuzz/campaign/$t
  mkdir -p "$work/corpus"
  # -timeout: an input that takes 10 s is a hang; -rss_limit_mb: one that takes 2 GB is a
  # runaway allocation. Both count as findings.
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/corpus" "tests/fuzz/corpus/$t" >"$work/log" 2>&1
  status=$?
  runs=$(awk '/stat::number_of_executed_units:/ {print $2}' "$work/log" | tail -1)
  rate=$(awk '/stat::average_exec_per_sec:/ {print $2}' "$work/log" | tail -1)
  if [ "$status" -eq 0 ]; then
    result=ok
  else
    failed=1
    artifact=$(grep -o "Test unit written to [^ ]*" "$work/log" | tail -1 | sed 's/Test unit written to //')
    result="FAILED (${artifact:-see $work/log})"
  fi
  printf '%-16s %14s %10s  %s\n' "$t" "${runs:--}" "${rate:--}" "$result"
done
exit $failed
