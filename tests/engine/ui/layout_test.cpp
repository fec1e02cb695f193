#include "ui_fixture.h"

using namespace engine;

namespace {
struct Placement {
  const char* what;
  Vector2 anchor, pivot, pos, size;
  // Screen rectangle at 1280x720 (scale 1); at 1920x1080 it is 1.5 times larger.
  Rect at720;
};
}  // namespace

using LayoutTest = UiTest;

TEST_F(LayoutTest, AnchoredPositionsUnderTwoWindowSizes) {
  const Placement cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
      {"top left", {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 640, 100, 50}},
      {"bottom right", {1, 0}, {1, 0}, {-10, 10}, {60, 40}, {1210, 10, 60, 40}},
      {"top centre, pivot below", {0.5f, 1}, {0.5f, 0}, {0, -100}, {300, 80}, {490, 620, 300, 80}},
  };
  std::vector<RectTransform*> rts;
  for (const Placement& c : cases) {
    RectTransform* rt = box(c.what, nullptr, {0, 0}, c.size, c.anchor);
    rt->pivot = c.pivot;
    rt->setAnchoredPosition(c.pos);
    rts.push_back(rt);
  }
  for (size_t i = 0; i < rts.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ExpectRectNear(rts[i]->screenRect(), cases[i].at720);
  }
  Screen::SetResolution(1920, 1080);
  EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-5f);
  for (size_t i = 0; i < rts.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    Rect r = cases[i].at720;
    ExpectRectNear(rts[i]->screenRect(), {r.x * 1.5f, r.y * 1.5f, r.width * 1.5f, r.height * 1.5f});
    EXPECT_NEAR(rts[i]->anchoredPosition().x, cases[i].pos.x, 1e-4f);  // unchanged by the resize
  }
}

TEST_F(LayoutTest, ScaleFactorBlendsWidthAndHeightRatios) {
  struct Case {
    int w, h;
    float match, scale;
  };
  const Case cases[] = {{1280, 720, 0.5f, 1},           {2560, 1440, 0.0f, 2},
                        {2560, 720, 0.0f, 2},           {2560, 720, 1.0f, 1},
                        {2560, 720, 0.5f, 1.41421356f}, {640, 720, 0.5f, 0.70710678f}};
  for (const Case& c : cases) {
    Screen::SetResolution(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
  }
  // A wide screen with the height matched: the canvas is wider in canvas units.
  Screen::SetResolution(2560, 720);
  canvas->matchWidthOrHeight = 1.0f;
  EXPECT_NEAR(canvas->size().x, 2560, 1e-3f);
  RectTransform* full = box("Full", nullptr, {0, 0}, {0, 0});
  full->StretchToParent(10);
  ExpectRectNear(full->screenRect(), {10, 10, 2540, 700});
}

TEST_F(LayoutTest, ExpandKeepsTheWholeReferenceOnEveryScreen) {
  canvas->screenMatchMode = ScreenMatchMode::Expand;
  struct Case {
    int w, h;
    Vector2 size;  // in canvas units
    bool portrait;
  };
  const Case cases[] = {{1280, 720, {1280, 720}, false},
                        {2340, 1080, {1560, 720}, false},
                        {1080, 1920, {1280, 2275.56f}, true},
                        {1024, 768, {1280, 960}, false}};
  for (const Case& c : cases) {
    Screen::SetResolution(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_NEAR(canvas->size().x, c.size.x, 0.05f);
    EXPECT_NEAR(canvas->size().y, c.size.y, 0.05f);
    EXPECT_EQ(canvas->portrait(), c.portrait);
  }
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPositionAndBack) {
  RectTransform* rt = box("Panel", nullptr, {100, 50}, {200, 100}, {0.5f, 0});
  // At the bottom centre: canvas pivot is its centre, so local y is -360 + 50.
  EXPECT_NEAR(rt->transform()->localPosition().y, -310, 1e-4f);
  EXPECT_NEAR(rt->transform()->localPosition().x, 100, 1e-4f);
  // A tween moving the Transform is seen as the new anchored position...
  rt->transform()->setLocalPosition({-1400, -310, 0});
  EXPECT_NEAR(rt->anchoredPosition().x, -1400, 1e-4f);
  // ...and setting the anchored position moves the Transform (and the world position).
  rt->setAnchoredPosition({0, 0});
  EXPECT_NEAR(rt->transform()->position().y, 0, 1e-3f);  // the pivot on the bottom edge
  // Scaling about the pivot changes the rectangle on screen, not the layout.
  rt->transform()->setLocalScale({0.5f, 0.5f, 1});
  ExpectRectNear(rt->screenRect(), {590, -25, 100, 50});
  EXPECT_NEAR(rt->anchoredPosition().y, 0, 1e-4f);
}

TEST_F(LayoutTest, OffsetsAndSizesFollowTheParent) {
  RectTransform* parent = box("Parent", nullptr, {0, 0}, {400, 200});
  RectTransform* child = box("Child", parent->transform(), {0, 0}, {0, 0});
  child->anchorMin = {0, 0};
  child->anchorMax = {1, 0.5f};
  child->setOffsetMin({10, 5});
  child->setOffsetMax({-10, -5});
  ExpectRectNear(child->rect(), {-190, -45, 380, 90});
  ExpectRectNear(child->screenRect(), {450, 265, 380, 90});
  parent->sizeDelta = {600, 200};
  EXPECT_NEAR(child->rect().width, 580, 1e-3f);
  child->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
  EXPECT_NEAR(child->rect().width, 100, 1e-3f);
  EXPECT_NEAR(child->offsetMin().y, 5, 1e-3f);
}

TEST_F(LayoutTest, ScenesMayLayOutBeforeAnyAwakeRuns) {
  // Inside a builder Awake waits, so the canvas has no RectTransform of its own yet.
  SceneManager::Register("hud", 3, [] {
    GameObject* c = GameObject::Create("HudCanvas");
    c->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Coins", c->transform());
    Image* img = go->AddComponent<Image>();
    RectTransform* rt = img->rectTransform();  // made on demand
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->sizeDelta = {100, 40};
    rt->setAnchoredPosition({-20, -10});
  });
  SceneManager::LoadScene("hud");
  MainLoop::Frame(1.0f / 60);
  GameObject* coins = GameObject::Find("Coins");
  ASSERT_NE(coins, nullptr);
  ExpectRectNear(coins->GetComponent<RectTransform>()->screenRect(), {1160, 670, 100, 40});
  Screen::SetResolution(1920, 1080);
  ExpectRectNear(coins->GetComponent<RectTransform>()->screenRect(), {1740, 1005, 150, 60});
}
