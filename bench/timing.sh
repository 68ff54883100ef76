# The timing both comparisons of whole processes share; sourced, with $out the folder of the runs.

# The wall time in nanoseconds of one run, its output kept in $out/NAME.csv.
time_ns() {
    local name=$1
    shift
    local start end
    start=$(date +%s%N)
    "$@" > "$out/$name.csv"
    end=$(date +%s%N)
    echo $((end - start))
}

# The median of the times given, in ms.
median_ms() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1e6 }'; }
# The cost of a layer from the medians of runs of 1 and S layers: (T(S) - T(1)) / (S - 1).
per_layer() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%.4f", (b - a) / (s - 1) }'; }
