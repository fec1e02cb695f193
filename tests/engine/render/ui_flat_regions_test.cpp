#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "tests/engine/render/ui_drawn_area.h"

using namespace engine;

namespace {
// 8x8: red everywhere but a blue texel at (6, 6).
std::shared_ptr<Texture> redWithBlueSpot() {
  auto t = std::make_shared<Texture>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) t->SetPixel(x, y, Color(1, 0, 0, 1));
  t->SetPixel(6, 6, Color(0, 0, 1, 1));
  t->Apply();
  return t;
}

// A pixel-space quad with texture coordinates, as a UI graphic hands it over.
void quad(UiDrawList& l, Rect r, Rect uv, Color c, const std::shared_ptr<Texture>& t) {
  l.AddQuad(r, c, t, uv);
}
}  // namespace

TEST(UniformRegionsTest, ReadsWhatABilinearLookupWouldBlend) {
  auto t = redWithBlueSpot();
  const UniformRegions* regions = t->uniformRegions();
  ASSERT_NE(regions, nullptr);
  struct Case {
    float u0, v0, u1, v1;
    bool repeat, flat;
  } cases[] = {
      {0.0f, 0.0f, 0.5f, 0.5f, false, true},          // far from the spot
      {0.0f, 0.0f, 1.0f, 1.0f, false, false},         // over it
      {0.0f, 0.0f, 0.75f, 0.75f, false, false},       // texel 5's centre still blends texel 6
      {0.0f, 0.0f, 5.4f / 8, 5.4f / 8, false, true},  // short of texel 5's centre: texel 6 unread
      {0.0f, 0.0f, 5.6f / 8, 0.1f, false, true},      // past it, but in rows without the spot
      {0.0f, 6.5f / 8, 5.6f / 8, 6.5f / 8, false, false},  // in the spot's row
      {0.0f, 0.0f, 0.5f, 0.5f, true, false},  // repeating: the edge blends the far side
      {0.25f, 0.25f, 0.5f, 0.5f, true, true},
  };
  for (const Case& c : cases) {
    uint32_t colour = 0;
    bool flat = regions->UniformColour(c.u0, c.v0, c.u1, c.v1, c.repeat, colour);
    EXPECT_EQ(flat, c.flat) << c.u0 << "," << c.v0 << " - " << c.u1 << "," << c.v1;
    if (flat) {
      EXPECT_EQ(colour, PackColor(Color(1, 0, 0, 1)));
    }
  }
  // New pixels are read again.
  t->SetPixel(6, 6, Color(1, 0, 0, 1));
  t->Apply();
  uint32_t colour = 0;
  EXPECT_TRUE(t->uniformRegions()->UniformColour(0, 0, 1, 1, false, colour));
  // Large pictures are not analysed.
  Texture big(1024, 1024);
  EXPECT_EQ(big.uniformRegions(), nullptr);
}

TEST(UiFlatRegionsTest, FlatPartsDrawUnsampledInTheirColourAndKeepTheOrderWhereTheyOverlap) {
  auto t = redWithBlueSpot();
  UiDrawList l;
  // Flat part of the picture, tinted half transparent grey.
  quad(l, {0, 0, 100, 100}, {0, 0, 0.25f, 0.25f}, Color(0.5f, 0.5f, 0.5f, 0.5f), t);
  ASSERT_EQ(l.commands.size(), 1u);
  EXPECT_FALSE(l.commands[0].sampled);
  for (uint32_t i : l.indices) EXPECT_EQ(l.vertices[i].color, PackColor(Color(0.5f, 0, 0, 0.5f)));

  // The spot is sampled; beside the flat quad, it starts a command of its own.
  quad(l, {200, 0, 100, 100}, {0, 0, 1, 1}, Color::white(), t);
  ASSERT_EQ(l.commands.size(), 2u);
  EXPECT_TRUE(l.commands[1].sampled);
  // A flat quad clear of the sampled one joins the first command, drawn before it.
  quad(l, {0, 200, 100, 100}, {0, 0, 0.25f, 0.25f}, Color(0.5f, 0.5f, 0.5f, 0.5f), t);
  ASSERT_EQ(l.commands.size(), 2u);
  EXPECT_EQ(l.commands[0].indexCount, 12u);
  EXPECT_EQ(l.commands[1].firstIndex, 12u);
  // One over the sampled quad must come after it.
  quad(l, {250, 50, 100, 100}, {0, 0, 0.25f, 0.25f}, Color::white(), t);
  ASSERT_EQ(l.commands.size(), 3u);
  EXPECT_FALSE(l.commands[2].sampled);
  EXPECT_GT(l.commands[2].firstIndex, l.commands[1].firstIndex);
  // Every triangle is drawn once.
  uint32_t drawn = 0;
  for (const UiCommand& c : l.commands) drawn += c.indexCount;
  EXPECT_EQ(drawn, static_cast<uint32_t>(l.indices.size()));
  EXPECT_EQ(drawn, 4u * 6u);

  // Nothing joins across a split the overlays asked for.
  l.breakJoin();
  quad(l, {600, 600, 10, 10}, {0, 0, 0.25f, 0.25f}, Color::white(), t);
  EXPECT_EQ(l.commands.size(), 4u);
}

