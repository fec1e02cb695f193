# Runs the game on a script that must fail and checks how. The script's own header
# says what to expect:
#   # exit: N           the exit code
#   # shows: REGEX      a line of the output must match (any number of these)
# Usage: cmake -DEXE=ringrider -DSCRIPT=case.rrscript -DDATA=dir -P run_script_case.cmake
file(STRINGS "${SCRIPT}" _exit REGEX "^# exit: ")
file(STRINGS "${SCRIPT}" _shows REGEX "^# shows: ")
if(NOT _exit)
  message(FATAL_ERROR "${SCRIPT} has no \"# exit:\" line")
endif()
string(REGEX REPLACE "^# exit: " "" _want "${_exit}")
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${EXE}" --headless --script "${SCRIPT}" --data-dir "${DATA}"
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
file(REMOVE_RECURSE "${DATA}")
if(NOT _rc STREQUAL _want)
  message(FATAL_ERROR "exit ${_rc}, expected ${_want}\n${_out}${_err}")
endif()
foreach(s ${_shows})
  string(REGEX REPLACE "^# shows: " "" _re "${s}")
  if(NOT _out MATCHES "${_re}")
    message(FATAL_ERROR "no output line matches \"${_re}\":\n${_out}${_err}")
  endif()
endforeach()
