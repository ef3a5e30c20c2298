#!/usr/bin/env bash
# Builds the Debian package (or takes the one given) and checks it: its contents and fields,
# desktop-file-validate, appstreamcli, the manual pages, the bash completion, the programs run
# from a throw-away root, and lintian without errors.
# Usage: scripts/check_package.sh [PACKAGE.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(bash scripts/package.sh | tail -n 1)}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

echo "== contents of $(basename "$deb")"
expected="./usr/bin/sealwise
./usr/bin/sealwise-cli
./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/sealwise/sealwise-content.so
./usr/share/applications/io.github.sealwise.Sealwise.desktop
./usr/share/bash-completion/completions/sealwise-cli
./usr/share/doc/sealwise/changelog.gz
./usr/share/doc/sealwise/copyright
./usr/share/icons/hicolor/scalable/apps/sealwise.svg
./usr/share/man/man1/sealwise-cli.1.gz
./usr/share/man/man1/sealwise.1.gz
./usr/share/metainfo/io.github.sealwise.Sealwise.metainfo.xml"
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
[[ $actual == "$expected" ]] || fail "unexpected contents:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
[[ $(dpkg-deb -f "$deb" Package Version) == $'Package: sealwise\nVersion: 1.0.0' ]] || fail "wrong name or version"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the libraries of the binaries"
[[ $(basename "$deb") == sealwise_1.0.0_amd64.deb || $(dpkg --print-architecture) != amd64 ]] || fail "file name"

echo "== desktop entry, AppStream metadata, icon"
dpkg -x "$deb" "$root"
desktop="$root/usr/share/applications/io.github.sealwise.Sealwise.desktop"
desktop-file-validate "$desktop"
grep -qx 'Exec=sealwise %f' "$desktop" || fail "Exec line"
grep -qx 'MimeType=application/octet-stream;text/plain;' "$desktop" || fail "MimeType line"
grep -q '^Name\[de\]=' "$desktop" && grep -q '^Comment\[de\]=' "$desktop" || fail "German name or comment"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "icon '$icon' not in hicolor"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.sealwise.Sealwise.metainfo.xml"

echo "== manual pages"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
done
# Every option of the help is in the manual page.
cli="$root/usr/bin/sealwise-cli"
page=$(zcat "$root/usr/share/man/man1/sealwise-cli.1.gz" | sed 's/\\-/-/g')
for option in $("$cli" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$page" || fail "sealwise-cli.1 lacks $option"
done

echo "== programs from the package"
version=$(dpkg-deb -f "$deb" Version)
[[ $("$cli" --version) == "sealwise-cli $version" ]] || fail "sealwise-cli --version is not $version"
[[ $("$root/usr/bin/sealwise" --version) == "sealwise $version" ]] || fail "sealwise --version is not $version"
printf 'Kennwort\n' >"$root/pw"
# Real bytes, which the installed content check must take for what they are.
{ cat /usr/share/common-licenses/GPL-3; head -c 65000 /bin/ls; } >"$root/plain"
"$cli" encrypt --password-file "$root/pw" - - <"$root/plain" |
  "$cli" decrypt --password-file "$root/pw" - "$root/back"
cmp "$root/plain" "$root/back" || fail "a pipe round trip changed the bytes"
completed=$(bash -c 'source "$1"; COMP_WORDS=(sealwise-cli decrypt --f); COMP_CWORD=2; _sealwise_cli; echo "${COMPREPLY[*]}"' \
  _ "$root/usr/share/bash-completion/completions/sealwise-cli")
[[ $completed == --force ]] || fail "bash completion gave '$completed'"

echo "== lintian"
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$report" || true
((status == 0)) || fail "lintian reports errors"
echo "package checks passed: $deb"
