# Every library the project uses, found once for all folders.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# Debian's version file for SDL2_image is broken: ask for no version.
find_package(SDL2_image CONFIG REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)
# zlib packs the service's logo PNG.
find_package(ZLIB REQUIRED)
# Asio and Beast, header-only: the service's HTTP server.
find_package(Boost 1.74 REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# Unicode case folding and normalisation for searches.
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
# The visual order of lines that mix right-to-left and left-to-right text.
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
# The service's PostgreSQL store, for more than one service process on one database.
pkg_check_modules(PQXX REQUIRED IMPORTED_TARGET libpqxx)
# SimpleIni is one header: the INI facility includes it.
find_path(SIMPLEINI_INCLUDE_DIR SimpleIni.h REQUIRED)
add_library(SimpleIni::SimpleIni INTERFACE IMPORTED)
target_include_directories(SimpleIni::SimpleIni INTERFACE ${SIMPLEINI_INCLUDE_DIR})
# Compressed forms of the service's kept replies: gzip and brotli (the decoder for the tests).
find_package(ZLIB REQUIRED)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlienc libbrotlidec)
if(CODESWAP_TESTS)
  find_package(GTest REQUIRED)
endif()
# A small HTTP client and server for tests and benchmarks that play the other side of a
# connection; the programs themselves never use it.
if(CODESWAP_TESTS OR CODESWAP_BENCH)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(CODESWAP_BENCH)
  find_package(benchmark REQUIRED)
endif()

# One test program per source folder: every *_test.cpp below DIR.
function(codeswap_test_program name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*_test.cpp ${dir}/*_fixture.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE codeswap_build_flags ${ARGN} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # One CTest entry per suite (see ListSuites.cmake): a process per test would start the program
  # and load its art hundreds of times over.
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  set(environment "SDL_VIDEODRIVER=dummy|SDL_AUDIODRIVER=dummy|SDL_RENDER_DRIVER=software|CODESWAP_ASSET_DIR=${CMAKE_SOURCE_DIR}/assets|CODESWAP_ART_CACHE=${CMAKE_BINARY_DIR}/art-cache")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D OUT=${suites}
            -D ENVIRONMENT=${environment} -P ${CMAKE_SOURCE_DIR}/cmake/ListSuites.cmake
    VERBATIM)
  # Until the program is built its suites are unknown: CTest then lists one failing entry for it
  # instead of refusing to run at all.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [=[${suites}]=])\n  include([=[${suites}]=])\nelse()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
