#pragma once
// Text elements. Text lays out its string inside its rect (alignment, line
// spacing, wrapping, optional best fit) and draws glyphs from the shared atlas.
// RichText is a Text that always reads markup (see TextLayout.h) and can say
// which link lies under a screen point.
#include <optional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace zr {

ZR_ENUM(FontStyle, int, Normal, Bold)
ZR_ENUM(HorizontalWrapMode, int, Wrap, Overflow)
ZR_ENUM(VerticalWrapMode, int, Truncate, Overflow)

class Text : public Graphic {
  ZR_COMPONENT(Text)

  const std::string& text() const { return _text; }
  void SetText(std::string text);
  int fontSize() const { return _fontSize; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return _fontStyle; }
  void SetFontStyle(FontStyle style);
  TextAnchor alignment() const { return _alignment; }
  void SetAlignment(TextAnchor a);
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float spacing);
  bool supportRichText() const { return _richText; }
  void SetSupportRichText(bool on);
  HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
  void SetHorizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode verticalOverflow() const { return _verticalOverflow; }
  void SetVerticalOverflow(VerticalWrapMode m);
  bool resizeTextForBestFit() const { return _bestFit; }
  void SetResizeTextForBestFit(bool on);
  int resizeTextMinSize() const { return _minSize; }
  int resizeTextMaxSize() const { return _maxSize; }
  void SetResizeTextMinSize(int s);
  void SetResizeTextMaxSize(int s);

  // The size of the laid-out text without a width limit (local units).
  Vector2 preferredSize();
  // The layout of the last draw (or a fresh one), in local space.
  const TextLayoutResult& layout();
  // The font size actually used (best fit may shrink it).
  float usedFontSize();

  void PopulateMesh(UiMesh& mesh, float pixelScale) override;
  void Fields(FieldVisitor& f) override;

 protected:
  virtual bool richTextOn() const { return _richText; }
  const ParsedText& parsed(float size);

 private:
  void Relayout(float pixelScale);
  void MarkDirty() { _dirty = true; }

  std::string _text;
  int _fontSize = 14;
  FontStyle _fontStyle = FontStyle::Normal;
  TextAnchor _alignment = TextAnchor::UpperLeft;
  float _lineSpacing = 1.f;
  bool _richText = true;
  HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode _verticalOverflow = VerticalWrapMode::Overflow;
  bool _bestFit = false;
  int _minSize = 10;
  int _maxSize = 40;

  // Cache of the last layout and what it was made for.
  bool _dirty = true;
  Vector2 _layoutRectSize{-1.f, -1.f};
  float _layoutPixelScale = -1.f;
  uint64_t _layoutFonts = 0;
  float _usedSize = 0.f;
  float _parsedSize = -1.f;
  ParsedText _parsed;
  TextLayoutResult _layout;
};

class RichText : public Text {
  ZR_COMPONENT(RichText)

  // The id of the link drawn under a screen point, if any.
  std::optional<std::string> FindLinkAt(Vector2 screenPoint);
  // Link ids in order of appearance.
  const std::vector<std::string>& links();

 protected:
  bool richTextOn() const override { return true; }
};

}  // namespace zr
