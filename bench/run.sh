#!/usr/bin/env bash
# Builds in Release and runs the benchmark: Twofish core, codec and command-line tool vs libgcrypt,
# once with libgcrypt as it comes and once without its AVX2 code (its 3-way interleaved path).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh scripts/test-packages.txt
build=build/bench-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSEALWISE_BUILD_UI=OFF -DSEALWISE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target sealwise_bench
lscpu | grep -m1 'Model name' || true
echo "== libgcrypt as it comes"
"$build/bench/sealwise_bench"
echo "== libgcrypt without AVX2"
"$build/bench/sealwise_bench" --gcry-disable-hwf intel-avx2
