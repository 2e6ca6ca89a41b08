# cmake -DOBJDUMP=... -DEXE=... -P check-windows-imports.cmake
# Fails when the Windows program EXE imports a DLL that is not part of Windows itself, i.e.
# one that would have to ship beside it (libstdc++, libwinpthread, zlib, ...).

cmake_minimum_required(VERSION 3.25)

# Windows system DLLs, lower case. Extend when the program starts using another one.
set(system_dlls
  advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll dbghelp.dll dwmapi.dll
  gdi32.dll gdiplus.dll imm32.dll iphlpapi.dll kernel32.dll msimg32.dll msvcrt.dll ncrypt.dll
  ntdll.dll ole32.dll oleaut32.dll psapi.dll rpcrt4.dll secur32.dll setupapi.dll shell32.dll
  shlwapi.dll user32.dll userenv.dll uxtheme.dll version.dll winhttp.dll wininet.dll winmm.dll
  ws2_32.dll)

if(NOT EXE OR NOT EXISTS "${EXE}")
  message(FATAL_ERROR "no program to check: '${EXE}'")
endif()
execute_process(COMMAND "${OBJDUMP}" -p "${EXE}" OUTPUT_VARIABLE dump ERROR_VARIABLE err
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed (${rc}): ${err}")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "found no imported DLL in ${EXE}: is it a Windows program?")
endif()
set(foreign "")
set(all "")
foreach(line ${lines})
  string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" key)
  list(APPEND all "${dll}")
  if(NOT key IN_LIST system_dlls)
    message(NOTICE "non-system DLL: ${dll}")
    list(APPEND foreign "${dll}")
  endif()
endforeach()
if(foreign)
  list(JOIN foreign ", " foreign)
  message(FATAL_ERROR "${EXE} imports non-system DLLs: ${foreign}")
endif()
list(JOIN all ", " all)
message(STATUS "${EXE} imports only system DLLs: ${all}")
