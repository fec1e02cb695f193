#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "tests/engine/render/ui_drawn_area.h"

using namespace engine;

namespace {

constexpr int kW = 64, kH = 48;
using Pixels = std::vector<std::array<float, 4>>;

Color unpack(uint32_t c) {
  return {(c & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, ((c >> 16) & 0xff) / 255.0f,
          (c >> 24) / 255.0f};
}

// Pixel centres inside each triangle, in command order, blended as the GL backend does.
// A centre on an edge two triangles share goes to one of them, as on the GPU.
Pixels rasterise(const UiDrawList& l) {
  Pixels px(kW * kH, {0.2f, 0.4f, 0.6f, 1.0f});  // what the 3D passes left
  for (const UiCommand& c : l.commands)
    for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; k += 3) {
      const UiVertex* v[3] = {&l.vertices[l.indices[k]], &l.vertices[l.indices[k + 1]],
                              &l.vertices[l.indices[k + 2]]};
      float area =
          (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y);
      if (area == 0) continue;
      if (area < 0) std::swap(v[1], v[2]), area = -area;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          float px0 = x + 0.5f, py0 = y + 0.5f;
          if (c.clipped && !c.clip.Contains({px0, py0})) continue;
          bool inside = true;
          for (int e = 0; e < 3 && inside; ++e) {
            const UiVertex &a = *v[(e + 1) % 3], &b = *v[(e + 2) % 3];
            float w = (b.x - a.x) * (py0 - a.y) - (b.y - a.y) * (px0 - a.x);
            bool owns = b.y - a.y < 0 || (b.y == a.y && b.x - a.x > 0);
            inside = w > 0 || (w == 0 && owns);
          }
          if (!inside) continue;
          // Attributes over the triangle's plane, as rasterisers interpolate: a value
          // shared by all three corners comes out exactly.
          auto at = [&](float f0, float f1, float f2) {
            float dx = ((f1 - f0) * (v[2]->y - v[0]->y) - (f2 - f0) * (v[1]->y - v[0]->y)) / area;
            float dy = ((f2 - f0) * (v[1]->x - v[0]->x) - (f1 - f0) * (v[2]->x - v[0]->x)) / area;
            return f0 + dx * (px0 - v[0]->x) + dy * (py0 - v[0]->y);
          };
          Color c0 = unpack(v[0]->color), c1 = unpack(v[1]->color), c2 = unpack(v[2]->color);
          Color col(at(c0.r, c1.r, c2.r), at(c0.g, c1.g, c2.g), at(c0.b, c1.b, c2.b),
                    at(c0.a, c1.a, c2.a));
          if (c.sampled) {
            float u = at(v[0]->u, v[1]->u, v[2]->u), t = at(v[0]->v, v[1]->v, v[2]->v);
            const Texture& tex = *c.texture;
            col = col * tex.GetPixel(static_cast<int>(u * tex.width()),
                                     static_cast<int>(t * tex.height()));
          }
          auto& d = px[y * kW + x];
          float a = c.blended ? col.a : 1.0f;
          const float src[4] = {col.r, col.g, col.b, col.a};
          for (int i = 0; i < 3; ++i) d[i] = src[i] * a + d[i] * (1 - a);
          d[3] = c.blended ? col.a + d[3] * (1 - col.a) : col.a;
        }
    }
  return px;
}

// Empty when the pictures agree, else where they first differ.
std::string firstDifference(const Pixels& a, const Pixels& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return "pixel " + std::to_string(i % kW) + "," + std::to_string(i / kW) + ": " +
             std::to_string(a[i][0]) + " vs " + std::to_string(b[i][0]);
  return "";
}

// Two opaque colours, so pictures made of it are sampled and opaque.
std::shared_ptr<Texture> checker(float alpha) {
  auto t = std::make_shared<Texture>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      t->SetPixel(x, y, (x + y) % 2 ? Color(1, 0.5f, 0, alpha) : Color(0, 0.5f, 1, alpha));
  t->Apply();
  return t;
}

void gradientQuad(UiDrawList& l, Rect r, Color bottom, Color top, const Rect* clip) {
  const uint32_t b = PackColor(bottom), t = PackColor(top);
  const UiVertex v[4] = {{r.xMin(), r.yMin(), 0, 0, b},
                         {r.xMin(), r.yMax(), 0, 1, t},
                         {r.xMax(), r.yMax(), 1, 1, t},
                         {r.xMax(), r.yMin(), 1, 0, b}};
  const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  l.Add(v, 4, idx, 6, Texture::White(), clip);
}

// Merges the stacked layers of l (nothing across split) and checks what that saves: the
// pixels no longer drawn, at most one colour step from blending each layer, and the very
// same picture where nothing merges.
void ExpectMergedLayers(UiDrawList l, size_t split, double saved, const char* what) {
  UiDrawList alone = l;
  const Pixels twice = rasterise(l);
  alone.DropHidden();
  l.MergeStackedLayers(split);
  l.DropHidden();
  EXPECT_NEAR(DrawnArea(alone) - DrawnArea(l), saved, 0.01) << what;
  const Pixels once = rasterise(l);
  float worst = 0;
  for (size_t i = 0; i < once.size(); ++i)
    for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(once[i][k] - twice[i][k]));
  EXPECT_LE(worst, 1.0f / 255 + 1e-6f) << what;
  if (saved == 0) {
    EXPECT_EQ(firstDifference(once, twice), "") << what;
  }
}

}  // namespace

