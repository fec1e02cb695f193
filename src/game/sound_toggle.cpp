/*
 * Applies the stored sound setting to the icon and to the listener's volume. Toggle changes the
 * setting first and then calls Show, so both follow the new value.
 */
#include "src/game/sound_toggle.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "src/shared/my_game_prefs.h"

namespace rr {

void SoundToggle::Show(engine::Image* icon, const std::shared_ptr<engine::Sprite>& on,
                       const std::shared_ptr<engine::Sprite>& off) {
  // A status of 1 picks the on sprite, anything else the off one; without an icon the volume below
  // is still set.
  if (icon) icon->sprite = MyGamePrefs::_iSoundStatus == 1 ? on : off;
  engine::AudioListener::volume = MyGamePrefs::SoundVolume();
}

void SoundToggle::Toggle(engine::Image* icon, const std::shared_ptr<engine::Sprite>& on,
                         const std::shared_ptr<engine::Sprite>& off) {
  MyGamePrefs::ToggleSound();
  Show(icon, on, off);
}

void SoundToggle::Swap(engine::Button* hide, engine::Button* show) {
  if (hide) hide->gameObject()->SetActive(false);
  if (show) show->gameObject()->SetActive(true);
}

}  // namespace rr
