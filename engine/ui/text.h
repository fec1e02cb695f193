#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UTF-8 label laid out in the element's rectangle: lines break at '\n' and, with
// Wrap, at spaces (or inside a word too long for the line). Characters the font
// lacks draw as a box. fontSize is in canvas units.
class Text : public Graphic {
 public:
  Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }
  explicit Text(std::string s) : Text() { text = std::move(s); }

  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  std::shared_ptr<Font> font;  // none: DejaVu Sans, bold with FontStyle::Bold
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Overflow by default, so a label a little taller than its box still shows.
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;

  // Width of the longest line without wrapping, and the height of the wrapped text
  // in the current rectangle, in canvas units.
  float preferredWidth() const;
  float preferredHeight() const;
  const Font& activeFont() const;

  struct Line {
    std::u32string chars;
    float width = 0.0f;
  };
  // The lines as they would be drawn in a rectangle of the given width (<= 0 or
  // Overflow: no wrapping).
  std::vector<Line> LayoutLines(float width) const;

  void OnPopulateMesh(VertexHelper& vh) override;
  const std::shared_ptr<Texture>& mainTexture() const override;

 private:
  std::shared_ptr<Font> fontPtr() const;
  mutable std::shared_ptr<Texture> atlas_;
  // The last mesh and what it was made from; text rarely changes between frames.
  struct Key {
    std::string text;
    int fontSize = 0;
    const Font* font = nullptr;
    TextAnchor alignment{};
    float lineSpacing = 0, w = 0, h = 0, raster = 0;
    HorizontalWrapMode hwrap{};
    VerticalWrapMode vwrap{};
    Color color;
    bool operator==(const Key&) const = default;
  };
  Key key_;
  VertexHelper cache_;
  bool cached_ = false;
};

}  // namespace engine
