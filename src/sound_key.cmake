# Synthesised sounds are cached on disk under a key made from their generators' sources,
# so editing a generator re-runs CMake, changes the key and makes the sounds afresh.
set(_sound_sources ${PROJECT_SOURCE_DIR}/src/content/sound_library.cpp
                   ${PROJECT_SOURCE_DIR}/src/content/music_library.cpp
                   ${PROJECT_SOURCE_DIR}/src/content/sound_parts.h
                   ${PROJECT_SOURCE_DIR}/engine/audio/synth.cpp
                   ${PROJECT_SOURCE_DIR}/engine/audio/synth.h)
set(_sound_text "")
foreach(f ${_sound_sources})
  file(READ ${f} _t)
  string(APPEND _sound_text "${_t}")
endforeach()
string(SHA1 _sound_key "${_sound_text}")
string(SUBSTRING ${_sound_key} 0 16 _sound_key)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_sound_sources})
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/src/content/sound_key.h
     CONTENT "#pragma once\n#define RR_SOUND_KEY \"${_sound_key}\"\n")
