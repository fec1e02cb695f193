/*
 * Steps frames and reads back the scale, position, colour or texture offset that the effects
 * produce. Most tests add an effect to an inactive object, set its fields and then activate it,
 * because the effects take their starting state on waking; the frame helpers of the base fixture
 * then move time on. The gradient tests instead call ModifyMesh and Blend directly on hand-made
 * vertices and colours.
 */
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/button_effects/button_click_effect.h"
#include "src/ui/button_effects/button_high_light_script.h"
#include "src/ui/button_effects/fade_effect_handler.h"
#include "src/ui/button_effects/gradient.h"
#include "src/ui/button_effects/loop_scale_tween_anim.h"
#include "src/ui/button_effects/material_offset_change.h"
#include "src/ui/button_effects/move_tween_anim.h"
#include "src/ui/button_effects/rotate_texture.h"
#include "src/ui/button_effects/rotateobject.h"
#include "src/ui/button_effects/scale_tween_anim.h"
#include "src/ui/button_effects/ui_button_click_animation.h"
#include "tests/src/menus/menus_fixture.h"

using engine::GameObject;
using engine::Tween;
using engine::Vector3;

namespace {

class EffectsTest : public MenusTest {
 protected:
  // A UI element on a canvas, with an image; inactive so that settings are in place
  // before the effects first wake, as in a scene being built.
  GameObject* uiElement(const std::string& name, engine::Vector2 pos = {0, 0}) {
    // The canvas is made on first use and shared by the elements of one test. The test framework
    // builds a new fixture object for each test, so the pointer starts out null again.
    if (!canvas_) canvas_ = GameObject::Create("Canvas");
    if (!canvas_->GetComponent<engine::Canvas>()) canvas_->AddComponent<engine::Canvas>();
    GameObject* obj = GameObject::Create(name, canvas_->transform());
    auto* rt = obj->AddComponent<engine::RectTransform>();
    rt->setAnchoredPosition(pos);
    obj->AddComponent<engine::Image>();
    obj->SetActive(false);
    return obj;
  }
  static GameObject* inactive(const std::string& name) {
    GameObject* o = GameObject::Create(name);
    o->SetActive(false);
    return o;
  }
  static float sx(GameObject* o) { return o->transform()->localScale().x; }
  GameObject* canvas_ = nullptr;
};

TEST_F(EffectsTest, PressEffectSqueezesBouncesBackAndNeverRestartsWhileRunning) {
  GameObject* b = uiElement("Btn");
  auto* fx = b->AddComponent<rr::ButtonClickEffect>();
  b->SetActive(true);
  frames(1);
  fx->Press();
  frames(6);  // 0.1 s into the squeeze
  float mid = sx(b);
  EXPECT_LT(mid, 1.0f);
  EXPECT_GT(mid, 0.95f);
  for (int i = 0; i < 5; ++i) {
    fx->Press();  // hammering the button changes nothing while it runs
    frames(1);
  }
  // Half a second outlasts both the squeeze and the bounce, so the width must be back at 1 with no
  // tween left.
  seconds(0.5f);
  EXPECT_FLOAT_EQ(sx(b), 1.0f);
  EXPECT_FALSE(Tween::IsTweening(b));
  // A button whose image takes no hits does not react; one without an image neither.
  b->GetComponent<engine::Image>()->raycastTarget = false;
  fx->Press();
  EXPECT_FALSE(Tween::IsTweening(b));
  GameObject* bare = GameObject::Create("Bare");  // no image at all
  auto* bareFx = bare->AddComponent<rr::ButtonClickEffect>();
  frames(1);
  bareFx->Press();
  EXPECT_FALSE(Tween::IsTweening(bare));
}

TEST_F(EffectsTest, NewShakeStopsTheOldAndRestoresTheScale) {
  GameObject* b = uiElement("Btn");
  auto* shake = b->AddComponent<rr::UIButtonClickAnimation>();
  shake->mf_EffectVal = 0.3f;
  b->SetActive(true);
  frames(1);
  // A real press on the element reaches it through the event system.
  engine::EventSystem::PointerDown(b->GetComponent<engine::RectTransform>()->screenCenter());
  // The shake starts within the PointerDown call itself; no frame runs in between.
  EXPECT_TRUE(Tween::IsTweening(b));
  engine::EventSystem::PointerUp(b->GetComponent<engine::RectTransform>()->screenCenter());
  frames(2);
  shake->OnPointerDown();  // mid-shake: starts again from the true width
  seconds(0.3f);
  // Had the second shake taken the distorted scale it found as its resting scale, the element
  // would settle away from 1.
  EXPECT_FLOAT_EQ(sx(b), 1.0f);
  EXPECT_FLOAT_EQ(b->transform()->localScale().y, 1.0f);
}

TEST_F(EffectsTest, AttentionPulseWaitsNeedsFullScaleAndRestoresWhenHidden) {
  GameObject* b = uiElement("Play");
  auto* pulse = b->AddComponent<rr::ButtonHighLightScript>();
  pulse->delayTime = 1.0f;
  b->SetActive(true);
  frames(1);
  // This stays just under the 1 s delay; the 0.3 s that follow bring the total to about 1.2 s and
  // past it.
  seconds(0.9f);
  EXPECT_FALSE(pulse->pulsing());
  seconds(0.3f);
  EXPECT_TRUE(pulse->pulsing());
  // The pulse swings up and down, so one sample could fall near 1. The largest width over 30
  // frames, half a second, is compared instead.
  float peak = 0;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    peak = std::max(peak, sx(b));
  }
  EXPECT_GT(peak, 1.05f);
  b->SetActive(false);
  // No frame runs after the hiding, so the scale must be restored by the deactivation itself.
  EXPECT_FLOAT_EQ(sx(b), 1.0f);
  EXPECT_FALSE(pulse->pulsing());

