/*
 * Decodes text, then measures and places glyphs through stb_truetype. Measuring needs only the
 * font's tables: values are kept in font units and scaled per call, so one cache entry serves all
 * sizes. Placing picks an atlas by pixel size, draws the glyph into it on first use, then scales
 * the stored quad to the size wanted. Without a usable face, measuring falls back to fixed
 * fractions of the size and placing returns false. The caches fill without locks, even from const
 * methods, so calls on one Font must not overlap between threads.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The length check also keeps the continuation loop below inside the string.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits. E2 82 AC has length 3: E2 & 0F = 2, then 82 makes 0x82
    // and AC makes 0x20AC.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point that needs each length. C0 80 decodes to 0, below 0x80, so this overlong
    // form is refused.
    static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // Skips one byte, not len, so a valid character right after a broken lead byte is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Defined here so that the header does not need stb_truetype; the destructor is also in this file
// because unique_ptr must see the complete type to delete it.
struct Font::Info {
  stbtt_fontinfo font;
};

namespace {
// Baked sizes; a draw picks the smallest that is not smaller than it needs.
constexpr int kBuckets[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
constexpr int kPad = 1;

bool isBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == 0xA0 || c == '\n' || c == '\r';
}
}  // namespace

Font::Font() : info_(std::make_unique<Info>()) {}
Font::~Font() = default;

bool Font::init(MappedFile file, std::string name) {
  name_ = std::move(name);
  // Stored before stbtt_InitFont, which keeps a pointer into these bytes; the mapping must last as
  // long as info_.
  file_ = std::move(file);
  if (!file_) return false;
  int offset = stbtt_GetFontOffsetForIndex(file_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_->font, file_.data(), offset)) return false;
  hasFace_ = true;
  unitsToEm_ = stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
  stbtt_GetFontVMetrics(&info_->font, &ascent_, &descent_, &lineGap_);
  return true;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
  auto f = std::make_shared<Font>();
  if (!f->init(MappedFile(path), path.filename().string())) {
    Log::Warning("Font ", path.string(), " cannot be read; text draws as boxes");
    return nullptr;
  }
  return f;
}

const std::shared_ptr<Font>& Font::Default(bool bold) {
  // Each weight is opened when first asked for.
  auto open = [](const char* path) {
    auto f = Load(path);
    // A font that fails to open is replaced by a faceless one, so callers get a non-null pointer.
    // The static keeps that result, and the file is not tried again.
    return f ? f : std::make_shared<Font>();
  };
  if (bold) {
    static const std::shared_ptr<Font> boldFont =
        open("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return boldFont;
  }
  static const std::shared_ptr<Font> regular =
      open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return regular;
}

// Characters the font lacks are cached too, with glyph 0, which the other methods take as
// "missing".
const Font::Metrics& Font::metrics(char32_t c) const {
  auto it = metrics_.find(c);
  if (it != metrics_.end()) return it->second;
  Metrics m;
  if (hasFace_) {
    m.glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(c));
    if (m.glyph != 0) {
      int adv = 0, lsb = 0;
      stbtt_GetGlyphHMetrics(&info_->font, m.glyph, &adv, &lsb);
      m.advance = static_cast<float>(adv);
    }
  }
  return metrics_.emplace(c, m).first->second;
}

bool Font::hasGlyph(char32_t c) const {
  return metrics(c).glyph != 0;
}

float Font::ascent(float size) const {
  return hasFace_ ? ascent_ * unitsToEm_ * size : size * 0.8f;
}
float Font::descent(float size) const {
  return hasFace_ ? descent_ * unitsToEm_ * size : -size * 0.2f;
}
float Font::lineHeight(float size) const {
  // descent_ is negative, so subtracting it adds the depth below the baseline.
  return hasFace_ ? (ascent_ - descent_ + lineGap_) * unitsToEm_ * size : size * 1.15f;
}

float Font::advance(char32_t c, float size) const {
  if (c == '\t') return advance(' ', size) * 4;
  const Metrics& m = metrics(c);
  if (m.glyph == 0) return c == '\n' || c == '\r' ? 0.0f : replacementAdvance(size);
  return m.advance * unitsToEm_ * size;
}

float Font::kerning(char32_t a, char32_t b, float size) const {
  if (!hasFace_) return 0.0f;
  // The order of the pair matters, so a takes the high 32 bits and b the low ones.
  uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
  auto it = kern_.find(key);
  if (it == kern_.end()) {
    int ga = metrics(a).glyph, gb = metrics(b).glyph;
    float k = ga && gb ? static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, ga, gb)) : 0;
    it = kern_.emplace(key, k).first;
  }
  return it->second * unitsToEm_ * size;
}

float Font::MeasureLine(std::u32string_view line, float size) const {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += advance(line[i], size);
    if (i + 1 < line.size()) w += kerning(line[i], line[i + 1], size);
  }
  return w;
}

Font::Atlas& Font::atlas(float size) {
  // Relies on kBuckets being ascending. Size 18 gets 20; anything above 128 stays at 128 and is
  // scaled up.
  int px = kBuckets[std::size(kBuckets) - 1];
  for (int b : kBuckets)
    if (b >= size) {
      px = b;
      break;
    }
  Atlas& a = atlases_[px];
  if (!a.texture) {
    int dim = px <= 24 ? 512 : (px <= 64 ? 1024 : 2048);
    a.px = px;
    a.texture = std::make_shared<Texture>(dim, dim, TextureFormat::Alpha8);
    a.texture->name = name_ + " atlas " + std::to_string(px);
    // A solid corner for boxes drawn with the text's own texture.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) a.texture->mutableData()[y * dim + x] = 255;
    // The first glyph starts right of the 4x4 solid corner, and rowH of 4 keeps the next row above
    // it.
    a.penX = 4 + kPad;
    a.penY = 0;
    a.rowH = 4;
  }
  return a;
}

const Font::Baked& Font::bake(Atlas& a, char32_t c) {
  auto it = a.glyphs.find(c);
  if (it != a.glyphs.end()) return it->second;
  Baked b;
  const Metrics& m = metrics(c);
  if (m.glyph != 0 && !isBlank(c)) {
    float scale = unitsToEm_ * a.px;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&info_->font, m.glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    int dim = a.texture->width();
    // Ensures the glyph fits across an empty row, so moving to a new row once is enough.
    if (w > 0 && h > 0 && w + 2 * kPad < dim) {
      if (a.penX + w + kPad > dim) {
        a.penX = kPad;
        a.penY += a.rowH + kPad;
        a.rowH = 0;
      }
      if (a.penY + h + kPad <= dim) {
        std::vector<unsigned char> bmp(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&info_->font, bmp.data(), w, h, w, scale, scale, m.glyph);
        auto& px = a.texture->mutableData();
        // Bitmap rows run top-down; the atlas keeps the bottom row first.
        for (int row = 0; row < h; ++row)
          std::copy_n(bmp.data() + static_cast<size_t>(row) * w, w,
                      px.data() + static_cast<size_t>(a.penY + h - 1 - row) * dim + a.penX);
        a.texture->Apply();
        b.ok = true;
        b.x0 = static_cast<float>(x0);
        b.x1 = static_cast<float>(x1);
        // stb's box has y pointing down, so the signs flip and the ends swap: y0 = -14, y1 = 3
        // becomes -3 to 14.
        b.y0 = static_cast<float>(-y1);
        b.y1 = static_cast<float>(-y0);
        b.u0 = static_cast<float>(a.penX) / dim;
        b.u1 = static_cast<float>(a.penX + w) / dim;
        b.v0 = static_cast<float>(a.penY) / dim;
        b.v1 = static_cast<float>(a.penY + h) / dim;
        a.penX += w + kPad;
        a.rowH = std::max(a.rowH, h);
      } else if (!a.fullLogged) {
        a.fullLogged = true;
        Log::Warning("Font ", name_, ": glyph atlas for size ", a.px,
                     " is full; further characters draw as boxes");
      }
    }
  }
  // Failures are stored with ok false, so a glyph that found no room is not tried again.
  // References to unordered_map elements survive later inserts.
  return a.glyphs.emplace(c, b).first->second;
}

bool Font::glyphQuad(char32_t c, float size, float penX, float baseline, GlyphQuad& out,
                     float rasterSize) {
  if (!hasFace_ || isBlank(c)) return false;
  Atlas& a = atlas(rasterSize > 0.0f ? rasterSize : size);
  const Baked& b = bake(a, c);
  if (!b.ok) return false;
  // Size 18 with rasterSize 36 uses the 40 atlas, so s is 0.45.
  float s = size / a.px;
  out = {penX + b.x0 * s,
         baseline + b.y0 * s,
         penX + b.x1 * s,
         baseline + b.y1 * s,
         b.u0,
         b.v0,
         b.u1,
         b.v1};
  return true;
}

const std::shared_ptr<Texture>& Font::atlasFor(float rasterSize) {
  return atlas(rasterSize).texture;
}

Vector2 Font::solidUV(float rasterSize) {
  float dim = static_cast<float>(atlas(rasterSize).texture->width());
  // The point two texels in is the middle of the 4x4 solid corner, so bilinear filtering also
  // reads only opaque texels.
  return {2.0f / dim, 2.0f / dim};
}

// At size 20 the box spans 1.6 to 10.4 of the 12-pixel replacement advance, leaving equal gaps on
// both sides. Bars are at least 1 unit thick, so small text keeps its outline.
void Font::replacementBox(float size, float penX, float baseline, Bar out[4]) {
  float x0 = penX + size * 0.08f, x1 = penX + size * 0.52f;
  float y0 = baseline, y1 = baseline + size * 0.72f;
  float t = std::max(1.0f, size * 0.06f);
  out[0] = {x0, y0, x1, y0 + t};
  out[1] = {x0, y1 - t, x1, y1};
  out[2] = {x0, y0, x0 + t, y1};
  out[3] = {x1 - t, y0, x1, y1};
}

}  // namespace engine
