/*
 * Holds the properties of a text element, turns them into a cached glyph layout and writes that
 * layout into a mesh. Setters store a value and mark the cache stale; Relayout does the work
 * later, when PopulateMesh or a query such as layout() asks for it. Two caches are kept apart: the
 * parsed markup, valid for one font size, and the finished layout, valid for one rect size, pixel
 * scale and font generation. A change that affects parsing must reset _parsedSize as well as set
 * _dirty.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace zr {

namespace {
constexpr int kMaxFontSize = 1000;
}  // namespace

void Text::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("text", _text);
  f("fontSize", _fontSize, &Text::SetFontSize, this);
  f("fontStyle", _fontStyle);
  f("alignment", _alignment);
  f("lineSpacing", _lineSpacing, &Text::SetLineSpacing, this);
  f("richText", _richText);
  f("horizontalOverflow", _horizontalOverflow);
  f("verticalOverflow", _verticalOverflow);
  f("bestFit", _bestFit);
  f("minSize", _minSize, &Text::SetResizeTextMinSize, this);
  f("maxSize", _maxSize, &Text::SetResizeTextMaxSize, this);
  // The visitor gets some fields by reference with no setter, so a write there would go unnoticed;
  // both caches are dropped after each visit.
  _dirty = true;
  _parsedSize = -1.f;
}

void Text::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  _parsedSize = -1.f;
  MarkDirty();
}
void Text::SetFontSize(int size) {
  _fontSize = std::clamp(size, 0, kMaxFontSize);
  _parsedSize = -1.f;
  MarkDirty();
}
void Text::SetFontStyle(FontStyle style) {
  _fontStyle = style;
  _parsedSize = -1.f;
  MarkDirty();
}
void Text::SetAlignment(TextAnchor a) {
  _alignment = a;
  MarkDirty();
}
void Text::SetLineSpacing(float spacing) {
  // A NaN or infinite spacing is ignored and the previous value stays.
  if (!std::isfinite(spacing)) return;
  _lineSpacing = spacing;
  MarkDirty();
}
void Text::SetSupportRichText(bool on) {
  _richText = on;
  _parsedSize = -1.f;
  MarkDirty();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
  _horizontalOverflow = m;
  MarkDirty();
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
  _verticalOverflow = m;
  MarkDirty();
}
void Text::SetResizeTextForBestFit(bool on) {
  _bestFit = on;
  MarkDirty();
}
void Text::SetResizeTextMinSize(int s) {
  _minSize = std::clamp(s, 0, kMaxFontSize);
  MarkDirty();
}
void Text::SetResizeTextMaxSize(int s) {
  _maxSize = std::clamp(s, 0, kMaxFontSize);
  MarkDirty();
}

const ParsedText& Text::parsed(float size) {
  // The setters clamp sizes to 0 or more, so a stored -1 matches no real size and forces a parse.
  if (_parsedSize != size) {
    TextStyle base;
    base.size = size;
    base.bold = _fontStyle == FontStyle::Bold;
    _parsed = ParseRichText(_text, base, richTextOn());
    _parsedSize = size;
  }
  return _parsed;
}

void Text::Relayout(float pixelScale) {
  if (!std::isfinite(pixelScale) || pixelScale <= 1e-4f) pixelScale = 1.f;
  const FontSet fonts = Fonts::Current();
  const uint64_t gen = Fonts::generation();
  const Rect rect = rectTransform().rect();
  if (!_dirty && rect.size() == _layoutRectSize && pixelScale == _layoutPixelScale && gen == _layoutFonts) return;
  TextLayoutSettings settings;
  settings.rect = rect;
  settings.alignment = _alignment;
  settings.wrap = _horizontalOverflow == HorizontalWrapMode::Wrap;
  settings.truncateVertical = _verticalOverflow == VerticalWrapMode::Truncate;
  settings.lineSpacing = _lineSpacing;
  settings.pixelScale = pixelScale;
  float size = static_cast<float>(_fontSize);
  if (_bestFit) {
    // The largest whole size in [min, max] that fits the rect.
    int lo = std::min(_minSize, _maxSize), hi = std::max(_minSize, _maxSize);
    // Stays the result if no size fits. With 10 to 40, size 25 is tried first; if it fits, 26 to
    // 40 remain and 33 is next, otherwise 10 to 24 remain.
    int best = lo;
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      if (LayoutText(parsed(static_cast<float>(mid)), fonts, settings, false).fits) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  // Only this pass bakes glyphs; the trials above just measure.
  _layout = LayoutText(parsed(size), fonts, settings, true);
  _usedSize = size;
  _layoutRectSize = rect.size();
  _layoutPixelScale = pixelScale;
  _layoutFonts = Fonts::generation();
  _dirty = false;
}

const TextLayoutResult& Text::layout() {
  float scale = _layoutPixelScale;
  // The stored scale is -1 until the first layout. The layout chain runs before the scale and rect
  // are read, since no draw has supplied them yet.
  if (scale <= 0.f) {
    rectTransform().ApplyLayoutChain();
    scale = std::abs(transform().lossyScale().y);
  }
  Relayout(scale);
  return _layout;
}

float Text::usedFontSize() {
  layout();
  return _usedSize;
}

// Measures at the set font size even under best fit, so it may leave the parse cache at another
// size than _layout was made with.
Vector2 Text::preferredSize() {
  TextLayoutSettings settings;
  settings.rect = rectTransform().rect();
  settings.wrap = false;
  settings.lineSpacing = _lineSpacing;
  return LayoutText(parsed(static_cast<float>(_fontSize)), Fonts::Current(), settings, false).size;
}

void Text::PopulateMesh(UiMesh& mesh, float pixelScale) {
  Relayout(pixelScale);
  const Color base = _color * _tint;
  auto colorOf = [&](const std::optional<Color>& c) -> Color32 {
    if (!c) return base;
    Color out = *c * _tint;
    // A markup colour replaces the element's RGB but still fades with it: markup alpha 1, element
    // alpha 0.5 and tint alpha 1 give 0.5.
    out.a = c->a * _color.a * _tint.a;
    return out;
  };
  for (const GlyphQuad& g : _layout.glyphs)
    mesh.AddQuad(mesh.Part(g.texture, true), g.min, g.max, g.uvMin, g.uvMax, colorOf(g.color));
  for (const TextLineBox& u : _layout.underlines)
    mesh.AddQuad(mesh.Part(nullptr), u.min, u.max, {0.5f, 0.5f}, {0.5f, 0.5f}, colorOf(u.color));
}

std::optional<std::string> RichText::FindLinkAt(Vector2 screenPoint) {
  Vector2 local;
  if (!rectTransform().ScreenPointToLocalPoint(screenPoint, local)) return std::nullopt;
  const TextLayoutResult& l = layout();
  const auto& ids = links();
  for (const LinkBox& box : l.linkBoxes)
    if (box.rect.Contains(local) && box.link >= 0 && box.link < static_cast<int>(ids.size())) return ids[box.link];
  return std::nullopt;
}

const std::vector<std::string>& RichText::links() {
  layout();
  // Parses again only if the cache was left at another size, as preferredSize can do. The returned
  // reference holds its contents until the next parse.
  return parsed(usedFontSize()).links;
}

}  // namespace zr
