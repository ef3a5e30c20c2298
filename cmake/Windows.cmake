# What a Windows build (cmake/mingw-w64-x86_64.cmake) adds to every target, and the wrapper that
# runs its programs and tests under wine.

# sealwise_wide_main(<target>): the program's entry point is wmain (wWinMain for a window program),
# which takes the command line in UTF-16. Nothing on other platforms.
function(sealwise_wide_main target)
  if(WIN32)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()

if(NOT WIN32)
  return()
endif()

enable_language(RC)
# The wide-character Win32 API of Windows 10, 64-bit file offsets, C99 formatting in printf and
# no min and max macros from windows.h.
add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0A00 WINVER=0x0A00 __USE_MINGW_ANSI_STDIO=1
                        _FILE_OFFSET_BITS=64 NOMINMAX)

# The folders of the DLLs the programs load: the compiler's runtime and the dependencies' bin/.
set(SEALWISE_WINDOWS_DLL_DIRS ${SEALWISE_WINDOWS_RUNTIME_DIRS})
foreach(prefix IN LISTS SEALWISE_WINDOWS_PREFIXES)
  list(APPEND SEALWISE_WINDOWS_DLL_DIRS ${prefix}/bin)
endforeach()
# One a line, for scripts/package-windows.sh.
string(REPLACE ";" "\n" dll_dir_lines "${SEALWISE_WINDOWS_DLL_DIRS}")
file(WRITE ${CMAKE_BINARY_DIR}/dll-dirs.txt "${dll_dir_lines}\n")

# build/…/wine-run PROGRAM [ARGS…] runs a program of this build under wine, with WINEPATH for its
# DLLs; WINEPREFIX is the build's own wine folder unless set, WINEDEBUG quiet unless set. Tests run
# through it. WINEPATH separates its folders with semicolons, as a CMake list does.
if(SEALWISE_WINE)
  set(wine_path "")
  foreach(dir IN LISTS SEALWISE_WINDOWS_DLL_DIRS)
    string(REPLACE "/" "\\" windows_dir "Z:${dir}")
    list(APPEND wine_path "${windows_dir}")
  endforeach()
  set(wine_run ${CMAKE_BINARY_DIR}/wine-run)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${wine_run} FILE_PERMISSIONS OWNER_READ OWNER_WRITE
                 OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE @ONLY)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_run})
endif()
