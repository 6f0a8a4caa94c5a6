#!/usr/bin/env bash
# Builds the Debian package of Lumo from the normal build: build/lumo_<version>_amd64.deb,
# with the program, the Python module for the system's python3, the desktop entry and icon,
# the README and the example scripts, stripped. Install it with
#   apt install ./build/lumo_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs" --target lumo lumo_python
(cd build/default && cpack -G DEB -C RelWithDebInfo >/dev/null)
deb=$(ls -t build/default/lumo_*_amd64.deb | head -n 1)
cp "$deb" build/
echo "build/$(basename "$deb")"
