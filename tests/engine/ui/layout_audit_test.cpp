/*
 * Lays out small screens of buttons and texts and checks what LayoutAudit::Check reports about
 * them. The helpers build each element through box(), and a problem names it by its path, such as
 * Canvas/Ok/Label. The tests search the joined report for a kind of problem and a path; an empty
 * report means that the layout passed.
 */
#include "engine/ui/layout_audit.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/floats_above.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

class LayoutAuditTest : public UiTest {
 protected:
  Button* button(const std::string& name, Vector2 pos, Vector2 size, Transform* parent = nullptr) {
    RectTransform* rt = box(name, parent, pos, size);
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<Button>();
  }
  Text* text(const std::string& name, const std::string& s, Vector2 pos, Vector2 size,
             Transform* parent = nullptr) {
    Text* t = box(name, parent, pos, size)->gameObject()->AddComponent<Text>(s);
    t->fontSize = 30;
    t->alignment = TextAnchor::MiddleCenter;
    // Without wrapping, a long caption stays on one line and can grow wider than its box, which
    // the "text does not fit" case needs.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    return t;
  }
  // Each problem ends in a newline, so counting newlines counts problems.
  static std::string problems(const std::vector<LayoutAudit::Extra>& extras = {}) {
    std::string out;
    for (const std::string& p : LayoutAudit::Check(extras)) out += p + "\n";
    return out;
  }
};

TEST_F(LayoutAuditTest, TextOnItsButtonIsMeantButNeighboursMayNotTouch) {
  Button* ok = button("Ok", {-200, 0}, {240, 80});
  text("Label", "OK", {0, 0}, {240, 80}, ok->transform());
  button("Cancel", {100, 0}, {240, 80});
  EXPECT_EQ(problems(), "");

  // Moved onto its neighbour: both the buttons and the label under the other one.
  ok->gameObject()->GetComponent<RectTransform>()->setAnchoredPosition({0, 20});
  // Ok now spans -120 to 120 and Cancel -20 to 220, so they share 140 units; the label moved along
  // as Ok's child.
  std::string p = problems();
  EXPECT_NE(p.find("overlap: Canvas/Ok"), std::string::npos) << p;
  EXPECT_NE(p.find("overlap: Canvas/Ok/Label"), std::string::npos) << p;
  EXPECT_NE(p.find("Canvas/Cancel"), std::string::npos) << p;
}

TEST_F(LayoutAuditTest, OffTheScreenTooLongAndUnderAnExtraAreNamed) {
  button("Edge", {600, 0}, {200, 80});                         // sticks out of the right edge
  text("Long", "A rather long caption", {0, 200}, {120, 40});  // wider than its box
  button("Low", {0, -320}, {300, 60});                         // where a banner sits
  // The extra is given in screen pixels from the bottom left. At 1280x720 Low covers 490 to 790
  // across and 10 to 70 up, so the two meet between 10 and 50.
  std::string p = problems({{"banner", Rect(490, 0, 300, 50)}});
  EXPECT_NE(p.find("off the screen: Canvas/Edge"), std::string::npos) << p;
  EXPECT_NE(p.find("text does not fit: Canvas/Long"), std::string::npos) << p;
  EXPECT_NE(p.find("overlap: Canvas/Low"), std::string::npos) << p;
  EXPECT_EQ(std::count(p.begin(), p.end(), '\n'), 3) << p;
}

TEST_F(LayoutAuditTest, WhatAPopUpBackdropCoversIsOutOfPlay) {
  button("Under", {0, 0}, {300, 100});
  RectTransform* popUp = box("PopUp", nullptr, {0, 0}, {0, 0});
  popUp->StretchToParent();
  popUp->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
  button("Close", {0, 20}, {200, 80}, popUp->transform());
  EXPECT_EQ(problems(), "");
  // A see-through backdrop that lets the pointer through hides nothing.
  popUp->gameObject()->GetComponent<Image>()->raycastTarget = false;
  // Only raycastTarget changed and the colour is the same, so the flag alone brings Under back
  // into play, where it collides with Close.
  EXPECT_NE(problems().find("overlap: Canvas/Under"), std::string::npos);
}

TEST_F(LayoutAuditTest, AFloatingMessageMayCoverTextsButNotButtons) {
  text("Title", "SELECT LEVEL", {0, 300}, {400, 60});
  RectTransform* toast = box("Toast", nullptr, {0, 290}, {600, 70});
  // The mark sits on the holder but works for the message inside it: Toast spans 255 to 325 in
  // height and Title 270 to 330, yet no overlap is reported.
  toast->gameObject()->AddComponent<FloatsAbove>();
  text("Message", "1000 coins added successfully", {0, 0}, {600, 70}, toast->transform());
  EXPECT_EQ(problems(), "");
  button("Back", {240, 290}, {100, 60});
  std::string p = problems();
  EXPECT_NE(p.find("overlap: Canvas/Toast/Message"), std::string::npos) << p;
  EXPECT_EQ(p.find("Canvas/Title"), std::string::npos) << p;
}

}  // namespace
