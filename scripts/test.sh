#!/usr/bin/env bash
# Installs what is missing, builds Lumo and runs every test: the core tests
# under AddressSanitizer + UndefinedBehaviorSanitizer, the seed corpus of every
# fuzz target replayed once (clang, libFuzzer; a regression run, not a
# campaign: see scripts/fuzz.sh), and the Qt tests on the offscreen platform
# with the normal build. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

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
