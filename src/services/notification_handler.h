#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace rr {

// Schedules the reminder notifications at every launch: the reminders of the launch
// before are cancelled first, then every text is scheduled with the delay of the same
// index, so one launch leaves one reminder a day for the next fourteen days.
class NotificationHandler : public engine::Component {
 public:
  static inline engine::Ref<NotificationHandler> Instance;
  static constexpr const char* kStopNotification = "Stopnotification";
  static constexpr const char* kNotificationTimerIndex = "Notificationtimerindex";

  std::string title;
  std::string content;
  std::vector<std::string> Allnotificaiontexts;
  std::vector<int> AllTimervalueinhrs = {24,  48,  72,  96,  120, 144, 168,
                                         192, 216, 240, 264, 288, 312, 336};
  int Timervalueinhrs = 10;
  int Notificationindexvalue = 0;

  void Awake() override;
  void SetNotifications(const std::string& NotificationType);
};

}  // namespace rr
