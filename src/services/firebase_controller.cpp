#include "src/services/firebase_controller.h"

#include "engine/core/log.h"

namespace rr {

// The analytics service itself arrives with the platform services; until it is up
// every event is dropped, as the service's own contract says.

void FirebaseController::Awake() {
  Instance = this;
}

void FirebaseController::LogFirebaseEvent(const std::string& _log, const std::string& paramname,
                                          const std::string& value) {
  if (!IsFirebaseInitialized) return;
  engine::Log::Debug("analytics event ", _log, " ", paramname, "=", value);
}

}  // namespace rr
