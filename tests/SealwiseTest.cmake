# GoogleTest's and GoogleMock's headers, precompiled once for every test program of the build: the
# programs take them from this library, whose flags they share. -Winvalid-pch makes a header that
# goes unused an error under SEALWISE_WERROR.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/sealwise_test_pch.cpp CONTENT "")
add_library(sealwise_test_pch OBJECT ${CMAKE_CURRENT_BINARY_DIR}/sealwise_test_pch.cpp)
target_link_libraries(sealwise_test_pch PRIVATE GTest::gtest GTest::gmock)
target_precompile_headers(sealwise_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)

# sealwise_test_dir(<libraries...>): every test_*.cpp here becomes its own test program;
# test_*_posix.cpp only where the system is not Windows, test_*_windows.cpp only on Windows.
function(sealwise_test_dir)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  if(WIN32)
    list(FILTER test_sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER test_sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(src ${test_sources})
    get_filename_component(name ${src} NAME_WE)
    set(target ${area}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_precompile_headers(${target} REUSE_FROM sealwise_test_pch)
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    # Every parameterised suite names its cases; the parameter's bytes stay out of the names.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS ${area})
  endforeach()
endfunction()
