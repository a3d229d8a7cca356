#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/, seeds their corpora from
# examples/ and runs each target for the given number of seconds, at most
# JOBS targets at once (5 by default).
#
#   fuzz/run.sh SECONDS [TARGET...]        (all targets when none is named)
#
# Each target keeps the inputs it finds in build-fuzz/corpus/TARGET/ and
# replays fuzz/regressions/TARGET/ (inputs that once failed) first. A crash,
# a leak, a hang (over TIMEOUT seconds for one input, 30 by default), a
# sanitizer report or a failed check leaves its input in
# build-fuzz/findings/TARGET/ with the log; the script then ends with
# status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
  exit 2
fi
duree=$1
shift
cibles=("$@")
if [ ${#cibles[@]} -eq 0 ]; then
  cibles=(banque_fuzz ligne_reaction_fuzz ligne_inhibition_fuzz ligne_commande_fuzz execution_fuzz)
fi
jobs=${JOBS:-5}
build=${RENACLE_FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRENACLE_GUI=OFF -DBUILD_TESTING=OFF -DRENACLE_FUZZ=ON >/dev/null
cmake --build "$build" --target "${cibles[@]}" --parallel "$jobs"

# Seeds, made anew from the examples on every run.
graines="$build/seeds"
rm -rf "$graines"
mkdir -p "$graines"/{banque_fuzz,ligne_reaction_fuzz,ligne_inhibition_fuzz,ligne_commande_fuzz,execution_fuzz}
ex=examples

# Bank loader: a mode byte (bit 0 reaction bank, bit 1 compressed by the
# target, bit 2 in two gzip members, bit 3 lines across the loader's first
# two reads, at the offset of the next byte), then the file.
n=0
for f in "$ex"/reactions.tsv "$ex"/reactions_bkms.tsv; do
  for mode in '\x01' '\x03' '\x07' '\x09\x07' '\x0b\x40'; do
    { printf "$mode"; cat "$f"; } > "$graines/banque_fuzz/$((n += 1))"
  done
done
for f in "$ex"/reactions.tsv.gz "$ex"/reactions_bkms.tsv.gz; do
  { printf '\x01'; cat "$f"; } > "$graines/banque_fuzz/$((n += 1))"
done
{ printf '\x00'; cat "$ex"/inhibitions.tsv; } > "$graines/banque_fuzz/$((n += 1))"
{ printf '\x02'; cat "$ex"/inhibitions.tsv; } > "$graines/banque_fuzz/$((n += 1))"
{ printf '\x00'; cat "$ex"/inhibitions.tsv.gz; } > "$graines/banque_fuzz/$((n += 1))"
{ printf '\x08\x20'; sed 's/$/\r/' "$ex"/inhibitions.tsv; } > "$graines/banque_fuzz/$((n += 1))"

# Line readers: one bank line each.
split -l 1 -a 3 "$ex"/reactions.tsv "$graines/ligne_reaction_fuzz/l"
split -l 1 -a 3 "$ex"/inhibitions.tsv "$graines/ligne_inhibition_fuzz/l"
for f in "$graines"/ligne_*_fuzz/l*; do truncate -s -1 "$f"; done

# Command line: arguments ended by NUL bytes; the target has the banks r, i,
# r.gz, i.gz and bkms.
n=0
for ligne in \
  "-in|D-glucose;ATP|-out|pyruvate|-p|4|-pi|-br|r|-bi|i|-o|n.xml|-l|l.tsv" \
  "-in|X|-out|Y|-p|3|-i|-br|r.gz|-bi|i.gz|-o|n.mto|-mto|-km|0:10|-kcat|1:1e3|-ph|6:8|-ki|0:1|-ic50|0:1" \
  "-in|X|-out|Y|-br|bkms|-bi|i" \
  "-p|x|-km|-br|absent|-bi" \
  "-h" ; do
  printf '%s\0' ${ligne//|/ } > "$graines/ligne_commande_fuzz/$((n += 1))"
done
printf '%s\0' -in "D-glyceraldehyde 3-phosphate" -out phosphoenolpyruvate -br r -bi i -km "0:1" \
  > "$graines/ligne_commande_fuzz/$((n += 1))"

# Whole run: options, inputs, outputs, Km, Kcat and pH bounds, reaction bank,
# "%%", inhibition bank (the queries of examples/README.md, and more).
n=0
requete() {
  local entete=$1 reactions=$2
  { printf '%b' "$entete"; cat "$reactions"; printf '%%%%\n'; cat "$ex"/inhibitions.tsv; } \
    > "$graines/execution_fuzz/$((n += 1))"
}
requete '4\nD-glyceraldehyde 3-phosphate\nphosphoenolpyruvate\n\n\n\n' "$ex"/reactions.tsv
requete '3\nacetyl-CoA\n2-oxoglutarate\n\n\n\n' "$ex"/reactions.tsv
requete '4pi\nD-glucose\nD-glyceraldehyde 3-phosphate\n0:10\n\n6:9\n' "$ex"/reactions.tsv
requete '2izy\nATP;D-glucose\nADP;pyruvate\n\n0:1000\n\n' "$ex"/reactions.tsv
requete '4pi\nD-glucose\npyruvate\n\n\n\n' "$ex"/reactions_bkms.tsv
requete '3i\nacetyl-CoA;NAD+\n2-oxoglutarate;NADH\n\n\n\n' "$ex"/reactions_bkms.tsv

declare -A options=(
  [banque_fuzz]="-max_len=65536"
  [execution_fuzz]="-max_len=16384"
)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

lancer() {
  local cible=$1
  local corpus="$build/corpus/$cible" trouvailles="$build/findings/$cible"
  mkdir -p "$corpus" "$trouvailles"
  local repertoires=("$corpus" "$graines/$cible")
  [ -d "fuzz/regressions/$cible" ] && repertoires+=("fuzz/regressions/$cible")
  # shellcheck disable=SC2086
  "$build/fuzz/$cible" -max_total_time="$duree" -timeout="${TIMEOUT:-30}" -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -dict=fuzz/renacle.dict -artifact_prefix="$trouvailles/" -print_final_stats=1 \
    ${options[$cible]:-} "${repertoires[@]}" > "$trouvailles/log" 2>&1
}

declare -A pids=()
echec=0
reussis=0
# Waits for one running target to end and reports it.
fini() {
  local pid statut=0
  wait -n -p pid "${!pids[@]}" || statut=$?
  local cible=${pids[$pid]}
  unset "pids[$pid]"
  local journal="$build/findings/$cible/log"
  if [ "$statut" -eq 0 ]; then
    reussis=$((reussis + 1))
    echo "fuzz: $cible: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$journal" || echo done)"
  else
    echo "fuzz: $cible FAILED (status $statut), see $build/findings/$cible/" >&2
    grep -E -m8 'ERROR|\*\*\*|SUMMARY|runtime error|Test unit written' "$journal" >&2 || true
    echec=1
  fi
}
for cible in "${cibles[@]}"; do
  while [ ${#pids[@]} -ge "$jobs" ]; do fini; done
  lancer "$cible" &
  pids[$!]=$cible
done
while [ ${#pids[@]} -gt 0 ]; do fini; done
echo "fuzz: $reussis passed, $((${#cibles[@]} - reussis)) failed"
exit $echec
