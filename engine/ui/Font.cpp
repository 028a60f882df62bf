/*
 * Turns UTF-8 text and font files into glyph images ready to draw. Text is decoded to code points,
 * Fonts::Current supplies the faces chosen by the settings, and FontSet::Find picks the face and
 * glyph for each code point. FontFace wraps stb_truetype and reports metrics in ems, while
 * GlyphAtlas renders a glyph once per pixel size and weight and packs it into shared texture
 * pages. The atlas and the loaded faces live in the current StateContext, and atlas entries are
 * keyed by face address, so a face has to outlive its entries.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "engine/log/Log.h"
#include "engine/platform/Settings.h"
#include "engine/state/StateContext.h"
#include "engine/render/Texture2D.h"

// The only place stb_truetype is compiled; static so no other library's copy can clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace zr {

// ---------------------------------------------------------------- UTF-8

std::u32string DecodeUtf8(std::string_view text) {
  // Never fails: each byte that can't start a valid sequence becomes one U+FFFD and decoding
  // resumes at the next byte. A three-byte character cut off after two bytes therefore yields two
  // replacements.
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      len = 1;
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      len = 2;
      cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3;
      cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4;
      cp = b0 & 0x07;
    }
    bool ok = len > 0 && i + len <= text.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits. For E2 82 AC the lead gives 2, then 2 * 64 + 2 =
      // 130, then 130 * 64 + 44 = 8364, which is U+20AC.
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed too.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by sequence length. C0 80 decodes to 0, below the two-byte minimum of 0x80,
    // so it is refused rather than read as a NUL.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  // The lead byte's high bits give the length and the rest follows in groups of six bits, most
  // significant first: U+1F600 becomes F0 9F 98 80. The input is expected to hold valid code
  // points, as none are checked here.
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// ---------------------------------------------------------------- FontFace

namespace {

// Font files are big-endian. The caller must have checked that `at + bytes` lies inside the data,
// and `bytes` may be at most 4.
uint32_t ReadBE(const std::vector<unsigned char>& d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + static_cast<size_t>(i)];
  return v;
}

// stb_truetype trusts the file: it reads the table directory and the tables
// without looking at the file's size. Check that the directory and every table
// it lists lie inside the data, so a cut or foreign file is refused instead.
// Returns the font's offset, or -1.
int CheckedFontOffset(const std::vector<unsigned char>& d) {
  const size_t size = d.size();
  if (size < 12) return -1;
  size_t offset = 0;
  if (ReadBE(d, 0, 4) == 0x74746366u) {  // "ttcf": a collection; take its first font
    if (size < 16 || ReadBE(d, 8, 4) == 0) return -1;
    offset = ReadBE(d, 12, 4);
  }
  // Subtracting after the first comparison avoids the wrap-around that `offset + 12` could suffer.
  if (offset > size || size - offset < 12) return -1;
  const size_t tables = ReadBE(d, offset + 4, 2);
  // Each table record takes 16 bytes after the 12-byte header. With 100 bytes and offset 0, 88 /
  // 16 leaves room for 5 records, so a count of 6 is refused.
  if (tables == 0 || (size - offset - 12) / 16 < tables) return -1;
  // Tables stb reads at fixed places need at least this much.
  static constexpr std::pair<uint32_t, uint32_t> kMinLength[] = {
      {0x68656164u, 54}, {0x68686561u, 36}, {0x6D617870u, 6}, {0x636D6170u, 4}};  // head hhea maxp cmap
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = offset + 12 + 16 * i;
    const uint32_t tag = ReadBE(d, record, 4);
    // Table positions count from the start of the file, even inside a collection. 64-bit values
    // keep the sum of two 32-bit fields from wrapping past the size check.
    const uint64_t at = ReadBE(d, record + 8, 4), length = ReadBE(d, record + 12, 4);
    if (at + length > size) return -1;
    for (auto [t, min] : kMinLength)
      if (tag == t && length < min) return -1;
  }
  if (offset > static_cast<size_t>(INT32_MAX)) return -1;
  // stb must arrive at the same font that was just checked; it also returns -1 for a signature it
  // doesn't know.
  const int stbOffset = stbtt_GetFontOffsetForIndex(d.data(), 0);
  return stbOffset == static_cast<int>(offset) ? stbOffset : -1;
}

}  // namespace

struct FontFace::Impl {
  // `info` keeps a pointer into this buffer, so the bytes must stay unchanged for as long as the
  // face is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float emScale = 0.f;  // font units to ems
};

// Loads the whole file and publishes _impl only after every step has succeeded. A null _impl thus
// marks an unreadable face, for which the other methods return zeros or an empty bitmap instead of
// failing.
FontFace::FontFace(std::string path) : _path(std::move(path)) {
  std::vector<unsigned char> data;
  std::ifstream in(_path, std::ios::binary | std::ios::ate);
  if (in) {
    const std::streamoff size = in.tellg();
    // Empty files and those of 1 GiB or more leave `data` empty, which CheckedFontOffset then
    // refuses.
    if (size > 0 && size < (std::streamoff(1) << 30)) {
      data.resize(static_cast<size_t>(size));
      in.seekg(0);
      if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
    }
  }
  auto impl = std::make_unique<Impl>();
  // Moved into place before stbtt_InitFont, which stores the buffer's address. Moving `impl`
  // itself later doesn't move the bytes.
  impl->data = std::move(data);
  const int offset = CheckedFontOffset(impl->data);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    Log::Warning("Font: cannot read \"" + _path + "\"; text in this face draws nothing");
    return;
  }
  // The size of one font unit in ems: in a font with 1000 units per em, an ascent of 800 becomes
  // 0.8. Descent is normally negative, as it lies below the baseline.
  impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.f);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &asc, &desc, &gap);
  _ascent = asc * impl->emScale;
  _descent = desc * impl->emScale;
  _lineGap = gap * impl->emScale;
  _impl = std::move(impl);
}

FontFace::~FontFace() = default;

// Returns 0, the font's missing-glyph slot, when the face lacks the character. FontSet::Find
// relies on that to move on to the next face.
int FontFace::FindGlyph(char32_t codepoint) const {
  if (!_impl) return 0;
  return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
}

// In ems, so the caller multiplies by the font size.
float FontFace::Advance(int glyph) const {
  if (!_impl) return 0.f;
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&_impl->info, glyph, &adv, &lsb);
  return adv * _impl->emScale;
}

// In ems, usually negative for pairs that move closer. Both indices must come from this face, as
// glyph numbers mean nothing in another one.
float FontFace::Kerning(int glyph1, int glyph2) const {
  if (!_impl || glyph1 == 0 || glyph2 == 0) return 0.f;
  return stbtt_GetGlyphKernAdvance(&_impl->info, glyph1, glyph2) * _impl->emScale;
}

FontFace::Bitmap FontFace::Render(int glyph, float pixelSize) const {
  Bitmap b;
  // Written as a negation so that a NaN size is refused too.
  if (!_impl || !(pixelSize > 0.f)) return b;
  const float scale = _impl->emScale * pixelSize;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box is relative to the pen position on the baseline with y pointing down, so y0 is
  // negative for parts above the baseline. A space has an empty box and returns without coverage.
  stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  b.width = std::max(0, x1 - x0);
  b.height = std::max(0, y1 - y0);
  b.x0 = x0;
  b.y0 = y0;
  if (b.width == 0 || b.height == 0) return b;
  b.coverage.assign(static_cast<size_t>(b.width) * b.height, 0);
  stbtt_MakeGlyphBitmap(&_impl->info, b.coverage.data(), b.width, b.height, b.width, scale, scale, glyph);
  return b;
}

// ---------------------------------------------------------------- GlyphAtlas

struct GlyphAtlas::Page {
  std::shared_ptr<Texture2D> texture;
  // The next free spot and the height of the tallest glyph on the current shelf. Starting at 1
  // keeps a one-pixel margin at the page's edge.
  int x = 1, y = 1, shelfHeight = 0;
};

bool GlyphAtlas::Key::operator<(const Key& o) const {
  return std::tie(face, glyph, size, bold) < std::tie(o.face, o.glyph, o.size, o.bold);
}

GlyphAtlas& GlyphAtlas::Instance() { return StateContext::Current().Get<GlyphAtlas>(); }

// References returned by Get point into _glyphs and are dead after this call.
void GlyphAtlas::Clear() {
  _pages.clear();
  _glyphs.clear();
}

// Packs glyphs left to right on shelves with one pixel between them. A 20 x 30 glyph at (1, 1)
// moves x to 22, and if it is the tallest, the next shelf starts at y = 32. Returns false only for
// a glyph too big for an empty page.
bool GlyphAtlas::Place(int w, int h, Page*& page, int& x, int& y) {
  constexpr int kPad = 1;
  if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The first attempt uses the newest page, or creates one if there is none; the second always
    // opens a new page. Older pages are not searched again, so their leftover space stays empty.
    if (_pages.empty() || attempt == 1) {
      auto p = std::make_unique<Page>();
      p->texture = std::make_shared<Texture2D>(kPageSize, kPageSize, "GlyphAtlas" + std::to_string(_pages.size()));
      // White everywhere with zero alpha. Get writes alpha alone, so glyph edges keep a white
      // colour for tinting.
      p->texture->Fill(Color32(255, 255, 255, 0));
      _pages.push_back(std::move(p));
    }
    Page& p = *_pages.back();
    if (p.x + w + kPad > kPageSize) {  // next shelf
      p.x = kPad;
      p.y += p.shelfHeight + kPad;
      p.shelfHeight = 0;
    }
    if (p.y + h + kPad > kPageSize) continue;  // page full
    page = &p;
    x = p.x;
    y = p.y;
    p.x += w + kPad;
    p.shelfHeight = std::max(p.shelfHeight, h);
    return true;
  }
  return false;
}

// The first request for a key renders, thickens if asked and packs the glyph; later ones return
// the stored entry. Blank glyphs and ones that don't fit a page are stored as well, so they aren't
// rendered again.
const AtlasGlyph& GlyphAtlas::Get(const FontFace& face, int glyph, int pixelSize, bool fauxBold) {
  const Key key{&face, glyph, pixelSize, fauxBold};
  if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
  AtlasGlyph g;
  FontFace::Bitmap b = face.Render(glyph, static_cast<float>(pixelSize));
  if (fauxBold && b.width > 0) {
    // Thicken by smearing the coverage to the right.
    const int extra = std::max(1, static_cast<int>(std::lround(pixelSize / 24.f)));
    const int w = b.width + extra;
    std::vector<uint8_t> wide(static_cast<size_t>(w) * b.height, 0);
    for (int row = 0; row < b.height; ++row)
      for (int x = 0; x < w; ++x) {
        uint8_t v = 0;
        // Each pixel takes the strongest coverage among itself and the `extra` source pixels to
        // its left. With one extra column, a row of 0, 200, 50 becomes 0, 200, 200, 50.
        for (int k = 0; k <= extra; ++k) {
          const int sx = x - k;
          if (sx >= 0 && sx < b.width) v = std::max(v, b.coverage[static_cast<size_t>(row) * b.width + sx]);
        }
        wide[static_cast<size_t>(row) * w + x] = v;
      }
    b.coverage = std::move(wide);
    b.width = w;
  }
  Page* page = nullptr;
  int px = 0, py = 0;
  if (b.width > 0 && b.height > 0 && Place(b.width, b.height, page, px, py)) {
    std::vector<uint8_t>& pixels = page->texture->MutablePixels();
    for (int row = 0; row < b.height; ++row) {
      // Bitmap rows run top down; texture rows bottom up.
      const int ty = py + (b.height - 1 - row);
      for (int x = 0; x < b.width; ++x) {
        const size_t o = (static_cast<size_t>(ty) * kPageSize + px + x) * 4;
        pixels[o + 3] = b.coverage[static_cast<size_t>(row) * b.width + x];
      }
    }
    const float inv = 1.f / kPageSize;
    g.texture = page->texture;
    g.uvMin = {px * inv, py * inv};
    g.uvMax = {(px + b.width) * inv, (py + b.height) * inv};
    // Flips the box to y up, still in pixels from the pen on the baseline. With y0 = -12 and a
    // height of 15, the glyph spans from -3 to 12.
    g.min = {static_cast<float>(b.x0), static_cast<float>(-(b.y0 + b.height))};
    g.max = {static_cast<float>(b.x0 + b.width), static_cast<float>(-b.y0)};
    g.empty = false;
  }
  return _glyphs.emplace(key, std::move(g)).first->second;
}

// ---------------------------------------------------------------- FontSet

FontSet::Pick FontSet::Find(char32_t codepoint, bool bold) const {
  // Tries the faces in order of preference; the last value in each result asks for faux bold. Bold
  // text without a bold face uses the regular one thickened.
  const FontFace* first = bold && this->bold ? this->bold : regular;
  const bool firstFaux = bold && !this->bold;
  if (first)
    if (int g = first->FindGlyph(codepoint)) return {first, g, firstFaux};
  // The bold face lacks this character, so the regular face's glyph is thickened, which ranks
  // before switching to the Japanese face.
  if (bold && this->bold && regular)
    if (int g = regular->FindGlyph(codepoint)) return {regular, g, true};
  // There is no bold Japanese face in the set, so bold is always faux here.
  if (japanese)
    if (int g = japanese->FindGlyph(codepoint)) return {japanese, g, bold};
  return {};
}

// Picks one face for line measurements, whichever faces the characters come from. If neither is
// loaded, the result is the regular face as it stands, possibly null, so callers must check.
const FontFace* FontSet::metrics() const {
  if (regular && regular->loaded()) return regular;
  if (japanese && japanese->loaded()) return japanese;
  return regular;
}

namespace Fonts {
namespace {

struct State {
  // Faces are added but not removed when settings change, so FontSet pointers and atlas keys to
  // them stay valid for the life of this state.
  std::map<std::string, std::unique_ptr<FontFace>> faces;
  std::string latinSetting, japaneseSetting;
  FontSet current;
  bool resolved = false;
  uint64_t generation = 1;
};

State& S() { return StateContext::Current().Get<State>(); }

std::string SettingOr(std::string_view key) {
  if (!Settings::Has(key)) return {};
  return Settings::Get(key);
}

// Loads each path once. A face that failed to load is kept too, so a bad path is read and warned
// about only the first time.
const FontFace* FaceAt(const std::string& path) {
  auto& faces = S().faces;
  auto it = faces.find(path);
  if (it == faces.end()) {
    it = faces.emplace(path, std::make_unique<FontFace>(path)).first;
    ++S().generation;
  }
  return it->second.get();
}

// For "fonts/Body.ttf" this looks for "fonts/Body-Bold.ttf". The error_code overload makes a
// failed lookup count as not found instead of throwing.
std::string BoldSibling(const std::string& path) {
  std::filesystem::path p(path);
  std::filesystem::path bold = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
  std::error_code ec;
  return std::filesystem::exists(bold, ec) ? bold.string() : std::string();
}

}  // namespace

// Reads the settings on each call but resolves faces only when one of them has changed. An empty
// setting means the default face, and a bold face that didn't load is dropped so that Find falls
// back to faux bold.
FontSet Current() {
  State& s = S();
  std::string latin = SettingOr("font_latin");
  std::string japanese = SettingOr("font_japanese");
  if (s.resolved && latin == s.latinSetting && japanese == s.japaneseSetting) return s.current;
  s.latinSetting = latin;
  s.japaneseSetting = japanese;
  FontSet set;
  if (latin.empty()) {
    set.regular = FaceAt(std::string(kDefaultLatin));
    const FontFace* bold = FaceAt(std::string(kDefaultLatinBold));
    set.bold = bold->loaded() ? bold : nullptr;
  } else {
    set.regular = FaceAt(latin);
    const std::string boldPath = BoldSibling(latin);
    if (!boldPath.empty()) set.bold = FaceAt(boldPath);
    if (set.bold && !set.bold->loaded()) set.bold = nullptr;
  }
  set.japanese = FaceAt(japanese.empty() ? std::string(kDefaultJapanese) : japanese);
  s.current = set;
  s.resolved = true;
  // FaceAt raises the counter as well, so one change may add several steps. Compare for
  // inequality, not for a difference of one.
  ++s.generation;
  return set;
}

// Doesn't look at the settings itself: a changed font setting shows here only after Current() has
// run.
uint64_t generation() { return S().generation; }

}  // namespace Fonts
}  // namespace zr
