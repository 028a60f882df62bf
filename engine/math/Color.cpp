/*
 * Converts colours between float and byte channels, between RGB and HSV, and to and from
 * HTML-style text. Float channels become bytes through ToByte, while byte blending goes through
 * LerpByte, and the two round differently. Parsing sends text starting with '#' to ParseHex and
 * looks up other text in a constant name table; either way the result is a Color32 that is then
 * widened to Color. Formatting runs the other way, narrowing to Color32 before writing hex digits,
 * so text carries the same clamping and rounding as stored bytes.
 */
#include "engine/math/Color.h"

#include <array>
#include <cctype>

namespace zr {

namespace {

// Clamping comes before scaling, so channels above 1 saturate at 255. 0.5 scales to 127.5 and
// rounds to the even 128; NaN passes through the clamp and RoundToInt turns it into 0.
std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

// The final cast truncates, unlike ToByte: halfway from 0 to 255 is 127.5 and gives 127.
std::uint8_t LerpByte(std::uint8_t x, std::uint8_t y, float t) {
  float v = static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t;
  // Unclamped lerps may leave the byte range; saturate rather than wrap.
  return static_cast<std::uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f));
}

// Returns -1 for a non-hex character, which ParseHex relies on to reject the text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  std::string_view name;
  Color32 value;
};

// The HTML names the engine's rich text knows.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", {0xff, 0x00, 0x00, 0xff}},       {"cyan", {0x00, 0xff, 0xff, 0xff}},
    {"blue", {0x00, 0x00, 0xff, 0xff}},      {"darkblue", {0x00, 0x00, 0xa0, 0xff}},
    {"lightblue", {0xad, 0xd8, 0xe6, 0xff}}, {"purple", {0x80, 0x00, 0x80, 0xff}},
    {"yellow", {0xff, 0xff, 0x00, 0xff}},    {"lime", {0x00, 0xff, 0x00, 0xff}},
    {"fuchsia", {0xff, 0x00, 0xff, 0xff}},   {"white", {0xff, 0xff, 0xff, 0xff}},
    {"silver", {0xc0, 0xc0, 0xc0, 0xff}},    {"grey", {0x80, 0x80, 0x80, 0xff}},
    {"gray", {0x80, 0x80, 0x80, 0xff}},      {"black", {0x00, 0x00, 0x00, 0xff}},
    {"orange", {0xff, 0xa5, 0x00, 0xff}},    {"brown", {0xa5, 0x2a, 0x2a, 0xff}},
    {"maroon", {0x80, 0x00, 0x00, 0xff}},    {"green", {0x00, 0x80, 0x00, 0xff}},
    {"olive", {0x80, 0x80, 0x00, 0xff}},     {"navy", {0x00, 0x00, 0x80, 0xff}},
    {"teal", {0x00, 0x80, 0x80, 0xff}},      {"aqua", {0x00, 0xff, 0xff, 0xff}},
    {"magenta", {0xff, 0x00, 0xff, 0xff}},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Equal lengths are required before the loop, since it indexes b with a's bounds.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Expects the digits without the '#'. Every digit is checked before out is written, so a failure
// leaves out unchanged.
bool ParseHex(std::string_view hex, Color32& out) {
  // This check also keeps the loop below within the eight slots of digits.
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
  int digits[8] = {};
  for (std::size_t i = 0; i < hex.size(); ++i) {
    digits[i] = HexValue(hex[i]);
    if (digits[i] < 0) return false;
  }
  // Two digits make one byte: "A0" gives 10 * 16 + 0 = 160.
  auto pair = [&digits](int i) { return static_cast<std::uint8_t>(digits[i] * 16 + digits[i + 1]); };
  // Multiplying by 17 repeats the digit, so 'F' gives 255 and '8' gives 136 (0x88), the same as
  // writing it twice.
  auto single = [&digits](int i) { return static_cast<std::uint8_t>(digits[i] * 17); };
  switch (hex.size()) {
    case 3:
      out = {single(0), single(1), single(2), 0xff};
      return true;
    case 4:
      out = {single(0), single(1), single(2), single(3)};
      return true;
    case 6:
      out = {pair(0), pair(2), pair(4), 0xff};
      return true;
    case 8:
      out = {pair(0), pair(2), pair(4), pair(6)};
      return true;
    default:
      return false;
  }
}

