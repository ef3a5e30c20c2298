#!/usr/bin/env bash
# Builds the window and photographs a real flow under a virtual X server into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh scripts/test-packages.txt
cmake -S scripts/screenshots -B build/screenshots -DSEALWISE_BUILD_UI=ON >/dev/null
cmake --build build/screenshots -j"${JOBS:-$(nproc)}" --target sealwise_screenshots
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1024x768x24" build/screenshots/sealwise_screenshots docs/screenshots
echo "docs/screenshots/encrypt.png docs/screenshots/decrypt.png docs/screenshots/password.png written"
