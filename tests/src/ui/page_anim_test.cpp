/*
 * Steps page show and hide animations through a simulated main loop and checks the positions,
 * scales, colours and fill amounts they leave behind. Each test adds elements to an inactive page,
 * sets their tween fields, then opens the page, which wakes the elements and lets the handler
 * collect them; after that it calls show and hide on the handler and runs frames in between. The
 * fields belong before the opening, since the hidden start values are already in place when it
 * returns. Time advances in fixed steps, so the expected moments follow from delays and durations
 * by plain arithmetic.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/ui/page_anim_handler.h"
#include "src/ui/tween_handler.h"

using namespace engine;
using namespace rr;

namespace {

// At this step 0.1 s is six frames and 0.2 s is twelve, which the frame counts in the tests rely
// on.
constexpr float kFrame = 1.0f / 60.0f;

class PageAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The echo setting outlives the fixture, so TearDown has to turn it back on.
    Log::setEcho(false);
    World::Reset();
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    page = GameObject::Create("Page", canvas->transform());
    page->AddComponent<RectTransform>()->StretchToParent();
    page->SetActive(false);  // elements are set up before they first wake
  }
  void TearDown() override {
    World::Reset();
    // The time scale is global and is put back to 1 for whatever test runs next.
    Time::timeScale = 1.0f;
    Log::setEcho(true);
  }

  // Exactly one of image and text is set, as isText in Add decides; the other is null.
  struct Element {
    GameObject* go;
    RectTransform* rect;
    TweenHandler* tween;
    Image* image;
    Text* text;
  };
  // Gives each element the same shown position, (120, -40), and a 0.5 s duration, which the tests
  // take as known. The colour channels all differ, so a fade that touched more than alpha would
  // show up. A null parent means the page itself.
  Element Add(e_EffectType effect, bool isText = false, Transform* parent = nullptr) {
    GameObject* go =
        GameObject::Create("El" + std::to_string(count++), parent ? parent : page->transform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->sizeDelta = {200, 80};
    rect->setAnchoredPosition({120, -40});
    Image* img = nullptr;
    Text* txt = nullptr;
    if (isText) {
      txt = go->AddComponent<Text>("Label");
      txt->color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    } else {
      img = go->AddComponent<Image>();
      img->color = Color(0.9f, 0.5f, 0.1f, 0.7f);
      img->type = Image::Type::Filled;
    }
    auto* tw = go->AddComponent<TweenHandler>();
    tw->m_EffectType = effect;
    tw->mb_IsText = isText;
    tw->mf_Time = 0.5f;
    return {go, rect, tw, img, txt};
  }
  // The handler is added while the page is still inactive, so that activation finds it in place
  // and the elements' fields already set.
  PageAnimHandler* Open() {
    auto* anim = page->AddComponent<PageAnimHandler>();
    page->SetActive(true);
    return anim;
  }
  static void Run(float seconds) { MainLoop::RunSeconds(seconds, kFrame); }

  Canvas* canvas = nullptr;
  GameObject* page = nullptr;
  int count = 0;
};

TEST_F(PageAnimTest, EachEffectStartsHiddenAndShowsAndHidesForwardAndReverse) {
  struct Case {
    e_SlideFrom from;
    Vector2 hidden;
  };
  // A slide moves one axis to 1500 or -1500 and keeps the other as authored: from the left, (120,
  // -40) hides at (-1500, -40); from above, at (120, 1500). None stays where it is.
  const Case slides[] = {{e_SlideFrom::Left, {-1500, -40}},
                         {e_SlideFrom::Right, {1500, -40}},
                         {e_SlideFrom::Up, {120, 1500}},
                         {e_SlideFrom::Down, {120, -1500}},
                         {e_SlideFrom::None, {120, -40}}};
  std::vector<Element> slideEls;
  for (const Case& c : slides) {
    Element e = Add(e_EffectType::Slide);
    e.tween->m_SlideFrom = c.from;
    // The show ends at 0.2 + 0.5 = 0.7 s: the check at 0.15 s falls inside the delay, the ones at
    // 0.85 s after the end.
    e.tween->mf_Delay = 0.2f;
    slideEls.push_back(e);
  }
  Element scale = Add(e_EffectType::Scale);
  Element fadeText = Add(e_EffectType::AlphaFade, true);
  // Differs from the authored alpha of 0.8, so the later check can tell a fade to mf_AlphaVal from
  // a return to the original colour.
  fadeText.tween->mf_AlphaVal = 0.9f;
  Element fadeImage = Add(e_EffectType::AlphaFade);
  fadeImage.tween->mf_AlphaVal = 0.6f;
  Element fill = Add(e_EffectType::ImageFill);
  fill.tween->mf_FillVal = 0.75f;
  Element bg = Add(e_EffectType::Slide);
  bg.tween->mb_isBG = true;
  bg.tween->mb_WithAlphaFade = true;
  bg.tween->mf_AlphaVal = 0.5f;
  PageAnimHandler* anim = Open();

  // Hidden on activation.
  for (size_t i = 0; i < slideEls.size(); ++i) {
    EXPECT_EQ(slideEls[i].rect->anchoredPosition(), slides[i].hidden) << i;
    // mv_PosVec keeps the authored position while the rect sits at its hidden place; the show has
    // to return there.
    EXPECT_EQ(slideEls[i].tween->mv_PosVec, Vector2(120, -40));
  }
  EXPECT_EQ(scale.go->transform()->localScale(), Vector3(0, 0, 0));
  EXPECT_EQ(fadeText.text->color, Color(0.2f, 0.4f, 0.6f, 0.0f));
  EXPECT_EQ(fadeText.tween->mc_Originalcolor, Color(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_EQ(fadeImage.image->color, Color(0.9f, 0.5f, 0.1f, 0.0f));
  EXPECT_EQ(fill.image->fillAmount, 0.0f);
  EXPECT_EQ(bg.image->color.a, 0.0f);
  EXPECT_FALSE(bg.image->enabled());

  anim->Call_TweenIn();
  EXPECT_TRUE(bg.image->enabled()) << "a background comes on at once, not after its delay";
  Run(0.15f);
  EXPECT_EQ(slideEls[0].rect->anchoredPosition(), Vector2(-1500, -40)) << "still in its delay";
  Run(0.7f);
  for (auto& e : slideEls) EXPECT_EQ(e.rect->anchoredPosition(), Vector2(120, -40));
  // Hiding set z to 0 and the show drives x and y, so z is still 0 here.
  EXPECT_EQ(scale.go->transform()->localScale(), Vector3(1, 1, 0)) << "depth scale untouched";
  EXPECT_EQ(fadeText.text->color, Color(0.2f, 0.4f, 0.6f, 0.9f));
  EXPECT_EQ(fadeImage.image->color.a, 0.6f);
  EXPECT_EQ(fill.image->fillAmount, 0.75f);
  EXPECT_EQ(bg.image->color.a, 0.5f);

  anim->Call_TweenOut();
  // No frame has run since the hide was called, so the background must go off at once.
  EXPECT_FALSE(bg.image->enabled());
  Run(0.8f);
  for (size_t i = 0; i < slideEls.size(); ++i)
    EXPECT_EQ(slideEls[i].rect->anchoredPosition(), slides[i].hidden) << i;
  EXPECT_EQ(scale.go->transform()->localScale(), Vector3(0, 0, 0));
  EXPECT_EQ(fadeText.text->color, Color(0.2f, 0.4f, 0.6f, 0.0f));
  EXPECT_EQ(fadeImage.image->color, Color(0.9f, 0.5f, 0.1f, 0.0f));
  EXPECT_EQ(fill.image->fillAmount, 0.0f);
  EXPECT_EQ(bg.image->color.a, 0.0f);
  EXPECT_TRUE(page->activeSelf()) << "hiding leaves the page active";
}

// The forward image fade lasts 0.6 - 0.1 = 0.5 s, so it is running at 0.45 s and done at 0.55 s.
// The hide keeps the full 0.6 s. For the text it follows a 0.3 s reverse delay and ends at 0.9 s:
// untouched at 0.25 s, part way at 0.65 s, at zero by 0.95 s.
TEST_F(PageAnimTest, FadesEndExactlyOnTargetAndTheForwardFadeIsATenthShorter) {
  Element in = Add(e_EffectType::AlphaFade);
  in.tween->effectType = Ease::OutElastic;  // overshoots on the way
  in.tween->mf_AlphaVal = 0.8f;
  in.tween->mf_Time = 0.6f;
  Element txt = Add(e_EffectType::AlphaFade, true);
  txt.tween->effectType = Ease::InOutBack;
  txt.tween->mf_AlphaVal = 1.0f;
  txt.tween->mf_Time = 0.6f;
  txt.tween->mf_RevDelay = 0.3f;
  Element snap = Add(e_EffectType::AlphaFade);  // no time left once the tenth is taken off
  snap.tween->mf_Time = 0.08f;
  snap.tween->mf_AlphaVal = 0.9f;
  PageAnimHandler* anim = Open();
  anim->Call_TweenIn();
  // 0.08 - 0.1 leaves a negative duration, and the alpha must still reach its target within two
  // frames.
  Run(2 * kFrame);
  EXPECT_EQ(snap.image->color.a, 0.9f);
  Run(0.45f - 2 * kFrame);
  // OutElastic swings to both sides of the target, so the check asks for a difference rather than
  // a lower value.
  EXPECT_NE(in.image->color.a, 0.8f) << "0.5 s fade still running";
  Run(0.1f);
  EXPECT_EQ(in.image->color.a, 0.8f);
  EXPECT_EQ(txt.text->color.a, 1.0f);

  anim->Call_TweenOut();
  Run(0.25f);
  EXPECT_EQ(txt.text->color.a, 1.0f) << "the text waits out its reverse delay";
  // An image fades out towards the alpha it woke with, then drops to 0 at the end.
  Run(0.3f);
  // This is 0.55 s into the 0.6 s hide; the next check, at 0.65 s, is past its end.
  EXPECT_GT(in.image->color.a, 0.0f);
  Run(0.1f);
  EXPECT_EQ(in.image->color.a, 0.0f);
  EXPECT_GT(txt.text->color.a, 0.0f) << "full 0.6 s after the 0.3 s delay";
  Run(0.3f);
  EXPECT_EQ(txt.text->color.a, 0.0f);
  EXPECT_EQ(txt.text->color.r, 0.2f);
}

// The hide lasts a fixed 0.1 s, not a tenth of mf_Time: a tenth of 2 s would take twelve frames,
// while the scale must reach 0 in the sixth. Neither the 1 s delay nor OutBounce may affect it.
TEST_F(PageAnimTest, ReverseScaleTakesATenthLinearAndIgnoresDelays) {
  Element e = Add(e_EffectType::Scale);
  e.tween->mf_Time = 2.0f;
  e.tween->mf_Delay = 1.0f;
  e.tween->effectType = Ease::OutBounce;
  PageAnimHandler* anim = Open();
  anim->Call_TweenIn();
  // The 1 s delay and the 2 s duration end at 3.0 s.
  Run(3.1f);
  ASSERT_EQ(e.go->transform()->localScale().x, 1.0f);
  anim->Call_TweenOut();
  std::vector<float> seen;
  for (int i = 0; i < 10; ++i) {
    MainLoop::Frame(kFrame);
    seen.push_back(e.go->transform()->localScale().x);
  }
  // Steps of one sixth from the first frame on (0.1 s at 60 fps), ending exactly at 0.
  EXPECT_NEAR(seen[0], 1.0f - 1.0f / 6.0f, 1e-3f);
  for (size_t i = 1; i < 6; ++i) EXPECT_NEAR(seen[i - 1] - seen[i], 1.0f / 6.0f, 1e-3f) << i;
  EXPECT_EQ(seen[5], 0.0f);
  // Four frames past the end the scale must still hold at 0.
  EXPECT_EQ(seen[9], 0.0f);
}

TEST_F(PageAnimTest, ShowingAgainStartsFromTheCurrentValuesOnlyFillRestarts) {
  Element slide = Add(e_EffectType::Slide);
  slide.tween->m_SlideFrom = e_SlideFrom::Left;
  Element fill = Add(e_EffectType::ImageFill);
  PageAnimHandler* anim = Open();
  anim->Call_TweenIn();
  Run(0.6f);
  anim->Call_TweenIn();
  Run(2 * kFrame);
  // The slide is already at its shown place, so a show that starts from there has nothing to
  // cover; one that started from the hidden place would still be far to the left after two frames.
  EXPECT_EQ(slide.rect->anchoredPosition(), Vector2(120, -40));
  // Two frames are 1/30 s of a 0.5 s fill: below 0.2 if it began again from zero, still 1 if it
  // did not.
  EXPECT_LT(fill.image->fillAmount, 0.2f);
  Run(0.6f);
  EXPECT_EQ(fill.image->fillAmount, 1.0f);
}

TEST_F(PageAnimTest, ShowAndHideNeverFightAndTheLastOneWins) {
  Element slide = Add(e_EffectType::Slide);
  slide.tween->m_SlideFrom = e_SlideFrom::Right;
  slide.tween->mf_Time = 1.0f;
  Element fade = Add(e_EffectType::AlphaFade);
  fade.tween->mf_Time = 1.0f;
  PageAnimHandler* anim = Open();

  // Hidden while still entering, then shown again before the hide ends: fully shown.
  anim->Call_TweenIn();
  // Counted from the first show, the hide comes at 0.3 s, the second show at 0.6 s and the check
  // at 1.8 s. A fade-out left running would go on writing until 1.3 s, against the show.
  Run(0.3f);
  anim->Call_TweenOut();
  Run(0.3f);
  anim->Call_TweenIn();
  Run(1.2f);
  EXPECT_EQ(slide.rect->anchoredPosition(), Vector2(120, -40));
  EXPECT_EQ(fade.image->color.a, 1.0f);
  // Hide and show in one call (a switcher re-showing the page it just left).
  anim->Call_TweenOut();
  // No frame passes between the two calls, so the hide is cancelled before it has advanced at all.
  anim->Call_TweenIn();
  Run(1.2f);
  EXPECT_EQ(slide.rect->anchoredPosition(), Vector2(120, -40));
  EXPECT_EQ(fade.image->color.a, 1.0f);
  // And the other way round: hidden for good, never popped back by the old show.
  anim->Call_TweenIn();
  Run(0.2f);
  anim->Call_TweenOut();
  // The old show would have ended within 0.8 s of the hide, so 1.5 s is long enough to catch it
  // writing the shown values back.
  Run(1.5f);
  EXPECT_EQ(slide.rect->anchoredPosition(), Vector2(1500, -40));
  EXPECT_EQ(fade.image->color.a, 0.0f);
}

// Runs a call in its Update, as a button press lands in the middle of a frame.
class CallInUpdate : public Component {
 public:
  std::function<void()> fn;
  void Update() override {
    // The exchange empties fn before the call, so it runs once and the callee may set a new one
    // without losing it.
    if (fn) std::exchange(fn, nullptr)();
  }
};

TEST_F(PageAnimTest, AnimationDueInTheFrameOfAStopTakesItsEndFirst) {
  Element fade = Add(e_EffectType::AlphaFade);
  fade.tween->mf_Time = 0.3f;  // forward fade 0.2 s: twelve frames
  fade.tween->mf_AlphaVal = 1.0f;
  fade.tween->effectType = Ease::InExpo;
  PageAnimHandler* anim = Open();
  auto* caller = GameObject::Create("Caller")->AddComponent<CallInUpdate>();
  anim->Call_TweenIn();
  Run(11 * kFrame);
  // Eleven of twelve frames is about 0.917 of the way, where the usual InExpo curve gives 2 to the
  // power -0.83, about 0.56.
  ASSERT_LT(fade.image->color.a, 0.7f) << "InExpo is still far from its end";
  // The call runs in the twelfth frame, so the stop and the fade's end meet. A stop that froze the
  // curve would start the hide near 0.56 instead of 1.
  caller->fn = [anim] { anim->Call_TweenOut(); };  // in the frame the fade is due to end
  MainLoop::Frame(kFrame);
  // The hide begins from the shown alpha instead of jumping from where the curve was.
  EXPECT_GT(fade.image->color.a, 0.9f);
}

TEST_F(PageAnimTest, PulseFollowsTheShowAndAHideBeforeItCancelsIt) {
  Element btn = Add(e_EffectType::Scale);
  btn.tween->LoopAfterTween = true;
  btn.tween->LoopEffectType = Ease::InOutSine;
  btn.tween->mf_Time = 0.3f;
  btn.tween->mf_Delay = 0.2f;
  Element quiet = Add(e_EffectType::Slide);  // LoopAfterTween off: the scheduled call is a no-op
  quiet.tween->m_SlideFrom = e_SlideFrom::None;
  PageAnimHandler* anim = Open();
  anim->Call_TweenIn();
  // The show ends at 0.2 + 0.3 = 0.5 s, when the pulse is due; sampling starts 0.25 s later and
  // covers 90 frames, or 1.5 s.
  Run(0.5f + 0.25f);
  // Both start outside the expected range of 1.0 to 1.1, so the first sample replaces them.
  float top = 0.0f, low = 2.0f;
  for (int i = 0; i < 90; ++i) {
    MainLoop::Frame(kFrame);
    top = std::max(top, btn.go->transform()->localScale().x);
    low = std::min(low, btn.go->transform()->localScale().x);
  }
  EXPECT_NEAR(top, 1.1f, 0.01f);
  EXPECT_NEAR(low, 1.0f, 0.01f);
  EXPECT_EQ(quiet.go->transform()->localScale(), Vector3(1, 1, 1));

  // Shown and hidden before the pulse is due: it never comes.
  anim->Call_TweenOut();
  Run(0.3f);
  anim->Call_TweenIn();
  Run(0.1f);
  anim->Call_TweenOut();
  // The pulse would be due 0.5 s after the show, 0.4 s after this hide. Running 1.5 s passes that
  // moment, so a pulse still scheduled would lift the scale off 0.
  Run(1.5f);
  EXPECT_EQ(btn.go->transform()->localScale().x, 0.0f);
}

TEST_F(PageAnimTest, CollectsActiveElementsInHierarchyOrderAndSurvivesADestroyedOne) {
  Element a = Add(e_EffectType::Scale);
  Element b = Add(e_EffectType::Scale);
  // Created after b but placed under a, so a depth-first walk meets it before b.
  Element child = Add(e_EffectType::Scale, false, a.go->transform());
  Element off = Add(e_EffectType::Scale);
  off.go->SetActive(false);
  auto* rootTween = page->AddComponent<TweenHandler>();
  rootTween->m_EffectType = e_EffectType::Slide;
  PageAnimHandler* anim = Open();
  // Five tweens exist, the page's own included; the inactive one is left out.
  ASSERT_EQ(anim->Tween_Objs.size(), 4u);
  EXPECT_EQ(anim->Tween_Objs[0].get(), rootTween);
  EXPECT_EQ(anim->Tween_Objs[1].get(), a.tween);
  EXPECT_EQ(anim->Tween_Objs[2].get(), child.tween);
  EXPECT_EQ(anim->Tween_Objs[3].get(), b.tween);

  // This element was collected when the page opened, so the show and hide below must cope with its
  // being gone.
  Destroy(a.go);
  MainLoop::Frame(kFrame);
  // Waking leaves it at its hidden scale of 0, and a show does not reach it because the handler
  // collected its elements earlier.
  off.go->SetActive(true);
  anim->Call_TweenIn();
  Run(0.6f);
  EXPECT_EQ(b.go->transform()->localScale().x, 1.0f);
  EXPECT_EQ(off.go->transform()->localScale().x, 0.0f) << "never collected, never animated";
  anim->Call_TweenOut();
  Run(0.2f);
  EXPECT_EQ(b.go->transform()->localScale().x, 0.0f);
}

}  // namespace
