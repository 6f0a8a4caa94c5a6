#!/usr/bin/env bash
# Installs what is missing, builds Lumo and runs every test: the core tests
# under AddressSanitizer + UndefinedBehaviorSanitizer, the seed corpus of every
# fuzz target replayed once (clang, libFuzzer; a regression run, not a
# campaign: see scripts/fuzz.sh), and the Qt tests on the offscreen platform
# with the normal build, then the tests of the Python module lumo (pytest) on that build.
# Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
# Paths relative to the checkout in ccache's keys, so a clone elsewhere reuses the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"

echo "== Source format (.clang-format) =="
find src tests bench -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run --Werror

echo "== Core tests (sanitizers) =="
cmake --preset asan -DLUMO_WERROR=ON >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

echo "== Fuzz corpora replayed (clang, sanitizers) =="
cmake --preset fuzz -DLUMO_WERROR=ON >/dev/null
cmake --build --preset fuzz -j"$jobs"
ctest --preset fuzz -j"$jobs"

echo "== Qt tests and benchmarks build (normal build) =="
cmake --preset default -DLUMO_WERROR=ON >/dev/null
cmake --build --preset default -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset default -R '^qt\.' -j"$jobs"

echo "== Python module (pytest, normal build) =="
# pytest's exit code 5 means it collected no test: that is a failure here, not a pass.
status=0
PYTHONPATH=build/default/python /usr/bin/python3 -m pytest -q python/tests || status=$?
if [ "$status" -ne 0 ]; then
  [ "$status" -eq 5 ] && echo "pytest no ha encontrado ninguna prueba en python/tests" >&2
  exit "$status"
fi
