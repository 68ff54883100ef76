#!/bin/bash
# Two builds' demonstration ticks side by side: tick_bench of each, run by turns ROUNDS times
# (the machine is shared, so the one does not get the quieter minutes), and per case the
# medians of its summary: the timer event (step and new curve) and the paint of a chart in ms,
# the ticks a second of each window, the processor time a tick, and after/before of event +
# paint. Build the build before in a folder of its own, with this tick_bench.cpp:
#   git archive BASE | tar -x -C /tmp/base && cp bench/tick_bench.cpp /tmp/base/bench/ &&
#   cmake -S /tmp/base -B /tmp/base/build-bench -G Ninja -DTEPLO_BUILD_BENCH=ON -DTEPLO_BUILD_TESTS=OFF &&
#   cmake --build /tmp/base/build-bench -j6 --target tick_bench
# Usage: bench/compare_ticks.sh BEFORE_TICK_BENCH AFTER_TICK_BENCH [ROUNDS] [N…]   (ROUNDS: 3)
set -euo pipefail

before=${1:?usage: $0 BEFORE_TICK_BENCH AFTER_TICK_BENCH [ROUNDS] [N...]}
after=${2:?usage: $0 BEFORE_TICK_BENCH AFTER_TICK_BENCH [ROUNDS] [N...]}
rounds=${3:-3}
shift $(($# < 3 ? $# : 3))
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

for ((k = 0; k < rounds; ++k)); do
    for side in before after; do
        program=$before
        [ "$side" = after ] && program=$after
        "$program" "$@" 2>/dev/null | awk -v side="$side" '$1 == "summary" { print side, $0 }' >> "$out/summaries"
    done
done

echo "medians of $rounds runs by turns; ms, ticks a second per window; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
awk '
function median(list,    n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 1; i <= n; ++i)
        for (j = i + 1; j <= n; ++j)
            if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
{
    key = $3 " " $4 " " $5
    if (!(key in seen)) { seen[key] = 1; order[++cases] = key }
    event[$1, key] = event[$1, key] " " $6
    paint[$1, key] = paint[$1, key] " " $7
    ticks[$1, key] = ticks[$1, key] " " $8
    cpu[$1, key] = cpu[$1, key] " " $9
}
END {
    printf "%-30s | %-30s | %-30s | %s\n", "case", "before: event + paint, ticks/s, cpu", "after: event + paint, ticks/s, cpu", "after/before"
    for (c = 1; c <= cases; ++c) {
        split(order[c], f, " ")
        name = sprintf("%d window%s, n = %d%s", f[1], (f[1] > 1 ? "s" : ""), f[2], (f[3] == 1 ? ", extras" : f[3] == 2 ? ", U" : ""))
        b = median(event["before", order[c]]) + median(paint["before", order[c]])
        a = median(event["after", order[c]]) + median(paint["after", order[c]])
        printf "%-30s | %6.3f + %6.3f, %4.0f, %6.3f | %6.3f + %6.3f, %4.0f, %6.3f | %.3f\n", name,
            median(event["before", order[c]]), median(paint["before", order[c]]), median(ticks["before", order[c]]),
            median(cpu["before", order[c]]), median(event["after", order[c]]), median(paint["after", order[c]]),
            median(ticks["after", order[c]]), median(cpu["after", order[c]]), (b > 0 ? a / b : 0)
    }
}' "$out/summaries"
