# Fails when an include points against the layers, naming every file and include that does.
# Usage: cmake -DROOT=<tree> -P check_layering.cmake
#
# The table below says, for each folder (or single file), which folders its files may
# include besides their own folder. A file follows the most specific entry that contains
# it; files under no entry are not checked. Includes are read rooted ("engine/core/x.h")
# or relative to the file ("../scenes/x.h", "x.h"); angle includes too.
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not set")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# The engine's modules, each on top of the ones before it.
set(ENGINE_ORDER math core prefs tween net physics input audio render ui platform services)
set(_below "")
foreach(m ${ENGINE_ORDER})
  set(LAYER_engine/${m} ${_below})
  list(APPEND _below engine/${m})
endforeach()
set(ENGINE_MODULES ${_below})
# Backends, a folder each, see every module; only start-up names them.
set(LAYER_engine/backends/desktop ${ENGINE_MODULES})
set(LAYER_engine/backends/headless ${ENGINE_MODULES})
# The game sees the engine's modules, never a backend. Its components never include the
# scene builders, the level editor or the program; those two see the whole game.
set(SRC_COMPONENTS game bike menus ui ads remote rewards services)
set(_components "")
foreach(c ${SRC_COMPONENTS})
  list(APPEND _components src/${c})
endforeach()
foreach(c ${SRC_COMPONENTS})
  set(LAYER_src/${c} ${ENGINE_MODULES} ${_components})
endforeach()
set(LAYER_src/scenes ${ENGINE_MODULES} src)
set(LAYER_src/editor ${ENGINE_MODULES} src)
set(LAYER_app ${ENGINE_MODULES} src)
set(LAYER_app/game_app.cpp ${ENGINE_MODULES} src app engine/backends)
list(TRANSFORM ENGINE_ORDER PREPEND engine/ OUTPUT_VARIABLE _modules)
set(LAYERS ${_modules} engine/backends/desktop engine/backends/headless ${_components} src/scenes
           src/editor app app/game_app.cpp)

# Libraries' own headers, allowed only in the backend that wraps them.
set(LIBRARY_HEADERS "SDL" "epoxy/" "GL/" "curl/")
set(LIBRARY_HOME_SDL engine/backends/desktop)
set(LIBRARY_HOME_epoxy/ engine/backends/desktop)
set(LIBRARY_HOME_GL/ engine/backends/desktop)
set(LIBRARY_HOME_curl/ engine/backends/desktop)

# The table entry a file follows: the longest one that is the file or a folder above it.
function(layer_of rel out)
  set(best "")
  foreach(l ${LAYERS})
    string(LENGTH "${l}" n)
    string(LENGTH "${best}" b)
    if((rel STREQUAL l OR rel MATCHES "^${l}/") AND n GREATER b)
      set(best "${l}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(under path folder out)
  if(path STREQUAL folder OR path MATCHES "^${folder}/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(_bad "")
file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/app/*.h" "${ROOT}/app/*.cpp")
foreach(rel ${_files})
  layer_of("${rel}" layer)
  if(NOT layer)
    continue()
  endif()
  get_filename_component(dir "${rel}" DIRECTORY)
  # A file entry's own folder is the folder the file is in.
  if(layer STREQUAL rel)
    set(own "${dir}")
  else()
    set(own "${layer}")
  endif()
  file(STRINGS "${ROOT}/${rel}" _lines REGEX "^[ \t]*#[ \t]*include")
  foreach(l ${_lines})
    if(NOT l MATCHES "#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(kind "${CMAKE_MATCH_1}")
    set(target "${CMAKE_MATCH_2}")
    # A library's header outside its backend.
    foreach(h ${LIBRARY_HEADERS})
      string(FIND "${target}" "${h}" at)
      if(kind STREQUAL "<" AND at EQUAL 0)
        under("${rel}" "${LIBRARY_HOME_${h}}" inside)
        if(NOT inside)
          list(APPEND _bad "${rel}: ${l} (only ${LIBRARY_HOME_${h}} includes it)")
        endif()
      endif()
    endforeach()
    # Where the include points, from the root.
    if(target MATCHES "^(engine|src|app|tests)/")
      set(path "${target}")
    elseif(kind STREQUAL "\"")
      get_filename_component(path "${ROOT}/${dir}/${target}" ABSOLUTE)
      file(RELATIVE_PATH path "${ROOT}" "${path}")
    else()
      continue()  # the system's or a library's
    endif()
    under("${path}" "${own}" ok)
    foreach(allowed ${LAYER_${layer}})
      under("${path}" "${allowed}" inside)
      if(inside)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      list(APPEND _bad "${rel}: ${l}")
    endif()
  endforeach()
endforeach()

if(_bad)
  list(LENGTH _bad _count)
  list(JOIN _bad "\n  " _text)
  list(JOIN ENGINE_ORDER " " _order)
  message(FATAL_ERROR "${_count} include(s) against the layers (app -> src -> engine; engine "
                      "modules in the order ${_order}; backends named only by start-up; "
                      "components never include src/scenes or app):\n  ${_text}")
endif()
message(STATUS "layering: no include against the layers")
