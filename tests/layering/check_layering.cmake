# Fails when an include points against the layers: engine/ may not include src/ or
# app/, and the game's components may not include src/scenes/ or app/.
# Usage: cmake -DROOT=<tree> -P check_layering.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not set")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(_bad "")
function(check_folder folder pattern)
  file(GLOB_RECURSE _files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f ${_files})
    file(STRINGS "${f}" _lines REGEX "^[ \t]*#[ \t]*include")
    foreach(l ${_lines})
      if(l MATCHES "${pattern}")
        file(RELATIVE_PATH _rel "${ROOT}" "${f}")
        list(APPEND _bad "${_rel}: ${l}")
      endif()
    endforeach()
  endforeach()
  set(_bad "${_bad}" PARENT_SCOPE)
endfunction()

# An include names its target from the root ("src/scenes/x.h") or relatively
# ("../scenes/x.h"); both forms are caught.
check_folder(engine "[\"<](\\.\\./)*(src|app)/")
foreach(component game bike menus ui ads remote rewards services)
  check_folder(src/${component} "[\"<]((\\.\\./)*src/scenes/|(\\.\\./)+scenes/|(\\.\\./)*app/)")
endforeach()

if(_bad)
  list(JOIN _bad "\n  " _text)
  message(FATAL_ERROR "includes against the layering (app -> src -> engine; components never "
                      "include src/scenes or app):\n  ${_text}")
endif()
message(STATUS "layering: no include against the layers")
