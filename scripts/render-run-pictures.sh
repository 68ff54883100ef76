#!/usr/bin/env bash
# Renders the README's pictures of teplo-run by the program itself, from one experiment: the map
# u(x,t) of its run (docs/map.png, teplo-run --map) and the first page of its lab report
# (docs/report-page1.png: teplo-run --report, then pdftoppm from poppler-utils).
#   scripts/render-run-pictures.sh [BUILD_FOLDER]    (build/ by default; teplo-run is built there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target teplo-run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A rod of length 10 with a source, the left end's temperature oscillating, heat exchange at the right.
printf '%s\r\n' '[Common]' 'aa=4' 'b=0,1' 'L=10' 'f(x,t)=c*sin(3,14*x/l)' \
  '[Begin]' 'u(x,0)=0,3*sin(3,14*x/l)+0,1*x+0,1' \
  '[GranicaLeft]' 'type=0' 'mu(t)=0,1+0,5*sin(t)' \
  '[GranicaRight]' 'type=2' 'QL(t)=0' 'hL=0,5' \
  '[Calculate]' 'n=50' 'dt=0,004' \
  '[Parametrs]' 'c=0,5' > "$work/стержень.etp"

mkdir -p docs
env LC_ALL=ru_RU.UTF-8 "$build/src/runner/teplo-run" "$work/стержень.etp" --steps 2500 --every 500 \
  --map docs/map.png --report "$work/отчёт.pdf" > /dev/null
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$work/отчёт.pdf" docs/report-page1
echo "docs/map.png, docs/report-page1.png"
