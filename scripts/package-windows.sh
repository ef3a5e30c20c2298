#!/usr/bin/env bash
# Builds the Windows packages in Release: sealwise-VERSION-win64.zip (sealwise.exe,
# sealwise-cli.exe, the DLLs they load, found by walking their imports, the Qt plugins of the
# window and Qt's German texts) and the installer sealwise-VERSION-setup.exe (nsis); prints the
# two paths as its last lines.
# Usage: scripts/package-windows.sh [--no-build] [BUILD-FOLDER]   (default build/package-windows)
#   --no-build  packages the programs the folder already holds
set -euo pipefail
cd "$(dirname "$0")/.."
build_first=1
if [[ ${1:-} == --no-build ]]; then
  build_first=0
  shift
fi
build=$(realpath -m "${1:-build/package-windows}")
triplet=x86_64-w64-mingw32

if ((build_first)); then
  bash scripts/setup.sh scripts/windows-packages.txt
  prefixes=$(bash scripts/windows-deps.sh)
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DSEALWISE_WINDOWS_PREFIXES="$prefixes" -DSEALWISE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"${JOBS:-$(nproc)}" --target sealwise sealwise-cli >/dev/null
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=\([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$build/CMakeCache.txt")
qt_prefix=$(sed -n 's|^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6$|\1|p' "$build/CMakeCache.txt")
mapfile -t dll_dirs <"$build/dll-dirs.txt"
# The DLLs Windows itself has, as wine carries them; API sets (api-ms-win-…) have no file there.
system_dlls=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/wine/x86_64-windows
is_system_dll() { [[ ${1,,} == api-ms-win-* ]] || find "$system_dlls" -maxdepth 1 -iname "$1" | grep -q .; }
name=sealwise-$version-win64
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage"

# The tool loads the check of decrypted content from beside itself (sealwise-content.dll).
cp "$build/ui/sealwise.exe" "$build/cli/sealwise-cli.exe" "$build/cli/sealwise-content.dll" "$stage/"
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
  install -D -m 644 "$qt_prefix/plugins/$plugin" "$stage/$plugin"
done
install -D -m 644 "$qt_prefix/translations/qtbase_de.qm" "$stage/translations/qtbase_de.qm"
# Plugins and translations beside the programs.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$stage/qt.conf"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"

# The folder of dll-dirs.txt that holds DLL $1, compared without letter case.
find_dll() {
  local dir found
  for dir in "${dll_dirs[@]}"; do
    found=$(find "$dir" -maxdepth 1 -iname "$1" -print -quit 2>/dev/null)
    if [[ -n $found ]]; then
      echo "$found"
      return
    fi
  done
}
imports() { "$triplet-objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }

# Every file the programs and plugins import, and what those import in turn.
pending=("$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll)
declare -A seen
while ((${#pending[@]})); do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [[ -z ${seen[$key]:-} ]] || continue
    seen[$key]=1
    found=$(find_dll "$dll")
    if [[ -n $found ]]; then
      cp "$found" "$stage/"
      pending+=("$stage/${found##*/}")
    elif ! is_system_dll "$dll"; then
      echo "package-windows: $dll, imported by ${file##*/}, is neither built nor a Windows DLL" >&2
      exit 1
    fi
  done < <(imports "$file")
done
find "$stage" -iname '*.dll' -exec "$triplet-strip" --strip-unneeded {} +

# The same bytes from the same sources: fixed times, sorted names.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
find "$stage" -exec touch -h -d "@$epoch" {} +
zip_file=$build/$name.zip
rm -f "$zip_file"
(cd "$build/package" && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -9 -q "$zip_file" -@)

# The uninstaller removes exactly these files, then their folders when empty.
files_nsh=$build/package/files.nsh
{
  (cd "$stage" && find . -type f | LC_ALL=C sort) | sed -e 's|^\./||' -e 's|/|\\|g' \
    -e 's|.*|  Delete "$INSTDIR\\&"|'
  (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | sed -e 's|^\./||' -e 's|/|\\|g' \
    -e 's|.*|  RMDir "$INSTDIR\\&"|'
} >"$files_nsh"
setup_file=$build/sealwise-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files_nsh" \
  -DICON="$build/packaging/windows/sealwise.ico" -DOUTFILE="$setup_file" packaging/windows/sealwise.nsi >&2
echo "$zip_file"
echo "$setup_file"
