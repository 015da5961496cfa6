# The browser build's libraries: the static prefix scripts/web_deps.sh builds with emscripten
# (CMAKE_PREFIX_PATH), under the same target names as the desktop build's.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)

foreach(name SDL2 SDL2_ttf SDL2_mixer SDL2_image)
  if(NOT TARGET ${name}::${name} AND TARGET ${name}::${name}-static)
    add_library(${name}::${name} ALIAS ${name}::${name}-static)
  endif()
endforeach()

# The prefix's FreeType reads the colour emoji face's bitmaps with libpng, which CMake's
# FindFreetype, through which SDL2_ttf finds it, does not name.
find_package(PNG REQUIRED)
set_property(TARGET SDL2_ttf::SDL2_ttf-static APPEND PROPERTY INTERFACE_LINK_LIBRARIES PNG::PNG)

# Header-only, copied into the prefix from Debian's packages.
list(GET CMAKE_PREFIX_PATH 0 codeswap_web_prefix)
foreach(name nlohmann_json::nlohmann_json CLI11::CLI11 SimpleIni::SimpleIni)
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} INTERFACE ${codeswap_web_prefix}/include)
endforeach()
# The browser has no threads here; the desktop's mutexes compile to nothing.
add_library(Threads::Threads INTERFACE IMPORTED)
