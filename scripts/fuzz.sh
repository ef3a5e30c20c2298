#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (in build/fuzzing) and runs each for SECONDS
# (default 60) from its seed corpus. New inputs, crash inputs and logs stay in build/fuzzing/run.
# Ends with the line "fuzz: N targets, M failed".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh scripts/test-packages.txt
seconds=${1:-60}
build=build/fuzzing
run=$PWD/$build/run

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSEALWISE_BUILD_FUZZ=ON -DSEALWISE_BUILD_UI=OFF -DSEALWISE_BUILD_TESTS=OFF -DSEALWISE_BUILD_BENCH=OFF \
  -DSEALWISE_WERROR=ON >/dev/null
cmake --build "$build" --target fuzz_targets -j"${FUZZ_JOBS:-$(nproc)}"

rm -rf "$run"
mkdir -p "$run"
# The targets' files go to a private folder, in memory where possible: extraction syncs every file.
shm=/dev/shm
[[ -d $shm && -w $shm ]] || shm=$run
TMPDIR=$(mktemp -d "$shm/sealwise-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

count=0
failed=0
for target in "$build"/fuzz/fuzz_*; do
  [[ -x $target ]] || continue
  name=$(basename "$target")
  count=$((count + 1))
  mkdir -p "$run/$name"
  dict=()
  [[ -f fuzz/$name.dict ]] && dict=(-dict="fuzz/$name.dict")
  # The first corpus folder receives the new inputs; the committed seeds are only read.
  if "$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 -artifact_prefix="$run/$name-" \
    ${dict[@]+"${dict[@]}"} "$run/$name" "fuzz/corpus/$name" >"$run/$name.log" 2>&1; then
    echo "fuzz: $name: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$run/$name.log" | grep -o '[0-9]*$') runs," \
      "$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$run/$name.log" | tail -1)"
  else
    failed=$((failed + 1))
    echo "fuzz: $name FAILED (log: $run/$name.log)"
    tail -n 60 "$run/$name.log"
  fi
done
echo "fuzz: $count targets, $failed failed"
((failed == 0))
