#include <cmath>

#include "tween_fixture.h"

using namespace engine;

namespace {

// A page-like component whose animation callbacks call into itself.
class Panel : public Component {
 public:
  float alpha = 0.0f;
  int completions = 0;
  static inline int alive = 0;
  Panel() { ++alive; }
  ~Panel() override { --alive; }
  void Fade() {
    Tween::Value(gameObject(), 0.0f, 1.0f, 1.0f)
        .setOnUpdate([this](float v) {
          EXPECT_GT(alive, 0);
          alpha = v;
        })
        .setOnComplete([this] { ++completions; });
  }
};

GameObject* makeAt(const char* name, Vector3 pos, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->setLocalPosition(pos);
  return go;
}

}  // namespace

TEST_F(TweenTest, MovesWriteOnlyTheirAxesInTheirSpace) {
  GameObject* parent = makeAt("parent", {10, 20, 30});
  GameObject* child = makeAt("child", {1, 2, 3}, parent->transform());
  Tween::MoveY(child, 0.0f, 0.5f);  // world y
  Tween::MoveLocalX(child, 5.0f, 0.5f);
  frames(2);
  EXPECT_FLOAT_EQ(child->transform()->position().y, 11.0f);  // half way from 22 to 0
  EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(child->transform()->localPosition().z, 3.0f);
  frames(2);
  EXPECT_EQ(child->transform()->position(), Vector3(15, 0, 33));

  // a "to" move starts from wherever the object is when its delay ends
  Tween::MoveLocal(child, Vector3(0, 0, 0), 0.5f).setDelay(0.25f);
  frames(1);
  child->transform()->setLocalPosition({8, 8, 8});
  frames(3);
  EXPECT_EQ(child->transform()->localPosition(), Vector3(4, 4, 4));
}

TEST_F(TweenTest, FromVariantsJumpAtTheCallAndComeBack) {
  // the pop-up slide: local height 1000, 0.4 s, spring
  GameObject* popUp = makeAt("PopUp", {0, -20, 0}, makeAt("canvas", {400, 300, 0})->transform());
  Trace<Vector3> t;
  Tween::MoveLocalFromY(popUp, 1000.0f, 0.4f).setEase(Ease::Spring).setOnUpdate(t.update());
  EXPECT_EQ(popUp->transform()->localPosition(), Vector3(0, 1000, 0));  // before any frame
  frames(2, 0.1f);
  EXPECT_LT(popUp->transform()->localPosition().y, -20.0f);  // the spring overshoots
  frames(3, 0.1f);
  EXPECT_EQ(popUp->transform()->localPosition(), Vector3(0, -20, 0));
  EXPECT_EQ(t.values.back(), Vector3(0, -20, 0));

  // scale-from of x and y keeps z; a delayed one still jumps at the call
  GameObject* btn = GameObject::Create("CloseBtn");
  btn->transform()->setLocalScale({1, 1, 2});
  Tween::ScaleFrom(btn, Vector2(0, 0), 0.5f).setDelay(2.5f).setEase(Ease::Spring);
  EXPECT_EQ(btn->transform()->localScale(), Vector3(0, 0, 2));
  frames(20);
  EXPECT_EQ(btn->transform()->localScale(), Vector3(0, 0, 2));
  frames(4);
  EXPECT_EQ(btn->transform()->localScale(), Vector3(1, 1, 2));

  // world move-from on one axis, as the slide-in of a scene object uses it
  GameObject* card = makeAt("card", {3, 4, 5});
  Tween::MoveFromY(card, 4.0f + 1000.0f, 0.5f);
  EXPECT_EQ(card->transform()->position(), Vector3(3, 1004, 5));
  frames(4);
  EXPECT_EQ(card->transform()->position(), Vector3(3, 4, 5));
}

