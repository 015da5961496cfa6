# What the staging scripts share: the name a file is served under, which holds a hash of its
# content so that it can be cached for good, and its gzip and brotli copies beside it.

# NAME_VAR: STEM.HASH.EXT for SOURCE.
function(hashed_name source name_var)
  file(SHA256 ${source} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  get_filename_component(stem ${source} NAME_WE)
  get_filename_component(ext ${source} LAST_EXT)
  set(${name_var} ${stem}.${hash}${ext} PARENT_SCOPE)
endfunction()

# Writes FILE.gz and FILE.br; OK_VAR: whether both were made.
function(compressed_copies file ok_var)
  execute_process(COMMAND gzip -9 -k -n -f ${file} RESULT_VARIABLE gz)
  execute_process(COMMAND brotli -k -f -q 11 ${file} RESULT_VARIABLE br)
  if(gz EQUAL 0 AND br EQUAL 0)
    set(${ok_var} TRUE PARENT_SCOPE)
  else()
    set(${ok_var} FALSE PARENT_SCOPE)
  endif()
endfunction()
