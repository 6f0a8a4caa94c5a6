#!/usr/bin/env bash
# Installs what is missing, builds Lumo and runs every test: the core tests
# under AddressSanitizer + UndefinedBehaviorSanitizer, the seed corpus of every
# fuzz target replayed once (clang, libFuzzer; a regression run, not a
# campaign: see scripts/fuzz.sh), and the Qt tests on the offscreen platform
# with the normal build; then the Debian package, installed into a scratch root, with the tests
# of the Python module lumo (pytest) and the example scripts of docs/ run on that copy.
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
# The one core test the sanitizers skip: page faults are the C library's allocator's, which the
# address sanitizer replaces with its own.
ctest --preset default -R '^Refinement\.ARepeatedRefinementOfOneSizeFaultsNoPageIn$' \
  --no-tests=error

echo "== Debian package, installed into a scratch root =="
# The module's tests, the example scripts and the program run from the package's files, not
# from the build folder, so that a fault of the packaging fails here.
deb=$(./scripts/package.sh | tail -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
site="$root/usr/lib/python3/dist-packages"
for f in usr/bin/lumo usr/share/applications/lumo.desktop \
         usr/share/icons/hicolor/scalable/apps/lumo.svg usr/share/doc/lumo/README.md \
         usr/lib/python3/dist-packages/lumo.pyi; do
  [ -f "$root/$f" ] || { echo "El paquete no contiene /$f" >&2; exit 1; }
done
module=$(ls "$site"/lumo.cpython-*.so)
for f in "$root/usr/bin/lumo" "$module"; do
  file -b "$f" | grep -q ', stripped' || { echo "$f no está sin símbolos de depuración" >&2; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q python3-numpy || { echo "Falta python3-numpy en Depends" >&2; exit 1; }
desktop-file-validate "$root/usr/share/applications/lumo.desktop"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/lumo" --comprobar

echo "== Python module (pytest, the installed copy) =="
# pytest's exit code 5 means it collected no test: that is a failure here, not a pass.
status=0
PYTHONPATH="$site" LUMO_INSTALLED="$site" /usr/bin/python3 -m pytest -q python/tests || status=$?
if [ "$status" -ne 0 ]; then
  [ "$status" -eq 5 ] && echo "pytest no ha encontrado ninguna prueba en python/tests" >&2
  exit "$status"
fi

echo "== Example scripts of docs/ (simulated data, the installed copy) =="
examples="$root/ejemplos"
PYTHONPATH="$site" /usr/bin/python3 docs/rubi_presiones.py "$examples/rubi" --simular
PYTHONPATH="$site" /usr/bin/python3 docs/capa_fina.py "$examples/capa/capa.ASC" --simular
PYTHONPATH="$site" /usr/bin/python3 docs/carpeta_a_csv.py "$examples/carpeta" --simular
for f in rubi/presiones.png capa/capa.png carpeta/espectros.png carpeta/tabla.csv; do
  [ -s "$examples/$f" ] || { echo "Un ejemplo no ha escrito $f" >&2; exit 1; }
done
# The examples against the module's stub, as a script's own type checker sees them.
MYPYPATH=python mypy --strict --config-file python/mypy.ini --cache-dir "$root/mypy" \
  docs/rubi_presiones.py docs/capa_fina.py docs/carpeta_a_csv.py
