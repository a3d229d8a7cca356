#!/usr/bin/env bash
# Installs what building, running and testing renacle needs on Debian 12.
# Packages already present are left alone; nothing is downloaded when all are.
set -euo pipefail

PACKAGES=(
  build-essential   # compiler, make
  cmake
  pkg-config
  zlib1g-dev        # reading gzip banks
  libdeflate-dev    # inflating a whole gzip bank at once, faster than zlib
  libfltk1.3-dev    # the window
  fluid             # FLTK's CMake files refuse to load without it
  libgl-dev         # and CMake's FLTK module wants the OpenGL headers
  libgtest-dev      # unit tests
  libsbml5-dev      # reading the SBML output back in tests
  libxml2-dev       # required by libSBML's pkg-config file; the fuzz targets read SBML back with it
  clang             # the fuzz targets (fuzz/)
  libclang-rt-dev   # libFuzzer and clang's sanitizer runtimes
  xvfb              # X display for the window tests (xvfb-run)
  xauth             # needed by xvfb-run
  xdotool           # drives the window in tests
  gzip
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: missing packages (${missing[*]}) and neither root nor sudo" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
