# Fails when a folder of tests/src or tests/engine has no folder of that name in src/ or
# engine/: the tests of a folder sit in its mirror, so a reader finds them from the code.
# Usage: cmake -DROOT=<tree> -P check_test_tree.cmake
cmake_policy(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not set")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(_strays "")
foreach(top src engine engine/backends)
  file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${ROOT}/tests/${top}" "${ROOT}/tests/${top}/*")
  foreach(e ${_entries})
    if(IS_DIRECTORY "${ROOT}/tests/${top}/${e}" AND NOT IS_DIRECTORY "${ROOT}/${top}/${e}")
      list(APPEND _strays "tests/${top}/${e}")
    endif()
  endforeach()
endforeach()
if(_strays)
  list(JOIN _strays "\n  " _list)
  message(FATAL_ERROR "test folders without a folder of that name to test:\n  ${_list}")
endif()
message(STATUS "every test folder mirrors a folder of the code")
