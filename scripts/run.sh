#!/usr/bin/env bash
# Installs what is missing, builds Lumo and starts it. Arguments are passed
# to the program (for instance --ini /path/lumo.ini).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target lumo
exec ./build/default/lumo "$@"
