# Passes only when the layering check refuses a tree, naming exactly the files expected.
# Usage: cmake -DROOT=<tree> -DCHECK=<check_layering.cmake> -DEXPECTED="a.cpp;b.h" -P expect_refusals.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with includes against the layers")
endif()
foreach(f ${EXPECTED})
  string(FIND "${out}" "  ${f}: " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not refuse ${f}")
  endif()
endforeach()
list(LENGTH EXPECTED n)
if(NOT out MATCHES "([0-9]+) include\\(s\\) against" OR NOT CMAKE_MATCH_1 EQUAL n)
  message(FATAL_ERROR "the check refused other than the ${n} planted includes")
endif()