TEST_F(TweenTest, ScaleAnimationsReplaceEachOtherWhenTheyStartPlaying) {
  // press effect: shrink, and a delayed grow-back started together; both play
  for (bool growFirst : {false, true}) {
    SCOPED_TRACE(growFirst);
    World::Reset();
    GameObject* btn = GameObject::Create("Btn");
    int shrinkDone = 0, growDone = 0;
    auto grow = [&] {
      Tween::Scale(btn, Vector3(1, 1, 1), 0.25f)
          .setDelay(0.15f)
          .setEase(Ease::OutElastic)
          .setOnComplete([&] { ++growDone; });
    };
    if (growFirst) grow();
    Tween::Scale(btn, Vector3(0.95f, 0.95f, 0.95f), 0.15f).setOnComplete([&] { ++shrinkDone; });
    if (!growFirst) grow();
    frames(9, 1.0f / 60.0f);
    EXPECT_EQ(btn->transform()->localScale(), Vector3(0.95f, 0.95f, 0.95f));
    EXPECT_TRUE(Tween::IsTweening(btn));  // the grow-back is still to come
    frames(15, 1.0f / 60.0f);
    EXPECT_EQ(btn->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(shrinkDone, 1);
    EXPECT_EQ(growDone, 1);
    EXPECT_FALSE(Tween::IsTweening(btn));
  }

  // a shrink replaces an endless pulse at once, without the pulse's completion
  GameObject* el = GameObject::Create("el");
  int pulseDone = 0;
  Tween::Scale(el, Vector2(1.1f, 1.1f), 0.5f).setLoop(LoopMode::PingPong).setOnComplete([&] {
    ++pulseDone;
  });
  Tween::Value(el, 0.0f, 1.0f, 5.0f);  // not a scale animation: untouched
  frames(3);
  Tween::Scale(el, Vector2(0, 0), 0.25f);
  frames(2);
  EXPECT_EQ(el->transform()->localScale(), Vector3(0, 0, 1));
  frames(8);
  EXPECT_EQ(el->transform()->localScale(), Vector3(0, 0, 1));
  EXPECT_EQ(pulseDone, 0);
  EXPECT_EQ(Tween::Count(), 1);  // the value animation goes on
}

TEST_F(TweenTest, PunchAndShakeReturnToTheStartAndLeaveOtherAxesAlone) {
  GameObject* go = GameObject::Create("go");
  go->transform()->setLocalScale({1, 1, 1});
  float peak = 0;
  Tween::PunchScale(go, Vector3(0.1f, 0.1f, 0.1f), 0.5f).setOnUpdate([&](Vector3 s) {
    peak = std::max(peak, s.x);
  });
  frames(30, 1.0f / 60.0f);
  EXPECT_NEAR(peak, 1.1f, 0.01f);
  EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
  EXPECT_FALSE(Tween::IsTweening(go));

  // shake of the x scale only, as a button shake uses it
  go->transform()->setLocalScale({1, 2, 3});
  float lo = 1, hi = 1;
  Tween::ShakeScale(go, Vector3(0.2f, 0, 0), 0.1f)
      .setEase(Ease::OutBounce)
      .setOnUpdate([&](Vector3 s) {
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
        EXPECT_EQ(s.y, 2.0f);
        EXPECT_EQ(s.z, 3.0f);
      });
  frames(8, 1.0f / 60.0f);
  EXPECT_LT(lo, 0.96f);
  EXPECT_GT(hi, 1.1f);
  EXPECT_EQ(go->transform()->localScale(), Vector3(1, 2, 3));

  // an endless punch of the position never completes and stays around its start
  go->transform()->setLocalPosition({5, 5, 5});
  Tween::PunchPosition(go, Vector3(0, 1, 0), 0.25f).setLoop(LoopMode::Loop);
  frames(16);
  EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 5, 5));  // a pass boundary
  EXPECT_TRUE(Tween::IsTweening(go));
}

