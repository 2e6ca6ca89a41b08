# pinmark_check_windows_imports(TARGET): CTest test that fails when the Windows program TARGET
# needs a DLL other than Windows' own, so the exe keeps running alone. A second test checks
# the checker itself on a deliberately dynamically linked program.
function(pinmark_check_windows_imports target)
  if(WIN32 AND PINMARK_TESTS AND TARGET ${target})
    _pinmark_check_windows_imports(${target})
  endif()
endfunction()

function(_pinmark_check_windows_imports target)
  if(NOT CMAKE_OBJDUMP)
    message(FATAL_ERROR "objdump of the cross toolchain not found")
  endif()
  set(script "${PROJECT_SOURCE_DIR}/cmake/check-windows-imports.cmake")
  add_test(NAME ${target}_imports_system_dlls_only
           COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DEXE=$<TARGET_FILE:${target}>
                   -P "${script}")

  if(NOT TARGET pinmark_imports_probe)
    set(probe_src "${CMAKE_BINARY_DIR}/imports_probe.cpp")
    file(CONFIGURE OUTPUT "${probe_src}"
         CONTENT "#include <string>\nint main(int argc, char**) { return static_cast<int>(std::to_string(argc).size()); }\n")
    # Linked without pinmark_options, hence without -static: it imports libstdc++'s DLL.
    add_executable(pinmark_imports_probe "${probe_src}")
    add_test(NAME windows_imports_check_detects_dlls
             COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP}
                     -DEXE=$<TARGET_FILE:pinmark_imports_probe> -P "${script}")
    set_tests_properties(windows_imports_check_detects_dlls PROPERTIES
      PASS_REGULAR_EXPRESSION "non-system DLL: libstdc\\+\\+-6\\.dll")
  endif()
endfunction()
