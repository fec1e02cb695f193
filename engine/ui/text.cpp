/*
 * Breaks text into lines, places a quad for each glyph and caches the mesh with the inputs it was
 * made from. OnPopulateMesh replays the cache when its Key matches; otherwise it picks an atlas,
 * calls LayoutLines and moves a pen along each line and a baseline down the block. Lines are
 * measured at fontSize while glyphs are rasterised at fontSize times pixelScale, so screen scale
 * alone does not move line breaks. The preferred sizes come from the same LayoutLines, without the
 * cache.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

std::shared_ptr<Font> Text::fontPtr() const {
  if (font) return font;
  return Font::Default(fontStyle == FontStyle::Bold);
}

const Font& Text::activeFont() const {
  if (font) return *font;
  return *Font::Default(fontStyle == FontStyle::Bold);
}

std::vector<Text::Line> Text::LayoutLines(float width) const {
  const Font& f = activeFont();
  const float size = static_cast<float>(std::max(0, fontSize));
  std::u32string all = DecodeUtf8(text);
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
  std::vector<Line> lines;
  size_t start = 0;
  // The equality lets empty text yield one empty line and a trailing newline yield a last empty
  // one: for "a\n", start becomes 2, equal to the size.
  while (start <= all.size()) {
    size_t nl = all.find(U'\n', start);
    std::u32string para =
        all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
    if (!para.empty() && para.back() == U'\r') para.pop_back();
    if (!wrap) {
      lines.push_back({para, f.MeasureLine(para, size)});
    } else {
      // Greedy: take words while they fit; a word wider than the line is split.
      size_t i = 0;
      // Runs at least once, so an empty paragraph still takes up a line.
      do {
        size_t lineStart = i, lastBreak = std::u32string::npos;
        float w = 0;
        while (i < para.size()) {
          float adv = f.advance(para[i], size) +
                      (i > lineStart ? f.kerning(para[i - 1], para[i], size) : 0.0f);
          // A line takes at least one character however narrow the width; otherwise i would never
          // advance. The small tolerance keeps rounding from wrapping text that just fits.
          if (w + adv > width + 1e-3f && i > lineStart) break;
          if (para[i] == U' ') lastBreak = i;
          w += adv;
          ++i;
        }
        size_t end = i;
        // With room for four equal characters, "ab cd" stops at i = 4 and goes back to the space
        // at 2, giving "ab" and then "cd". Without a space to go back to, the word is split at i.
        if (i < para.size() && lastBreak != std::u32string::npos && lastBreak > lineStart) {
          end = lastBreak;
          i = lastBreak + 1;  // the space that broke the line is not drawn
        }
        std::u32string part = para.substr(lineStart, end - lineStart);
        while (!part.empty() && part.back() == U' ') part.pop_back();
        // Measured afresh, since w may include trimmed spaces and characters handed to the next
        // line.
        lines.push_back({part, f.MeasureLine(part, size)});
        while (i < para.size() && para[i] == U' ' && end != i) ++i;
      } while (i < para.size());
    }
    if (nl == std::u32string::npos) break;
    start = nl + 1;
  }
  return lines;
}

float Text::preferredWidth() const {
  float w = 0;
  for (const Line& l : LayoutLines(0)) w = std::max(w, l.width);
  return w;
}

float Text::preferredHeight() const {
  const RectTransform* rt = rectTransform();
  float width = rt ? rt->rect().width : 0;
  auto lines = LayoutLines(width);
  const Font& f = activeFont();
  float size = static_cast<float>(fontSize);
  if (lines.empty()) return 0;
  return (lines.size() - 1) * f.lineHeight(size) * lineSpacing + f.ascent(size) - f.descent(size);
}

const std::shared_ptr<Texture>& Text::mainTexture() const {
  return atlas_ ? atlas_ : Texture::White();
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  Rect r = rectTransform()->rect();
  std::shared_ptr<Font> f = fontPtr();
  const float size = static_cast<float>(std::max(0, fontSize));
  const float raster = size * pixelScale();
  // fontStyle needs no entry of its own: it only matters when no font is set, and then it shows in
  // the font pointer.
  Key k{text,   fontSize,           f.get(),          alignment, lineSpacing, r.width, r.height,
        raster, horizontalOverflow, verticalOverflow, color};
  auto emit = [&] {
    uint32_t base = static_cast<uint32_t>(vh.vertices.size());
    vh.vertices.insert(vh.vertices.end(), cache_.vertices.begin(), cache_.vertices.end());
    for (uint32_t i : cache_.indices) vh.indices.push_back(base + i);
  };
  if (cached_ && k == key_) {
    emit();
    return;
  }
  cache_.Clear();
  if (size > 0 && !text.empty()) {
    atlas_ = f->atlasFor(raster > 0 ? raster : size);
    // One atlas point serves all corners of the replacement bars, so boxes and glyphs share a
    // texture and a mesh.
    Vector2 solid = f->solidUV(raster > 0 ? raster : size);
    auto lines = LayoutLines(r.width);
    float lh = f->lineHeight(size) * lineSpacing, asc = f->ascent(size), desc = f->descent(size);
    float blockH = (lines.size() - 1) * lh + asc - desc;
    // Relies on the order of TextAnchor, three per row: MiddleRight is 5, giving row 1 and column
    // 2.
    int row = static_cast<int>(alignment) / 3, col = static_cast<int>(alignment) % 3;
    float top = row == 0 ? r.yMax() : (row == 1 ? r.center().y + blockH * 0.5f : r.yMin() + blockH);
    float baseline = top - asc;
    for (const Line& line : lines) {
      // Stops at the first line whose descent would fall below the rectangle.
      if (verticalOverflow == VerticalWrapMode::Truncate && baseline + desc < r.yMin() - 1e-3f)
        break;
      float pen = col == 0 ? r.xMin()
                           : (col == 1 ? r.center().x - line.width * 0.5f : r.xMax() - line.width);
      for (size_t i = 0; i < line.chars.size(); ++i) {
        char32_t ch = line.chars[i];
        if (i > 0) pen += f->kerning(line.chars[i - 1], ch, size);
        Font::GlyphQuad q;
        if (f->glyphQuad(ch, size, pen, baseline, q, raster)) {
          cache_.AddRect(q.x0, q.y0, q.x1, q.y1, color, q.u0, q.v0, q.u1, q.v1);
        } else if (!f->hasGlyph(ch) && ch != U' ' && ch != U'\t') {
          Font::Bar bars[4];
          Font::replacementBox(size, pen, baseline, bars);
          for (const Font::Bar& b : bars)
            cache_.AddRect(b.x0, b.y0, b.x1, b.y1, color, solid.x, solid.y, solid.x, solid.y);
        }
        pen += f->advance(ch, size);
      }
      baseline -= lh;
    }
  }
  key_ = std::move(k);
  cached_ = true;
  emit();
}

}  // namespace engine
