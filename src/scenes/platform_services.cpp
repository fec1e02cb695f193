/*
 * Attaches the platform-facing components to a services object supplied by the caller and fills
 * the reminder component with its list of texts.
 */
#include "src/scenes/platform_services.h"

#include "engine/core/game_object.h"
#include "src/services/facebook_controller.h"
#include "src/services/firebase_controller.h"
#include "src/services/full_screen_controller.h"
#include "src/services/native_share_handler.h"
#include "src/services/notification_handler.h"

namespace rr {

namespace {
// One reminder a day for two weeks, day 1 first.
const char* const kReminderTexts[] = {
    "Your bike is warmed up. The next ring is waiting!",
    "The forest track misses you. Ride one level today?",
    "Coins are piling up on the trail. Come and grab them!",
    "Beat the clock: can you clear your last level faster?",
    "The snow run is fresh and fast today.",
    "A new bike in the garage is only a few rides away.",
    "One week of riding! Keep the wheels turning.",
    "The rings are lit and the timer is set. Ready?",
    "Your rival times won't beat themselves.",
    "Open the garage: a faster bike could be yours today.",
    "The booster pads are charged. Time for a quick ride.",
    "Twenty levels, one rider. How far will you get?",
    "The trails are quiet without you. Hop back on!",
    "Two weeks away? Your bike still knows the way.",
};
}  // namespace

// The object must exist, as it is used at once. Nothing here checks for components added earlier,
// so call this once per services object.
void AddPlatformServices(engine::GameObject* services) {
  services->AddComponent<FirebaseController>();
  services->AddComponent<FacebookController>();
  services->AddComponent<NativeShareHandler>();
  auto* reminders = services->AddComponent<NotificationHandler>();
  // Replaces the whole list, keeping the array order. Position carries meaning: the seventh text
  // speaks of one week and the fourteenth of two, so reordering or inserting entries would put
  // those on the wrong day.
  reminders->Allnotificaiontexts.assign(std::begin(kReminderTexts), std::end(kReminderTexts));
  services->AddComponent<FullScreenController>();
}

}  // namespace rr
