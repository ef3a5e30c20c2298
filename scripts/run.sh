#!/usr/bin/env bash
# Builds the program and starts the window; without a display, explains the command-line tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DSEALWISE_BUILD_TESTS=OFF -DSEALWISE_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cli=build/release/cli/sealwise-cli
  echo "No display found, so the window cannot start. Use the command-line tool $cli instead:"
  echo
  "$cli" --help
  exit 0
fi
exec build/release/ui/sealwise "$@"