// A pop-up over the menu: the screen dimmed, then a panel and a picture on it. What the
// panel and the picture cover is left out of what came before, the pixels the same.
TEST(UiHiddenPartsTest, OpaqueQuadsDrawnLaterHideWhatTheyCoverWithTheSamePixels) {
  const Color dim(0.02f, 0.04f, 0.08f, 0.7f);
  // Under the panel (30x20): the dim, the "text" wholly (2x2), the shadow's 30x18; under
  // the picture (10x6): the panel's middle.
  const double underPanel = 30 * 20 + 2 * 2 + 30 * 18, underPicture = 10 * 6;
  struct Case {
    const char* what;
    float pictureAlpha;
    Rect panelClip;  // empty: unclipped
    bool gradient;
    double hidden;
    double occluded;  // by the opaque quads the 3D passes are told of
  } cases[] = {
      {"opaque panel and picture", 1.0f, {}, false, underPanel + underPicture, 30 * 20 + 10 * 6},
      {"gradient panel: kept whole", 1.0f, {}, true, underPanel, 30 * 20 + 10 * 6},
      {"see-through picture hides nothing", 0.5f, {}, false, underPanel, 30 * 20},
      // Only the picture hides: its part of the dim, the shadow and the panel.
      {"clip rectangle cutting the panel", 1.0f, {0, 0, 40, 48}, false, 3 * underPicture, 10 * 6},
      {"clip rectangle around the panel",
       1.0f,
       {0, 0, 64, 48},
       false,
       underPanel + underPicture,
       30 * 20 + 10 * 6},
  };
  for (const Case& c : cases) {
    UiDrawList l;
    auto picture = checker(1.0f), seeThrough = checker(c.pictureAlpha);
    l.AddQuad({20, 20, 2, 2}, Color(1, 1, 1, 0.8f), picture);  // "text" under the dim
    l.AddQuad({0, 0, 64, 48}, dim);
    l.AddQuad({10, 8, 30, 20}, Color(0, 0, 0, 0.3f));  // shadow, 2 below the panel
    const Rect* clip = c.panelClip.width > 0 ? &c.panelClip : nullptr;
    const Color top = c.gradient ? Color::white() : Color(0.9f, 0.9f, 0.8f, 1);
    gradientQuad(l, {10, 10, 30, 20}, Color(0.9f, 0.9f, 0.8f, 1), top, clip);
    l.AddQuad({14, 12, 10, 6}, Color::white(), seeThrough);
    l.AddQuad({16, 14, 4, 2}, Color(1, 0, 0, 0.5f));  // over the picture: stays
    const UiDrawList before = l;
    l.DropHidden();
    EXPECT_NEAR(DrawnArea(before) - DrawnArea(l), c.hidden, 0.01) << c.what;
    EXPECT_EQ(firstDifference(rasterise(l), rasterise(before)), "") << c.what;
    uint32_t next = 0;
    for (const UiCommand& cmd : l.commands) {
      EXPECT_EQ(cmd.firstIndex, next) << c.what;
      next += cmd.indexCount;
    }
    EXPECT_EQ(next, l.occluderFirstIndex) << c.what;
    EXPECT_EQ(l.occluderFirstIndex + l.occluderIndexCount, l.indices.size()) << c.what;
    UiDrawList occluders = l;
    occluders.commands.assign(1, UiCommand{});
    occluders.commands[0].firstIndex = l.occluderFirstIndex;
    occluders.commands[0].indexCount = l.occluderIndexCount;
    EXPECT_NEAR(DrawnArea(occluders), c.occluded, 0.01) << c.what;
  }
}

// Opaque triangles go to commands drawn without blending; a see-through vertex or texel
// keeps a triangle blended, and the two kinds never share a command.
TEST(UiHiddenPartsTest, OnlyTrianglesWhosePixelsComeOutOpaqueAreDrawnUnblended) {
  struct Case {
    const char* what;
    Color tint;
    float textureAlpha;
    bool deferred, blended;
  } cases[] = {
      {"opaque picture", Color::white(), 1.0f, false, false},
      {"opaque picture painted when first drawn", Color::white(), 1.0f, true, false},
      {"see-through picture painted when first drawn", Color::white(), 0.5f, true, true},
      {"opaque picture, see-through tint", Color(1, 1, 1, 0.99f), 1.0f, false, true},
      {"picture with see-through texels", Color::white(), 0.99f, false, true},
  };
  for (const Case& c : cases) {
    std::shared_ptr<Texture> t = checker(c.textureAlpha);
    // Larger than the flat-region tables look at, so nothing else paints it first.
    if (c.deferred)
      t = Texture::Deferred(300, 300, [a = c.textureAlpha](Texture& out) {
        for (int y = 0; y < out.height(); ++y)
          for (int x = 0; x < out.width(); ++x)
            out.SetPixel(x, y, (x + y) % 2 ? Color(1, 0.5f, 0, a) : Color(0, 0.5f, 1, a));
      });
    UiDrawList l;
    l.AddQuad({0, 0, 10, 10}, c.tint, t);
    ASSERT_EQ(l.commands.size(), 1u) << c.what;
    EXPECT_TRUE(l.commands[0].sampled) << c.what;
    EXPECT_EQ(l.commands[0].blended, c.blended) << c.what;
  }
  UiDrawList l;
  l.AddQuad({0, 0, 10, 10}, Color(1, 0, 0, 1));
  l.AddQuad({20, 0, 10, 10}, Color(1, 0, 0, 0.5f));
  l.AddQuad({40, 0, 10, 10}, Color(0, 1, 0, 1));
  ASSERT_EQ(l.commands.size(), 2u);
  EXPECT_FALSE(l.commands[0].blended);
  EXPECT_EQ(l.commands[0].indexCount, 12u);
  EXPECT_TRUE(l.commands[1].blended);
}

