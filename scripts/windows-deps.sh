#!/usr/bin/env bash
# Builds the 64-bit Windows (mingw-w64) libraries Sealwise and its tests need from their Debian
# sources, once per machine: qtbase (Core, Gui, Widgets, Test, the windows platform plugin),
# libzip, GoogleTest with GoogleMock, and the tests' independent references nettle and libgcrypt
# (with libgpg-error). Each goes to
#   ${SEALWISE_WINDOWS_CACHE:-$HOME/.cache/sealwise-windows}/<name>-<debian-version>-<recipe>/
# where <recipe> is a short hash of the library's build function and the helpers it calls, so that
# a changed option builds it anew; a stamp file marks a complete build, and a folder without it is
# built again. The upstream
# versions are those of the host's packages (scripts/windows-packages.txt), so that qtbase matches
# the host's Qt tools it is built with; the Debian revision is the host's when the mirror still has
# it, else the mirror's. Sources come through a private apt configuration under the cache; the
# system's is left alone.
# Prints the install prefixes on standard output as one CMake list (progress goes to standard
# error); with --prefixes only prints them, failing when one is not built.
# Usage: scripts/windows-deps.sh [--prefixes]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${SEALWISE_WINDOWS_CACHE:-$HOME/.cache/sealwise-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triplet=x86_64-w64-mingw32
stamp_name=.sealwise-complete
jobs=${JOBS:-$(nproc)}
qt_jobs=$((jobs < 12 ? jobs : 12))
# The small libraries build beside qtbase on the cores it leaves, one at least.
side_jobs=$((jobs - qt_jobs > 0 ? jobs - qt_jobs : 1))

log() { echo "windows-deps: $*" >&2; }

# The host package whose source version each library follows, and its Debian source package.
declare -A host_package=([qtbase]=qt6-base-dev-tools [libzip]=libzip-dev [googletest]=googletest
  [nettle]=nettle-dev [libgpg-error]=libgpg-error-dev [libgcrypt]=libgcrypt20-dev)
declare -A debian_source=([qtbase]=qt6-base [libzip]=libzip [nettle]=nettle [libgpg-error]=libgpg-error
  [libgcrypt]=libgcrypt20)
# In build order; libgcrypt needs libgpg-error.
names=(qtbase libzip googletest nettle libgpg-error libgcrypt)

declare -A host_version
for name in "${names[@]}"; do
  host_version[$name]=$(dpkg-query -W -f='${source:Version}' "${host_package[$name]}")
done
upstream_of() { echo "${1%-*}"; }

# The short hash of $1's recipe: its build function, the helpers it calls, and the recipes of the
# libraries it builds on.
declare -A builds_on=([libgcrypt]=libgpg-error)
recipe_of() {
  local name=$1 text helper
  text=$(declare -f "build_$name")
  for helper in cmake_build configure_build; do
    [[ $text != *"$helper "* ]] || text+=$(declare -f "$helper")
  done
  [[ -z ${builds_on[$name]:-} ]] || text+=$(recipe_of "${builds_on[$name]}")
  sha256sum <<<"$text" | cut -c 1-8
}

# The complete build of $1 by the current recipe that matches the host: its own version, else the
# newest of the same upstream version. Empty when there is none.
built_prefix() {
  local name=$1 recipe exact candidates
  recipe=$(recipe_of "$name")
  exact=$cache/$name-${host_version[$name]}-$recipe
  if [[ -e $exact/$stamp_name ]]; then
    echo "$exact"
    return
  fi
  candidates=$(ls -d "$cache/$name-$(upstream_of "${host_version[$name]}")"-*-"$recipe"/$stamp_name 2>/dev/null || true)
  [[ -z $candidates ]] || dirname "$(sort -V <<<"$candidates" | tail -n 1)"
}

print_prefixes() {
  local list=() name
  for name in "${names[@]}"; do list+=("$(built_prefix "$name")"); done
  (IFS=';'; echo "${list[*]}")
}

