#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz and runs each for the given number of seconds, default 60, on a
# working copy of its seed corpus in fuzz/corpus-work/. Fails when any target
# crashes, breaks a property, trips a sanitizer, hangs or grows past its memory limit;
# the input that did it is left in fuzz/corpus-work/artifacts/<target>/.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds]" >&2
  exit 2
fi

scripts/setup-debian.sh
jobs=$(nproc)
(( jobs > 8 )) && jobs=8

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTEPLO_FUZZ=ON -DTEPLO_SANITIZE=ON -DTEPLO_BUILD_WINDOWS=OFF -DTEPLO_BUILD_TESTS=OFF
cmake --build build-fuzz -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

failed=()
for target in fuzz_expression fuzz_experiment_file fuzz_rtf; do
  work=fuzz/corpus-work/$target
  artifacts=fuzz/corpus-work/artifacts/$target
  mkdir -p "$work" "$artifacts"
  # The seeds join what earlier runs found; nothing found is thrown away.
  for seed in fuzz/corpus/"$target"/*; do
    [ -e "$work/$(basename "$seed")" ] || cp "$seed" "$work/"
  done
  echo "== $target: $seconds s"
  if ! "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/" "$work"; then
    failed+=("$target")
  fi
done

if (( ${#failed[@]} > 0 )); then
  echo "fuzzing failed: ${failed[*]} (inputs in fuzz/corpus-work/artifacts/)" >&2
  exit 1
fi
echo "fuzzing passed: 3 targets, $seconds s each"
