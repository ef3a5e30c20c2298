#!/usr/bin/env bash
# Builds in Release and measures our Twofish against libgcrypt's, each figure the best of five runs
# taken by turns (see sealwise_bench.cpp):
#   one core, libgcrypt as it comes and without its AVX2 code (the faster of the two is the
#   reference): the core on every path the machine has, TCodec in memory, the window's file path,
#   sealwise-cli file to file against TCodec in memory and against a serial libgcrypt file tool;
#   one core, TCodec in memory on each path forced with SEALWISE_CPU;
#   all cores: sealwise-cli file to file against the serial file tool, and its peak resident size.
# The machine is shared: the one-core runs are pinned (taskset) to SEALWISE_BENCH_CORE, by default
# the last core.
# Usage: bench/run.sh [--quick]   --quick: the core and TCodec in memory on one core, against
# libgcrypt as it comes (about a minute with the build; the whole run takes about 15 minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
quick=false
case ${1-} in
  --quick) quick=true ;;
  "") ;;
  *) echo "usage: bench/run.sh [--quick]" >&2; exit 2 ;;
esac
bash scripts/setup.sh bench/packages.txt
build=build/bench-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSEALWISE_BUILD_UI=OFF -DSEALWISE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target sealwise_bench
bench="$build/bench/sealwise_bench"
core=${SEALWISE_BENCH_CORE:-$(( $(nproc) - 1 ))}
pin=(taskset -c "$core")

grep -m1 'model name' /proc/cpuinfo || true
echo "flags: $(grep -m1 -o -w -E 'bmi1|avx2|avx512f|avx512bw|avx512vbmi|gfni' /proc/cpuinfo | sort -u | tr '\n' ' ')"
echo "== one core ($core), libgcrypt as it comes"
if $quick; then
  "${pin[@]}" "$bench" --only ab
  exit
fi
"${pin[@]}" "$bench" --only abcef
echo "== one core ($core), libgcrypt without AVX2"
"${pin[@]}" "$bench" --only abcef --gcry-disable-hwf intel-avx2
for path in scalar bmi1 avx512; do
  echo "== one core ($core), SEALWISE_CPU=$path"
  SEALWISE_CPU=$path "${pin[@]}" "$bench" --only b
done
echo "== all $(nproc) cores"
"$bench" --only fd
# The engine's file path, the ranged decryption (threshold, ways of writing) and sealwise-cli's peak
# resident size on all cores; then the file path on one core.
cmake --build "$build" -j"$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target sealwise_file_path_bench
echo "== file path, all $(nproc) cores"
"$build/bench/sealwise_file_path_bench"
echo "== file path, one core ($core)"
"${pin[@]}" "$build/bench/sealwise_file_path_bench" a
