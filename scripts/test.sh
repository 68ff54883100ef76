#!/usr/bin/env bash
# Builds everything and runs every test, with AddressSanitizer and UndefinedBehaviorSanitizer
# on (any report fails the test), then a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# -O1 -g1: quick to build, fast enough under the sanitizers, and reports keep their lines.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEPLO_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
cmake --build build-sanitize -j "$jobs"
# intercept_tls_get_addr=0: GCC 12's leak checker, tracking the dynamic TLS of the Qt plugins a
# test loads, can read an entry glibc 2.36 leaves unset and crash at exit after a passing test.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

scripts/fuzz.sh "${TEPLO_FUZZ_SECONDS:-60}"
