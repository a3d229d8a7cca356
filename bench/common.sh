# Shared by run.sh and compare.sh: paths, package install, build, bank
# generation (cached) and the benchmark queries. Sourced, not run.

BENCH_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
REPO_DIR="$(cd "$BENCH_DIR/.." && pwd)"
# Generated banks and run directories live outside the repository.
BENCH_DATA="${BENCH_DATA:-$(dirname "$REPO_DIR")/bench-data}"
BUILD_DIR="${BUILD_DIR:-$(dirname "$REPO_DIR")/build-bench}"
# A binary given by RENACLE is run as it is; otherwise the script builds one.
RENACLE_GIVEN="${RENACLE:+1}"
RENACLE="${RENACLE:-$BUILD_DIR/renacle}"
SEED="${SEED:-1}"
# Address-space cap of each renacle run (GB), so that a runaway query fails
# with "Memoire insuffisante" instead of taking the machine down.
MEM_LIMIT_GB="${MEM_LIMIT_GB:-12}"

# Sizes: reaction lines and inhibition lines.
declare -A SIZE_REACTIONS=([10k]=10000 [quarter]=250000 [half]=500000 [full]=1000000 [double]=2000000)
declare -A SIZE_INHIBITIONS=([10k]=4000 [quarter]=100000 [half]=200000 [full]=400000 [double]=800000)

ALL_QUERIES="d2 d4 hub raw mto rare"

bench_install() {
    local packages=(build-essential cmake zlib1g-dev libdeflate-dev libmimalloc-dev python3 gzip time)
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "bench: installing ${missing[*]}" >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The release binary, without the window (the benchmark runs the command line).
bench_build() {
    [ -n "$RENACLE_GIVEN" ] && return 0
    cmake -S "$REPO_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD_DIR" --target renacle -j "$(nproc)" >/dev/null
}

# Directory of the banks of one size, generated on first use. The directory
# name carries a hash of the generator, so a changed generator makes new banks.
bank_dir() {
    local size="$1"
    local hash
    hash="$(sha1sum "$BENCH_DIR/genbanks.py" | cut -c1-8)"
    local dir="$BENCH_DATA/banks-$size-s$SEED-$hash"
    if [ ! -f "$dir/done" ]; then
        echo "bench: generating the $size banks in $dir" >&2
        mkdir -p "$dir"
        python3 "$BENCH_DIR/genbanks.py" --lines "${SIZE_REACTIONS[$size]}" \
            --inhibitions "${SIZE_INHIBITIONS[$size]}" --seed "$SEED" --out "$dir" >&2
        touch "$dir/done"
    fi
    echo "$dir"
}

# The query metabolites are those picked on the full-size banks, for every size.
load_query_names() {
    # shellcheck disable=SC1090
    . "$(bank_dir full)/queries.env"
}

# query_args QUERY BANKDIR: sets ARGS (the renacle arguments) and GZ (the two
# bank files, as gzip -dc reads them).
query_args() {
    local q="$1" d="$2"
    local br="$d/reactions.tsv.gz" bi="$d/inhibitions.tsv.gz"
    case "$q" in
        d2)   ARGS=(-in "$MID_IN" -out "$MID_OUT" -p 2 -pi -i -o net.xml -l list.tsv) ;;
        d4)   ARGS=(-in "$MID_IN" -out "$MID_OUT" -p 4 -pi -i -o net.xml -l list.tsv) ;;
        hub)  ARGS=(-in ATP -out "$MID_OUT" -p 4 -pi -i -o net.xml -l list.tsv) ;;
        raw)  br="$d/reactions_raw.tsv.gz"
              ARGS=(-in "$MID_IN" -out "$MID_OUT" -p 4 -pi -i -o net.xml -l list.tsv) ;;
        mto)  ARGS=(-in "$MID_IN" -out "$MID_OUT" -p 3 -pi -mto -o net.mto -l list.tsv) ;;
        rare) ARGS=(-in "$RARE_IN" -out "$RARE_OUT" -p 4 -pi -i -o net.xml -l list.tsv) ;;
        *) echo "unknown query $q" >&2; return 1 ;;
    esac
    ARGS+=(-br "$br" -bi "$bi")
    GZ=("$br" "$bi")
}
