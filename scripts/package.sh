#!/usr/bin/env bash
# Builds the Debian package teplo_VERSION_ARCH.deb in the top folder from the install rules
# (CPack, packaging/package.cmake) in build-package/, with Debian's own hardened compiler flags and
# for any processor of the architecture (the vector roads are chosen at run time), then lints it.
#   scripts/package.sh         (JOBS=N to build with N jobs; all processors by default)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
build=build-package
jobs=${JOBS:-$(nproc)}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DTEPLO_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
# Nothing may ask for a processor of its own kind, but the files of the vector roads (*_avx2.cpp,
# *_avx512.cpp), which run only where the processor has the road.
if awk '/^build /{road = ($0 ~ /_avx(2|512)\.cpp/)} /^ *FLAGS =/ && !road' "$build/build.ninja" \
    | grep -Eo -- '-march=[^ ]*|-mtune=native|-m(avx|sse4|fma|bmi)[^ ]*' | sort -u | grep .; then
  echo "package.sh: the flags above tie the package to one kind of processor" >&2
  exit 1
fi
cmake --build "$build" -j "$jobs"
rm -f "$build"/teplo_*.deb
(cd "$build" && cpack -G DEB)
deb=$(basename "$build"/teplo_*.deb)
mv "$build/$deb" .
lintian --fail-on error "$deb"
echo "$deb"
