#!/usr/bin/env bash
# Cross-builds Sealwise for 64-bit Windows into build/windows (mingw-w64, warnings as errors) and
# runs every test under wine, in a wine folder of its own that is removed afterwards, on a virtual
# X server. Installs the packages it needs and builds the dependencies once per machine
# (scripts/windows-deps.sh). Ends with the line "windows: N passed, M failed"; fails when M > 0.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
jobs=${JOBS:-$(nproc)}
build=build/windows

bash scripts/setup.sh scripts/windows-packages.txt
prefixes=$(bash scripts/windows-deps.sh)
echo "windows: dependencies ready after $((SECONDS - started)) s"

# The whole run's wine folder and display; the first wine start in a fresh folder takes seconds.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/sealwise-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all QT_QPA_PLATFORM=offscreen
display_file=$WINEPREFIX.display
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$display_file"
}
trap cleanup EXIT
trap "exit 1" INT TERM
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$display_file")

report() {
  echo "windows: $1 passed, $2 failed"
  (($2 == 0))
}

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DSEALWISE_WINDOWS_PREFIXES="$prefixes" -DSEALWISE_WERROR=ON >/dev/null ||
  { echo "windows: configuring failed"; report 0 1; }
# One wine server for the whole run, and wine's own processes started here, on no terminal: they
# would otherwise inherit a test's output pipes and hold its end.
wineserver -p
"$build"/wine-run wineboot.exe </dev/null >/dev/null 2>&1
if ! cmake --build "$build" -j"$jobs"; then
  echo "windows: the build failed"
  report 0 1
fi
echo "windows: built after $((SECONDS - started)) s"

junit=$build/ctest-junit.xml
rm -f "$junit"
# A test that fails under wine runs once more: wine under load loses a window now and then.
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600 --repeat until-pass:2 --output-junit "$PWD/$junit" || true
# A count of the test suite's element, whose attributes stand on lines of their own.
attribute() { tr '\n' ' ' <"$junit" | grep -o -m1 '<testsuite [^>]*' | grep -o "[[:space:]]$1=\"[0-9]*\"" | tr -dc 0-9; }
[[ -s $junit ]] || report 0 1
total=$(attribute tests) failed=$(attribute failures) skipped=$(attribute skipped)
echo "windows: $skipped skipped; tests done after $((SECONDS - started)) s"
report $((total - failed - skipped)) "$failed"
