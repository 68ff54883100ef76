#!/bin/sh
# The objects of the vector roads (*_avx2.cpp.o, *_avx512.cpp.o) in the libraries given
# define no weak code: an inline function of a shared header left out of line there is
# compiled for the road's instructions, and the linker may take that copy for every
# caller, which then stops with an illegal instruction on a processor without them.
# Usage: road_objects.sh NM LIBRARY...
set -eu
nm=$1
shift
status=0
for library in "$@"; do
    symbols=$("$nm" -A -C --defined-only "$library" | grep -E '_avx(2|512)\.cpp\.o:' || true)
    if ! printf '%s\n' "$symbols" | grep -qE ' T teplo::avx(2|512)::'; then
        echo "$library: no road objects found"
        status=1
    fi
    weak=$(printf '%s\n' "$symbols" | grep -E ' [Ww] ' || true)
    if [ -n "$weak" ]; then
        echo "$library: weak code in the road objects:"
        printf '%s\n' "$weak"
        status=1
    fi
done
exit $status
