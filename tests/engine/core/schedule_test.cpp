/*
 * Drives delayed calls and coroutine sequences on one component through the main loop, checking
 * which clock each follows and what cancelling, deactivating and destroying do to them. A sequence
 * runs to its first wait inside StartSequence and goes on only as frames run. Deactivating the
 * object ends its sequences but leaves its invokes pending.
 */
#include "core_fixture.h"

using namespace engine;

namespace {
class Timed : public Component {
 public:
  int fired = 0;
  int repeats = 0;
  std::vector<std::string> steps;
  void Fire() { ++fired; }
  void Tick() { ++repeats; }

  Sequence Scaled() {
    steps.push_back("begin");
    co_await WaitForSeconds(1.0f);
    steps.push_back("scaled");
  }
  Sequence Unscaled() {
    co_await WaitForSecondsRealtime(1.0f);
    steps.push_back("unscaled");
  }
  Sequence Inner() {
    co_await NextFrame();
    steps.push_back("inner");
  }
  // co_return is what makes this a coroutine, since it has nothing to wait for.
  Sequence Now() {
    steps.push_back("now");
    co_return;
  }
  // Started with fired at 0, this logs "now" and "after now" at once, "inner" and "outer" once the
  // next-frame wait is over, and "condition" only after a test raises fired.
  Sequence Outer() {
    co_await Now();  // ends without waiting: the outer one goes straight on
    steps.push_back("after now");
    co_await Inner();
    steps.push_back("outer");
    co_await WaitUntil([this] { return fired > 0; });
    steps.push_back("condition");
  }
};
}  // namespace

TEST_F(CoreTest, InvokeFollowsGameTimeAndStandsStillAtScaleZero) {
  GameObject* go = GameObject::Create("t");
  Timed* t = go->AddComponent<Timed>();
  t->Invoke(&Timed::Fire, 1.0f);
  EXPECT_TRUE(t->IsInvoking(&Timed::Fire));
  EXPECT_FALSE(t->IsInvoking(&Timed::Tick));
  Time::timeScale = 0.0f;
  // 120 frames are about 2 s of real time, twice the delay, so only the zero scale can be holding
  // the call back.
  MainLoop::RunFrames(120);
  EXPECT_EQ(t->fired, 0);
  Time::timeScale = 1.0f;
  MainLoop::RunSeconds(1.05f);
  EXPECT_EQ(t->fired, 1);
  EXPECT_FALSE(t->IsInvoking());
}

TEST_F(CoreTest, InvokeSurvivesDeactivationButNotDestructionOrCancel) {
  GameObject* go = GameObject::Create("t");
  Timed* t = go->AddComponent<Timed>();
  t->Invoke(&Timed::Fire, 0.5f);
  t->InvokeRepeating(&Timed::Tick, 0.1f, 0.1f);
  go->SetActive(false);  // hidden pages rely on their calls still arriving
  MainLoop::RunSeconds(0.55f);
  EXPECT_EQ(t->fired, 1);
  // Ticks fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s. Four are enough, so rounding to whole frames
  // cannot fail the test.
  EXPECT_GE(t->repeats, 4);
  t->CancelInvoke(&Timed::Tick);
  int r = t->repeats;
  MainLoop::RunSeconds(0.5f);
  EXPECT_EQ(t->repeats, r);
  t->Invoke(&Timed::Fire, 0.2f);
  Destroy(go);
  MainLoop::RunSeconds(0.5f);  // nothing calls into the destroyed object
}

TEST_F(CoreTest, SequencesUseScaledOrUnscaledWaits) {
  GameObject* go = GameObject::Create("t");
  Timed* t = go->AddComponent<Timed>();
  t->StartSequence(t->Scaled());
  t->StartSequence(t->Unscaled());
  EXPECT_EQ(t->steps, (std::vector<std::string>{"begin"}));  // runs at once to the first wait
  Time::timeScale = 0.0f;
  MainLoop::RunSeconds(0.0f);
  MainLoop::RunFrames(70);  // 70/60 s of real time
  EXPECT_EQ(t->steps, (std::vector<std::string>{"begin", "unscaled"}));
  Time::timeScale = 1.0f;
  // The frames at scale zero used up none of the scaled wait, so it still needs its full second
  // here.
  MainLoop::RunSeconds(1.02f);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"begin", "unscaled", "scaled"}));
}

TEST_F(CoreTest, NestedSequencesConditionsAndStopping) {
  GameObject* go = GameObject::Create("t");
  Timed* t = go->AddComponent<Timed>();
  SequenceHandle h = t->StartSequence(t->Outer());
  EXPECT_TRUE(h.running());
  EXPECT_EQ(t->steps, (std::vector<std::string>{"now", "after now"}));
  frames(2);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"now", "after now", "inner", "outer"}));
  t->fired = 1;
  frames(1);
  EXPECT_EQ(t->steps.back(), "condition");
  EXPECT_FALSE(h.running());

  SequenceHandle s = t->StartSequence(t->Scaled());
  s.stop();
  MainLoop::RunSeconds(1.5f);
  // The stopped sequence had already logged "begin" when it started, so only the step after its
  // wait must be absent.
  EXPECT_NE(t->steps.back(), "scaled");

  // Stopped while the inner one waits: neither goes on.
  t->steps.clear();
  // fired is still 1 from above, so the condition would not hold this run back: only the stop
  // keeps "inner" and the later steps out.
  SequenceHandle o = t->StartSequence(t->Outer());
  o.stop();
  frames(3);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"now", "after now"}));
}

TEST_F(CoreTest, SequencesEndWhenTheirObjectIsDeactivated) {
  GameObject* go = GameObject::Create("t");
  Timed* t = go->AddComponent<Timed>();
  SequenceHandle h = t->StartSequence(t->Scaled());
  go->SetActive(false);
  EXPECT_FALSE(h.running());
  // Reactivating does not revive the sequence: 1.5 s outlasts its 1 s wait, yet "scaled" is never
  // logged.
  go->SetActive(true);
  MainLoop::RunSeconds(1.5f);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"begin"}));
  go->SetActive(false);
  EXPECT_FALSE(t->StartSequence(t->Scaled()).running());  // refused on an inactive object
}
