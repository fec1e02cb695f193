#include "engine/core/main_thread_queue.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core_fixture.h"

using namespace engine;

namespace {

// Posted from another thread, for owners in every state: what runs, runs at the start of
// the next frame, in posting order, before any component's Update; what belongs to an
// owner that has gone by then is dropped and never touches it.
TEST_F(CoreTest, WorkFromAnotherThreadRunsNextFrameUnlessItsOwnerHasGone) {
  auto* rec = GameObject::Create("watcher")->AddComponent<Recorder>();
  GameObject* doomed = GameObject::Create("doomed");
  auto request = std::make_shared<int>(0);
  struct Case {
    const char* name;
    CancelToken owner;
  };
  const std::vector<Case> cases = {
      {"nobody's", CancelToken()},
      {"a live object's", CancelToken(*rec)},
      {"a destroyed object's", CancelToken(*doomed)},
      {"a request let go", CancelToken(request)},
      {"a live object's again", CancelToken(*rec->gameObject())},
  };
  Destroy(doomed);
  request.reset();
  frames(1);

  std::vector<std::string> ran;
  int updatesSeen = -1;
  const int updatesBefore = rec->updateCount;
  std::thread worker([&] {
    for (const Case& c : cases)
      MainThreadQueue::Post(c.owner, [&ran, &updatesSeen, rec, name = c.name] {
        ran.push_back(name);
        updatesSeen = rec->updateCount;
      });
  });
  worker.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs between frames";
  frames(1);
  EXPECT_EQ(ran,
            (std::vector<std::string>{"nobody's", "a live object's", "a live object's again"}));
  EXPECT_EQ(updatesSeen, updatesBefore) << "posted work runs before the frame's components";
  frames(1);
  EXPECT_EQ(ran.size(), 3u) << "each runs once";
}

}  // namespace
