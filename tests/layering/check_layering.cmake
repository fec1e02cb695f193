# Fails when an include points against the layers, naming every file and include that does,
# and every cycle of includes between sibling folders.
# Usage: cmake -DROOT=<tree> -P check_layering.cmake
#
# The table below says, for each folder (or single file), which folders its files may
# include besides their own folder. A file follows the most specific entry that contains
# it; a file of src/ under no entry is refused, so a new game folder has to take its place in
# the order first; other files under no entry are not checked. Includes are read rooted
# ("engine/core/x.h") or relative to the file ("../scenes/x.h", "x.h"); angle includes too.
cmake_policy(VERSION 3.20)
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
# Backends, a folder each under engine/backends, see every module and no other backend
# but the GL drawing they share (engine/backends/gl); only start-up names them.
set(SHARED_BACKEND_PARTS engine/backends/gl)
file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/engine/backends/*")
set(_backends "")
foreach(b ${_entries})
  if(IS_DIRECTORY "${ROOT}/${b}")
    list(APPEND _backends ${b})
    set(LAYER_${b} ${ENGINE_MODULES} ${SHARED_BACKEND_PARTS})
  endif()
endforeach()
# The game's folders, lowest first. Each sees the engine's modules (never a backend) and
# every row below it; the folders of one row are siblings and may include each other one
# way, never in a cycle.
set(SRC_ORDER
    "shared"          # contracts the folders above share, the saved state, the names
    "content"         # level data, bike catalogue, sound and music libraries
    "ui"              # the animation kit
    "services"        # analytics, social, share, notifications, full screen
    "bike"            # the bike, its input and effects, the chase camera
    "game"            # session, level play, HUD, outcome, sounds, coin balance
    "ads"             # the ad manager, the pop-up queue, samples, watch-to-unlock
    "menus"           # loading, menu pages, level selection, garage
    "rewards remote"  # reward pages; promotion and remote configuration
    "editor"          # level authoring
    "scenes")         # builders that assemble every scene
set(_below ${ENGINE_MODULES})
set(_folders "")
foreach(row ${SRC_ORDER})
  string(REPLACE " " ";" _row "${row}")
  list(TRANSFORM _row PREPEND src/)
  foreach(f ${_row})
    set(LAYER_${f} ${_below} ${_row})
    set(ROW_${f} "${_row}")
  endforeach()
  list(APPEND _folders ${_row})
  list(APPEND _below ${_row})
endforeach()
# The program sees the whole game; the start-up of each platform alone also names the
# backends.
set(LAYER_app ${ENGINE_MODULES} src)
set(START_FILES app/platform_start_desktop.cpp app/platform_start_web.cpp)
foreach(f ${START_FILES})
  set(LAYER_${f} ${ENGINE_MODULES} src app engine/backends)
endforeach()
list(TRANSFORM ENGINE_ORDER PREPEND engine/ OUTPUT_VARIABLE _modules)
set(LAYERS ${_modules} ${_backends} ${_folders} app ${START_FILES})

# Libraries' own headers, allowed only in the backends that wrap them.
set(LIBRARY_HEADERS "SDL" "epoxy/" "GL/" "GLES3/" "curl/" "emscripten" "AL/")
set(LIBRARY_HOME_SDL engine/backends/desktop)
set(LIBRARY_HOME_epoxy/ engine/backends/desktop engine/backends/gl)
set(LIBRARY_HOME_GL/ engine/backends/desktop engine/backends/gl)
set(LIBRARY_HOME_GLES3/ engine/backends/gl)
set(LIBRARY_HOME_curl/ engine/backends/desktop)
set(LIBRARY_HOME_emscripten engine/backends/web)
set(LIBRARY_HOME_AL/ engine/backends/web)
# The game keeps no locks: what other threads make reaches it through MainThreadQueue.
set(SRC_REFUSED_HEADERS mutex shared_mutex condition_variable)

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
set(_sibling_edges "")  # "from>to" pairs between folders of one row
file(GLOB_RECURSE _files RELATIVE "${ROOT}" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/app/*.h" "${ROOT}/app/*.cpp")
foreach(rel ${_files})
  layer_of("${rel}" layer)
  if(NOT layer)
    under("${rel}" src _in_src)
    if(_in_src)
      list(APPEND _bad "${rel}: a folder with no place in the order")
    endif()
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
        set(home FALSE)
        foreach(folder ${LIBRARY_HOME_${h}})
          under("${rel}" "${folder}" inside)
          if(inside)
            set(home TRUE)
          endif()
        endforeach()
        if(NOT home)
          list(JOIN LIBRARY_HOME_${h} " or " _homes)
          list(APPEND _bad "${rel}: ${l} (only ${_homes} includes it)")
        endif()
      endif()
    endforeach()
    list(FIND SRC_REFUSED_HEADERS "${target}" refused)
    if(kind STREQUAL "<" AND refused GREATER -1)
      under("${rel}" src in_game)
      if(in_game)
        list(APPEND _bad "${rel}: ${l} (the game posts to MainThreadQueue and keeps no locks)")
      endif()
    endif()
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
    if(ok)
      continue()
    endif()
    foreach(allowed ${LAYER_${layer}})
      under("${path}" "${allowed}" inside)
      if(inside)
        set(ok TRUE)
        if(allowed IN_LIST ROW_${layer})
          list(APPEND _sibling_edges "${layer}>${allowed}")
          list(APPEND _why_${layer}_${allowed} "${rel}: ${l}")
        endif()
        break()
      endif()
    endforeach()
    if(NOT ok)
      list(APPEND _bad "${rel}: ${l}")
    endif()
  endforeach()
endforeach()

# Cycles between siblings: an edge whose target reaches its source again.
list(REMOVE_DUPLICATES _sibling_edges)
foreach(e ${_sibling_edges})
  string(REPLACE ">" ";" _pair "${e}")
  list(GET _pair 0 from)
  list(GET _pair 1 to)
  set(reached ${to})
  set(frontier ${to})
  while(frontier)
    set(next "")
    foreach(n ${frontier})
      foreach(e2 ${_sibling_edges})
        if(e2 MATCHES "^${n}>(.*)$" AND NOT CMAKE_MATCH_1 IN_LIST reached)
          list(APPEND reached ${CMAKE_MATCH_1})
          list(APPEND next ${CMAKE_MATCH_1})
        endif()
      endforeach()
    endforeach()
    set(frontier ${next})
  endwhile()
  if(from IN_LIST reached)
    foreach(w ${_why_${from}_${to}})
      list(APPEND _bad "${w} (${from} and ${to} include each other)")
    endforeach()
  endif()
endforeach()

if(_bad)
  list(LENGTH _bad _count)
  list(JOIN _bad "\n  " _text)
  list(JOIN ENGINE_ORDER " " _engine)
  list(JOIN SRC_ORDER " < " _src)
  message(FATAL_ERROR "${_count} include(s) against the layers (app -> src -> engine; engine "
                      "modules in the order ${_engine}; backends named only by start-up; src "
                      "folders lowest first ${_src}, siblings never in a cycle):\n  ${_text}")
endif()
message(STATUS "layering: no include against the layers")