check_built() {
  local name
  for name in "${names[@]}"; do
    [[ -n $(built_prefix "$name") ]] || { log "$name is not built; run scripts/windows-deps.sh"; return 1; }
  done
}

# apt-get with its own sources (the system's mirrors, as deb-src), lists and downloads.
apt_dir=$cache/apt
private_apt() {
  "$1" -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
    -o Dir::State="$apt_dir/state" -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User="$(id -un)" "${@:2}"
}
setup_private_apt() {
  local part
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  for part in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [[ -e $part ]]; then sed -n 's/^deb /deb-src /p' "$part" >>"$apt_dir/sources.list"; fi
  done
  for part in /etc/apt/sources.list.d/*.sources; do
    if [[ -e $part ]]; then sed 's/^Types:.*/Types: deb-src/' "$part" >"$apt_dir/sources.list.d/${part##*/}"; fi
  done
  private_apt apt-get -qq update >&2
}

# The Debian version of $1's source to build: the host's, else the mirror's newest of its upstream.
source_version() {
  local name=$1 versions upstream
  versions=$(private_apt apt-cache showsrc "${debian_source[$name]}" | sed -n 's/^Version: //p')
  if grep -qxF "${host_version[$name]}" <<<"$versions"; then
    echo "${host_version[$name]}"
    return
  fi
  upstream=$(upstream_of "${host_version[$name]}")
  awk -v upstream="$upstream-" 'index($0, upstream) == 1' <<<"$versions" | sort -V | tail -n 1 | grep . ||
    { log "the mirror has no source of ${debian_source[$name]} $upstream"; return 1; }
}

# Unpacks the Debian source of $1 version $2, Debian's patches applied, into $3; prints its folder.
fetch_source() {
  local name=$1 version=$2 into=$3
  rm -rf "$into" && mkdir -p "$into"
  (cd "$into" && private_apt apt-get -qq source "${debian_source[$name]}=$version" >/dev/null 2>&1) ||
    { log "apt-get source ${debian_source[$name]}=$version failed"; return 1; }
  find "$into" -mindepth 1 -maxdepth 1 -type d
}

# Each build_<name> SOURCE PREFIX BUILD builds the library and installs it into PREFIX; BUILD is a
# folder of its own for the build. They chain their steps with &&: build() calls them where errexit
# does not hold.

# cmake_build SOURCE PREFIX BUILD JOBS CMAKE-ARGUMENTS...
cmake_build() {
  local src=$1 prefix=$2 build=$3 jobs=$4
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${@:5}" &&
    cmake --build "$build" -j"$jobs" &&
    cmake --install "$build"
}

# Only what the programs, their tests and the packages use: Core, Gui, Widgets, Test, OpenGL (the
# windows platform plugin links it), the windows and offscreen (the tests') platform plugins and
# the windowsvista style; no image format but PNG, no Direct2D plugin, none of the widgets and text
# formats the window does without. FreeType stays: the offscreen plugin draws with it. Without
# Direct2D, Qt 6.4 lacks the DirectWrite 3 font database the windows plugin would link, so that
# goes too (the plugin uses it only when asked to). Optimised for size, as Qt's configure offers:
# about 9 % less to compile, libraries 6 to 14 % smaller.
build_qtbase() {
  local feature off=()
  for feature in sql network dbus printsupport concurrent xml tabletevent gif jpeg ico direct2d directwrite3 \
    textmarkdownreader textmarkdownwriter textodfwriter graphicsview mdiarea calendarwidget \
    datetimeedit fontcombobox fontdialog colordialog wizard undoview columnview lcdnumber dial \
    keysequenceedit; do
    off+=("-DFEATURE_$feature=OFF")
  done
  cmake_build "$1" "$2" "$3" "$qt_jobs" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_optimize_size=ON -DFEATURE_opengl=ON "${off[@]}" &&
    # The German texts of Qt's own dialogs, from the host's Qt of the same version.
    install -D -m 644 /usr/share/qt6/translations/qtbase_de.qm "$2/translations/qtbase_de.qm"
}

