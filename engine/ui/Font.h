#pragma once
// Fonts for interface text: TrueType faces read with stb_truetype, and one
// shared glyph atlas (pages of Texture2D, coverage in alpha) where glyphs are
// baked on demand per face, pixel size and weight.
//
// Which files: the app settings "font_latin" and "font_japanese" (empty or
// undefined picks the installed DejaVu Sans and IPA P Gothic). Bold uses the
// "-Bold" sibling of the Latin file when there is one, else a thickened
// rendering. A glyph the Latin face lacks comes from the Japanese one. A file
// that cannot be read is reported once and its face has no glyphs.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace zr {

class Texture2D;

class FontFace {
 public:
  // Reads the file; a missing or broken file gives a face with no glyphs.
  explicit FontFace(std::string path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return _path; }
  bool loaded() const { return _impl != nullptr; }

  // 0 when the face has no glyph for the code point.
  int FindGlyph(char32_t codepoint) const;
  // Per em, so a size means the same in every face.
  float ascent() const { return _ascent; }
  float descent() const { return _descent; }  // negative
  float lineGap() const { return _lineGap; }
  // Horizontal advance in ems.
  float Advance(int glyph) const;
  float Kerning(int glyph1, int glyph2) const;

  // Coverage bitmap of a glyph at `pixelSize` pixels per em, top row first.
  // Box offsets are relative to the pen on the baseline, y down.
  struct Bitmap {
    int width = 0, height = 0, x0 = 0, y0 = 0;
    std::vector<uint8_t> coverage;
  };
  Bitmap Render(int glyph, float pixelSize) const;

 private:
  struct Impl;
  std::string _path;
  std::unique_ptr<Impl> _impl;
  float _ascent = 0.8f, _descent = -0.2f, _lineGap = 0.f;
};

// Where a baked glyph lives in the atlas.
struct AtlasGlyph {
  std::shared_ptr<Texture2D> texture;
  Vector2 uvMin, uvMax;
  // Quad in pixels relative to the pen on the baseline, y up.
  Vector2 min, max;
  bool empty = true;  // spaces and the like: nothing to draw
};

class GlyphAtlas {
 public:
  // The current run's atlas (StateContext.h); a new engine starts empty.
  static GlyphAtlas& Instance();
  // The glyph at a whole pixel size; bold thickens the rendering.
  const AtlasGlyph& Get(const FontFace& face, int glyph, int pixelSize, bool fauxBold);
  int pageCount() const { return static_cast<int>(_pages.size()); }
  void Clear();

  static constexpr int kPageSize = 1024;

 private:
  struct Page;
  struct Key {
    const FontFace* face;
    int glyph;
    int size;
    bool bold;
    bool operator<(const Key& o) const;
  };
  bool Place(int w, int h, Page*& page, int& x, int& y);
  std::vector<std::unique_ptr<Page>> _pages;
  std::map<Key, AtlasGlyph> _glyphs;
};

// The faces text uses now.
struct FontSet {
  const FontFace* regular = nullptr;
  const FontFace* bold = nullptr;  // null: thicken the regular face
  const FontFace* japanese = nullptr;

  // The face and glyph for a code point in a weight, falling back from the
  // Latin face to the Japanese one. glyph 0 and face null when none has it.
  struct Pick {
    const FontFace* face = nullptr;
    int glyph = 0;
    bool fauxBold = false;
  };
  Pick Find(char32_t codepoint, bool bold) const;
  // The face whose metrics set line heights.
  const FontFace* metrics() const;
};

namespace Fonts {
inline constexpr std::string_view kDefaultLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr std::string_view kDefaultLatinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr std::string_view kDefaultJapanese = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// Resolves the settings (cheap when nothing changed) and returns the faces.
// Loaded faces are the current run's (StateContext.h), like the atlas.
FontSet Current();
// Bumped whenever a face is (re)loaded, so cached layouts know to redo.
uint64_t generation();
}  // namespace Fonts

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Code points back to UTF-8.
std::string EncodeUtf8(std::u32string_view text);

}  // namespace zr
