# What every target of the project is built with: the language, the warnings and the sanitizers
# chosen by CODESWAP_SANITIZE or CODESWAP_FUZZ. Each target links codeswap_build_flags.
add_library(codeswap_build_flags INTERFACE)
target_compile_features(codeswap_build_flags INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(codeswap_build_flags INTERFACE -Wall -Wextra)
# GCC 12 reports string assignments inlined at -O2 as overlapping copies (a false positive of its
# own, fixed in 13), which would bury real warnings of release builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(codeswap_build_flags INTERFACE -Wno-restrict)
endif()
if(CODESWAP_FUZZ)
  target_compile_options(codeswap_build_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
    -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  target_link_options(codeswap_build_flags INTERFACE -fsanitize=address,undefined,float-cast-overflow)
elseif(CODESWAP_SANITIZE STREQUAL "thread")
  # Asio's fences are not modelled by the sanitizer; it still sees the locks and atomics.
  target_compile_options(codeswap_build_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  target_link_options(codeswap_build_flags INTERFACE -fsanitize=thread)
elseif(CODESWAP_SANITIZE)
  # float-cast-overflow is not part of "undefined" in GCC: without it a reply's 1e308 cast to an
  # integer goes unseen.
  target_compile_options(codeswap_build_flags INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer)
  target_link_options(codeswap_build_flags INTERFACE -fsanitize=address,undefined,float-cast-overflow)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang's vptr check reads a vtable only after probing its memory through a pipe: in a process
    # out of descriptors, as the descriptor tests make the service, every virtual call fails it.
    target_compile_options(codeswap_build_flags INTERFACE -fno-sanitize=vptr)
  endif()
endif()