TEST_F(TweenTest, DeactivationStopsWithoutCompletionAndInactiveObjectsRefuse) {
  GameObject* page = GameObject::Create("page");
  GameObject* el = makeAt("el", {0, 0, 0}, page->transform());
  Panel* panel = el->AddComponent<Panel>();
  panel->Fade();
  Tween::MoveLocalX(el, 8.0f, 1.0f);
  Tween::Value(nullptr, 0.0f, 1.0f, 1.0f);  // unowned: unaffected
  frames(2);
  page->SetActive(false);  // the parent: the child leaves activity with it
  EXPECT_FALSE(Tween::IsTweening(el));
  EXPECT_EQ(Tween::Count(), 1);
  page->SetActive(true);
  frames(10);
  EXPECT_FLOAT_EQ(panel->alpha, 0.25f);  // frozen where it was, not resumed
  EXPECT_FLOAT_EQ(el->transform()->localPosition().x, 2.0f);
  EXPECT_EQ(panel->completions, 0);

  // started while inactive: nothing at all, not even the jump of a from-variant
  el->SetActive(false);
  auto h = Tween::MoveLocalFromY(el, 1000.0f, 0.5f).setOnComplete([] { FAIL(); });
  Tween::Scale(el, Vector3(0, 0, 0), 0.5f);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(h.id(), TweenId::None);
  EXPECT_EQ(el->transform()->localPosition().y, 0.0f);
  EXPECT_FALSE(Tween::IsTweening(el));
  el->SetActive(true);
  frames(5);
  EXPECT_EQ(el->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, DestroyedOwnersAndComponentsAreNeverCalled) {
  // destroying the object
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Panel>()->Fade();
  Tween::Scale(a, Vector3(2, 2, 2), 1.0f);
  frames(1);
  Destroy(a);
  EXPECT_FALSE(Tween::IsTweening(a));
  frames(10);
  EXPECT_EQ(Panel::alive, 0);

  // destroying the component whose callbacks the animation calls; the object lives on
  GameObject* b = GameObject::Create("b");
  Panel* p = b->AddComponent<Panel>();
  p->Fade();
  auto move = Tween::MoveX(b, 5.0f, 1.0f);
  frames(1);
  Destroy(p);
  frames(1);  // gone at the end of this frame
  EXPECT_EQ(Panel::alive, 0);
  frames(10);  // would call into it here
  EXPECT_FALSE(Tween::IsTweening(b));
  EXPECT_FALSE(move.running());
  EXPECT_FALSE(move.timeLeft() > 0);

  // handles outlive everything safely
  GameObject* c = GameObject::Create("c");
  auto h = Tween::Scale(c, Vector3(0, 0, 0), 1.0f).setOnComplete([] { FAIL(); });
  World::Reset();
  h.setDelay(1).setEase(Ease::OutBack).complete();
  h.cancel();
  Tween::Complete(h.id());
  frames(10);
  EXPECT_EQ(Tween::Count(), 0);
}

namespace {
// Stops an animation from Update the way a page does, finishing it if it was due.
class Stopper : public Component {
 public:
  TweenId target = TweenId::None;
  bool wasDue = false;
  float stopAt = 0;
  void Update() override {
    if (target == TweenId::None || Time::time < stopAt - 1e-6f) return;
    wasDue = Tween::EndsThisFrame(target);
    if (wasDue)
      Tween::Complete(target, false);
    else
      Tween::Cancel(target);
    target = TweenId::None;
  }
};
}  // namespace

TEST_F(TweenTest, CompleteAppliesTheEndAtOnceAndEndsThisFrameTellsWhatIsDue) {
  GameObject* go = GameObject::Create("go");
  Trace<float> t;
  auto h = Tween::Value(go, 0.0f, 1.0f, 0.5f)
               .setDelay(0.25f)
               .setOnUpdate(t.update())
               .setOnComplete(t.done());
  EXPECT_FLOAT_EQ(h.timeLeft(), 0.75f);
  frames(3);
  EXPECT_FLOAT_EQ(Tween::TimeLeft(h.id()), 0.375f);
  Tween::Complete(h.id(), false);
  EXPECT_EQ(t.values, (std::vector<float>{0.0f, 0.25f, 1.0f}));  // the start as the delay ends
  EXPECT_EQ(t.completions, 0);
  EXPECT_FALSE(h.running());

  // completing a delayed move puts the object at its target right away
  Tween::MoveLocal(go, Vector3(1, 2, 3), 1.0f).setDelay(5).complete();
  EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));

  // stop requests from Update: one in the frame the animation ends, one a frame before
  for (int lateBy : {0, 1}) {
    SCOPED_TRACE(lateBy);
    Trace<float> v;
    Stopper* s = go->AddComponent<Stopper>();
    s->target = Tween::Value(nullptr, 0.0f, 1.0f, 0.5f)
                    .setOnUpdate(v.update())
                    .setOnComplete(v.done())
                    .id();
    s->stopAt = Time::time + 0.5f - 0.125f * lateBy;
    frames(6);
    EXPECT_EQ(s->wasDue, lateBy == 0);
    EXPECT_EQ(v.values.back(), lateBy == 0 ? 1.0f : 0.5f);
    EXPECT_EQ(v.completions, 0);
    Destroy(s);
    frames(1);
  }
}
