#!/usr/bin/env bash
# Builds the Debian package sealwise_VERSION_ARCH.deb in Release with Debian's hardening flags
# (scripts/package-flags.sh); prints the package's path as its last line. A build folder made with
# the same flags (scripts/test.sh's Release suite) is reused as it stands.
# Usage: scripts/package.sh [BUILD-FOLDER]   (default build/package-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh scripts/test-packages.txt
build=${1:-build/package-deb}

source scripts/package-flags.sh
cmake -S . -B "$build" "${package_cmake_args[@]}" -DSEALWISE_BUILD_TESTS=OFF -DSEALWISE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/sealwise_*.deb
