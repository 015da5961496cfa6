# Run after a test program is built: writes a CTest file with one test per suite of the program,
# so that a suite's tests share one process (and the art it loads) instead of one each.
# Arguments: PROGRAM, OUT, ENVIRONMENT (a CTest ENVIRONMENT list, ";" written as "|").
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed: ${result}")
endif()
string(REPLACE "|" ";" environment "${ENVIRONMENT}")
string(REPLACE "\n" ";" lines "${listing}")
set(text "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends in "." (a typed suite's comment follows).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND text "add_test([=[${suite}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=])\n")
    string(APPEND text "set_tests_properties([=[${suite}]=] PROPERTIES ENVIRONMENT [=[${environment}]=])\n")
  endif()
endforeach()
file(WRITE "${OUT}.new" "${text}")
file(RENAME "${OUT}.new" "${OUT}")
