/*
 * Checks the geometry a UI image emits when it is partly filled or sliced, measured on the draw
 * list. Each test places one image at the screen centre (640, 360), sets its fields and calls
 * overlay() again after a change, since an earlier list does not show later edits. The list's
 * bounds, area, index count and vertices are then compared with hand-worked values. Screen y grows
 * upward, so the top of an image is its high-y side.
 */
#include "ui_fixture.h"

using namespace engine;

namespace {
struct FillCase {
  const char* what;
  Image::FillMethod method;
  // Read according to the method: Left or Right for Horizontal, Top for Vertical, an Origin360
  // value for Radial360.
  int origin;
  bool clockwise;
  float amount;
  Rect drawn;  // bounds on screen of a 200x100 image centred at (640, 360)
  // Checked beside the bounds because a shape can have the right bounding box and still cover only
  // part of it.
  float area;
};
}  // namespace

using FillTest = UiTest;

TEST_F(FillTest, FillAmountDecidesWhatPartOfTheRectangleIsDrawn) {
  const float full = 200 * 100;
  const FillCase cases[] = {
      {"horizontal from the left",
       Image::FillMethod::Horizontal,
       Image::Left,
       true,
       0.5f,
       {540, 310, 100, 100},
       full / 2},
      {"horizontal from the right",
       Image::FillMethod::Horizontal,
       Image::Right,
       true,
       0.25f,
       {690, 310, 50, 100},
       full / 4},
      {"vertical from the top",
       Image::FillMethod::Vertical,
       Image::Top,
       true,
       0.3f,
       {540, 380, 200, 30},
       full * 0.3f},
      {"radial half from the top, clockwise: the right half",
       Image::FillMethod::Radial360,
       Image::Origin360Top,
       true,
       0.5f,
       {640, 310, 100, 100},
       full / 2},
      {"radial half from the top, anticlockwise: the left half",
       Image::FillMethod::Radial360,
       Image::Origin360Top,
       false,
       0.5f,
       {540, 310, 100, 100},
       full / 2},
      {"radial quarter from the bottom, clockwise",
       Image::FillMethod::Radial360,
       Image::Origin360Bottom,
       true,
       0.25f,
       {540, 310, 100, 50},
       full / 4},
      {"radial full",
       Image::FillMethod::Radial360,
       Image::Origin360Left,
       true,
       1.0f,
       {540, 310, 200, 100},
       full},
  };
  Image* img = image("Bar", nullptr, {0, 0}, {200, 100});
  img->type = Image::Type::Filled;
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The image is reused, so every case sets all four fill fields; one left out would carry over
    // from the case before.
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    UiDrawList l = overlay();
    ExpectRectNear(bounds(l), c.drawn, 0.05f);
    EXPECT_NEAR(area(l), c.area, 1.0f);
  }
}

TEST_F(FillTest, EmptyOrBrokenAmountsDrawNothingAndOnlyFilledImagesAreCut) {
  Image* img = image("Bar", nullptr, {0, 0}, {200, 100});
  img->fillAmount = 0.5f;  // not a filled image: no effect
  // Half of 200x100 would be 10000; the full 20000 shows the amount was ignored.
  EXPECT_NEAR(area(overlay()), 200 * 100, 0.5f);
  img->type = Image::Type::Filled;
  for (float bad : {0.0f, -1.0f, std::nanf("")}) {
    img->fillAmount = bad;
    EXPECT_TRUE(overlay().indices.empty()) << bad;
  }
  img->fillAmount = 7.0f;  // clamped to full
  EXPECT_NEAR(area(overlay()), 200 * 100, 0.5f);
}

TEST_F(FillTest, SlicedPanelsKeepTheirCornersAndAlphaTintsTheDraw) {
  Image* img = image("Panel", nullptr, {0, 0}, {400, 200});
  img->sprite = Sprite::RoundedRect();
  img->type = Image::Type::Sliced;
  img->color = Color(1, 0, 0, 0.5f);
  UiDrawList l = overlay();
  EXPECT_EQ(l.indices.size(), 9u * 6u);  // nine slices
  EXPECT_NEAR(area(l), 400 * 200, 0.5f);
  // The bottom-left slice keeps the sprite's border size (18 pixels at 100 ppu).
  float minSliceX = 1e9f;
  // The panel spans x 440 to 840. Skipping vertices on the left edge leaves the first inner column
  // as the minimum, at 440 + 18 = 458.
  for (const UiVertex& v : l.vertices)
    if (v.x > 440.5f) minSliceX = std::fmin(minSliceX, v.x);
  EXPECT_NEAR(minSliceX, 440 + Sprite::RoundedRect()->border.x, 0.01f);
  EXPECT_EQ(l.vertices[0].color, PackColor(Color(1, 0, 0, 0.5f)));
  EXPECT_EQ(l.commands.back().texture, Sprite::RoundedRect()->texture);
  // A panel smaller than its borders shrinks them instead of overlapping.
  img->rectTransform()->sizeDelta = {20, 20};
  // 20 x 20 = 400, though two 18-pixel borders would need 36 across.
  EXPECT_NEAR(area(overlay()), 400, 0.5f);
}

TEST_F(FillTest, ARoundedBarFilledFromTheLeftEndsRoundedLikeItsTrack) {
  Image* img = image("Bar", nullptr, {0, 0}, {400, 40});
  img->sprite = Sprite::RoundedRect();
  img->type = Image::Type::Filled;
  img->fillAmount = 0.5f;
  UiDrawList l = overlay();
  // Nine slices over the left half, the right end drawn from the sprite's own border.
  EXPECT_EQ(l.indices.size(), 9u * 6u);
  ExpectRectNear(bounds(l), {440, 340, 200, 40}, 0.05f);
  float rightmostU = 0;
  for (const UiVertex& v : l.vertices) rightmostU = std::fmax(rightmostU, v.u);
  // A plain cut through a stretched sprite would stop near u 0.5 here.
  EXPECT_NEAR(rightmostU, 1.0f, 1e-4f) << "the bar's end is the sprite's end, not a cut";
}
