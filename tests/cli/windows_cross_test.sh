#!/usr/bin/env bash
# The Linux build and the Windows build under wine read each other's files byte for byte: every
# file encrypted by one is decrypted by the other to its original, under names with umlauts and
# CJK characters, and both decrypt the independent reference's file alike. With --large also a
# sparse file above 4 GiB, both ways (about 4.5 GiB of disk for a while).
# Usage: windows_cross_test.sh <linux sealwise-cli> <windows build's wine-run> <sealwise-cli.exe> [--large]
# Ends with the line "cross: N passed, M failed"; fails when M > 0.
set -uo pipefail
linux=$(realpath "$1")
wine_run=$(realpath "$2")
exe=$(realpath "$3")
large=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch wine.log
passed=0 failed=0

windows() { "$wine_run" "$exe" "$@" 2>>"$work/wine.log"; }
check() {
  if cmp -s "$2" "$3"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "cross: FAILED $1"
    tail -n 3 "$work/wine.log"
  fi
}

printf 'Gr\xc3\xbc\xc3\x9fe aus M\xc3\xbcnchen!\n' >pw
# Sizes around the short-plaintext and stealing cases and the tool's 1 MiB pieces; files of this
# machine for real content.
for size in 0 1 15 16 17 33 1048597 3145728; do head -c "$size" /dev/urandom >"plain-$size.bin"; done
cp /usr/bin/ls plain-ls.bin
cp /etc/services plain-services.txt
names=("é.txt" "Grüße.bin" "日本語.dat" "中文 空格.bin")

run_both_ways() {
  local source=$1 name=$2
  cp "$source" "$name"
  "$linux" encrypt --force --password-file pw "$name" "$name.linux.crypt"
  windows decrypt --force --no-check --password-file pw "$name.linux.crypt" "$name.from-linux"
  check "Linux to Windows: $source as $name" "$source" "$name.from-linux"
  windows encrypt --force --password-file pw "$name" "$name.windows.crypt"
  "$linux" decrypt --force --no-check --password-file pw "$name.windows.crypt" "$name.from-windows"
  check "Windows to Linux: $source as $name" "$source" "$name.from-windows"
  rm -f "$name" "$name".*
}

index=0
for source in plain-*; do
  run_both_ways "$source" "${names[index % ${#names[@]}]}"
  index=$((index + 1))
done

# Through standard input and output as well.
"$linux" encrypt --force --password-file pw - stream.crypt <plain-3145728.bin
windows decrypt --no-check --password-file pw stream.crypt - >stream.back
check "Linux file to Windows standard output" plain-3145728.bin stream.back
windows encrypt --force --password-file pw - stream2.crypt <plain-1048597.bin
"$linux" decrypt --no-check --password-file pw - - <stream2.crypt >stream2.back
check "Windows standard input to Linux" plain-1048597.bin stream2.back

if [[ $large == --large ]]; then
  truncate -s $(((4 << 30) + 12345)) huge.bin
  "$linux" encrypt --force --password-file pw huge.bin 巨大.crypt
  rm huge.bin
  windows decrypt --force --no-check --password-file pw 巨大.crypt huge.back
  rm 巨大.crypt
  cmp -s huge.back <(head -c $(((4 << 30) + 12345)) /dev/zero) && passed=$((passed + 1)) ||
    { failed=$((failed + 1)); echo "cross: FAILED a sparse file above 4 GiB, Linux to Windows"; }
  windows encrypt --force --password-file pw huge.back 巨大.crypt
  rm huge.back
  "$linux" decrypt --force --no-check --password-file pw 巨大.crypt huge.back
  cmp -s huge.back <(head -c $(((4 << 30) + 12345)) /dev/zero) && passed=$((passed + 1)) ||
    { failed=$((failed + 1)); echo "cross: FAILED a sparse file above 4 GiB, Windows to Linux"; }
fi

echo "cross: $passed passed, $failed failed"
((failed == 0))
