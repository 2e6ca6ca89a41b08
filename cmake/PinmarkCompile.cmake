# Compiler settings shared by every Pinmark target: warnings as errors, sanitizers,
# static linking for Windows.

add_library(pinmark_options INTERFACE)
target_compile_features(pinmark_options INTERFACE cxx_std_20)
target_compile_options(pinmark_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false positives inside libstdc++ at -O2 (std::vector / std::string).
  target_compile_options(pinmark_options INTERFACE -Wno-stringop-overflow -Wno-array-bounds
                                                   -Wno-restrict -Wno-maybe-uninitialized)
  # In a unity build each source is an included file, for which GCC takes a type in an
  # anonymous namespace used by a named type as a header's mistake; in a source it is none.
  if(CMAKE_UNITY_BUILD)
    target_compile_options(pinmark_options INTERFACE -Wno-subobject-linkage)
  endif()
endif()

if(PINMARK_SANITIZE)
  target_compile_options(pinmark_options INTERFACE -fsanitize=${PINMARK_SANITIZE}
                                                   -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(pinmark_options INTERFACE -fsanitize=${PINMARK_SANITIZE})
endif()

if(WIN32)
  target_compile_definitions(pinmark_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                       _WIN32_WINNT=0x0A00)
  # One self-contained exe: no libstdc++/libgcc/winpthread DLLs beside it.
  target_link_options(pinmark_options INTERFACE -static -static-libgcc -static-libstdc++)
  # Release is -O2 as in the native builds the benchmarks measure (CMake's default -O3 makes
  # pinmark.exe about 0.2 MB larger for no measured gain).
  foreach(lang C CXX)
    string(REPLACE "-O3" "-O2" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
  endforeach()
  # Every function and object in a section of its own, so that the linker drops what no
  # program calls (most of the statically linked libraries). The test programs link the same
  # way, so they run what the shipped program runs.
  target_compile_options(pinmark_options INTERFACE -ffunction-sections -fdata-sections)
  target_link_options(pinmark_options INTERFACE -Wl,--gc-sections)
  # Sections start on page boundaries in the file too, so that Wine maps the image from the file
  # instead of copying it into private memory (3.4 MB less private memory for pinmark.exe, for
  # about 20 kB of padding in the file). Windows maps images either way.
  target_link_options(pinmark_options INTERFACE -Wl,--file-alignment,4096)
  # GNU ld keeps every function that has unwind data (its script keeps all .pdata sections,
  # which point at the code), so --gc-sections drops almost nothing of the C++ code. LLVM's
  # linker ties a COMDAT function's .pdata/.xdata to it (inline functions and templates: most
  # of the C++ code) and drops them together: pinmark.exe is about 340 kB smaller. The GCC
  # driver runs it in place of collect2 through a specs file (this GCC build looks for lld
  # only beside its own GNU ld, so -fuse-ld=lld alone does not reach it).
  find_program(PINMARK_LLD ld.lld)
  if(PINMARK_LLD)
    set(lld_specs "${CMAKE_BINARY_DIR}/mingw-lld.specs")
    file(WRITE "${lld_specs}" "*linker:\n${PINMARK_LLD}\n\n")
    target_link_options(pinmark_options INTERFACE "-specs=${lld_specs}" -fno-use-linker-plugin)
  else()
    message(WARNING "ld.lld not found (Debian package lld): linking with GNU ld, which "
                    "leaves the Windows programs about 340 kB larger")
  endif()
endif()

# Modules off every per-frame path (requests, the state file, game codes, start-up) are
# optimised for size in every optimised build, the benchmarks' included.
set(PINMARK_SIZE_OPTIMISED_MODULES api codes app platform)

# pinmark_module(NAME SOURCES... [LINKS ...]) declares the library target pinmark_NAME whose
# public headers live beside its sources under src/ (included as "NAME/header.h").
function(pinmark_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(pinmark_${name} STATIC ${ARG_SOURCES})
  target_include_directories(pinmark_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(pinmark_${name} PUBLIC pinmark_options ${ARG_LINKS})
  if(name IN_LIST PINMARK_SIZE_OPTIMISED_MODULES AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug"
     AND NOT PINMARK_SANITIZE)
    target_compile_options(pinmark_${name} PRIVATE -Os)
  endif()
endfunction()

# Sources of one module directory: every .cpp directly inside it, plus the .cpp files of its
# platform sub-directory (win32/ on Windows, posix/ elsewhere). Globbing keeps module lists
# free of merge conflicts; CONFIGURE_DEPENDS picks up new files on the next build.
function(pinmark_glob_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(WIN32)
    file(GLOB plat CONFIGURE_DEPENDS "${dir}/win32/*.cpp")
  else()
    file(GLOB plat CONFIGURE_DEPENDS "${dir}/posix/*.cpp")
  endif()
  set(${out} ${srcs} ${plat} PARENT_SCOPE)
endfunction()
