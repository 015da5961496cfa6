# Stages the CJK fallback face the page fetches when a text needs it: under a name that holds its
# content's hash, with gzip and brotli copies. Some 20 MB take brotli most of a minute, so this
# runs once per face rather than with every build of the page.
# Run as: cmake -DFACE=NotoSansCJK-Regular.ttc -DOUT=late-faces -P stage_face.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(SHA256 ${FACE} hash)
string(SUBSTRING ${hash} 0 16 hash)
get_filename_component(stem ${FACE} NAME_WE)
get_filename_component(ext ${FACE} LAST_EXT)
set(name ${stem}.${hash}${ext})
configure_file(${FACE} ${OUT}/${name} COPYONLY)
execute_process(COMMAND gzip -9 -k -n -f ${OUT}/${name} RESULT_VARIABLE gz)
execute_process(COMMAND brotli -k -f -q 11 ${OUT}/${name} RESULT_VARIABLE br)
if(NOT gz EQUAL 0 OR NOT br EQUAL 0)
  message(FATAL_ERROR "cannot compress ${OUT}/${name}")
endif()
# Last, so that an interrupted run leaves no name behind.
file(WRITE ${OUT}/name.txt ${name})
