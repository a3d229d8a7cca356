#!/usr/bin/env bash
# Builds renacle (Release) into build/ and runs it on the example banks: the
# network from D-glyceraldehyde 3-phosphate to phosphoenolpyruvate within four
# reactions, written into out/ as SBML and as a reaction list.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRENACLE_SANITIZE=OFF
cmake --build build --parallel "$(nproc)" --target renacle

mkdir -p out
build/renacle \
  -in "D-glyceraldehyde 3-phosphate" \
  -out "phosphoenolpyruvate" \
  -p 4 \
  -br examples/reactions.tsv.gz \
  -bi examples/inhibitions.tsv.gz \
  -o out/network.xml \
  -l out/reactions.tsv

echo
ls -l out/network.xml out/reactions.tsv
for file in out/network.xml out/reactions.tsv; do
  echo "==> $file <=="
  cat "$file"
  echo
done