  // Shown again at another size: the wait ends without a pulse.
  b->transform()->setLocalScale(Vector3(0.5f, 0.5f, 1));
  b->SetActive(true);
  // This is longer than the 1 s delay, so the missing pulse is due to the scale of 0.5 and not to
  // the wait.
  seconds(1.5f);
  EXPECT_FALSE(pulse->pulsing());
  EXPECT_FLOAT_EQ(sx(b), 0.5f);
}

TEST_F(EffectsTest, GrowInOncePerSceneWhenAsked) {
  GameObject* e = uiElement("Panel");
  auto* grow = e->AddComponent<rr::ScaleTweenAnim>();
  grow->IsAnimOncePerSceneActive = true;
  grow->AnimTime = 0.2f;
  e->SetActive(true);
  frames(2);
  EXPECT_LT(sx(e), 1.0f);
  seconds(0.4f);
  EXPECT_FLOAT_EQ(sx(e), 1.0f);
  e->SetActive(false);
  e->SetActive(true);
  // With the once-per-scene flag set, the second showing does not grow in: the width is still 1
  // after two frames, where the first showing was below 1, and the count stays at 1.
  frames(2);
  EXPECT_FLOAT_EQ(sx(e), 1.0f);
  EXPECT_EQ(grow->Animcount, 1);
  grow->IsAnimOncePerSceneActive = false;
  e->SetActive(false);
  e->SetActive(true);
  // With the flag off each showing counts again, and the count goes up during activation, before a
  // frame has run.
  EXPECT_EQ(grow->Animcount, 2);
}

TEST_F(EffectsTest, ZeroDurationsLandOnTheEndValueOnce) {
  GameObject* grow = uiElement("Grow");
  auto* g = grow->AddComponent<rr::ScaleTweenAnim>();
  g->AnimTime = 0;
  g->DefaultScaleValue = Vector3(2, 2, 1);
  GameObject* loop = uiElement("Loop");
  auto* l = loop->AddComponent<rr::LoopScaleTweenAnim>();
  l->_time = 0;
  GameObject* fade = uiElement("Fade");
  auto* f = fade->AddComponent<rr::FadeEffectHandler>();
  f->fadeAmount = 0.6f;  // fadeTime 0 by default
  for (GameObject* o : {grow, loop, fade}) o->SetActive(true);
  frames(3);
  EXPECT_FLOAT_EQ(sx(grow), 2.0f);
  // No target was set on the loop, so 1.1 is its default end value. It stops there with no tween
  // left, since a loop of zero length has no cycle to run.
  EXPECT_FLOAT_EQ(sx(loop), 1.1f);
  EXPECT_FLOAT_EQ(fade->GetComponent<engine::Image>()->color.a, 0.6f);
  EXPECT_FALSE(Tween::IsTweening(loop));
}

