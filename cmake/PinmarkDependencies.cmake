# Third-party libraries as imported targets named pinmark::<lib>, so that modules link the
# same names on both platforms. Native builds use Debian's -dev packages; the Windows build
# uses static libraries cross-compiled into PINMARK_WIN_DEPS_PREFIX by
# scripts/install-windows-deps.sh, plus MinGW-w64's own Win32 import libraries.

find_package(Threads REQUIRED)

if(WIN32)
  if(NOT PINMARK_WIN_DEPS_PREFIX OR NOT EXISTS "${PINMARK_WIN_DEPS_PREFIX}/lib/libz.a")
    message(FATAL_ERROR "Windows dependencies missing: run scripts/install-windows-deps.sh")
  endif()
  set(_prefix "${PINMARK_WIN_DEPS_PREFIX}")
  if(NOT EXISTS "${_prefix}/lib/libharfbuzz.a" OR NOT EXISTS "${_prefix}/lib/libfribidi.a")
    message(FATAL_ERROR "HarfBuzz or FriBidi missing from ${_prefix}: run scripts/install-windows-deps.sh")
  endif()

  add_library(pinmark::zlib STATIC IMPORTED GLOBAL)
  set_target_properties(pinmark::zlib PROPERTIES IMPORTED_LOCATION "${_prefix}/lib/libz.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${_prefix}/include")

  add_library(pinmark::spng STATIC IMPORTED GLOBAL)
  set_target_properties(pinmark::spng PROPERTIES
    IMPORTED_LOCATION "${_prefix}/lib/libspng_static.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_prefix}/include"
    INTERFACE_COMPILE_DEFINITIONS SPNG_STATIC
    INTERFACE_LINK_LIBRARIES pinmark::zlib)

  add_library(pinmark::freetype STATIC IMPORTED GLOBAL)
  set_target_properties(pinmark::freetype PROPERTIES
    IMPORTED_LOCATION "${_prefix}/lib/libfreetype.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_prefix}/include/freetype2"
    INTERFACE_LINK_LIBRARIES pinmark::zlib)

  add_library(pinmark::harfbuzz STATIC IMPORTED GLOBAL)
  set_target_properties(pinmark::harfbuzz PROPERTIES
    IMPORTED_LOCATION "${_prefix}/lib/libharfbuzz.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_prefix}/include/harfbuzz"
    INTERFACE_LINK_LIBRARIES pinmark::freetype)

  add_library(pinmark::fribidi STATIC IMPORTED GLOBAL)
  set_target_properties(pinmark::fribidi PROPERTIES
    IMPORTED_LOCATION "${_prefix}/lib/libfribidi.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_prefix}/include/fribidi")

  add_library(pinmark::win32 INTERFACE IMPORTED GLOBAL)
  set_target_properties(pinmark::win32 PROPERTIES
    INTERFACE_LINK_LIBRARIES "user32;gdi32;shell32;dwmapi;crypt32;winhttp;ws2_32;ole32")

  if(PINMARK_TESTS)
    set(GTest_DIR "${_prefix}/lib/cmake/GTest")
    find_package(GTest REQUIRED CONFIG)
  endif()
else()
  find_package(PkgConfig REQUIRED)
  find_package(ZLIB REQUIRED)
  find_package(Freetype REQUIRED)
  find_package(CURL REQUIRED)
  pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
  pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
  pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

  add_library(pinmark::zlib ALIAS ZLIB::ZLIB)
  add_library(pinmark::freetype ALIAS Freetype::Freetype)
  add_library(pinmark::spng ALIAS PkgConfig::SPNG)
  add_library(pinmark::sodium ALIAS PkgConfig::SODIUM)
  add_library(pinmark::curl ALIAS CURL::libcurl)
  add_library(pinmark::harfbuzz ALIAS PkgConfig::HARFBUZZ)
  add_library(pinmark::fribidi ALIAS PkgConfig::FRIBIDI)
  add_library(pinmark::fontconfig ALIAS PkgConfig::FONTCONFIG)

  if(PINMARK_TESTS)
    find_package(GTest REQUIRED)
    pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
    if(HTTPLIB_FOUND)
      add_library(pinmark::httplib ALIAS PkgConfig::HTTPLIB)
    endif()
  endif()
  if(PINMARK_BENCHMARKS)
    find_package(benchmark REQUIRED)
  endif()
endif()
