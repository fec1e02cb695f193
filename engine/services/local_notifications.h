#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

// The local-notification service on the desktop. The schedule is the file
// "reminders.json" in the data folder, so it outlives the run that made it, as pending
// notifications outlive an app on a phone. Main thread only.
class LocalNotifications {
 public:
  struct Notification {
    int id = 0;
    std::int64_t delayMs = 0;
    std::string title;
    std::string message;
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string smallIcon = "bell";
    Color smallIconColor;
    std::string largeIcon;
    std::string ticker;
  };
  struct Scheduled {
    Notification notification;
    std::int64_t dueMs = 0;  // milliseconds since 1970-01-01 UTC
  };

  // While a Batch lives the schedule is kept in memory (All and Pending see every change
  // at once) and the outermost Batch's end writes it in one go; Schedule and CancelAll
  // return true in it, and the end says when the file could not be written. A launch
  // replaces the whole schedule, one reminder after another, and gets one write for it.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };

  // Empty: Application::persistentDataPath.
  static inline std::filesystem::path dataDir;
  static std::filesystem::path SchedulePath();

  // Both return false when the schedule cannot be written; an error line says so at the
  // first failure, not at every one that follows.
  static bool CancelAll();
  // Due `delayMs` after now.
  static bool Schedule(const Notification& n);

  // Everything in the schedule, in due order (an unreadable file reads as empty, with
  // an error line); Pending leaves out what fell due before `nowMs`.
  static std::vector<Scheduled> All();
  static std::vector<Scheduled> Pending(std::int64_t nowMs);
  static std::int64_t NowMs();
};

}  // namespace engine
