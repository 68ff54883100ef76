#!/bin/bash
# The cost of one layer of the speed case, as whole processes side by side: teplo-run on
# speed_case.etp, numpy_speed_case.py and c_speed_case.c (cc -O2, pow kept a call) at
# n = 1000, 20000, 100000 and 1000000 (dt = 0.4 h^2, r = 0.4). Each program runs 1 and S
# layers, printing only layer 0 and the last, so that printing does not count; the cost
# of a layer is (T(S) - T(1)) / (S - 1), T the median wall time of RUNS runs. teplo-run
# runs twice: with the threads it takes by itself and with one (OMP_NUM_THREADS=1).
# Usage: bench/compare_per_layer.sh TEPLO_RUN [RUNS]   (RUNS: 5; TEPLO_BENCH_N="20000" for
# some of the n only)
set -euo pipefail

run=${1:?usage: $0 TEPLO_RUN [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cc -O2 -fno-builtin-pow -o "$out/c_speed_case" "$here/c_speed_case.c" -lm

# The median wall time in milliseconds (three decimals) of RUNS runs, output kept.
median_ms() {
    local name=$1
    shift
    local times=()
    for ((k = 0; k < runs; ++k)); do
        local start end
        start=$(date +%s%N)
        "$@" > "$out/$name.csv"
        end=$(date +%s%N)
        times+=($((end - start)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1e6 }'
}

# numpy at its best: OpenBLAS's core override set here for old processors slows it.
numpy() { env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 "$here/numpy_speed_case.py" "$@"; }

per_layer() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%.4f", (b - a) / (s - 1) }'; }

threads=$(env -u OMP_NUM_THREADS nproc)
[ -n "${OMP_NUM_THREADS:-}" ] && threads=$((OMP_NUM_THREADS < threads ? OMP_NUM_THREADS : threads))
echo "per layer in ms, median of $runs runs; teplo-run takes $threads threads ($(env -u OMP_NUM_THREADS nproc) cores usable)"
printf '%-9s %6s %12s %12s %10s %10s %14s\n' n layers teplo-run "1 thread" numpy C teplo/numpy
for n in ${TEPLO_BENCH_N:-1000 20000 100000 1000000}; do
    case $n in
    1000) layers=50001 ;;
    20000) layers=5001 ;;
    100000) layers=1001 ;;
    *) layers=201 ;;
    esac
    dt=$(awk -v n="$n" 'BEGIN { h = 10 / n; printf "%.15g", 0.4 * h * h }' | tr 'e.' 'E,')
    sed -e "s/^n=.*/n=$n/" -e "s/^dt=.*/dt=$dt/" "$here/speed_case.etp" > "$out/case.etp"
    dotted=$(echo "$dt" | tr ',' '.')
    row=()
    for s in 1 "$layers"; do
        row+=("$(median_ms teplo "$run" "$out/case.etp" --steps "$s" --every 100000000)")
        row+=("$(OMP_NUM_THREADS=1 median_ms teplo1 "$run" "$out/case.etp" --steps "$s" --every 100000000)")
        row+=("$(median_ms numpy numpy "$n" "$s" "$dotted")")
        row+=("$(median_ms c "$out/c_speed_case" "$n" "$s" "$dotted")")
    done
    for name in teplo1 numpy c; do
        if [ "$(wc -l < "$out/teplo.csv")" != "$(wc -l < "$out/$name.csv")" ]; then
            echo "the outputs of teplo-run and $name differ in length" >&2
            exit 1
        fi
    done
    teplo=$(per_layer "${row[0]}" "${row[4]}" "$layers")
    one=$(per_layer "${row[1]}" "${row[5]}" "$layers")
    np=$(per_layer "${row[2]}" "${row[6]}" "$layers")
    c=$(per_layer "${row[3]}" "${row[7]}" "$layers")
    printf '%-9s %6s %12s %12s %10s %10s %14s\n' "$n" "$layers" "$teplo" "$one" "$np" "$c" \
        "$(awk -v a="$teplo" -v b="$np" 'BEGIN { printf "%.3f", a / b }')"
done