// Two pop-ups stacked, each over a dimming layer of its own: outside what the first
// pop-up draws, the two layers blend as one whose colour composes theirs, at most one
// colour step from blending twice. Where something else comes between them, both stay.
TEST(UiHiddenPartsTest, StackedDimmingLayersBlendAsOneWithinAColourStep) {
  const Rect screen{0, 0, 64, 48};
  struct Case {
    const char* what;
    bool firstPopUp, splitBetween, coverBetween;
    double saved;  // pixels no longer drawn, against DropHidden alone
  } cases[] = {
      // The first layer stays only inside the first pop-up (30x22 with its shadow),
      // most of which its panel hides anyway.
      {"pop-up between", true, false, false, 64 * 48 - (600 + 320 - 100) - 60},
      {"nothing between", false, false, false, 64 * 48 - 320},
      {"3D passes between", true, true, false, 0},
      {"picture over the whole screen between", false, false, true, 0},
  };
  for (const Case& c : cases) {
    UiDrawList l;
    auto picture = checker(1.0f);
    l.AddQuad({4, 4, 20, 10}, Color::white(), picture);  // the menu under both
    l.AddQuad({40, 30, 20, 10}, Color(0.9f, 0.1f, 0.3f, 1));
    l.AddQuad(screen, Color(0.02f, 0.04f, 0.08f, 0.6f));
    size_t split = 0;
    if (c.splitBetween) {
      l.breakJoin();
      split = l.commands.size();
    }
    if (c.coverBetween) l.AddQuad(screen, Color(1, 1, 1, 0.5f), checker(0.5f));
    if (c.firstPopUp) {
      l.AddQuad({10, 8, 30, 20}, Color(0, 0, 0, 0.3f));  // shadow
      l.AddQuad({10, 10, 30, 20}, Color(0.9f, 0.9f, 0.8f, 1));
    }
    l.AddQuad(screen, Color(0.1f, 0, 0, 0.5f));
    l.AddQuad({30, 20, 20, 16}, Color(0.8f, 0.9f, 0.9f, 1));  // the second pop-up
    ExpectMergedLayers(l, split, c.saved, c.what);
  }
}

// A page over the ride: the screen dimmed, then a see-through card over its drop shadow.
// Where the shadow lies on the dimming with nothing drawn between them, the two blend as
// one layer of both colours, at most one colour step from blending twice, and the
// dimming is left out there; where something comes between them, both stay.
TEST(UiHiddenPartsTest, ShadowsOnADimmingLayerBlendWithItAsOne) {
  const Rect screen{0, 0, 64, 48};
  struct Case {
    const char* what;
    Rect dim;
    bool pictureBetween, splitBetween;
    double saved;  // pixels no longer drawn
  } cases[] = {
      // The shadow, but for what the button hides of it anyway.
      {"shadow on the dimming", screen, false, false, 30 * 20 - 10 * 6},
      {"picture between, over the shadow", screen, true, false, 0},
      {"3D passes between", screen, false, true, 0},
      {"shadow reaching past the dimming", {0, 0, 32, 48}, false, false, 0},
  };
  for (const Case& c : cases) {
    UiDrawList l;
    l.AddQuad({4, 4, 20, 10}, Color::white(), checker(1.0f));  // the ride under the page
    l.AddQuad(c.dim, Color(0.02f, 0.04f, 0.08f, 0.62f));
    size_t split = 0;
    if (c.splitBetween) {
      l.breakJoin();
      split = l.commands.size();
    }
    if (c.pictureBetween) l.AddQuad({20, 12, 8, 8}, Color(1, 1, 1, 0.5f), checker(0.5f));
    l.AddQuad({12, 8, 30, 20}, Color(0, 0, 0, 0.35f));               // shadow
    l.AddQuad({10, 12, 30, 20}, Color(0.09f, 0.13f, 0.18f, 0.92f));  // card
    l.AddQuad({20, 20, 10, 6}, Color(0.2f, 0.75f, 0.4f, 1));         // a button on it
    ExpectMergedLayers(l, split, c.saved, c.what);
  }
}
