# pinmark_test_code(TARGET): test code is compiled for build speed; the code under test keeps
# the build's own flags. Native GCC builds and the Windows cross-build compile test code with -Og
# (about 35% less time than -O2 for a test file; natively with line tables only, -g1, so that
# backtraces still name files and lines), and the clang sanitizer builds, whose libraries are
# optimised (-O1, see CMakePresets.json), compile it unoptimised. Debug builds are unchanged.
function(pinmark_test_code target)
  if(PINMARK_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  elseif(CMAKE_BUILD_TYPE STREQUAL "Debug" OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  elseif(WIN32)
    target_compile_options(${target} PRIVATE -Og)
  else()
    target_compile_options(${target} PRIVATE -Og $<$<CONFIG:RelWithDebInfo>:-g1>)
  endif()
endfunction()

# pinmark_test_unity(TARGET): compiles the target's sources in unity groups that cmake/
# unity_groups.py picks, so that files which define the same file-local names (most test files
# have a kSize, a click or a Case of their own) never share a translation unit. The groups are
# worked out again whenever one of the sources changes. Without Python the files are compiled
# one by one.
find_package(Python3 COMPONENTS Interpreter QUIET)
function(pinmark_test_unity target)
  if(NOT PINMARK_UNITY_BUILD OR NOT Python3_Interpreter_FOUND)
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(files "")
  foreach(src ${sources})
    if(src MATCHES "\\.cpp$")
      get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      list(APPEND files "${abs}")
    endif()
  endforeach()
  set(script "${PROJECT_SOURCE_DIR}/cmake/unity_groups.py")
  execute_process(COMMAND "${Python3_EXECUTABLE}" "${script}" "${target}_"
                          ${PINMARK_UNITY_BATCH_SIZE} ${files}
                  OUTPUT_VARIABLE groups RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(WARNING "unity groups of ${target} failed (${status}): compiled file by file")
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    return()
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${script}" ${files})
  # One line "SOURCE;GROUP" per source: a list of pairs.
  string(REPLACE "\n" ";" groups "${groups}")
  list(LENGTH groups n)
  math(EXPR last "${n} - 2")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET groups ${i} file)
    list(GET groups ${j} group)
    set_source_files_properties("${file}" PROPERTIES UNITY_GROUP "${group}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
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
  pinmark_test_unity(${name})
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
  # A program run in shards is a long one: CTest starts its shards before the other tests (a
  # fresh build directory has no timings of earlier runs to order them by), so that the short
  # tests fill the cores at the end instead of one long shard running alone.
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${name}-${shard} COMMAND ${name})
    set_tests_properties(${name}-${shard} PROPERTIES TIMEOUT 300 COST 1000 ENVIRONMENT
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