// Writes both nibbles even when the high one is zero, keeping the width fixed: 10 becomes "0A".
void AppendHexByte(std::string& s, std::uint8_t v) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  s.push_back(kDigits[v >> 4]);
  s.push_back(kDigits[v & 0x0f]);
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
  return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

// Splits the hue circle into six sectors. In each, one channel holds v, one holds the low value p,
// and one ramps between them through q (falling) or t (rising). For h = 0.25, s = 1, v = 1: h6 is
// 1.5, sector 1, f = 0.5, q = 0.5, giving (0.5, 1, 0).
Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color out(v, v, v, 1.0f);
  if (s != 0.0f) {
    float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
    int sector = Mathf::FloorToInt(h6);
    float f = h6 - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    // Repeat can return exactly 1, for instance when a tiny negative hue rounds up, which makes
    // the sector 6. The modulo brings it back to red.
    switch (sector % 6) {
      case 0:
        out = {v, t, p, 1.0f};
        break;
      case 1:
        out = {q, v, p, 1.0f};
        break;
      case 2:
        out = {p, v, t, 1.0f};
        break;
      case 3:
        out = {p, q, v, 1.0f};
        break;
      case 4:
        out = {t, p, v, 1.0f};
        break;
      default:
        out = {v, p, q, 1.0f};
        break;
    }
  }
  if (!hdr) {
    out.r = Mathf::Clamp01(out.r);
    out.g = Mathf::Clamp01(out.g);
    out.b = Mathf::Clamp01(out.b);
  }
  return out;
}

// Alpha is ignored and v may exceed 1 for bright input. v and s are written before the hue reads
// rgb again, so the outputs must not refer to rgb's own channels.
void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  float max = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
  float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  float delta = max - min;
  v = max;
  s = max > 0.0f ? delta / max : 0.0f;
  // Greys have no hue; returning 0 here also avoids dividing by a zero delta below.
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  float hue;
  // Exact comparison works because max is a copy of one of the channels. On a tie the earlier
  // branch wins: yellow (1, 1, 0) takes the red one and gets 1 / 6.
  if (max == rgb.r) {
    hue = (rgb.g - rgb.b) / delta;
  } else if (max == rgb.g) {
    hue = 2.0f + (rgb.b - rgb.r) / delta;
  } else {
    hue = 4.0f + (rgb.r - rgb.g) / delta;
  }
  hue /= 6.0f;
  // Hues between magenta and red come out negative: (1, 0, 1) gives -1 / 6, which wraps to 5 / 6.
  if (hue < 0.0f) hue += 1.0f;
  h = hue;
}

namespace ColorUtility {

bool TryParseHtmlString(std::string_view htmlString, Color& color) {
  if (htmlString.empty()) return false;
  Color32 parsed;
  // A leading '#' commits to hex; a bad digit or length fails without trying the names.
  if (htmlString.front() == '#') {
    if (!ParseHex(htmlString.substr(1), parsed)) return false;
    color = parsed;
    return true;
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(named.name, htmlString)) {
      color = named.value;
      return true;
    }
  }
  return false;
}

std::string ToHtmlStringRGB(const Color& color) {
  Color32 c = color;
  std::string s;
  s.reserve(6);
  AppendHexByte(s, c.r);
  AppendHexByte(s, c.g);
  AppendHexByte(s, c.b);
  return s;
}

// The RGB part does its own conversion, so c is needed here just for the alpha byte.
std::string ToHtmlStringRGBA(const Color& color) {
  Color32 c = color;
  std::string s = ToHtmlStringRGB(color);
  AppendHexByte(s, c.a);
  return s;
}

}  // namespace ColorUtility

}  // namespace zr
