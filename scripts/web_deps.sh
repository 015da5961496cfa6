# Sourced by scripts/run --web and scripts/test: builds the C libraries the app needs with
# Debian's emscripten, from Debian's own source packages, into one static prefix, then the app
# itself into build/web/. The prefix is built once per key (this file and the compiler's version)
# and kept outside the clone, in CODESWAP_CACHE_DIR (default ~/.cache/codeswap), like an installed
# package: a fresh clone goes straight to the app. CODESWAP_CACHE_DIR=build/cache keeps it inside.
#
# To add a library: a line in CODESWAP_WEB_LIBS (Debian source package, then the function that
# builds it from its unpacked source folder), and that function below.

CODESWAP_WEB_LIBS="
libsdl2 web_build_sdl2
zlib web_build_zlib
libpng1.6 web_build_libpng
freetype web_build_freetype
harfbuzz web_build_harfbuzz
libsdl2-ttf web_build_sdl2_ttf
libsdl2-image web_build_sdl2_image
libsdl2-mixer web_build_sdl2_mixer
libsodium web_build_libsodium
utf8proc web_build_utf8proc
fribidi web_build_fribidi
"

# Set by codeswap_web_deps, once the key is known: the folder of this key's sources, logs and
# prefix. The paths inside the prefix's .pc and .cmake files are absolute, so it is never moved.
CODESWAP_WEB_ROOT=""
CODESWAP_WEB_PREFIX=""

web_cache_dir() {
  local dir=${CODESWAP_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/codeswap}
  mkdir -p "$dir" && (cd "$dir" && pwd)
}

# emscripten with a cache of its own (Debian's is frozen; ours is a tree of links to it, where
# emscripten may add what it builds), Debian's acorn for its optimizer, and node's fetch off (with
# it emscripten's configure checks decide nothing compiled can run).
web_environment() {
  local root=$CODESWAP_WEB_ROOT
  mkdir -p "$root"
  if [ ! -f "$root/em-cache.done" ]; then
    rm -rf "$root/em-cache"
    cp -as /usr/share/emscripten/cache "$root/em-cache"
    touch "$root/em-cache.done"
  fi
  sed -e 's/^FROZEN_CACHE.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$root/emscripten.cfg"
  printf "\nCACHE = '%s'\n" "$root/em-cache" >>"$root/emscripten.cfg"
  export EM_CONFIG="$root/emscripten.cfg"
  export NODE_PATH=/usr/share/nodejs
  export NODE_OPTIONS=--no-experimental-fetch
  export EM_PKG_CONFIG_PATH="$CODESWAP_WEB_PREFIX/lib/pkgconfig"
}

web_cmake_lib() {  # SRC BUILD [cmake args...]: configure, build and install into the prefix
  local src=$1 bin=$2
  shift 2
  emcmake cmake -S "$src" -B "$bin" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$CODESWAP_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$CODESWAP_WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$CODESWAP_WEB_PREFIX" "$@" >"$bin.log" 2>&1 &&
    cmake --build "$bin" -j "$(web_jobs)" >>"$bin.log" 2>&1 &&
    cmake --install "$bin" >>"$bin.log" 2>&1 || { echo "error: see $bin.log" >&2; return 1; }
}

