#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace rr {

// Every sound of the game, made in code the first time it is asked for (no
// sound files to ship). Called on the main thread; the workers that make clips ahead
// post them back through the main-thread queue. Names:
//   engine_idle, engine_low, engine_high   engine hum loops (pitch them with the revs)
//   nitro                                  nitro hiss loop
//   gear_click, crash                      gear change, hard contact
//   wheel_roll, skid                       tyre on the ground, sliding tyre (loops)
//   siren_wail, siren_yelp                 police light sirens (loops)
//   button_click, checkpoint, timer_beep   UI click, ring passed, last-seconds beep (1 s)
//   music_menu, music_ride                 music loops (stereo)
//   jingle_win, jingle_lose                level complete and level fail
class SoundLibrary {
 public:
  // The same clip on every call; null (and one warning) for an unknown name.
  static engine::AudioClipPtr Get(std::string_view name);
  // A fresh copy, bypassing the cache (benchmarks).
  static engine::AudioClipPtr Build(std::string_view name);
  static const std::vector<std::string>& Names();
  // True for the clips meant to be played with loop on.
  static bool IsLoop(std::string_view name);
  // Builds every clip now, e.g. behind the loading screen.
  static void Preload();

  // Clips are kept in DIR (in a folder named after the generators' version) and read
  // from there instead of being made again; empty (the default) keeps nothing on disk.
  static void SetCacheDir(const std::filesystem::path& dir);
  // Read from the cache folder, or made and written there; bypasses the clips already
  // loaded (tests, benchmarks).
  static engine::AudioClipPtr Load(std::string_view name);
  // The cache folder of the backend's storage (the desktop's: $XDG_CACHE_HOME/ringrider,
  // else ~/.cache/ringrider).
  static std::filesystem::path DefaultCacheDir();
  // Starts making every clip on worker threads; Get of one that is not ready yet waits
  // for its worker alone. Without threads the main thread makes one clip a frame.
  static void PreloadInBackground();
  // Joins the workers (before the program ends).
  static void WaitForBackground();
};

}  // namespace rr