TEST_F(EffectsTest, FadeRunsFromTheModeStartToTheAmount) {
  GameObject* e = uiElement("Fade");
  auto* f = e->AddComponent<rr::FadeEffectHandler>();
  // A fade-out starts from full opacity, so activation replaces the image's own alpha of 0.7 with
  // 1 before the delay begins.
  f->_fademode = rr::FadeEffectHandler::eFADE_MODE::fadeOut;
  f->fadeAmount = 0.2f;
  f->fadeTime = 0.5f;
  f->fadeDelay = 0.25f;
  auto* img = e->GetComponent<engine::Image>();
  img->color = engine::Color(0.3f, 0.4f, 0.5f, 0.7f);
  e->SetActive(true);
  EXPECT_FLOAT_EQ(img->color.a, 1.0f);
  // Still inside the 0.25 s delay, so the alpha has not moved.
  seconds(0.2f);
  EXPECT_FLOAT_EQ(img->color.a, 1.0f);
  // About 0.9 s have now passed, more than the 0.75 s of delay and fade together. The fade touches
  // alpha alone, and red keeps its 0.3.
  seconds(0.7f);
  EXPECT_FLOAT_EQ(img->color.a, 0.2f);
  EXPECT_FLOAT_EQ(img->color.r, 0.3f);
}

TEST_F(EffectsTest, SlideInComesFromItsLocalRestAndRecapturesAtZero) {
  GameObject* e = uiElement("Title", {40, 120});
  auto* m = e->AddComponent<rr::MoveTweenAnim>();
  m->_moveMode = rr::MoveTweenAnim::eMOVE_MODE::Left;
  m->defaultValue = 500;
  m->moveTime = 0.3f;
  m->tweenType = engine::Ease::Linear;
  e->SetActive(true);
  // The resting place is captured in local coordinates during activation, so it is compared with
  // localPosition and not with the anchored {40, 120} given above.
  Vector3 rest = m->_InitialPosition;
  EXPECT_NEAR(e->transform()->localPosition().x, rest.x - 500, 1.0f) << "starts 500 to the left";
  seconds(0.5f);
  EXPECT_NEAR(e->transform()->localPosition().x, rest.x, 1e-3f);
  EXPECT_NEAR(e->transform()->localPosition().y, rest.y, 1e-3f);

  // At the origin nothing counts as captured: every showing takes the place anew.
  GameObject* o = uiElement("Origin", {0, 0});
  auto* mo = o->AddComponent<rr::MoveTweenAnim>();
  mo->moveTime = 0.1f;
  o->SetActive(true);
  frames(1);
  seconds(0.3f);
  o->SetActive(false);
  o->transform()->setLocalPosition(Vector3(0, 0, 0));
  o->SetActive(true);
  EXPECT_EQ(mo->_InitialPosition, Vector3::zero());
}

TEST_F(EffectsTest, MaterialEffectsWrapAndStayOnTheirObject) {
  // Both renderers start with this one material. The scroll must act on a copy belonging to the
  // first object, or the second object's texture would move along with it.
  auto shared = engine::Material::Create(engine::Color::white());
  GameObject* a = GameObject::Create("CloudsA");
  a->AddComponent<engine::MeshRenderer>(engine::Mesh::Quad(1, 1), shared);
  auto* scroll = a->AddComponent<rr::MaterialOffsetChange>();
  scroll->Xaxis = true;
  scroll->scrollSpeed = 0.7f;
  GameObject* b = GameObject::Create("CloudsB");
  auto* rb = b->AddComponent<engine::MeshRenderer>(engine::Mesh::Quad(1, 1), shared);
  auto* tex = GameObject::Create("Tex")->AddComponent<rr::RotateTexture>();
  tex->_mat = engine::Material::Create(engine::Color::white());
  tex->xAxis = tex->yAxis = true;
  tex->scrollSpeed = 0.45f;
  // Five seconds at 0.7 make 3.5 texture widths, and at 0.45 they make 2.25, so offsets that were
  // not wrapped would break the upper bounds below.
  seconds(5.0f);
  float off = a->GetComponent<engine::MeshRenderer>()->material()->GetTextureOffset("_MainTex").x;
  EXPECT_GE(off, 0.0f);
  EXPECT_LT(off, 1.0f);
  // The tolerance of 0.02 allows for a frame's difference in when the time is read: one frame at
  // 0.7 moves the offset by about 0.012.
  EXPECT_NEAR(off, std::fmod(engine::Time::time * 0.7f, 1.0f), 0.02f);
  EXPECT_EQ(rb->sharedMaterial->GetTextureOffset("_MainTex").x, 0.0f) << "per object";
  EXPECT_EQ(tex->_mat->mainTextureOffset.x, 0.0f) << "with both axes the y scroll wins";
  EXPECT_GE(tex->_mat->mainTextureOffset.y, 0.0f);
  EXPECT_LT(tex->_mat->mainTextureOffset.y, 1.0f);
}