web_build_sdl2() { web_cmake_lib "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF; }

web_build_zlib() {
  local src=$1 log=$2.log
  (cd "$src" && emconfigure ./configure --static --prefix="$CODESWAP_WEB_PREFIX" &&
    emmake make -j "$(web_jobs)" libz.a && emmake make install) >"$log" 2>&1 ||
    { echo "error: see $log" >&2; return 1; }
}

web_build_libpng() {
  web_cmake_lib "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}

# With PNG, for the colour emoji face's bitmaps.
web_build_freetype() {
  web_cmake_lib "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_REQUIRE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

web_build_harfbuzz() {
  web_cmake_lib "$1" "$2" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF || return 1
  # A program without threads: shared memory is refused at link time.
  sed -i 's/-pthread//g' "$CODESWAP_WEB_PREFIX"/lib/pkgconfig/harfbuzz.pc
  find "$CODESWAP_WEB_PREFIX/lib/cmake" -path '*harfbuzz*' -name '*.cmake' \
    -exec sed -i 's/Threads::Threads//g' {} +
}

web_build_sdl2_ttf() {
  web_cmake_lib "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
}

web_build_sdl2_image() {
  web_cmake_lib "$1" "$2" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF || return 1
  # Built with stb, it needs neither libjpeg nor libpng, yet its config still asks for them.
  find "$CODESWAP_WEB_PREFIX/lib/cmake" -path '*SDL2_image*' -name '*.cmake' -exec sed -i -E \
    's/^( *)find_dependency\((JPEG|PNG)\)/\1if(FALSE)\n\1  find_dependency(\2)\n\1endif()/' {} +
}

web_build_sdl2_mixer() {
  web_cmake_lib "$1" "$2" -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF
}

web_build_libsodium() {
  local src=$1 log=$2.log
  (cd "$src" && autoreconf -fi &&
    emconfigure ./configure --prefix="$CODESWAP_WEB_PREFIX" --disable-shared --without-pthreads \
      --disable-ssp --disable-asm --disable-pie &&
    emmake make -j "$(web_jobs)" && emmake make install) >"$log" 2>&1 ||
    { echo "error: see $log" >&2; return 1; }
}

web_build_utf8proc() { web_cmake_lib "$1" "$2" -DUTF8PROC_ENABLE_TESTING=OFF; }

# The library alone (its tables come generated in the tarball), and its .pc file.
web_build_fribidi() {
  local src=$1 log=$2.log
  (cd "$src" && emconfigure ./configure --prefix="$CODESWAP_WEB_PREFIX" --disable-shared \
      --enable-static --disable-docs &&
    emmake make -C lib -j "$(web_jobs)" install && emmake make install-pkgconfigDATA) >"$log" 2>&1 ||
    { echo "error: see $log" >&2; return 1; }
}

web_jobs() { echo "${CODESWAP_WEB_JOBS:-4}"; }

# What decides the libraries' build: their list, how each is built, and the compiler.
web_deps_key() {
  {
    echo "$CODESWAP_WEB_LIBS"
    declare -f web_cmake_lib $(awk 'NF == 2 {print $2}' <<<"$CODESWAP_WEB_LIBS")
    emcc --version 2>/dev/null | head -1
  } | sha256sum | cut -c1-16
}

# Debian's source packages through an apt configuration of our own, so the system's is untouched.
web_fetch_source() {  # PACKAGE DESTDIR
  local apt=$CODESWAP_WEB_ROOT/apt
  if [ ! -f "$apt/lists.done" ]; then
    mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt/sources/debian.sources"
    web_apt update >"$apt/update.log" 2>&1 || { echo "error: see $apt/update.log" >&2; return 1; }
    touch "$apt/lists.done"
  fi
  rm -rf "$2"
  mkdir -p "$2"
  (cd "$2" && web_apt source --download-only "$1" >download.log 2>&1 &&
    dpkg-source --no-check -x ./*.dsc unpacked >unpack.log 2>&1) ||
    { echo "error: cannot fetch the source of $1 (see $2)" >&2; return 1; }
}

web_apt() {
  local apt=$CODESWAP_WEB_ROOT/apt
  apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" "$@"
}

codeswap_web_deps() {
  local key cache
  key=$(web_deps_key) && cache=$(web_cache_dir) || return 1
  CODESWAP_WEB_ROOT=$cache/web-deps-$key
  CODESWAP_WEB_PREFIX=$CODESWAP_WEB_ROOT/prefix
  web_environment
  # Two clones building at once wait for one another rather than build into one folder.
  exec {lock}>"$CODESWAP_WEB_ROOT.lock"
  flock "$lock"
  web_build_prefix "$key"
  local status=$?
  exec {lock}>&-
  return $status
}

web_build_prefix() {  # KEY
  local key=$1 stamp=$CODESWAP_WEB_PREFIX/.built
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] && return 0
  echo "Building the C libraries for the browser into $CODESWAP_WEB_PREFIX (once)"
  rm -rf "$CODESWAP_WEB_PREFIX"
  mkdir -p "$CODESWAP_WEB_PREFIX/include" "$CODESWAP_WEB_ROOT/src"
  # Header-only libraries from the installed Debian packages: emcc never searches /usr/include.
  cp -r /usr/include/nlohmann /usr/include/CLI "$CODESWAP_WEB_PREFIX/include/"
  cp /usr/include/SimpleIni.h /usr/include/ConvertUTF.h "$CODESWAP_WEB_PREFIX/include/" 2>/dev/null ||
    cp /usr/include/SimpleIni.h "$CODESWAP_WEB_PREFIX/include/"
  local package builder dir
  while read -r package builder; do
    [ -n "$package" ] || continue
    echo "  $package"
    dir=$CODESWAP_WEB_ROOT/src/$package
    web_fetch_source "$package" "$dir" || return 1
    "$builder" "$dir/unpacked" "$dir/build" || return 1
  done <<<"$CODESWAP_WEB_LIBS"
  echo "$key" >"$stamp"
  rm -rf "$CODESWAP_WEB_ROOT/src"  # the unpacked sources and their build trees, 300 MB
}

# The app for the browser, into build/web/ (its served files in build/web/play/), sixteen sources
# per compilation unit as the test trees are: half the CPU time, the same program.
codeswap_web_build() {
  codeswap_web_deps || return 1
  mkdir -p build
  # A tree configured against another key's prefix keeps the libraries it found there.
  if [ -f build/web/CMakeCache.txt ] &&
     ! grep -qx "SDL2_DIR:PATH=$CODESWAP_WEB_PREFIX/lib/cmake/SDL2" build/web/CMakeCache.txt; then
    rm -rf build/web
  fi
  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DCODESWAP_TESTS=OFF \
    -DCODESWAP_BENCH=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
    -DCMAKE_PREFIX_PATH="$CODESWAP_WEB_PREFIX" \
    -DCODESWAP_WEB_FACE_CACHE="$(web_cache_dir)" \
    -DCMAKE_FIND_ROOT_PATH="$CODESWAP_WEB_PREFIX" >build/web-configure.log 2>&1 ||
    { echo "error: see build/web-configure.log" >&2; return 1; }
  cmake --build build/web -j "$(web_jobs)"
}
