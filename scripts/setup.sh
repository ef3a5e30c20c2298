#!/usr/bin/env bash
# Installs, when missing, the Debian packages that building and running the program need, and
# those named in each LIST file given (one package a line, # starts a comment).
# Usage: scripts/setup.sh [LIST...]   e.g. scripts/setup.sh scripts/test-packages.txt
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  libzip-dev zlib1g-dev
  shared-mime-info
)
for list in "$@"; do
  mapfile -t listed < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$list")
  packages+=(${listed[@]+"${listed[@]}"})
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
