#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/services/analytics_app.h"

namespace rr {

// The single entry to analytics and crash reporting: brings the service up once, before
// its first frame, and forwards named events with one text parameter. Events sent
// before the service is up, or in a run where it failed to come up, are dropped.
class FirebaseController : public engine::Component {
 public:
  // What the dependency check's answer sets up, on the main thread, once the check's
  // worker has posted it there; a controller gone by then drops the answer.
  struct ServiceState {
    std::shared_ptr<engine::AnalyticsApp> app;
    std::atomic<bool> IsFirebaseInitialized{false};
    int isFirebaseInit = -1;
  };
  static constexpr int kInitSuccess = 0;

  static inline engine::Ref<FirebaseController> Instance;

  std::shared_ptr<ServiceState> state = std::make_shared<ServiceState>();
  std::string topic = "TestTopic";

  FirebaseController() = default;
  FirebaseController(const FirebaseController& o) : Component(o), topic(o.topic) {}

  void Awake() override;
  void Start() override;
  void LogFirebaseEvent(const std::string& _log, const std::string& paramname,
                        const std::string& value);
  bool IsFirebaseInitialized() const {
    return state->IsFirebaseInitialized.load(std::memory_order_acquire);
  }

 private:
  static void InitializeFirebase(ServiceState& s);
};

}  // namespace rr
