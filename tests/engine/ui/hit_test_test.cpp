#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask_2d.h"
#include "ui_fixture.h"

using namespace engine;

namespace {
const Vector2 kCentre{640, 360};

std::string topName(Vector2 p) {
  auto hits = EventSystem::RaycastAll(p);
  return hits.empty() ? "" : hits.front().gameObject->name;
}
}  // namespace

using HitTest = UiTest;

TEST_F(HitTest, LaterSiblingsAreOnTopAndNonTargetsLetThePointerThrough) {
  image("Back", nullptr, {0, 0}, {400, 400});
  Image* front = image("Front", nullptr, {0, 0}, {200, 200});
  auto hits = EventSystem::RaycastAll(kCentre);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name, "Front");
  EXPECT_EQ(hits[1].gameObject->name, "Back");
  EXPECT_EQ(topName({640 + 150, 360}), "Back");  // outside the small one
  EXPECT_EQ(topName({640 + 250, 360}), "");      // outside both

  front->raycastTarget = false;
  EXPECT_EQ(topName(kCentre), "Back");
  front->raycastTarget = true;
  front->transform()->SetAsFirstSibling();
  EXPECT_EQ(topName(kCentre), "Back");
  // A child draws over its parent.
  image("Child", front->transform(), {0, 0}, {50, 50});
  front->transform()->SetAsLastSibling();
  EXPECT_EQ(topName(kCentre), "Child");
}

TEST_F(HitTest, HigherSortingOrderCanvasesAreOnTopWhateverTheirOrder) {
  GameObject* popupObj = GameObject::Create("Popup canvas");
  Canvas* popup = popupObj->AddComponent<Canvas>();
  popup->sortingOrder = 10;
  image("OnPopup", popupObj->transform(), {0, 0}, {100, 100});
  image("OnMain", nullptr, {0, 0}, {100, 100});  // made later, lower order
  EXPECT_EQ(topName(kCentre), "OnPopup");
  popup->sortingOrder = -1;
  EXPECT_EQ(topName(kCentre), "OnMain");
}

TEST_F(HitTest, HiddenPagesTakeNoHitsAndBreakNothing) {
  // A page hidden the way page switchers do it: scale zero, still active.
  RectTransform* page = box("Page", nullptr, {0, 0}, {600, 600});
  image("PageButton", page->transform(), {0, 0}, {200, 100});
  image("Under", nullptr, {0, 0}, {300, 300})->transform()->SetAsFirstSibling();
  page->transform()->setLocalScale({0, 0, 0});
  EXPECT_EQ(topName(kCentre), "Under");
  EXPECT_EQ(topName({0, 0}), "");
  // Flattened on one axis only is hidden too.
  page->transform()->setLocalScale({1, 0, 1});
  EXPECT_EQ(topName(kCentre), "Under");
  // Nothing of it is drawn and every drawn vertex is a real number.
  UiDrawList l = overlay();
  for (const UiVertex& v : l.vertices) {
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  }
  ExpectRectNear(bounds(l), {490, 210, 300, 300});
  // Back to full size it is on top again; screenRect and corners are finite meanwhile.
  page->transform()->setLocalScale({0, 0, 0});
  Rect r = page->screenRect();
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.width));
  page->transform()->setLocalScale({1, 1, 1});
  EXPECT_EQ(topName(kCentre), "PageButton");
}

TEST_F(HitTest, InactiveDisabledAndGroupedElementsLetThePointerThrough) {
  image("Under", nullptr, {0, 0}, {300, 300});
  struct Case {
    const char* what;
    void (*hide)(Image*);
  };
  const Case cases[] = {
      {"inactive object", [](Image* i) { i->gameObject()->SetActive(false); }},
      {"disabled image", [](Image* i) { i->setEnabled(false); }},
      {"inactive parent",
       [](Image* i) { i->transform()->parent()->gameObject()->SetActive(false); }},
      {"group blocking nothing",
       [](Image* i) {
         i->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts =
             false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* holder = box("Holder", nullptr, {0, 0}, {200, 200});
    Image* top = image("Top", holder->transform(), {0, 0}, {200, 200});
    ASSERT_EQ(topName(kCentre), "Top");
    c.hide(top);
    EXPECT_EQ(topName(kCentre), "Under");
    Destroy(holder->gameObject());
    MainLoop::Frame(0.0f);
  }
  // A transparent image still catches the pointer (invisible click blockers).
  Image* clear = image("Clear", nullptr, {0, 0}, {100, 100});
  clear->color = Color::clear();
  EXPECT_EQ(topName(kCentre), "Clear");
}

TEST_F(HitTest, MasksClipHitsAndRotatedElementsHitWhereTheyAreDrawn) {
  RectTransform* view = box("View", nullptr, {0, 0}, {200, 100});
  view->gameObject()->AddComponent<RectMask2D>();
  image("Content", view->transform(), {0, 0}, {800, 800});
  EXPECT_EQ(topName(kCentre), "Content");
  EXPECT_EQ(topName({640, 360 + 80}), "");  // beyond the mask
  // The draw is clipped to the mask too.
  UiDrawList l = overlay();
  ASSERT_FALSE(l.commands.empty());
  EXPECT_TRUE(l.commands.back().clipped);
  ExpectRectNear(l.commands.back().clip, {540, 310, 200, 100});

  // A thin bar turned by 90 degrees covers what used to be beside it.
  Image* bar = image("Needle", nullptr, {0, -250}, {200, 10});
  bar->transform()->setLocalRotation(Quaternion::Euler(0, 0, 90));
  EXPECT_EQ(topName({640, 110 + 80}), "Needle");
  EXPECT_EQ(topName({640 + 80, 110}), "");
}
