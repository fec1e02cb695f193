/*
 * Checks how Text measures, wraps, aligns and draws its string. Measuring and wrapping are tested
 * directly on the component, while placement, missing characters and truncation are read from the
 * overlay draw list. The fixture's label has a fixed size of 20, which the expected widths and
 * heights build on.
 */
#include "engine/ui/text.h"

#include "ui_fixture.h"

using namespace engine;

namespace {
class TextTest : public UiTest {
 protected:
  Text* label(const std::string& s, Vector2 size, TextAnchor align = TextAnchor::UpperLeft) {
    Text* t = box("Label", nullptr, {0, 0}, size)->gameObject()->AddComponent<Text>(s);
    t->fontSize = 20;
    t->alignment = align;
    return t;
  }
};
}  // namespace

TEST_F(TextTest, PreferredWidthMeasuresTheLongestLine) {
  Text* t = label("Coins", {400, 50});
  float one = t->preferredWidth();
  EXPECT_GT(one, 30);
  EXPECT_LT(one, 80);
  t->text = "Coins\nCoins Coins";
  EXPECT_NEAR(t->preferredWidth(), t->activeFont().MeasureLine(U"Coins Coins", 20), 1e-3f);
  t->fontSize = 40;
  // Width grows in proportion to the font size, so size 40 gives twice the width measured at 20.
  EXPECT_NEAR(t->preferredWidth(), 2 * t->activeFont().MeasureLine(U"Coins Coins", 20), 0.01f);
  t->fontStyle = FontStyle::Bold;
  EXPECT_GT(t->preferredWidth(), 2 * t->activeFont().MeasureLine(U"Coins Coins", 20) * 0.9f);
  t->text.clear();
  EXPECT_EQ(t->preferredWidth(), 0.0f);
}

TEST_F(TextTest, WrapsAtSpacesToTheRectangleWidth) {
  Text* t = label("the quick brown fox jumps over the lazy dog", {120, 200});
  auto lines = t->LayoutLines(120);
  ASSERT_GT(lines.size(), 2u);
  std::u32string joined;
  for (const auto& l : lines) {
    EXPECT_LE(l.width, 120.0f + 1e-3f);
    EXPECT_FALSE(!l.chars.empty() && l.chars.back() == U' ');
    // The space at a break is dropped from the line, so one is put back after each line. The
    // rebuilt text therefore ends in a space, and comparing it shows that wrapping lost and
    // reordered nothing.
    joined += l.chars + U" ";
  }
  EXPECT_EQ(joined, U"the quick brown fox jumps over the lazy dog ");
  // Above 20 per line, so the line spacing is larger than the font size.
  EXPECT_GT(t->preferredHeight(), lines.size() * 20.0f);
  // A word longer than the line is broken inside; Overflow keeps one line.
  EXPECT_GT(t->LayoutLines(30).size(), 1u);
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(t->LayoutLines(120).size(), 1u);
}

TEST_F(TextTest, AlignmentPlacesTheGlyphsInTheRectangle) {
  struct Case {
    TextAnchor align;
    float fx, fy;  // where the glyphs' centre sits, as fractions of the rectangle
  };
  // Fractions of -1 mark the corner cases, which are checked against the rectangle's edges instead
  // of its centre.
  const Case cases[] = {{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                        {TextAnchor::UpperLeft, -1, -1},
                        {TextAnchor::LowerRight, -1, -1}};
  Text* t = label("Play", {400, 100});
  Rect r = t->rectTransform()->screenRect();
  Rect loose(r.x - 1, r.y - 1, r.width + 2, r.height + 2);  // glyph pictures round outwards
  for (const Case& c : cases) {
    t->alignment = c.align;
    Rect b = bounds(overlay());
    ASSERT_GT(b.width, 10);
    EXPECT_TRUE(loose.Contains(b.min()) && loose.Contains(b.max())) << static_cast<int>(c.align);
    if (c.fx >= 0) {
      EXPECT_NEAR(b.center().x, r.x + r.width * c.fx, 1.5f);
      EXPECT_NEAR(b.center().y, r.y + r.height * c.fy, 4.0f);
    } else if (c.align == TextAnchor::UpperLeft) {
      EXPECT_LT(b.x - r.x, 3);
      EXPECT_LT(r.yMax() - b.yMax(), 6);
    } else {
      EXPECT_LT(r.xMax() - b.xMax(), 3);
      EXPECT_LT(b.y - r.y, 6);
    }
  }
}

TEST_F(TextTest, MissingCharactersDrawABoxAndTextScalesWithTheCanvas) {
  Text* t = label("A\xe4\xb8\xad", {400, 100});
  UiDrawList l = overlay();
  // One quad for "A" and four bars for the box.
  EXPECT_EQ(l.indices.size(), 5u * 6u);
  // The width holds a single replacement advance, so the three escaped bytes must be read as one
  // UTF-8 character, not three.
  EXPECT_NEAR(t->preferredWidth(), t->activeFont().advance(U'A', 20) + Font::replacementAdvance(20),
              0.01f);
  float w720 = bounds(overlay()).width;
  Screen::SetResolution(2560, 1440);
  // 2560 / 1280 doubles the canvas scale, and the drawn width with it.
  EXPECT_NEAR(bounds(overlay()).width, 2 * w720, 1.0f);
  // Truncated text drops lines that do not fit; empty text draws nothing.
  t->text = "one\ntwo\nthree\nfour";
  t->verticalOverflow = VerticalWrapMode::Truncate;
  t->rectTransform()->sizeDelta = {400, 30};
  // Truncation acts on drawing, not on layout: all four lines are still returned.
  EXPECT_EQ(t->LayoutLines(400).size(), 4u);
  float truncated = bounds(overlay()).height;
  t->verticalOverflow = VerticalWrapMode::Overflow;
  // At more than 20 per line, a height of 30 has room for one line, so drawing all four must be
  // more than twice as tall.
  EXPECT_GT(bounds(overlay()).height, truncated * 2);
  t->text.clear();
  EXPECT_TRUE(overlay().indices.empty());
}
