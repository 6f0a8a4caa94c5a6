#!/usr/bin/env bash
# Installs, from Debian's packages, whatever Lumo needs to build, run and be
# tested that the machine does not have yet. Safe to run again: it only asks
# apt for missing packages.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev libgl-dev
  qt6-translations-l10n
  libsodium-dev libceres-dev libcomedi-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core imagemagick xdotool
  python3-numpy python3-scipy
  pybind11-dev python3-pytest python3-matplotlib
  clang-format ccache
  clang libclang-rt-14-dev llvm
  mypy desktop-file-utils dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Instalando: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then sudo="sudo"; else
    echo "Faltan paquetes (${missing[*]}) y no hay sudo: instálelos como root." >&2
    exit 1
  fi
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
