#!/usr/bin/env bash
# Builds in Release and measures the plausibility judgement of decrypted outputs over the
# machine's installed files (default /usr, or the folders given), under every name and on
# standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSEALWISE_BUILD_UI=OFF -DSEALWISE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target sealwise_plausibility_corpus
"$build/bench/sealwise_plausibility_corpus" "$@"
