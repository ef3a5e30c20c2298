#!/usr/bin/env bash
# Checks the style and the layers, builds everything and runs every test in four builds: a normal
# one, one with AddressSanitizer and UndefinedBehaviorSanitizer, a clang++ one and a Release one;
# checks the Debian package, cross-builds for Windows and runs the tests under wine, then fuzzes
# briefly. Ends with the line "tests: N passed, M failed" over every suite that ran, also when one
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh scripts/test-packages.txt scripts/windows-packages.txt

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

# The Windows dependencies the cache lacks build from the start, beside the Linux suites, at the
# lowest priority: on the cores the suites leave idle while tests run alone, cmake configures or
# lintian reads. Started in a session of its own (setsid -f), so that its CPU time counts in none
# of the steps here; a new session is a scheduling group of its own, whose priority is set with
# the group's (/proc/self/autogroup), as nice alone ranks only within a group. scripts/windows.sh
# finds them built, or waits for them on the cache's lock.
deps_log=$(mktemp)
deps_pid_file=$deps_log.pid
JOBS=$((jobs > 4 ? (jobs + 1) / 2 : jobs)) setsid -f nice -n 19 bash -c \
  'echo $$ >"$0"; echo 19 2>/dev/null >/proc/self/autogroup; exec bash scripts/windows-deps.sh' \
  "$deps_pid_file" >"$deps_log" 2>&1
# By the time the Linux suites are done the session has long written its process number; without
# one there is nothing to wait for here, and scripts/windows.sh still waits on the cache's lock.
wait_for_deps() {
  while [[ -s $deps_pid_file ]] && kill -0 "$(<"$deps_pid_file")" 2>/dev/null; do sleep 2; done
  grep '^windows-deps:' "$deps_log" || true
  rm -f "$deps_log" "$deps_pid_file"
}
stop_deps() { [[ ! -s $deps_pid_file ]] || kill -- -"$(<"$deps_pid_file")" 2>/dev/null || true; }
trap 'stop_deps; echo "tests: $tests_passed passed, $tests_failed failed"' EXIT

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
# Line tables are all that backtraces and the sanitizers' reports use, and build faster than full
# debugging information.
echo "== normal build"
run_suite build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
echo "== sanitizer build (ASan + UBSan)"
run_suite build/ci-asan -DCMAKE_BUILD_TYPE=Debug -DSEALWISE_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
echo "== clang++ build"
run_suite build/ci-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# The Release suite is built as the Debian package is, which then reuses it.
source scripts/package-flags.sh
echo "== Release build (g++ -O3 with the package's hardening flags, warnings as errors)"
run_suite build/ci-release "${package_cmake_args[@]}"
echo "== Debian package"
check_built_package() { bash scripts/check_package.sh "$(bash scripts/package.sh build/ci-release | tail -n 1)"; }
timed "Debian package" check_built_package
echo "== Windows dependencies"
# Its wall time is the wait; the log above gives each library's time and CPU time.
timed "Windows dependencies" wait_for_deps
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
