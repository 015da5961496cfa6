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
# Asio and Beast, header-only: the service's HTTP server.
find_package(Boost 1.74 REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Unicode case folding and normalisation for searches.
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
# The service's PostgreSQL store, for more than one service process on one database.
pkg_check_modules(PQXX REQUIRED IMPORTED_TARGET libpqxx)
if(CODESWAP_TESTS)
  find_package(GTest REQUIRED)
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
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;SDL_RENDER_DRIVER=software;CODESWAP_ASSET_DIR=${CMAKE_SOURCE_DIR}/assets")
endfunction()
