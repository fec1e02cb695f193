#pragma once
#include <atomic>
#include <string>

#include "engine/core/component.h"

namespace rr {

// The single entry to analytics: named events with one text parameter, dropped until
// the service is up.
class FirebaseController : public engine::Component {
 public:
  static inline engine::Ref<FirebaseController> Instance;

  std::atomic<bool> IsFirebaseInitialized{false};
  std::string topic = "TestTopic";

  FirebaseController() = default;
  FirebaseController(const FirebaseController& o) : Component(o) {}

  void Awake() override;
  void LogFirebaseEvent(const std::string& _log, const std::string& paramname,
                        const std::string& value);
};

}  // namespace rr
