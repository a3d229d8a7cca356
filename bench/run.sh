#!/usr/bin/env bash
# Benchmark of renacle on synthetic banks of realistic shape.
#
#   bench/run.sh [-n RUNS] [-s "SIZES"] [-q "QUERIES"]
#
# Installs what it needs (Debian), builds the release program, generates the
# banks once (cached in $BENCH_DATA, default ../bench-data beside the
# repository), then for every size and query prints, side by side: the best
# wall time of renacle over RUNS runs and its peak memory, the best wall time
# of `gzip -dc` on the same two banks, and their ratio.
#
# SIZES (default "quarter half full"): 10k, quarter (250k reaction lines,
# 100k inhibition lines), half, full (1M, 400k), double.
# QUERIES (default all), with the metabolites picked on the full-size banks:
#   d2    middling input to middling output, depth 2, -pi -i, SBML and list
#   d4    the same at depth 4
#   hub   ATP as input, the same output, depth 4, -pi -i
#   raw   as d4, the reaction bank read as a raw 19-column export
#   mto   middling to middling, depth 3, -pi, Metatool and list
#   rare  rare input to rare output, depth 4, -pi -i
# Each renacle run is capped at MEM_LIMIT_GB of address space (default 12).
set -euo pipefail
. "$(dirname "$0")/common.sh"

runs=3
sizes="quarter half full"
queries="$ALL_QUERIES"
while getopts "n:s:q:h" option; do
    case "$option" in
        n) runs="$OPTARG" ;;
        s) sizes="$OPTARG" ;;
        q) queries="$OPTARG" ;;
        *) sed -n 2,21p "$0"; exit 2 ;;
    esac
done

bench_install
bench_build
load_query_names
for size in $sizes; do bank_dir "$size" >/dev/null; done

# best_of N COMMAND...: the smallest wall time (s) and the largest peak
# resident size (MB) over N runs, and the last exit status.
best_of() {
    local n="$1"; shift
    local best="" peak=0 status=0 mesure
    mesure="$(mktemp)"
    for _ in $(seq "$n"); do
        # Each run starts with nothing left to write out from the run before:
        # a run's output files (hundreds of MB) would otherwise still be on
        # their way to the disk while the next run replaces them.
        sync
        /usr/bin/time -o "$mesure" -f '%e %M' "$@" >/dev/null 2>&1 || status=$?
        local t m
        read -r t m < <(tail -1 "$mesure")
        if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best="$t"; fi
        [ "$m" -gt "$peak" ] && peak="$m"
    done
    rm -f "$mesure"
    echo "$best $((peak / 1024)) $status"
}

uncompressed_mb() {
    local total=0
    for f in "$@"; do total=$((total + $(gzip -dc "$f" | wc -c))); done
    echo $((total / 1024 / 1024))
}

echo "renacle $(git -C "$REPO_DIR" rev-parse --short HEAD 2>/dev/null || echo '?'), $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "best of $runs runs; peak = largest resident size; ratio = renacle / gzip -dc"
printf '%-8s %-5s %10s %9s %8s %11s %7s %9s\n' size query renacle_s peak_MB banks_MB gzip_dc_s ratio network
for size in $sizes; do
    dir="$(bank_dir "$size")"
    for q in $queries; do
        query_args "$q" "$dir"
        run="$BENCH_DATA/run/bench-$size-$q"
        rm -rf "$run"; mkdir -p "$run"
        read -r g _ _ < <(best_of "$runs" gzip -dc "${GZ[@]}")
        read -r t m status < <(cd "$run" && ulimit -v $((MEM_LIMIT_GB * 1024 * 1024)) && best_of "$runs" "$RENACLE" "${ARGS[@]}")
        # The network's size, from one more run's summary.
        reseau="$(cd "$run" && ulimit -v $((MEM_LIMIT_GB * 1024 * 1024)) && "$RENACLE" "${ARGS[@]}" 2>/dev/null | sed -n 's/^Nombre de reactions finales: //p')"
        [ "$status" -eq 0 ] || reseau="failed($status)"
        ratio="$(awk "BEGIN{if ($g > 0) printf \"%.2f\", $t / $g; else print \"-\"}")"
        printf '%-8s %-5s %10s %9s %8s %11s %7s %9s\n' "$size" "$q" "$t" "$m" "$(uncompressed_mb "${GZ[@]}")" "$g" "$ratio" "${reseau:-?}"
        rm -rf "$run"
    done
done
