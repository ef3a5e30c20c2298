# The Debian package's build configuration, sourced by scripts/package.sh and by scripts/test.sh,
# whose Release suite is built the same way so that the package reuses it: Release with Debian's
# hardening flags, without debugging information (the package's files are stripped).
# Sets package_cmake_args.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags gives -O2; Release's -O3 -DNDEBUG follows and wins.
package_flags() { echo "$(dpkg-buildflags --get "$1" | sed -E 's/(^| )-g( |$)/\1/') ${2:+$(dpkg-buildflags --get "$2")}"; }
package_cmake_args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
  "-DCMAKE_C_FLAGS=$(package_flags CFLAGS CPPFLAGS)"
  "-DCMAKE_CXX_FLAGS=$(package_flags CXXFLAGS CPPFLAGS)"
  "-DCMAKE_EXE_LINKER_FLAGS=$(package_flags LDFLAGS)"
  "-DCMAKE_MODULE_LINKER_FLAGS=$(package_flags LDFLAGS)")