TEST(UiFlatRegionsTest, AnOpaqueQuadHidesWhatItCoversOfAFlatQuadBeforeItInTheSameGraphic) {
  // A drop shadow 4 pixels below its panel, then the panel: one graphic, as Shadow makes it.
  auto quadVerts = [](Rect r, uint32_t colour, UiVertex* out) {
    out[0] = {r.xMin(), r.yMin(), 0, 0, colour};
    out[1] = {r.xMin(), r.yMax(), 0, 1, colour};
    out[2] = {r.xMax(), r.yMax(), 1, 1, colour};
    out[3] = {r.xMax(), r.yMin(), 1, 0, colour};
  };
  const uint32_t idx[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  struct Case {
    const char* what;
    Color panel;
    double area;
  } cases[] = {
      {"opaque panel: the shadow's strip below it", Color(1, 1, 1, 1), 100 * 50 + 100 * 4},
      {"see-through panel: all of the shadow", Color(1, 1, 1, 0.9f), 100 * 50 * 2},
  };
  for (const Case& c : cases) {
    UiVertex v[8];
    quadVerts({0, -4, 100, 50}, PackColor(Color(0, 0, 0, 0.3f)), v);
    quadVerts({0, 0, 100, 50}, PackColor(c.panel), v + 4);
    UiDrawList l;
    l.Add(v, 8, idx, 12, Texture::White());
    EXPECT_NEAR(DrawnArea(l), c.area, 0.01) << c.what;
    // The shadow's colour stays where it shows.
    bool shadowShows = false;
    for (uint32_t i : l.indices)
      shadowShows = shadowShows || l.vertices[i].color == PackColor(Color(0, 0, 0, 0.3f));
    EXPECT_TRUE(shadowShows) << c.what;
  }
}

TEST(UiFlatRegionsTest, TrianglesJoinEarlierCommandsPastOnesTheyMissAndClippedOutOnesAreDropped) {
  auto spot = redWithBlueSpot(), other = redWithBlueSpot();
  UiDrawList l;
  const Rect flatUv{0, 0, 0.25f, 0.25f}, spotUv{0, 0, 1, 1};
  quad(l, {0, 0, 10, 10}, flatUv, Color::white(), spot);    // flat
  quad(l, {20, 0, 10, 10}, spotUv, Color::white(), spot);   // sampled
  quad(l, {40, 0, 10, 10}, spotUv, Color::white(), other);  // sampled, another picture
  quad(l, {60, 0, 10, 10}, flatUv, Color::white(), other);  // flat: back into the first
  ASSERT_EQ(l.commands.size(), 3u);
  EXPECT_EQ(l.commands[0].indexCount, 12u);
  quad(l, {0, 0, 100, 10}, spotUv, Color::white(), spot);  // over everything: its own
  ASSERT_EQ(l.commands.size(), 4u);
  // The ranges still tile the index list in drawing order.
  uint32_t next = 0;
  for (const UiCommand& c : l.commands) {
    EXPECT_EQ(c.firstIndex, next);
    next += c.indexCount;
  }
  EXPECT_EQ(next, static_cast<uint32_t>(l.indices.size()));

  // A list scrolled so that a card lies outside its clip rectangle: nothing of it is drawn.
  UiDrawList clipped;
  const Rect view{0, 0, 100, 100};
  clipped.AddQuad({200, 0, 50, 50}, Color::white(), spot, flatUv, &view);
  EXPECT_TRUE(clipped.commands.empty());
  clipped.AddQuad({90, 0, 50, 50}, Color::white(), spot, flatUv, &view);
  EXPECT_EQ(clipped.commands.size(), 1u);
}
