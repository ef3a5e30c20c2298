#!/usr/bin/env bash
# Builds in Release and measures our Twofish against libgcrypt's and the file paths against cp, on
# the same data in one run; prints Markdown tables, which the README's speed section quotes.
# Every figure is the median of at least five runs taken in turns with its reference, with the
# spread (smallest-largest) after it; ratios are taken pair by pair. The machine is shared: the
# one-core sections run pinned (taskset) to SEALWISE_BENCH_CORE, by default the last core, and
# the load average is printed before and after.
#   bench/run.sh           everything, 25-40 minutes (2 GiB files, a disk folder)
#   bench/run.sh --quick   small files, memory and file paths on 16-64 MiB, cores (tmpfs only):
#                          under a minute
# SEALWISE_BENCH_RUNS (at least 5) repeats each figure more often; SEALWISE_BENCH_DISK names the
# disk folder for the small files and the core counts (default /var/tmp); TMPDIR takes the other
# files.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=
[[ ${1:-} == --quick ]] && quick=--quick
bash scripts/setup.sh scripts/test-packages.txt >/dev/null
build=build/bench-release
jobs=$(($(nproc) < 4 ? $(nproc) : 4))
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSEALWISE_BUILD_UI=OFF -DSEALWISE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target sealwise_bench sealwise_file_path_bench >/dev/null
bench=("$build/bench/sealwise_bench" $quick --runs "${SEALWISE_BENCH_RUNS:-5}")
core=${SEALWISE_BENCH_CORE:-$(($(nproc) - 1))}
pin=(taskset -c "$core")

cpu() { grep -m1 "^$1" /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
started=$(date +%s)
echo "CPU: $(cpu vendor_id), family $(cpu 'cpu family'), model $(cpu 'model'), \"$(cpu 'model name')\"; $(nproc) usable cores"
echo "flags: $(grep -m1 -o -w -E 'bmi1|bmi2|avx2|avx512f|avx512bw|avx512vl|avx512vbmi|gfni|vaes' /proc/cpuinfo |
  sort -u | tr '\n' ' ')"
echo "kernel $(uname -r), $(date -u +%Y-%m-%d), load average at the start $(load)"

if [[ -n $quick ]]; then
  echo; echo "== one core ($core): memory and the window's file path"
  "${pin[@]}" "${bench[@]}" --only be
  echo; echo "== all $(nproc) cores: small files from the process's start, decryption on more cores"
  "${bench[@]}" --only sm
else
  echo; echo "== one core ($core), libgcrypt as it comes"
  "${pin[@]}" "${bench[@]}" --only abcef
  echo; echo "== one core ($core), libgcrypt without AVX2"
  "${pin[@]}" "${bench[@]}" --only abcef --gcry-disable-hwf intel-avx2
  for path in scalar bmi1 avx512; do
    echo; echo "== one core ($core), SEALWISE_CPU=$path"
    SEALWISE_CPU=$path "${pin[@]}" "${bench[@]}" --only b
  done
  echo; echo "== all $(nproc) cores: the file tools, small files from the process's start, more cores"
  "${bench[@]}" --only fdsm
  # The engine's file path, the ranged output's two ways of writing by worker count, the size from
  # which ranges pay off, sealwise-cli's peak resident size; then the file path on one core.
  echo; echo "== file path, all $(nproc) cores"
  "$build/bench/sealwise_file_path_bench"
  echo; echo "== file path, one core ($core)"
  "${pin[@]}" "$build/bench/sealwise_file_path_bench" a
fi
echo; echo "load average at the end $(load); $(($(date +%s) - started)) s"
