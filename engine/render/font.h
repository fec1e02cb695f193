#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/mapped_file.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"

namespace engine {

// Turns UTF-8 into code points; malformed bytes become U+FFFD (drawn as a box).
std::u32string DecodeUtf8(std::string_view text);

// A TrueType font read with stb_truetype. Sizes are em sizes in pixels (a size of 20
// makes capitals about 14 pixels high). Metrics work headless; glyph pictures are
// baked on demand into atlas textures at a few fixed sizes and scaled to the size
// asked for, so animated text does not bake a new size every frame.
class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Null with one log line when the file is missing or not a font.
  static std::shared_ptr<Font> Load(const std::filesystem::path& path);
  // DejaVu Sans (or Sans Bold). Without the font files installed every glyph is a
  // replacement box, so text still lays out and hit tests work.
  static const std::shared_ptr<Font>& Default(bool bold = false);

  const std::string& name() const { return name_; }
  bool hasFace() const { return hasFace_; }
  bool hasGlyph(char32_t c) const;

  float ascent(float size) const;   // above the baseline, positive
  float descent(float size) const;  // below the baseline, negative
  float lineHeight(float size) const;
  float advance(char32_t c, float size) const;
  float kerning(char32_t a, char32_t b, float size) const;
  // Width of one line (no line breaks inside).
  float MeasureLine(std::u32string_view line, float size) const;

  // Where a glyph's picture goes for a pen at (penX, baseline), y up, and which part
  // of the atlas shows it. False for blanks and glyphs the font lacks. rasterSize is
  // the size in real pixels the text will appear at (0: the same as size); it picks
  // the atlas.
  struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
  };
  bool glyphQuad(char32_t c, float size, float penX, float baseline, GlyphQuad& out,
                 float rasterSize = 0.0f);
  // Atlas that glyphQuad uses for this raster size, and a texel in it that is fully
  // opaque (for boxes drawn with the same texture).
  const std::shared_ptr<Texture>& atlasFor(float rasterSize);
  Vector2 solidUV(float rasterSize);

  // The outline drawn for characters the font lacks: four bars, in the same units.
  struct Bar {
    float x0, y0, x1, y1;
  };
  static void replacementBox(float size, float penX, float baseline, Bar out[4]);
  static float replacementAdvance(float size) { return size * 0.6f; }

 private:
  struct Metrics {
    int glyph = 0;
    float advance = 0;  // font units
  };
  struct Baked {
    bool ok = false;
    float x0, y0, x1, y1;  // relative to pen/baseline at the bucket size, y up
    float u0, v0, u1, v1;
  };
  struct Atlas {
    int px = 0;
    std::shared_ptr<Texture> texture;
    int penX = 0, penY = 0, rowH = 0;
    std::unordered_map<char32_t, Baked> glyphs;
    bool fullLogged = false;
  };
  bool init(MappedFile file, std::string name);
  const Metrics& metrics(char32_t c) const;
  Atlas& atlas(float size);
  const Baked& bake(Atlas& a, char32_t c);

  std::string name_;
  bool hasFace_ = false;
  // The font file stays mapped: stb_truetype reads its tables in place.
  MappedFile file_;
  struct Info;
  std::unique_ptr<Info> info_;
  float unitsToEm_ = 0;  // scale for 1 pixel em
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  mutable std::unordered_map<char32_t, Metrics> metrics_;
  mutable std::unordered_map<uint64_t, float> kern_;
  std::map<int, Atlas> atlases_;
};

}  // namespace engine
