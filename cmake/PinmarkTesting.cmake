# pinmark_test_code(TARGET): test code is compiled for build speed; the code under test keeps
# the build's own flags. Native GCC builds keep line tables only (-g1, a quarter less compile
# time than -g; backtraces still name files and lines), the Windows cross-build compiles test
# code with -Og (about half the time of -O2), and the clang sanitizer builds, whose libraries are
# optimised (-O1, see CMakePresets.json), compile it unoptimised. Debug builds are unchanged.
function(pinmark_test_code target)
  if(PINMARK_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  elseif(CMAKE_BUILD_TYPE STREQUAL "Debug" OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  elseif(WIN32)
    target_compile_options(${target} PRIVATE -Og)
  else()
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  endif()
endfunction()

# pinmark_test(NAME SOURCES... LINKS ... [SHARDS N]) builds one GoogleTest program and registers
# it with CTest; with SHARDS, as N CTest tests NAME-1 ... NAME-N that each run their share of its
# cases (GoogleTest sharding), so that a long program keeps every core busy under ctest -j.
# In the Windows build CTest runs it through CMAKE_CROSSCOMPILING_EMULATOR (wine).
# Tests find committed fixtures through PINMARK_FIXTURES_DIR and assets through
# PINMARK_ASSETS_DIR.
function(pinmark_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pinmark_test_code(${name})
  # Helpers shared by test programs (temporary directories, child processes, HTTP fakes): the
  # headers, and the compiled ones from pinmark_test_support (tests/CMakeLists.txt).
  target_link_libraries(${name} PRIVATE pinmark_options ${ARG_LINKS} pinmark_test_support
                                        GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  target_compile_definitions(${name} PRIVATE
    PINMARK_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    PINMARK_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    return()
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}-${shard} COMMAND ${name})
    set_tests_properties(${name}-${shard} PROPERTIES TIMEOUT 300 ENVIRONMENT
                         "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# Test sources of one directory for the current platform (see tests/CMakeLists.txt).
function(pinmark_glob_tests out dir)
  file(GLOB all CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  set(picked "")
  foreach(f ${all})
    if(f MATCHES "_win32_test\\.cpp$" AND NOT WIN32)
      continue()
    endif()
    if(f MATCHES "_posix_test\\.cpp$" AND WIN32)
      continue()
    endif()
    list(APPEND picked "${f}")
  endforeach()
  set(${out} ${picked} PARENT_SCOPE)
endfunction()
