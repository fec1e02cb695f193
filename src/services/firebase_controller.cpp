/*
 * Checks the analytics dependencies off the main thread, then turns collection on from the main
 * thread and forwards events. Start hands the shared state to the check's callback, and
 * InitializeFirebase fills it in. LogFirebaseEvent drops events until that state's ready flag is
 * set.
 */
#include "src/services/firebase_controller.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/services/analytics_service.h"

namespace rr {

using engine::AnalyticsService;
using engine::DependencyStatus;

void FirebaseController::Awake() {
  Instance = this;
}

void FirebaseController::Start() {
  // The callbacks hold the state itself, so they reach it without going through a controller that
  // may be gone.
  std::shared_ptr<ServiceState> s = state;
  engine::CancelToken owner(*this);
  AnalyticsService::CheckAndFixDependenciesAsync([s, owner](DependencyStatus status) {
    // The service's worker thread: the answer is taken in on the main thread, for this
    // controller while it lives.
    engine::MainThreadQueue::Post(owner, [s, status] {
      if (status != DependencyStatus::Available) {
        engine::Log::Warning("analytics: dependencies ", engine::DependencyStatusName(status),
                             "; no events or crash reports in this run");
        return;
      }
      s->app = engine::AnalyticsApp::DefaultInstance();
      InitializeFirebase(*s);
    });
  });
}

void FirebaseController::InitializeFirebase(ServiceState& s) {
  s.isFirebaseInit = kInitSuccess;
  if (!s.app) return;
  try {
    s.app->SetAnalyticsCollectionEnabled(true);
    s.app->SetCrashCollectionEnabled(true);
    // Stored last: a throw above leaves events off, and the release pairs with the acquire load in
    // IsFirebaseInitialized.
    s.IsFirebaseInitialized.store(true, std::memory_order_release);
  } catch (const std::exception& e) {
    engine::Log::Error("analytics: initialisation failed: ", e.what());
  }
}

void FirebaseController::LogFirebaseEvent(const std::string& _log, const std::string& paramname,
                                          const std::string& value) {
  // A set flag also means app was not null, so it is used below without a test.
  if (!IsFirebaseInitialized()) return;
  try {
    state->app->LogEvent(_log, {{paramname, value}});
  } catch (const std::exception& e) {
    engine::Log::Warning("analytics: event \"", _log, "\" not logged: ", e.what());
  }
}

}  // namespace rr
