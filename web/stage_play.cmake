# Stages the built page as the service serves it: every file but the page itself under a name that
# holds its content's hash (so it can be cached for good), with gzip and brotli copies made now
# rather than on every request. Run as: cmake -DBUILT=bin -DPAGE=web -DICON=logo.svg -DOUT=play -P stage_play.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

function(hashed_copy source name_var)
  file(SHA256 ${source} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  get_filename_component(stem ${source} NAME_WE)
  get_filename_component(ext ${source} LAST_EXT)
  set(name ${stem}.${hash}${ext})
  configure_file(${source} ${OUT}/${name} COPYONLY)
  set(${name_var} ${name} PARENT_SCOPE)
endfunction()

hashed_copy(${BUILT}/codeswap.wasm APP_WASM)
hashed_copy(${BUILT}/codeswap.data APP_DATA)
hashed_copy(${BUILT}/codeswap.js APP_JS)
hashed_copy(${PAGE}/codeswap_page.css PAGE_CSS)
hashed_copy(${ICON} PAGE_ICON)
get_filename_component(work ${OUT} DIRECTORY)
configure_file(${PAGE}/codeswap_page.js ${work}/play-staging/codeswap_page.js @ONLY)
hashed_copy(${work}/play-staging/codeswap_page.js PAGE_JS)
configure_file(${PAGE}/index.html ${OUT}/index.html @ONLY)

file(GLOB staged ${OUT}/*)
foreach(f ${staged})
  execute_process(COMMAND gzip -9 -k -n -f ${f} RESULT_VARIABLE gz)
  execute_process(COMMAND brotli -k -f -q 11 ${f} RESULT_VARIABLE br)
  if(NOT gz EQUAL 0 OR NOT br EQUAL 0)
    message(FATAL_ERROR "cannot compress ${f}")
  endif()
endforeach()
