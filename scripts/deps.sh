# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs.
CODESWAP_PACKAGES="libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libcurl4-openssl-dev
nlohmann-json3-dev libssl-dev libsodium-dev libcpp-httplib-dev libsqlite3-dev libpqxx-dev postgresql libboost-dev libsimpleini-dev libcli11-dev
libutf8proc-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra fonts-noto-cjk
libfribidi-dev fonts-thai-tlwg fonts-noto-core fonts-noto-color-emoji xvfb xauth xdotool curl
desktop-file-utils chromium chromium-driver python3-selenium wrk haproxy nginx-light cmake pkg-config g++
zlib1g-dev libbrotli-dev emscripten autoconf automake libtool dpkg-dev brotli ninja-build lld"

codeswap_install_deps() {
  local missing=()
  for p in $CODESWAP_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # npm (for the browser tests' axe-core) often comes with a Node.js of its own, whose package
  # conflicts with Debian's npm: only a machine without any npm gets Debian's.
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "error: these packages are missing and I cannot install them without root or sudo:" >&2
      echo "  ${missing[*]}" >&2
      return 1
    fi
  fi
  if ! { $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
         { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }; }; then
    echo "error: could not install: ${missing[*]}" >&2
    return 1
  fi
}

# CODESWAP_JOBS caps the parallel jobs, for a machine shared with other builds.
# Configures a build that is tested rather than debugged: sixteen sources per compilation unit
# (the headers and templates they share are compiled once, not sixteen times), line tables only
# (all a sanitizer's report needs) and lld. Together they halve the CPU time of a build.
codeswap_configure_for_tests() {  # DIR [cmake args...]
  local dir=$1
  shift
  # A tree an earlier checkout configured for another generator or compiler is configured anew.
  local compiler
  compiler=$(command -v "${CXX:-c++}")
  if [ -f "$dir/CMakeCache.txt" ] &&
     ! { grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt" &&
         grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$compiler" "$dir/CMakeCache.txt"; }; then
    rm -rf "$dir"
  fi
  cmake -G Ninja -S . -B "$dir" -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld "$@" >/dev/null
}

codeswap_jobs() { echo "${CODESWAP_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }
