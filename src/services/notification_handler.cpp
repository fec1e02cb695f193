/*
 * Replaces the scheduled local notifications when the component awakes. Awake cancels the old
 * ones, then pairs texts with delays by index. For each pair it fills the member fields that
 * SetNotifications reads to build and schedule one notification.
 */
#include "src/services/notification_handler.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "engine/core/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/services/local_notifications.h"

namespace rr {

using engine::LocalNotifications;
using engine::PlayerPrefs;

namespace {
int randomIdentifier() {
  static std::mt19937 gen{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 2147483646)(gen);
}
}  // namespace

void NotificationHandler::Awake() {
  Instance = this;
  if (PlayerPrefs::GetInt(kStopNotification, 0) == 1)
    PlayerPrefs::SetInt(kNotificationTimerIndex, 0);
  LocalNotifications::Batch batch;
  // Ids are drawn at random, so a new notification can't be matched to its earlier copy; without
  // this call, repeated launches would pile up duplicates.
  LocalNotifications::CancelAll();
  // The shorter list sets the count: three texts and two delays schedule two notifications.
  size_t n = std::min(Allnotificaiontexts.size(), AllTimervalueinhrs.size());
  for (size_t i = 0; i < n; ++i) {
    Notificationindexvalue = static_cast<int>(i);
    Timervalueinhrs = AllTimervalueinhrs[i];
    content = Allnotificaiontexts[i];
    SetNotifications("General");
  }
}

void NotificationHandler::SetNotifications(const std::string& /*NotificationType*/) {
  LocalNotifications::Notification n;
  n.id = randomIdentifier();
  // In 64 bits: hours in milliseconds leave 32 bits after about 24 days.
  n.delayMs = static_cast<std::int64_t>(Timervalueinhrs) * 60 * 60 * 1000;
  n.title = engine::Application::productName;
  n.message = " " + content;
  n.sound = n.vibrate = n.lights = true;
  n.smallIcon = "bell";
  n.smallIconColor = {0.0f, 0.5f, 0.0f, 1.0f};
  n.largeIcon = "app_icon";
  n.ticker = "Ticker";
  LocalNotifications::Schedule(n);
}

}  // namespace rr
