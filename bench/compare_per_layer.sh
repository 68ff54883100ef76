#!/bin/bash
# The cost of one layer of the speed case, as whole processes side by side: teplo-run on
# speed_case.etp, numpy_speed_case.py and c_speed_case.c (cc -O2, pow kept a call) at
# n = 1000, 20000, 100000 and 1000000 (dt = 0.4 h^2, r = 0.4). Each program runs 1 and S
# layers, printing only layer 0 and the last, so that printing does not count; the cost
# of a layer is (T(S) - T(1)) / (S - 1), T the median wall time of RUNS runs, the runs of
# the four programs taken in turn so that a busy moment of the machine falls on all of
# them alike. teplo-run runs twice: with the threads it takes by itself and with one
# (OMP_NUM_THREADS=1), and both must print the same CSV.
# First lines: the processor's kind (AVX-512, AVX2 or neither), the road teplo-run's
# build takes on it (told by bench/cpu_road beside it, in a build with the benchmarks),
# and how numpy runs.
# Usage: bench/compare_per_layer.sh TEPLO_RUN [RUNS]   (RUNS: 5; TEPLO_BENCH_N="20000" for
# some of the n only; NUMPY_NO_AVX512=1 to switch numpy's AVX-512 loops off, for the
# AVX2 comparison)
set -euo pipefail

run=${1:?usage: $0 TEPLO_RUN [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cc -O2 -fno-builtin-pow -o "$out/c_speed_case" "$here/c_speed_case.c" -lm

flags=$(grep -m1 '^flags' /proc/cpuinfo || true)
if [[ " $flags " == *" avx512f "* ]]; then
    kind=AVX-512
elif [[ " $flags " == *" avx2 "* && " $flags " == *" fma "* ]]; then
    kind=AVX2
else
    kind=neither
fi
probe=$(dirname "$run")/../../bench/cpu_road
road=$([ -x "$probe" ] && "$probe" || echo "unknown (no $probe)")
echo "processor: $kind ($(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(env -u OMP_NUM_THREADS nproc) cores usable)"
echo "teplo-run's road: $road"

# numpy at its best: OpenBLAS's core override set here for old processors slows it.
numpy_env=(env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE)
if [ -n "${NUMPY_NO_AVX512:-}" ]; then
    numpy_env+=(NPY_DISABLE_CPU_FEATURES="AVX512F AVX512CD AVX512_SKX AVX512_CLX AVX512_CNL AVX512_ICL")
    echo "numpy: its AVX-512 loops switched off (NPY_DISABLE_CPU_FEATURES)"
else
    echo "numpy: as it chooses"
fi

. "$here/timing.sh"

threads=$(env -u OMP_NUM_THREADS nproc)
[ -n "${OMP_NUM_THREADS:-}" ] && threads=$((OMP_NUM_THREADS < threads ? OMP_NUM_THREADS : threads))
echo "per layer in ms, median of $runs runs; teplo-run chooses its threads among the $threads it may use"
printf '%-9s %6s %12s %12s %10s %10s %12s %10s\n' n layers teplo-run "1 thread" numpy C teplo/numpy teplo/C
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
    declare -A times=()
    for ((k = 0; k < runs; ++k)); do
        for s in 1 "$layers"; do
            times[teplo $s]+=" $(time_ns teplo "$run" "$out/case.etp" --steps "$s" --every 100000000)"
            times[teplo1 $s]+=" $(OMP_NUM_THREADS=1 time_ns teplo1 "$run" "$out/case.etp" --steps "$s" --every 100000000)"
            times[numpy $s]+=" $(time_ns numpy "${numpy_env[@]}" /usr/bin/python3 "$here/numpy_speed_case.py" "$n" "$s" "$dotted")"
            times[c $s]+=" $(time_ns c "$out/c_speed_case" "$n" "$s" "$dotted")"
        done
    done
    if ! cmp -s "$out/teplo.csv" "$out/teplo1.csv"; then
        echo "teplo-run prints another CSV on one thread than on its own threads" >&2
        exit 1
    fi
    for name in numpy c; do
        if [ "$(wc -l < "$out/teplo.csv")" != "$(wc -l < "$out/$name.csv")" ]; then
            echo "the outputs of teplo-run and $name differ in length" >&2
            exit 1
        fi
    done
    row=()
    for name in teplo teplo1 numpy c; do
        # shellcheck disable=SC2086
        row+=("$(per_layer "$(median_ms ${times[$name 1]})" "$(median_ms ${times[$name $layers]})" "$layers")")
    done
    printf '%-9s %6s %12s %12s %10s %10s %12s %10s\n' "$n" "$layers" "${row[@]}" \
        "$(awk -v a="${row[0]}" -v b="${row[2]}" 'BEGIN { printf "%.3f", a / b }')" \
        "$(awk -v a="${row[0]}" -v b="${row[3]}" 'BEGIN { printf "%.3f", a / b }')"
    unset times
done
