#!/usr/bin/env bash
# Builds renacle with warnings as errors into build/ and runs every test, the
# window tests on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRENACLE_WERROR=ON -DRENACLE_SANITIZE=OFF
cmake --build build --parallel "$(nproc)"

# The window tests read back drawn pixels: give them a true-colour screen.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir build --output-on-failure
