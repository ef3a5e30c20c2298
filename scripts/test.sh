#!/usr/bin/env bash
# Checks the style, builds everything and runs every test three times: a normal build, one with
# AddressSanitizer and UndefinedBehaviorSanitizer, and a clang++ build; cross-builds for Windows and
# runs the tests under wine; then fuzzes briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh scripts/test-packages.txt

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DSEALWISE_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 600
}

echo "== style"
bash scripts/check_style.sh
echo "== normal build"
run_suite build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build (ASan + UBSan)"
run_suite build/ci-asan -DCMAKE_BUILD_TYPE=Debug -DSEALWISE_SANITIZE=ON
echo "== clang++ build"
run_suite build/ci-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
echo "== Release build (g++ -O3, warnings as errors)"
run_suite build/ci-release -DCMAKE_BUILD_TYPE=Release
echo "== Debian package"
bash scripts/check_package.sh
echo "== Windows (mingw-w64, wine)"
# The normal build's tool reads the Windows build's files and the other way round.
SEALWISE_LINUX_CLI=$PWD/build/ci/cli/sealwise-cli bash scripts/windows.sh
echo "== fuzzing (10 s a target)"
bash scripts/fuzz.sh 10
