# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads), running the
# programs built, and so the tests, under wine.
#
# SEALWISE_WINDOWS_PREFIXES: the install prefixes of the dependencies built for Windows
# (scripts/windows-deps.sh prints them), as a CMake list; the environment variable of that name
# is read when the CMake variable is not set.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

if(NOT DEFINED SEALWISE_WINDOWS_PREFIXES AND DEFINED ENV{SEALWISE_WINDOWS_PREFIXES})
  set(SEALWISE_WINDOWS_PREFIXES "$ENV{SEALWISE_WINDOWS_PREFIXES}")
endif()
# try_compile projects read this file again and get the prefixes passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SEALWISE_WINDOWS_PREFIXES)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet} ${SEALWISE_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config finds only the Windows builds' .pc files.
set(pkg_config_dirs /usr/${mingw_triplet}/lib/pkgconfig)
foreach(prefix IN LISTS SEALWISE_WINDOWS_PREFIXES)
  list(APPEND pkg_config_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" pkg_config_libdir "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_libdir}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The compiler's runtime stays in its DLLs (libstdc++-6, libgcc_s_seh-1, libwinpthread-1), shared
# by the programs and the Qt DLLs: one C++ runtime in a process. SEALWISE_WINDOWS_RUNTIME_DIRS
# names the folders they are found in, for WINEPATH and the packages.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE libstdcxx_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(compiler_runtime_dir "${libstdcxx_dll}" DIRECTORY)
set(SEALWISE_WINDOWS_RUNTIME_DIRS ${compiler_runtime_dir} /usr/${mingw_triplet}/lib)

# Debian installs the 64-bit loader outside PATH.
find_program(SEALWISE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(SEALWISE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SEALWISE_WINE})
endif()
