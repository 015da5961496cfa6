# Stages a fallback face the page fetches when a text needs it: under a name that holds its
# content's hash, with gzip and brotli copies. Some 20 MB take brotli most of a minute, so this
# runs once per face, into a folder named after it that every clone's build can share: it is
# made aside and moved into place whole, and a build that finds it made by another keeps that.
# Run as: cmake -DFACE=NotoSansCJK-Regular.ttc -DOUT=late-face-HASH -P stage_face.cmake
# The folder's name holds the hashes of the face and of these scripts: one already there is this
# face staged by them. A fresh clone's checkout is newer than it, so the build asks again; it is
# only touched then, to be newer than the scripts.
if(EXISTS ${OUT}/name.txt)
  file(TOUCH ${OUT}/name.txt)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/staging.cmake)
string(RANDOM LENGTH 12 tag)
set(work ${OUT}.part-${tag})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
hashed_name(${FACE} name)
configure_file(${FACE} ${work}/${name} COPYONLY)
compressed_copies(${work}/${name} compressed)
if(NOT compressed)
  file(REMOVE_RECURSE ${work})
  message(FATAL_ERROR "cannot compress ${FACE}")
endif()
file(WRITE ${work}/name.txt ${name})
file(RENAME ${work} ${OUT} RESULT moved)
if(NOT moved STREQUAL "0")
  file(REMOVE_RECURSE ${work})
  if(NOT EXISTS ${OUT}/name.txt)
    message(FATAL_ERROR "cannot stage the face into ${OUT}: ${moved}")
  endif()
  file(TOUCH ${OUT}/name.txt)
endif()
