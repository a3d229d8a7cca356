#!/usr/bin/env bash
# Byte-for-byte check of renacle's outputs on the benchmark banks.
#
#   bench/compare.sh capture [SIZES] [QUERIES]   record the reference outputs
#   bench/compare.sh check   [SIZES] [QUERIES]   compare the current outputs
#
# For every size and query it records, from a run in a fixed directory (the
# SBML model id holds the output path), the standard output, the standard
# error, the exit status and every file written, as SHA-256 sums in
# $BENCH_DATA/reference/SIZE/QUERY.sha256. Capture with the binary before a
# change (RENACLE=/path/to/old/renacle), check with the binary after it.
# SIZES defaults to "10k quarter full", QUERIES to every query.
set -euo pipefail
. "$(dirname "$0")/common.sh"

mode="${1:-}"
sizes="${2:-10k quarter full}"
queries="${3:-$ALL_QUERIES}"
case "$mode" in capture|check) ;; *) sed -n 2,12p "$0"; exit 2 ;; esac

bench_install
bench_build
load_query_names

status=0
for size in $sizes; do
    dir="$(bank_dir "$size")"
    for q in $queries; do
        query_args "$q" "$dir"
        run="$BENCH_DATA/run/$size-$q"
        rm -rf "$run"
        mkdir -p "$run"
        set +e
        (cd "$run" && ulimit -v $((MEM_LIMIT_GB * 1024 * 1024)) && "$RENACLE" "${ARGS[@]}" >stdout 2>stderr; echo $? >status)
        set -e
        sums="$(cd "$run" && sha256sum -- * | sort -k2)"
        ref="$BENCH_DATA/reference/$size/$q.sha256"
        if [ "$mode" = capture ]; then
            mkdir -p "$(dirname "$ref")"
            printf '%s\n' "$sums" >"$ref"
            echo "captured $size $q"
        elif [ ! -f "$ref" ]; then
            echo "NO REFERENCE $size $q"
            status=1
        elif [ "$sums" = "$(cat "$ref")" ]; then
            echo "same     $size $q"
        else
            echo "DIFFERS  $size $q"
            diff <(cat "$ref") <(printf '%s\n' "$sums") || true
            status=1
        fi
        # The outputs of the largest runs take hundreds of MB: keep the small ones.
        [ "$size" = 10k ] || rm -rf "$run"
    done
done
exit $status
