# Stages the built page as the service serves it: every file but the page itself under a name that
# holds its content's hash (so it can be cached for good), with gzip and brotli copies made now
# rather than on every request. The late faces come staged and compressed already (FACES:
# KEY=FOLDER of stage_face.cmake for each, between commas; empty for none), and the page learns
# their names (LATE_FACES, a JavaScript object).
# Run as: cmake -DBUILT=bin -DPAGE=web -DICON=logo.svg -DFACES=cjk=late-face-HASH -DOUT=play -P stage_play.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
string(REPLACE "," ";" faces "${FACES}")
set(LATE_FACES "")
set(late_files "")
foreach(entry ${faces})
  string(REGEX MATCH "^([a-z]+)=(.+)$" matched ${entry})
  file(READ ${CMAKE_MATCH_2}/name.txt name)
  string(APPEND LATE_FACES "${CMAKE_MATCH_1}: '${name}', ")
  list(APPEND late_files "${CMAKE_MATCH_2}/${name}")
endforeach()
set(LATE_FACES "{${LATE_FACES}}")

include(${CMAKE_CURRENT_LIST_DIR}/staging.cmake)
function(hashed_copy source name_var)
  hashed_name(${source} name)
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
  compressed_copies(${f} compressed)
  if(NOT compressed)
    message(FATAL_ERROR "cannot compress ${f}")
  endif()
endforeach()
foreach(face ${late_files})
  get_filename_component(name ${face} NAME)
  foreach(suffix "" .gz .br)
    file(CREATE_LINK ${face}${suffix} ${OUT}/${name}${suffix} COPY_ON_ERROR)
  endforeach()
endforeach()
