/*
 * Covers picture decoding, textures painted on demand, font measurement and UTF-8 decoding.
 * Pictures are encoded in memory by a helper, so the decoding tests need no files on disk. Where a
 * failure should be reported, a log sink collects the lines for as long as it is in scope. The
 * font tests use the default font and stop early if it has no face.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {
std::vector<uint8_t> encodePng(int w, int h, const std::vector<uint8_t>& rgbaTopDown) {
  std::vector<uint8_t> out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        // The context pointer is the output vector passed below. Appending keeps the result right
        // however many pieces the encoder hands over.
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, 4, rgbaTopDown.data(), w * 4);
  return out;
}

struct LogCapture {
  LogCapture() {
    Log::setEcho(false);
    // The sink captures this, so the object has to stay in place until the destructor removes the
    // sink. The destructor also switches echo on, whatever it was before.
    id = Log::addSink([this](LogLevel, const std::string& l) { lines.push_back(l); });
  }
  ~LogCapture() {
    Log::removeSink(id);
    Log::setEcho(true);
  }
  int id;
  std::vector<std::string> lines;
};
}  // namespace

TEST(TextureTest, DecodesPicturesBottomRowFirst) {
  // 2x2, top row red then green, bottom row blue then white.
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::vector<uint8_t> png = encodePng(2, 2, px);
  auto t = Texture::Decode(png.data(), png.size(), "test.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 2);
  // Row 0 is the bottom one, so (0, 0) is the first pixel of the second input row, blue, and (1,
  // 1) is the end of the first, green.
  EXPECT_EQ(t->GetPixel(0, 0), Color::blue());
  EXPECT_EQ(t->GetPixel(1, 1), Color::green());
  EXPECT_EQ(t->GetPixel(0, 1), Color::red());
}

TEST(TextureTest, APictureThatDoesNotDecodeGivesNoTextureAndOneLogLine) {
  LogCapture log;
  const uint8_t junk[] = {'<', 'h', 't', 'm', 'l', '>', 0, 1, 2, 3};
  EXPECT_EQ(Texture::Decode(junk, sizeof junk, "promo.png"), nullptr);
  EXPECT_EQ(Texture::Decode(nullptr, 0, "empty"), nullptr);
  EXPECT_EQ(Texture::LoadFromFile("/nonexistent/picture.png"), nullptr);
  // One line for each of the three failures. ASSERT is used because the next check reads the first
  // line.
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_NE(log.lines[0].find("promo.png"), std::string::npos);
  // LoadImage on a live texture keeps it as it was.
  Texture t(3, 3);
  t.SetPixel(1, 1, Color::red());
  EXPECT_FALSE(t.LoadImage(junk, sizeof junk));
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.GetPixel(1, 1), Color::red());
}

// Painted once, on the first need of its pixels, whichever access that is; the size is
// known before.
TEST(TextureTest, ADeferredTextureIsPaintedOnceWhenItsPixelsAreFirstNeeded) {
  struct Access {
    const char* name;
    std::function<void(Texture&)> touch;
  };
  // SetPixel writes at (2, 2), clear of pixel (1, 1) and the first byte, which are checked for red
  // after every kind of access.
  const Access accesses[] = {
      {"GetPixel", [](Texture& t) { t.GetPixel(0, 0); }},
      {"SetPixel", [](Texture& t) { t.SetPixel(2, 2, Color::blue()); }},
      {"rawData", [](Texture& t) { t.rawData(); }},
      {"mutableData", [](Texture& t) { t.mutableData(); }},
      {"version", [](Texture& t) { t.version(); }},
      {"uniformRegions", [](Texture& t) { t.uniformRegions(); }},
  };
  for (const Access& a : accesses) {
    SCOPED_TRACE(a.name);
    int painted = 0;
    // The painter itself calls SetPixel, one of the accesses that trigger painting. The pending
    // state therefore has to be cleared before the painter runs, or it would start itself again.
    auto t = Texture::Deferred(4, 3, [&painted](Texture& tex) {
      ++painted;
      for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x) tex.SetPixel(x, y, Color::red());
    });
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 3);
    EXPECT_EQ(painted, 0);
    a.touch(*t);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(t->GetPixel(1, 1), Color::red());
    EXPECT_EQ(t->rawData()[0], 255);
    const UniformRegions* flat = t->uniformRegions();
    ASSERT_TRUE(flat);
    EXPECT_EQ(painted, 1);
  }
  // A decoded picture replaces what was still to be painted.
  std::vector<uint8_t> png = encodePng(1, 1, {0, 0, 255, 255});
  bool painted = false;
  auto t = Texture::Deferred(8, 8, [&painted](Texture&) { painted = true; });
  // Loading must drop the waiting painter, otherwise the GetPixel that follows would run it over
  // the decoded blue pixel.
  ASSERT_TRUE(t->LoadImage(png.data(), png.size()));
  EXPECT_EQ(t->GetPixel(0, 0), Color::blue());
  EXPECT_FALSE(painted);
}

TEST(FontTest, MeasuresLinesInProportionToSizeAndCharacters) {
  const Font& f = *Font::Default();
  ASSERT_TRUE(f.hasFace()) << "DejaVu Sans is part of the build machine";
  float w20 = f.MeasureLine(U"Ring Rider", 20), w40 = f.MeasureLine(U"Ring Rider", 40);
  // Ten characters at size 20 should average between 6 and 14 pixels each, wide bounds that do not
  // pin exact glyph metrics.
  EXPECT_GT(w20, 60);
  EXPECT_LT(w20, 140);
  EXPECT_NEAR(w40, 2 * w20, 0.01f);
  EXPECT_LT(f.MeasureLine(U"iii", 20), f.MeasureLine(U"WWW", 20));
  EXPECT_EQ(f.MeasureLine(U"", 20), 0.0f);
  EXPECT_GT(f.lineHeight(20), 20);
  EXPECT_GT(f.ascent(20), 0);
  EXPECT_LT(f.descent(20), 0);
  // Bold numbers are wider than regular ones.
  EXPECT_GT(Font::Default(true)->MeasureLine(U"1234", 20), f.MeasureLine(U"1234", 20));
}

TEST(FontTest, CharactersTheFontLacksTakeAReplacementBox) {
  Font& f = *Font::Default();
  EXPECT_TRUE(f.hasGlyph(U'A'));
  EXPECT_FALSE(f.hasGlyph(U'\u4E2D'));
  EXPECT_FLOAT_EQ(f.advance(U'\u4E2D', 20), Font::replacementAdvance(20));
  Font::GlyphQuad q;
  // False means there is no glyph to draw, though the character still takes up the replacement
  // width in a line.
  EXPECT_FALSE(f.glyphQuad(U'\u4E2D', 20, 0, 0, q));
  ASSERT_TRUE(f.glyphQuad(U'A', 20, 5, 10, q));
  EXPECT_GE(q.x0, 5);
  EXPECT_NEAR(q.y0, 10, 1.5f);  // sits on the baseline
  // With the baseline at 10 and y growing upward, the letter must be over 10 pixels tall at size
  // 20.
  EXPECT_GT(q.y1, 20);
  EXPECT_GT(q.u1, q.u0);
}

TEST(FontTest, MalformedUtf8BecomesReplacementCharacters) {
  // The bytes C3 A9 carry the bits 3 and 29 hex: 3 * 64 + 41 = 233, which is E9 hex.
  EXPECT_EQ(DecodeUtf8("a\xc3\xa9z"), U"a\u00e9z");
  EXPECT_EQ(DecodeUtf8("\xe4\xb8\xad"), U"\u4E2D");
  EXPECT_EQ(DecodeUtf8("x\xff"), U"x\uFFFD");
  EXPECT_EQ(DecodeUtf8("\xc3"), U"\uFFFD");            // cut short
  // These two bytes would spell a slash in a longer form than needed. Each gives a replacement of
  // its own, so the slash never appears.
  EXPECT_EQ(DecodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD");  // overlong
}

TEST(TextureTest, PicturesBeyondTheSizeLimitAreRefused) {
  LogCapture log;
  // One row of 9000 pixels is only 36,000 bytes, so the refusal has to come from the side length
  // and not from the amount of data.
  std::vector<uint8_t> px(static_cast<size_t>(9000) * 1 * 4, 255);
  std::vector<uint8_t> png = encodePng(9000, 1, px);
  EXPECT_EQ(Texture::Decode(png.data(), png.size(), "huge.png"), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
}
