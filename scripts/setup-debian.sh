#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build, test and run.
# As root it installs what is missing; otherwise it prints the one command to run.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libqt6svg6 libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  libmuparser-dev python3-numpy python3-scipy
  fonts-dejavu-core
  poppler-utils locales
  dpkg-dev file lintian desktop-file-utils appstream shared-mime-info bash-completion man-db
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y --no-install-recommends "${missing[@]}" \
    || { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
else
  echo "Missing packages. Install them with:"
  echo "sudo apt-get install -y ${missing[*]}"
  exit 1
fi
