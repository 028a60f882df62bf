#pragma once
// Text markup and layout, independent of components so it can be tested on
// its own.
//
// Markup (when rich text is on):
//   <b>..</b>  <i>..</i> (drawn upright)  <u>..</u>
//   <size=30> <size=80%> <size=+4>  ..</size>
//   <color=#RRGGBB[AA]> <color=red> <#RGB> <#RRGGBB[AA]>  ..</color>
//   <line-height=110%> <line-height=40> <line-height=40px>  ..</line-height>
//   <link="id"> <link=id>  ..</link>      <br>
// Tags that are not understood stay in the text as written.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace zr {

class Texture2D;
struct FontSet;

ZR_ENUM(TextAnchor, int, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
        LowerCenter, LowerRight)

struct TextStyle {
  float size = 14.f;          // local units per em
  bool bold = false;
  bool underline = false;
  std::optional<Color> color;  // unset: the element's colour
  int link = -1;               // index into ParsedText::links
  float lineHeightScale = 1.f;  // from <line-height=N%>
  float lineHeightUnits = 0.f;  // from <line-height=N>; 0 = not set
};

struct StyledChar {
  char32_t codepoint;
  TextStyle style;
};

struct ParsedText {
  std::vector<StyledChar> chars;
  std::vector<std::string> links;  // link ids in order of appearance
};

// Splits markup into styled characters (plain text when rich is false).
ParsedText ParseRichText(std::string_view text, const TextStyle& base, bool rich);

struct TextLayoutSettings {
  Rect rect;  // local space
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;             // break lines at the rect's width
  bool truncateVertical = false;  // drop lines that fall below the rect
  float lineSpacing = 1.f;
  float pixelScale = 1.f;  // screen pixels per local unit
};

struct GlyphQuad {
  std::shared_ptr<Texture2D> texture;
  Vector2 min, max, uvMin, uvMax;
  std::optional<Color> color;
};

struct TextLineBox {
  Vector2 min, max;
  std::optional<Color> color;
};

struct LinkBox {
  int link;
  Rect rect;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> glyphs;
  std::vector<TextLineBox> underlines;
  std::vector<LinkBox> linkBoxes;
  int lineCount = 0;
  Vector2 size;       // width of the widest line, total height
  bool fits = true;   // every line within the width and all lines within the height
};

// Lays out and bakes glyphs (when `bake`) for the given faces.
TextLayoutResult LayoutText(const ParsedText& text, const FontSet& fonts, const TextLayoutSettings& settings,
                            bool bake = true);

}  // namespace zr
