# pinmark_test(NAME SOURCES... LINKS ...) builds one GoogleTest program and registers it with
# CTest. In the Windows build CTest runs it through CMAKE_CROSSCOMPILING_EMULATOR (wine).
# Tests find committed fixtures through PINMARK_FIXTURES_DIR and assets through
# PINMARK_ASSETS_DIR.
function(pinmark_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Helpers shared by test programs (temporary directories, child processes, HTTP fakes): the
  # headers, and the compiled ones from pinmark_test_support (tests/CMakeLists.txt).
  target_link_libraries(${name} PRIVATE pinmark_options ${ARG_LINKS} pinmark_test_support
                                        GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  target_compile_definitions(${name} PRIVATE
    PINMARK_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    PINMARK_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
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
