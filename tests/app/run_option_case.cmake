# Runs the game with options it must refuse and checks how: exit 2 and a message.
# Usage: cmake -DEXE=ringrider "-DARGS=--headless --seconds 1e30" -DSHOWS=REGEX -DDATA=dir
#        -P run_option_case.cmake
separate_arguments(_args UNIX_COMMAND "${ARGS}")
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${EXE}" ${_args} --data-dir "${DATA}" RESULT_VARIABLE _rc
                OUTPUT_VARIABLE _out ERROR_VARIABLE _err TIMEOUT 60)
file(REMOVE_RECURSE "${DATA}")
if(NOT _rc STREQUAL "2")
  message(FATAL_ERROR "exit ${_rc}, expected 2\n${_out}${_err}")
endif()
if(NOT "${_out}${_err}" MATCHES "${SHOWS}")
  message(FATAL_ERROR "no output matches \"${SHOWS}\":\n${_out}${_err}")
endif()
