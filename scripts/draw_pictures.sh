#!/usr/bin/env bash
# Redraws the program's pictures (resources/pictures/*.png) from resources/pictures/src.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S resources/pictures/src -B build/pictures >/dev/null
cmake --build build/pictures -j"$(nproc)"
QT_QPA_PLATFORM=offscreen build/pictures/draw_pictures resources/pictures
