#pragma once
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace rr {

// The game's music and jingles, composed and rendered in code (stereo).
class MusicLibrary {
 public:
  // The menu's and the ride's loops.
  static engine::AudioClipPtr Menu(std::string_view name);
  static engine::AudioClipPtr Ride(std::string_view name);
  // Level complete and level fail.
  static engine::AudioClipPtr WinJingle(std::string_view name);
  static engine::AudioClipPtr LoseJingle(std::string_view name);
};

}  // namespace rr
