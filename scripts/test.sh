#!/usr/bin/env bash
# Checks the style and the layers, builds everything and runs every test in four builds: a normal
# one, one with AddressSanitizer and UndefinedBehaviorSanitizer, a clang++ one and a Release one;
# checks the Debian package, cross-builds for Windows and runs the tests under wine, then fuzzes
# briefly. Ends with the line "tests: N passed, M failed" over every suite that ran, also when one
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh scripts/test-packages.txt

jobs=${JOBS:-$(nproc)}  # JOBS=6 on a shared machine; scripts/package.sh reads it too
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Each suite feeds its counts to tally; the sum is the last line of the log.
tests_passed=0
tests_failed=0
tally() {  # tally PASSED FAILED
  tests_passed=$((tests_passed + $1))
  tests_failed=$((tests_failed + $2))
}
trap 'echo "tests: $tests_passed passed, $tests_failed failed"' EXIT

# Runs the tests of build DIR and tallies them from ctest's summary ("97% tests passed, 3 tests
# failed out of 120"); its status is ctest's.
ctest_suite() {
  local dir=$1 log status=0
  log=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600 | tee "$log" || status=$?
  if [[ $(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1) =~ \
    ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    tally $((BASH_REMATCH[2] - BASH_REMATCH[1])) "${BASH_REMATCH[1]}"
  fi
  rm -f "$log"
  return "$status"
}

# timed NAME COMMAND...: runs the command, then prints its wall time and CPU time (user + system,
# of every process it started) as "== NAME: ...".
timed() {
  local TIMEFORMAT="== $1: %0R s, CPU %0U s user + %0S s system"
  time "${@:2}"
}

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DSEALWISE_WERROR=ON "$@" >/dev/null
  timed "$dir: build" cmake --build "$dir" -j"$jobs"
  timed "$dir: tests" ctest_suite "$dir"
}

echo "== style and layers"
bash scripts/check_style.sh
bash scripts/check_layers.sh
echo "== normal build"
run_suite build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build (ASan + UBSan)"
run_suite build/ci-asan -DCMAKE_BUILD_TYPE=Debug -DSEALWISE_SANITIZE=ON
echo "== clang++ build"
run_suite build/ci-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
echo "== Release build (g++ -O3, warnings as errors)"
run_suite build/ci-release -DCMAKE_BUILD_TYPE=Release
echo "== Debian package"
timed "Debian package" bash scripts/check_package.sh
echo "== Windows (mingw-w64, wine)"
windows_log=$(mktemp)
windows_status=0
# The normal build's tool reads the Windows build's files and the other way round.
SEALWISE_LINUX_CLI=$PWD/build/ci/cli/sealwise-cli timed Windows bash scripts/windows.sh | tee "$windows_log" || windows_status=$?
if [[ $(grep -E '^windows: [0-9]+ passed, [0-9]+ failed$' "$windows_log" | tail -n 1) =~ ([0-9]+)\ passed,\ ([0-9]+) ]]; then
  tally "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
fi
rm -f "$windows_log"
((windows_status == 0))
echo "== fuzzing (10 s a target)"
FUZZ_JOBS=${FUZZ_JOBS:-$jobs} timed fuzzing bash scripts/fuzz.sh 10
