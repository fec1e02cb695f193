/*
 * Hands its own game object to the engine once, in Awake.
 */
#include "src/ads/dont_destroy_on_load.h"

#include "engine/core/game_object.h"

namespace rr {

void DontDestroyOnLoad::Awake() {
  engine::DontDestroyOnLoad(gameObject());
}

}  // namespace rr
