#pragma once
#include <SDL.h>

#include "engine/backends/desktop/loaded_library.h"

// Every SDL2 function the engine calls.
// clang-format off
#define RR_SDL_FUNCTIONS(X)                                                                     \
  X(SDL_, CloseAudioDevice) X(SDL_, CreateWindow) X(SDL_, DestroyWindow)                        \
  X(SDL_, DisableScreenSaver) X(SDL_, EnableScreenSaver) X(SDL_, GL_CreateContext)              \
  X(SDL_, GL_DeleteContext) X(SDL_, GL_GetDrawableSize) X(SDL_, GL_SetAttribute)                \
  X(SDL_, GL_SetSwapInterval) X(SDL_, GL_SwapWindow) X(SDL_, GameControllerAddMappingsFromRW)   \
  X(SDL_, GameControllerClose) X(SDL_, GameControllerGetJoystick) X(SDL_, GameControllerName)   \
  X(SDL_, GameControllerOpen) X(SDL_, GameControllerRumble) X(SDL_, GetCurrentAudioDriver)      \
  X(SDL_, GetCurrentDisplayMode) X(SDL_, GetCurrentVideoDriver) X(SDL_, GetDisplayOrientation)  \
  X(SDL_, GetError) X(SDL_, GetWindowDisplayIndex) X(SDL_, GetWindowFlags)                      \
  X(SDL_, GetWindowFromID) X(SDL_, GetWindowSize) X(SDL_, InitSubSystem)                        \
  X(SDL_, IsScreenSaverEnabled) X(SDL_, JoystickInstanceID) X(SDL_, NumSensors)                 \
  X(SDL_, OpenAudioDevice) X(SDL_, PauseAudioDevice) X(SDL_, PollEvent)                         \
  X(SDL_, QuitSubSystem) X(SDL_, RWFromConstMem) X(SDL_, SensorClose)                           \
  X(SDL_, SensorGetData) X(SDL_, SensorGetDeviceName) X(SDL_, SensorGetDeviceType)              \
  X(SDL_, SensorOpen) X(SDL_, SetClipboardText) X(SDL_, SetWindowFullscreen)                    \
  X(SDL_, SetWindowSize) X(SDL_, SetWindowTitle) X(SDL_, WasInit)
// clang-format on

namespace engine {

// SDL2 (window, windowed input, sound device), opened when a run first needs it, so a
// headless run never loads it and its dependencies. The functions, without their SDL_
// prefix, keep the types of SDL's declarations: sdl().CreateWindow(...) is checked like
// SDL_CreateWindow(...).
struct SdlLibrary : LoadedLibrary<SdlLibrary> {
  RR_SDL_FUNCTIONS(RR_LIBRARY_POINTER)

  static constexpr const char* kSoname = "libSDL2-2.0.so.0";
  void findIn(SharedLibrary& lib) { RR_SDL_FUNCTIONS(RR_LIBRARY_FIND) }

  // Whether SDL runs the given subsystems (SDL_INIT_VIDEO...); false, and nothing
  // loaded, when it was never opened.
  static bool isUp(Uint32 subsystems) {
    return isOpen() && get().WasInit(subsystems) == subsystems;
  }
};

// Shorthand at the call sites: sdl().PollEvent(&e).
inline const SdlLibrary& sdl() {
  return SdlLibrary::get();
}

}  // namespace engine
