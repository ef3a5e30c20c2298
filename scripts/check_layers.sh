#!/usr/bin/env bash
# Fails when a source file of the program includes across a forbidden direction of the layers
# (CONTRIBUTING.md, "Layers and where things go"): platform/ at the bottom, cipher/ on it, lib/ on
# both, ui/ and cli/ on top; only platform/ includes the operating system's headers; Qt only in
# ui/ and in the sources of lib/content/; cipher/'s sub-folders are floors of their own.
set -euo pipefail
cd "$(dirname "$0")/.."

# The operating system's own headers (<cstdio> and the other standard headers are not among them).
os_header='^(unistd\.h|fcntl\.h|sys/.*|windows\.h|winbase\.h|termios\.h|signal\.h|csignal|pthread\.h|dirent\.h|poll\.h|dlfcn\.h|pwd\.h|io\.h|direct\.h)$'
qt_header='^Q'

# cipher/'s sub-folders from the ground up; a folder includes only those before it. Folders on
# one floor include none of each other.
cipher_floors=(stream algorithm "hash modes twofish" adapter registry codec)

floor_of() {  # sets floor to the floor number of cipher/'s sub-folder $1, or to nothing
  local i
  floor=
  for i in "${!cipher_floors[@]}"; do
    if [[ " ${cipher_floors[$i]} " == *" $1 "* ]]; then floor=$i; fi
  done
}

# Sets reason to why FILE may not include HEADER (as the file writes it, quoted or in angle
# brackets), or to nothing.
forbidden() {
  local file=$1 header=$2 layer=${1%%/*}
  local name=${header:1:-1}
  reason=
  if [[ $header == \<* ]]; then
    if [[ $name =~ $os_header && $layer != platform ]]; then
      reason="only platform/ calls the operating system"
    elif [[ $name =~ $qt_header ]]; then
      case $file in
        ui/* | lib/content/*.cpp) ;;
        lib/content/*) reason="the headers of lib/content/ are free of Qt" ;;
        *) reason="Qt only in ui/ and in the sources of lib/content/" ;;
      esac
    fi
    return
  fi
  local target=${name%%/*}
  case $layer:$target in
    platform:cipher | platform:lib | platform:ui | platform:cli | platform:resources)
      reason="platform/ includes nothing above it" ;;
    cipher:lib | cipher:ui | cipher:cli | cipher:resources) reason="cipher/ includes only itself and platform/" ;;
    lib:ui | lib:cli) reason="lib/ includes neither ui/ nor cli/" ;;
    ui:cli | cli:ui) reason="ui/ and cli/ include nothing of each other" ;;
    cipher:cipher)
      local from=${file#cipher/} to=${name#cipher/}
      from=${from%%/*} to=${to%%/*}
      [[ $from == "$to" ]] && return
      floor_of "$from"
      from=$floor
      floor_of "$to"
      to=$floor
      if [[ -n $from && -n $to && $to -ge $from ]]; then
        reason="cipher/'s sub-folders include only the floors below them"
      fi
      ;;
  esac
  return 0
}

failures=0
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]+[>"])'
while IFS= read -r file; do
  while IFS=: read -r line text; do
    [[ $text =~ $include ]] || continue
    header=${BASH_REMATCH[1]}
    forbidden "$file" "$header"
    if [[ -n $reason ]]; then
      echo "$file:$line: #include $header: $reason"
      failures=$((failures + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files --cached --others --exclude-standard -- 'platform/*' 'cipher/*' 'lib/*' 'ui/*' 'cli/*' |
  grep -E '\.(cpp|h)$')

if ((failures)); then
  echo "layers: $failures include(s) across a forbidden direction; cipher/'s floors: ${cipher_floors[*]}"
  exit 1
fi
echo "layers: ok"
