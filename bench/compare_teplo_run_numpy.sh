#!/bin/bash
# Times the speed case as whole processes: teplo-run on speed_case.etp (n = 20000,
# 100 steps, layers 0 and 100 printed) against numpy_speed_case.py printing the same.
# Usage: bench/compare_teplo_run_numpy.sh TEPLO_RUN [RUNS]   (RUNS: 10)
set -euo pipefail

run=${1:?usage: $0 TEPLO_RUN [RUNS]}
runs=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The median wall time in milliseconds of RUNS runs of the command, its output kept.
median_ms() {
    local name=$1
    shift
    local times=()
    for ((k = 0; k < runs; ++k)); do
        local start end
        start=$(date +%s%N)
        "$@" > "$out/$name.csv"
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

teplo=$(median_ms teplo "$run" "$here/speed_case.etp" --steps 100 --every 100)
numpy=$(median_ms numpy /usr/bin/python3 "$here/numpy_speed_case.py")

lines_teplo=$(wc -l < "$out/teplo.csv")
lines_numpy=$(wc -l < "$out/numpy.csv")
if [ "$lines_teplo" != "$lines_numpy" ]; then
    echo "the outputs differ in length: $lines_teplo and $lines_numpy lines" >&2
    exit 1
fi
echo "median of $runs runs: teplo-run $teplo ms, numpy $numpy ms, teplo-run/numpy $(awk -v a="$teplo" -v b="$numpy" 'BEGIN { printf "%.2f", a / b }')"
