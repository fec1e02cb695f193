#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "engine/services/crash_reporter.h"
#include "tests/src/services/services_fixture.h"
#include "tests/support/http_test_server.h"

namespace {

namespace fs = std::filesystem;
using engine::AnalyticsService;
using rr::FirebaseController;

class AnalyticsTest : public ServicesTest {};

// The check takes a while: what the game sends meanwhile is gone for good, and what
// it sends once the main thread sees the service up is recorded and logged. Polling the
// flag from frames (no join) is what ThreadSanitizer checks here.
TEST_F(AnalyticsTest, EventsBeforeTheCheckCompletesAreDroppedForGood) {
  AnalyticsService::config().checkLatencyMs = 150;
  launchAlone();
  ASSERT_TRUE(FirebaseController::Instance);
  FirebaseController::Instance->LogFirebaseEvent("InGame_1", "", "");
  EXPECT_FALSE(analyticsUp());
  ASSERT_TRUE(framesUntil(analyticsUp));
  // The worker's writes arrive with the flag.
  EXPECT_EQ(FirebaseController::Instance->state->isFirebaseInit, FirebaseController::kInitSuccess);
  ASSERT_TRUE(FirebaseController::Instance->state->app);
  frames(5);
  FirebaseController::Instance->LogFirebaseEvent("LC_1", "", "");
  EXPECT_EQ(eventNames(), std::vector<std::string>{"LC_1"});
  EXPECT_EQ(loggedNames(), std::vector<std::string>{"LC_1"});

  std::ifstream in(dir_ / "events.jsonl");
  std::string line;
  std::getline(in, line);
  auto j = nlohmann::json::parse(line);
  EXPECT_EQ(j.at("parameters"), nlohmann::json::parse(R"([{"name":"","value":""}])"));
  EXPECT_EQ(j.at("time").get<std::string>().size(), 24u) << j.at("time");
}

// A controller gone before its check completes leaves nothing behind to touch.
TEST_F(AnalyticsTest, ControllerDestroyedBeforeTheCheckCompletesIsHarmless) {
  AnalyticsService::config().checkLatencyMs = 100;
  launchAlone();
  engine::World::Reset();
  AnalyticsService::WaitForCheck();
  EXPECT_FALSE(FirebaseController::Instance);
}

// With an endpoint set, the events also go out in batches, in order, as JSON arrays of
// the event log's objects.
TEST_F(AnalyticsTest, EventsArePostedInBatchesToTheEndpoint) {
  HttpTestServer server;
  server.route("/collect", 204, "");
  AnalyticsService::config().endpoint = server.url("/collect");
  AnalyticsService::config().batchSize = 3;
  launchAlone();
  ASSERT_TRUE(framesUntil(analyticsUp));
  for (const char* e : {"InGame_1", "LC_1", "InGame_2", "LF_2"})
    FirebaseController::Instance->LogFirebaseEvent(e, "", "");
  ASSERT_TRUE(framesUntil([&] { return !server.bodies("/collect").empty(); }));
  frames(10);
  auto bodies = server.bodies("/collect");
  ASSERT_EQ(bodies.size(), 1u) << "the fourth event waits for its batch";
  auto batch = nlohmann::json::parse(bodies[0]);
  ASSERT_EQ(batch.size(), 3u);
  EXPECT_EQ(batch[0]["name"], "InGame_1");
  EXPECT_EQ(batch[2]["name"], "InGame_2");
  EXPECT_EQ(batch[1]["parameters"], nlohmann::json::parse(R"([{"name":"","value":""}])"));
}

struct Unavailable {
  const char* name;
  void (*arrange)(const fs::path& dir);
};

TEST_F(AnalyticsTest, UnavailableServiceDropsEverything) {
  const Unavailable cases[] = {
      {"switched off", [](const fs::path&) { AnalyticsService::config().enabled = false; }},
      {"no data folder", [](const fs::path&) { engine::Application::persistentDataPath.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    endRun();
    AnalyticsService::config() = {};
    fs::remove_all(dir_ / "events.jsonl");
    c.arrange(dir_);
    launchAlone();
    AnalyticsService::WaitForCheck();
    frames(3);
    ASSERT_TRUE(FirebaseController::Instance);
    FirebaseController::Instance->LogFirebaseEvent("LC_2", "", "");
    EXPECT_FALSE(analyticsUp());
    EXPECT_FALSE(engine::AnalyticsApp::DefaultInstance());
    EXPECT_FALSE(engine::CrashReporter::installed());
    EXPECT_FALSE(fs::is_regular_file(dir_ / "events.jsonl"));
    engine::Application::persistentDataPath = dir_;
  }
}

TEST_F(AnalyticsTest, NamesTheServiceRefusesAreLoggedAndSwallowed) {
  launchAlone();
  ASSERT_TRUE(framesUntil(analyticsUp));
  FirebaseController::Instance->LogFirebaseEvent("not a name", "", "");
  FirebaseController::Instance->LogFirebaseEvent("WatchVideo_Resume", "", "");
  EXPECT_EQ(eventNames(), std::vector<std::string>{"WatchVideo_Resume"});
}

// A fatal signal in a child that runs the game's first scene leaves a report; the next
// launch records it once as an event and moves the report aside.
TEST_F(AnalyticsTest, CrashInAChildIsReportedByTheNextLaunch) {
  struct Case {
    const char* name;
    int signal;
    void (*crash)();
  };
  const Case cases[] = {
      {"null write", SIGSEGV,
       [] {
         volatile int* p = nullptr;
         *p = 1;
       }},
      {"abort", SIGABRT, [] { std::abort(); }},
      {"uncaught exception", SIGABRT,
       [] {
         // On a thread of its own: the test framework would catch it on this one.
         std::thread([] { throw std::runtime_error("bike fell through"); }).join();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    endRun();
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      launchAlone();
      if (!framesUntil(analyticsUp)) _exit(3);
      c.crash();
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    fs::path report = engine::CrashReporter::ReportPath(dir_);
    ASSERT_TRUE(fs::is_regular_file(report));
    {
      std::ifstream in(report);
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_NE(text.find("version: "), std::string::npos) << text;
      EXPECT_NE(text.find("backtrace:\n"), std::string::npos) << text;
      if (c.signal == SIGSEGV) {
        EXPECT_NE(text.find("signal: SIGSEGV (11)"), std::string::npos) << text;
      }
    }

    launchAlone();
    ASSERT_TRUE(framesUntil(analyticsUp));
    auto events = engine::AnalyticsApp::DefaultInstance()->RecentEvents(10);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "crash_report");
    ASSERT_GE(events[0].parameters.size(), 2u);
    EXPECT_EQ(events[0].parameters[0].value, c.signal == SIGSEGV ? "SIGSEGV" : "SIGABRT");
    EXPECT_FALSE(fs::exists(report));
    EXPECT_TRUE(fs::is_regular_file(dir_ / "crash-reports" / events[0].parameters[1].value));
    if (std::string(c.name) == "uncaught exception") {
      ASSERT_EQ(events[0].parameters.size(), 3u);
      EXPECT_EQ(events[0].parameters[2].value, "bike fell through");
    }

    relaunch();
    ASSERT_TRUE(framesUntil(analyticsUp));
    EXPECT_TRUE(engine::AnalyticsApp::DefaultInstance()->RecentEvents(10).empty());
    fs::remove_all(dir_ / "crash-reports");
    fs::remove(dir_ / "events.jsonl");
  }
}

}  // namespace
