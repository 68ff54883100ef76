#!/bin/bash
# The cost of one layer of the speed case with the weighted scheme, as whole processes side by
# side: teplo-run on speed_case.etp with --set sigma=SIGMA (with the threads it takes by itself,
# and with one, OMP_NUM_THREADS=1) and scipy_banded_case.py (the same layer's right-hand side
# with numpy, the system by scipy.linalg.solve_banded), at n = 20000 and 1000000 (dt = 0.4 h^2,
# r = 0.4), and teplo-run's explicit layer beside them. Each program runs 1 and S layers,
# printing only layer 0 and the last; the cost of a layer is (T(S) - T(1)) / (S - 1), T the
# median wall time of RUNS runs, the runs of the programs taken in turn so that a busy moment of
# the machine falls on all of them alike. The last layers of teplo-run and scipy must agree to
# 1e-6 of the largest value: solve_banded pivots (LAPACK's gtsv), and at n = 1000000 it leaves the
# end u = 0,6 at 0,6000000363, where the sweep keeps the row.
# Usage: bench/compare_weighted_layer.sh TEPLO_RUN [RUNS] [SIGMA]   (RUNS: 5, SIGMA: 0,5;
# TEPLO_BENCH_N="20000" for some of the n only; SIGMA with a comma, as the file's numbers)
set -euo pipefail

run=${1:?usage: $0 TEPLO_RUN [RUNS] [SIGMA]}
runs=${2:-5}
sigma=${3:-0,5}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

flags=$(grep -m1 '^flags' /proc/cpuinfo || true)
if [[ " $flags " == *" avx512f "* ]]; then
    kind=AVX-512
elif [[ " $flags " == *" avx2 "* && " $flags " == *" fma "* ]]; then
    kind=AVX2
else
    kind=neither
fi
echo "processor: $kind ($(grep -m1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(env -u OMP_NUM_THREADS nproc) cores usable)"
echo "scipy: $(/usr/bin/python3 -c 'import scipy, numpy; print("scipy", scipy.__version__, "numpy", numpy.__version__)')"

. "$here/timing.sh"

dotted_sigma=$(echo "$sigma" | tr ',' '.')
echo "per layer in ms, median of $runs runs, sigma = $sigma"
printf '%-9s %6s %12s %12s %12s %12s %12s %12s\n' n layers weighted "1 thread" explicit scipy weighted/scipy "1 thr/scipy"
for n in ${TEPLO_BENCH_N:-20000 1000000}; do
    case $n in
    20000) layers=2001 ;;
    *) layers=41 ;;
    esac
    dt=$(awk -v n="$n" 'BEGIN { h = 10 / n; printf "%.15g", 0.4 * h * h }' | tr 'e.' 'E,')
    sed -e "s/^n=.*/n=$n/" -e "s/^dt=.*/dt=$dt/" "$here/speed_case.etp" > "$out/case.etp"
    dotted=$(echo "$dt" | tr ',' '.')
    declare -A times=()
    for ((k = 0; k < runs; ++k)); do
        for s in 1 "$layers"; do
            times[w $s]+=" $(time_ns w "$run" "$out/case.etp" --separator , --steps "$s" --every 100000000 --set "sigma=$sigma")"
            times[w1 $s]+=" $(OMP_NUM_THREADS=1 time_ns w1 "$run" "$out/case.etp" --separator , --steps "$s" --every 100000000 --set "sigma=$sigma")"
            times[e $s]+=" $(time_ns e "$run" "$out/case.etp" --separator , --steps "$s" --every 100000000)"
            times[sp $s]+=" $(time_ns sp env -u OPENBLAS_CORETYPE /usr/bin/python3 "$here/scipy_banded_case.py" "$n" "$s" "$dotted" "$dotted_sigma")"
        done
    done
    for name in w w1 e; do
        if [ "$(wc -l < "$out/$name.csv")" != "$(wc -l < "$out/sp.csv")" ]; then
            echo "the outputs of teplo-run and scipy differ in length" >&2
            exit 1
        fi
    done
    if ! cmp -s "$out/w.csv" "$out/w1.csv"; then
        echo "teplo-run prints another CSV on one thread than on its own threads" >&2
        exit 1
    fi
    # The last layers of teplo-run and scipy: the same scheme, apart by rounding only.
    paste -d, <(tail -n +2 "$out/w.csv") <(tail -n +2 "$out/sp.csv") |
        awk -F, -v n="$n" '$1 > 0 { d = $5 - $10; if (d < 0) d = -d; if (d > worst) worst = d; a = $5 < 0 ? -$5 : $5; if (a > top) top = a }
            END { if (worst > 1e-6 * top) { printf "n = %d: teplo-run and scipy differ by %g\n", n, worst > "/dev/stderr"; exit 1 } }'
    row=()
    for name in w w1 e sp; do
        # shellcheck disable=SC2086
        row+=("$(per_layer "$(median_ms ${times[$name 1]})" "$(median_ms ${times[$name $layers]})" "$layers")")
    done
    printf '%-9s %6s %12s %12s %12s %12s %12s %12s\n' "$n" "$layers" "${row[@]}" \
        "$(awk -v a="${row[0]}" -v b="${row[3]}" 'BEGIN { printf "%.3f", a / b }')" \
        "$(awk -v a="${row[1]}" -v b="${row[3]}" 'BEGIN { printf "%.3f", a / b }')"
    unset times
done