build_libzip() {
  cmake_build "$1" "$2" "$3" "$side_jobs" -DBUILD_SHARED_LIBS=ON \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

# The sources Debian's googletest package installs.
build_googletest() { cmake_build /usr/src/googletest "$2" "$3" "$side_jobs" -DBUILD_GMOCK=ON; }

# configure_build SOURCE PREFIX CONFIGURE-ARGUMENTS...: an autotools library, shared only.
configure_build() {
  local src=$1 prefix=$2
  (cd "$src" && ./configure --host=$triplet CC=$triplet-gcc-posix --prefix="$prefix" --disable-static \
    --disable-doc "${@:3}" && make -j"$side_jobs" && make install)
}

build_nettle() {
  # Debian's patch of aclocal.m4 would have make run autoheader; the shipped config.h.in is current.
  touch "$1/stamp-h.in" "$1/config.h.in" &&
    configure_build "$1" "$2" --disable-assembler --disable-documentation --disable-openssl
}

# libgcrypt's configure asks gpg-error-config.
build_libgpg-error() {
  configure_build "$1" "$2" --disable-tests --disable-languages --disable-nls --enable-install-gpg-error-config
}

build_libgcrypt() { configure_build "$1" "$2" --disable-asm --with-libgpg-error-prefix="$(built_prefix libgpg-error)"; }

# Builds $1 from its Debian source (googletest from the host's), with its time and CPU time.
build() {
  local name=$1 start=$SECONDS version=${host_version[$1]} src= prefix work=$cache/work/$1 cpu TIMEFORMAT='%U %S'
  if [[ -n ${debian_source[$name]:-} ]]; then
    version=$(source_version "$name") || return 1
    src=$(fetch_source "$name" "$version" "$work/src") || return 1
  fi
  prefix=$cache/$name-$version-$(recipe_of "$name")
  rm -rf "$prefix" "$work/build"
  log "building $name $version"
  cpu=$({ time "build_$name" "$src" "$prefix" "$work/build" >"$work.log" 2>&1; } 2>&1) || {
    tail -n 40 "$work.log" >&2
    log "$name failed; its log: $work.log"
    return 1
  }
  touch "$prefix/$stamp_name"
  rm -rf "$work"
  log "$name $version built in $((SECONDS - start)) s, $(awk '{printf "%.1f", ($1 + $2) / 60}' <<<"$cpu") CPU minutes"
}

if [[ ${1:-} == --prefixes ]]; then
  check_built
  print_prefixes
  exit 0
fi

missing_names() {
  for name in "${names[@]}"; do
    [[ -n $(built_prefix "$name") ]] || echo "$name"
  done
}
mapfile -t missing < <(missing_names)
if ((${#missing[@]})); then
  # One build at a time in a cache; a run that waited finds what the other one built.
  mkdir -p "$cache"
  exec {lock}>"$cache/.lock"
  flock "$lock"
  mapfile -t missing < <(missing_names)
fi
if ((${#missing[@]})); then
  started=$SECONDS
  mkdir -p "$cache/work"
  log "building ${missing[*]} into $cache on $jobs cores"
  [[ ${missing[*]} == googletest ]] || setup_private_apt
  # qtbase takes longest: it starts first, the others build one after the other beside it.
  qt_pid=
  if [[ ${missing[0]} == qtbase ]]; then
    build qtbase &
    qt_pid=$!
  else
    side_jobs=$jobs
  fi
  failed=0
  for name in "${missing[@]}"; do
    if [[ $name != qtbase ]]; then build "$name" || failed=1; fi
  done
  if [[ -n $qt_pid ]]; then wait "$qt_pid" || failed=1; fi
  ((failed == 0)) || exit 1
  log "built in $((SECONDS - started)) s"
fi
check_built
print_prefixes
