/*
 * Turns markup into styled characters and places them as glyph quads, underlines and link boxes in
 * local space, with y growing upward. ParseRichText walks the code points once, while ParseState
 * tracks the open tags and supplies the combined style for the characters that follow. LayoutText
 * then measures the characters, breaks them into lines and adds up the block size before placing
 * anything, because alignment needs the total height. Measuring without baking follows the same
 * path but adds no glyph quads, so a fit search and the final draw agree on line breaks.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>

#include "engine/ui/Font.h"

namespace zr {

namespace {

// Strips one matching pair of quotes; mixed quotes or a lone quote stay as written.
std::string Unquote(std::string v) {
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    return v.substr(1, v.size() - 2);
  return v;
}

// The whole string must be a finite number, so "12abc" fails; out is untouched on failure.
bool ParseNumber(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A bare "px" is left alone and then fails as a number.
std::string StripPx(const std::string& v) {
  return v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0 ? v.substr(0, v.size() - 2) : v;
}

// Sizes and colours are stacks, so a closing tag restores the outer value. Bold and underline
// count their depth, so in <b><b>x</b>y</b> the y is still bold. Link and line height hold one
// value, which their closing tags reset instead of restoring. Both references must outlive the
// state.
struct ParseState {
  const TextStyle& base;
  ParsedText& out;
  std::vector<float> sizes;
  std::vector<Color> colors;
  int bold = 0;
  int underline = 0;
  int link = -1;
  float lhScale = 1.f;
  float lhUnits = 0.f;

  TextStyle Current() const {
    TextStyle s = base;
    if (!sizes.empty()) s.size = sizes.back();
    if (!colors.empty()) s.color = colors.back();
    s.bold = base.bold || bold > 0;
    s.underline = base.underline || underline > 0;
    s.link = link;
    s.lineHeightScale = lhScale;
    s.lineHeightUnits = lhUnits;
    return s;
  }
  float CurrentSize() const { return sizes.empty() ? base.size : sizes.back(); }

  // Returns false for a tag it can't use, before changing any state, so the caller can keep the
  // tag as text. Names ignore case; values keep theirs, which matters for link ids.
  bool Apply(std::string tag) {
    auto lower = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    };
    const std::string name = lower(tag.substr(0, tag.find('=')));
    const std::string value = tag.find('=') == std::string::npos ? "" : Unquote(tag.substr(tag.find('=') + 1));
    if (name == "b") return ++bold, true;
    if (name == "/b") return bold = std::max(0, bold - 1), true;
    if (name == "u") return ++underline, true;
    if (name == "/u") return underline = std::max(0, underline - 1), true;
    if (name == "i" || name == "/i") return true;
    if (name == "br") {
      // The break carries the current style, which gives an otherwise empty line its height.
      out.chars.push_back({U'\n', Current()});
      return true;
    }
    if (name == "size" && !value.empty()) {
      float v = 0.f;
      if (value.back() == '%') {
        if (!ParseNumber(value.substr(0, value.size() - 1), v)) return false;
        // Percentages refer to the base size, not the enclosing tag: with base 20, 50% inside
        // <size=40> gives 10.
        v = base.size * v / 100.f;
      } else if (value.front() == '+' || value.front() == '-') {
        if (!ParseNumber(value, v)) return false;
        // A signed value is relative to the enclosing size: +4 inside <size=40> gives 44.
        v = CurrentSize() + v;
      } else {
        if (!ParseNumber(StripPx(value), v)) return false;
      }
      sizes.push_back(std::max(0.f, v));
      return true;
    }
    if (name == "/size") {
      if (!sizes.empty()) sizes.pop_back();
      return true;
    }
    if ((name == "color" && !value.empty()) || (!name.empty() && name[0] == '#' && value.empty())) {
      Color c;
      if (!ColorUtility::TryParseHtmlString(name == "color" ? value : tag, c)) return false;
      colors.push_back(c);
      return true;
    }
    if (name == "/color") {
      if (!colors.empty()) colors.pop_back();
      return true;
    }
    if (name == "line-height" && !value.empty()) {
      float v = 0.f;
      if (value.back() == '%') {
        if (!ParseNumber(value.substr(0, value.size() - 1), v)) return false;
        lhScale = std::max(0.f, v / 100.f);
        // A fixed height takes precedence in the layout, so it must be cleared for the percentage
        // to count.
        lhUnits = 0.f;
      } else {
        if (!ParseNumber(StripPx(value), v)) return false;
        lhUnits = std::max(0.f, v);
      }
      return true;
    }
    if (name == "/line-height") {
      lhScale = 1.f;
      lhUnits = 0.f;
      return true;
    }
    if (name == "link" && !value.empty()) {
      // Each opening tag gets its own entry, even for a repeated id, so indices follow the order
      // of appearance.
      out.links.push_back(value);
      link = static_cast<int>(out.links.size()) - 1;
      return true;
    }
    if (name == "/link") {
      link = -1;
      return true;
    }
    return false;
  }
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Scripts written without spaces: a line may break before any of their characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

}  // namespace

ParsedText ParseRichText(std::string_view text, const TextStyle& base, bool rich) {
  ParsedText out;
  const std::u32string cps = DecodeUtf8(text);
  out.chars.reserve(cps.size());
  ParseState state{base, out};
  TextStyle current = state.Current();
  for (size_t i = 0; i < cps.size(); ++i) {
    if (rich && cps[i] == U'<') {
      const size_t close = cps.find(U'>', i + 1);
      const size_t reopen = cps.find(U'<', i + 1);
      // A tag needs some content and no second '<' before its '>'. In "a < b <b>c" the first '<'
      // therefore stays as text and the real tag is still found.
      if (close != std::u32string::npos && close > i + 1 && (reopen == std::u32string::npos || reopen > close)) {
        if (state.Apply(EncodeUtf8(std::u32string_view(cps).substr(i + 1, close - i - 1)))) {
          current = state.Current();
          i = close;
          continue;
        }
      }
    }
    // Dropping the carriage return makes a Windows line ending count as one break.
    if (cps[i] == U'\r') continue;
    out.chars.push_back({cps[i], current});
  }
  return out;
}

namespace {

// One measured character. The style pointer refers into the ParsedText, which must stay alive and
// unchanged during the layout.
struct Item {
  char32_t cp;
  const TextStyle* style;
  FontSet::Pick pick;
  float advance;
};

struct Line {
  size_t begin, end;  // items [begin, end)
  float width = 0.f;
  float size = 0.f;
  float height = 0.f;
  float baselineFromTop = 0.f;
};

}  // namespace

TextLayoutResult LayoutText(const ParsedText& text, const FontSet& fonts, const TextLayoutSettings& s, bool bake) {
  TextLayoutResult result;
  const FontFace* metrics = fonts.metrics();
  const float asc = metrics && metrics->loaded() ? metrics->ascent() : 0.8f;
  const float desc = metrics && metrics->loaded() ? metrics->descent() : -0.2f;
  const float gap = metrics && metrics->loaded() ? metrics->lineGap() : 0.f;
  const float pixelScale = std::isfinite(s.pixelScale) && s.pixelScale > 1e-4f ? s.pixelScale : 1.f;
  const float maxWidth = s.rect.width;

  std::vector<Item> items;
  items.reserve(text.chars.size());
  for (const StyledChar& c : text.chars) {
    // A line break stays in the list with no face and no advance, so items and characters share
    // indices.
    Item it{c.codepoint, &c.style, {}, 0.f};
    if (c.codepoint != U'\n') {
      it.pick = fonts.Find(c.codepoint, c.style.bold);
      if (it.pick.face) {
        it.advance = it.pick.face->Advance(it.pick.glyph) * c.style.size;
        // Kerning belongs between two glyphs, so it widens the previous item, and only when both
        // come from the same face.
        if (!items.empty() && items.back().pick.face == it.pick.face)
          items.back().advance += it.pick.face->Kerning(items.back().pick.glyph, it.pick.glyph) * c.style.size;
      }
    }
    items.push_back(it);
  }

  // Break into lines.
  std::vector<Line> lines;
  auto finish = [&](size_t begin, size_t end) {
    Line line{begin, end};
    float w = 0.f, trailing = 0.f;
    for (size_t i = begin; i < end; ++i) {
      w += items[i].advance;
      // Spaces at the end of a line don't count towards its width: advances 10, 10 and a space of
      // 5 give 20, which keeps centred and right-aligned text in place.
      trailing = IsSpace(items[i].cp) ? trailing + items[i].advance : 0.f;
      line.size = std::max(line.size, items[i].style->size);
    }
    line.width = w - trailing;
    // The first item's style sets the line height for the whole line. An empty line takes the
    // style of its own break, or of the last item when the text ends in a break.
    const TextStyle* st = begin < items.size() ? items[begin].style : (items.empty() ? nullptr : items.back().style);
    if (line.size <= 0.f) line.size = st ? st->size : 0.f;
    const float natural = line.size * (asc - desc + gap);
    const float unit = st && st->lineHeightUnits > 0.f ? st->lineHeightUnits
                                                      : natural * (st ? st->lineHeightScale : 1.f);
    line.height = unit * s.lineSpacing;
    // Independent of the line height, so extra height goes below the text.
    line.baselineFromTop = line.size * asc;
    lines.push_back(line);
  };
  size_t lineStart = 0;
  size_t lastBreak = 0;  // a line may break before this item (0 = none yet)
  float x = 0.f;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.cp == U'\n') {
      finish(lineStart, i);
      lineStart = i + 1;
      lastBreak = 0;
      x = 0.f;
      continue;
    }
    if (IsCjk(it.cp) && i > lineStart) lastBreak = i;
    // A line keeps at least one item, however narrow the rect, so the loop always advances. Spaces
    // may hang over the edge.
    if (s.wrap && i > lineStart && !IsSpace(it.cp) && x + it.advance > maxWidth + 1e-3f) {
      // Without a break point the word itself is split. With width 50 and advances of 10, "aaa
      // bbb" overflows at the second b; the line ends after the space and x restarts at 10 for the
      // b already passed.
      const size_t breakAt = lastBreak > lineStart ? lastBreak : i;
      finish(lineStart, breakAt);
      lineStart = breakAt;
      while (lineStart < i && IsSpace(items[lineStart].cp)) ++lineStart;
      lastBreak = 0;
      x = 0.f;
      for (size_t k = lineStart; k < i; ++k) x += items[k].advance;
    }
    x += it.advance;
    if (IsSpace(it.cp) || IsCjk(it.cp)) lastBreak = i + 1;
  }
  finish(lineStart, items.size());

  float total = 0.f, widest = 0.f;
  for (const Line& l : lines) {
    total += l.height;
    widest = std::max(widest, l.width);
    if (l.width > maxWidth + 1e-3f) result.fits = false;
  }
  if (total > s.rect.height + 1e-3f) result.fits = false;
  result.size = {widest, total};

  const int a = static_cast<int>(s.alignment);
  // The anchors run row by row, three to a row: LowerCenter is 7, giving column 1 and row 2.
  const int column = a % 3, row = a / 3;
  float top = s.rect.yMax();
  if (row == 1) top = s.rect.center().y + total * 0.5f;
  if (row == 2) top = s.rect.yMin() + total;

  GlyphAtlas& atlas = GlyphAtlas::Instance();
  for (const Line& line : lines) {
    const float bottom = top - line.height;
    // The first line is kept even when it doesn't fit. Dropped lines still count in size and fits,
    // which were set above.
    if (s.truncateVertical && bottom < s.rect.yMin() - 1e-3f && result.lineCount > 0) break;
    const float baseline = top - line.baselineFromTop;
    float pen = s.rect.xMin();
    if (column == 1) pen = s.rect.center().x - line.width * 0.5f;
    if (column == 2) pen = s.rect.xMax() - line.width;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& it = items[i];
      const TextStyle& st = *it.style;
      if (bake && it.pick.face && !IsSpace(it.cp)) {
        const float px = st.size * pixelScale;
        // Glyphs are baked at whole pixel sizes from 1 to 256, and k scales the quad back to the
        // exact size. Size 10.2 at scale 2 is 20.4 pixels, baked at 20, so k is 20.4 / 20 / 2 =
        // 0.51.
        const int whole = std::clamp(static_cast<int>(std::lround(px)), 1, 256);
        const AtlasGlyph& g = atlas.Get(*it.pick.face, it.pick.glyph, whole, it.pick.fauxBold);
        if (!g.empty) {
          const float k = px / static_cast<float>(whole) / pixelScale;
          result.glyphs.push_back({g.texture, {pen + g.min.x * k, baseline + g.min.y * k},
                                   {pen + g.max.x * k, baseline + g.max.y * k}, g.uvMin, g.uvMax, st.color});
        }
      }
      if (it.advance > 0.f) {
        if (st.underline) {
          // At least one screen pixel thick, so small text keeps a visible underline.
          const float thick = std::max(st.size * 0.06f, 1.f / pixelScale);
          const float y = baseline - st.size * 0.1f;
          TextLineBox box{{pen, y - thick}, {pen + it.advance, y}, st.color};
          // A touching piece at the same height and colour extends the last box, so a plain run
          // needs one quad. A new size moves y and starts another.
          if (!result.underlines.empty() && std::abs(result.underlines.back().max.x - pen) < 1e-3f &&
              std::abs(result.underlines.back().max.y - y) < 1e-3f &&
              result.underlines.back().color == st.color)
            result.underlines.back().max.x = pen + it.advance;
          else
            result.underlines.push_back(box);
        }
        if (st.link >= 0) {
          const Rect r(pen, baseline + desc * st.size, it.advance, (asc - desc) * st.size);
          LinkBox* last = result.linkBoxes.empty() ? nullptr : &result.linkBoxes.back();
          // Merges along one line even when sizes differ, growing the box to cover both heights.
          // The vertical check keeps boxes on different lines apart.
          if (last && last->link == st.link && std::abs(last->rect.xMax() - pen) < 1e-3f &&
              std::abs(last->rect.y - r.y) < line.height) {
            const float y0 = std::min(last->rect.y, r.y), y1 = std::max(last->rect.yMax(), r.yMax());
            last->rect = Rect(last->rect.x, y0, r.xMax() - last->rect.x, y1 - y0);
          } else {
            result.linkBoxes.push_back({st.link, r});
          }
        }
      }
      pen += it.advance;
    }
    ++result.lineCount;
    top = bottom;
  }
  return result;
}

}  // namespace zr