TEST_F(EffectsTest, SpinTurnsAboutForwardByDirection) {
  GameObject* a = inactive("Cw");
  a->AddComponent<rr::Rotateobject>()->speed = 90;
  GameObject* b = inactive("Acw");
  auto* r = b->AddComponent<rr::Rotateobject>();
  r->speed = 90;
  r->direction = rr::Rotateobject::Direction::anticlockwise;
  a->SetActive(true);
  b->SetActive(true);
  seconds(1.0f);
  // At 90 degrees a second one second gives 90. The anticlockwise turn reaches -90, which reads as
  // 270 because the angle is reported between 0 and 360. One frame is 1.5 degrees, within the
  // tolerance of 2.
  EXPECT_NEAR(a->transform()->localEulerAngles().z, 90.0f, 2.0f);
  EXPECT_NEAR(b->transform()->localEulerAngles().z, 270.0f, 2.0f);
  EXPECT_EQ(r->directionmodifier, -1);
}

TEST(GradientMesh, BlendsBottomToTopAndReplacesColours) {
  rr::Gradient g;
  g.StartColor = {255, 0, 0, 255};
  g.EndColor = {0, 0, 255, 255};
  engine::VertexHelper vh;
  vh.AddRect(-50, -20, 50, 20, engine::Color::green(), 0, 0, 1, 1);
  // Not on an active object: the mesh is left alone.
  g.ModifyMesh(vh);
  EXPECT_EQ(vh.vertices[0].color.g, 1.0f);
  auto blend = rr::Gradient::Blend(g.EndColor, g.StartColor, 0.5f);
  // Half of 255 is 127.5, which rounds up to 128 rather than being cut to 127.
  EXPECT_EQ(blend.r, 128);
  EXPECT_EQ(blend.b, 128);
  // The blend factor is clamped to 0..1: 7 gives the second colour in full and -1 the first.
  EXPECT_EQ(rr::Gradient::Blend(g.EndColor, g.StartColor, 7.0f).r, 255);
  EXPECT_EQ(rr::Gradient::Blend(g.EndColor, g.StartColor, -1.0f).b, 255);
  // NaN counts as 0 and gives the first colour. It passes through ordinary less-than and
  // greater-than clamps unnoticed, and turning it into a byte is undefined in C++.
  EXPECT_EQ(rr::Gradient::Blend(g.EndColor, g.StartColor, NAN).b, 255);
}

TEST_F(EffectsTest, GradientOnAnImage) {
  GameObject* e = uiElement("Panel");
  auto* g = e->AddComponent<rr::Gradient>();
  g->StartColor = {255, 255, 255, 255};
  g->EndColor = {0, 0, 0, 255};
  // The offset is subtracted from the height fraction. With black at 0 and white at 1, the
  // brightness of a vertex equals its blend factor.
  g->Offset = 0.25f;
  e->SetActive(true);
  frames(1);
  engine::VertexHelper vh;
  vh.AddRect(0, 0, 10, 100, engine::Color::green(), 0, 0, 1, 1);
  // AddRect has added four vertices, so this one has index 4. At half the height its factor is 0.5
  // - 0.25 = 0.25.
  vh.AddVert({5, 50, 0}, engine::Color::green(), {0, 0});
  g->ModifyMesh(vh);
  EXPECT_FLOAT_EQ(vh.vertices[0].color.r, 0.0f);  // bottom, t clamped from -0.25
  // The top gives 1 - 0.25 = 0.75; as a byte that is 191.25, rounded to 191, so the expected value
  // is rounded the same way.
  EXPECT_FLOAT_EQ(vh.vertices[1].color.r, std::round(0.75f * 255) / 255.0f);  // top
  EXPECT_NEAR(vh.vertices[4].color.r, 0.25f, 0.01f);                          // middle
  // The vertices came in pure green, so equal red and green show that the old colour was replaced
  // and not multiplied in.
  EXPECT_FLOAT_EQ(vh.vertices[4].color.g, vh.vertices[4].color.r);
  // No extent along the gradient: half way, no division by zero.
  engine::VertexHelper flat;
  flat.AddVert({0, 5, 0}, engine::Color::green(), {0, 0});
  flat.AddVert({9, 5, 0}, engine::Color::green(), {0, 0});
  g->ModifyMesh(flat);
  // Half way is 0.5, and the offset still applies, which leaves 0.25.
  EXPECT_NEAR(flat.vertices[0].color.r, 0.25f, 0.01f);
}

}  // namespace
