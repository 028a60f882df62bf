#include "engine/render/TextureResources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/state/StateContext.h"

namespace zr {

namespace {

// Recipes are tiles; anything bigger is a mistake in the content.
constexpr int kMaxRecipeSide = 1024;

// The run's textures by path (shared and changeable, so each run has its own).
struct Textures {
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> byPath;
};
std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Cache() {
  return StateContext::Current().Get<Textures>().byPath;
}

// Rounding down keeps the result in range for negative input too: -0.25 gives 0.75.
float Frac(float x) { return x - std::floor(x); }
// 0 at the tile's ends, 1 in the middle, linear between.
float Triangle(float x) { return 1.0f - std::fabs(2.0f * Frac(x) - 1.0f); }

// Coverage of a box filling the tile with corners of `radius` (a share of
// the shorter side), with an edge about 0.8% of the shorter side soft.
float RoundedBox(float u, float v, float aspect, float radius) {
  const float w = std::max(aspect, 1.0f), h = std::max(1.0f / aspect, 1.0f);
  const float shortSide = std::min(w, h);
  const float r = radius * shortSide;
  const float x = std::fabs(u - 0.5f) * w - (0.5f * w - r);
  const float y = std::fabs(v - 0.5f) * h - (0.5f * h - r);
  const float outside = std::hypot(std::max(x, 0.0f), std::max(y, 0.0f)) + std::min(std::max(x, y), 0.0f) - r;
  const float soft = 0.008f * shortSide;
  return std::clamp(0.5f - outside / soft, 0.0f, 1.0f);
}

// How much of the foreground shows at (u, v) in [0, 1)^2; `aspect` is
// width / height of the tile, so round shapes stay round.
using Pattern = float (*)(float u, float v, float aspect);

const std::map<std::string, Pattern, std::less<>>& Patterns() {
  static const std::map<std::string, Pattern, std::less<>> patterns = {
      {"solid", [](float, float, float) { return 1.0f; }},
      // Whole stripes per tile so neighbouring tiles meet without a seam.
      {"stripes",
       [](float u, float v, float aspect) {
         return Frac(u * std::max(1.0f, std::round(aspect)) + v) < 0.5f ? 1.f : 0.f;
       }},
      {"dashes", [](float u, float, float) { return u < 0.6f ? 1.f : 0.f; }},
      {"dots",
       [](float u, float v, float aspect) {
         float dx = (u - 0.5f) * aspect, dy = v - 0.5f;
         return dx * dx + dy * dy < 0.35f * 0.35f ? 1.f : 0.f;
       }},
      {"zigzag",
       [](float u, float v, float) {
         float centre = 0.2f + 0.6f * Triangle(u);
         return std::fabs(v - centre) < 0.17f ? 1.f : 0.f;
       }},
      // Pointing towards +u: the way the line was drawn.
      {"chevrons",
       [](float u, float v, float) { return Frac(u + 0.5f * std::fabs(v - 0.5f)) < 0.5f ? 1.f : 0.f; }},
      {"rails",
       [](float u, float v, float) {
         bool rail = std::fabs(v - 0.15f) < 0.1f || std::fabs(v - 0.85f) < 0.1f;
         bool sleeper = u < 0.25f && v > 0.1f && v < 0.9f;
         return rail || sleeper ? 1.f : 0.f;
       }},
      {"gradient", [](float, float v, float) { return v; }},
      {"checker", [](float u, float v,
                     float) { return (static_cast<int>(u * 2) + static_cast<int>(v * 2)) % 2 ? 0.f : 1.f; }},
      {"glow",
       [](float, float v, float) {
         float d = std::fabs(2.0f * v - 1.0f);
         return 1.0f - d * d;
       }},
      {"edges", [](float, float v, float) { return v < 0.2f || v > 0.8f ? 1.f : 0.f; }},
      // Interface shapes with soft edges (clamp them): a disc filling the
      // tile, a pill with round ends, a rectangle with rounded corners.
      {"disc", [](float u, float v, float aspect) { return RoundedBox(u, v, aspect, 0.5f); }},
      {"pill", [](float u, float v, float aspect) { return RoundedBox(u, v, aspect, 0.5f); }},
      {"rounded", [](float u, float v, float aspect) { return RoundedBox(u, v, aspect, 0.12f); }},
      {"wave",
       [](float u, float v, float) {
         float centre = 0.5f + 0.3f * std::sin(u * 6.2831853f);
         return std::fabs(v - centre) < 0.16f ? 1.f : 0.f;
       }},
  };
  return patterns;
}

bool ReadColor(const nlohmann::json& j, Color& out) {
  return j.is_string() && ColorUtility::TryParseHtmlString(j.get<std::string>(), out);
}

}  // namespace

std::shared_ptr<Texture2D> TextureResources::FromJson(std::string_view text, std::string name,
                                                      std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<Texture2D> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // Exceptions are turned off, so malformed text comes back as a discarded value; the last
  // argument allows comments in the recipe.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");

  // Every key is optional: an empty object gives a 32 x 32 solid white tile that repeats with
  // bilinear filtering.
  int width = 32, height = 32;
  std::string patternName = "solid";
  Color fg = Color::white, bg(0, 0, 0, 0);
  TextureWrapMode wrap = TextureWrapMode::Repeat;
  FilterMode filter = FilterMode::Bilinear;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    if (key == "size") {
      if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
        return fail("\"size\" must be [width, height] in pixels");
      // Read wide: get<int> would wrap 2^32 + 8 into a plausible 8.
      const int64_t w = v[0].get<int64_t>(), h = v[1].get<int64_t>();
      // The range is checked before the casts below, so narrowing to int cannot lose anything.
      if (w < 1 || h < 1 || w > kMaxRecipeSide || h > kMaxRecipeSide)
        return fail("\"size\" must lie in 1.." + std::to_string(kMaxRecipeSide));
      width = static_cast<int>(w);
      height = static_cast<int>(h);
    } else if (key == "pattern") {
      if (!v.is_string() || !Patterns().contains(v.get<std::string>())) {
        std::string known;
        for (const auto& [n, p] : Patterns()) known += (known.empty() ? "" : ", ") + n;
        return fail("\"pattern\" must be one of " + known);
      }
      patternName = v.get<std::string>();
    } else if (key == "colors") {
      // The order of tests matters: v[0] is read only once v is known to be a non-empty array.
      // With a single colour the background stays transparent.
      if (!v.is_array() || v.empty() || v.size() > 2 || !ReadColor(v[0], fg) ||
          (v.size() == 2 && !ReadColor(v[1], bg)))
        return fail("\"colors\" must be one or two colour strings (foreground, background)");
    } else if (key == "wrap") {
      if (v == "repeat")
        wrap = TextureWrapMode::Repeat;
      else if (v == "clamp")
        wrap = TextureWrapMode::Clamp;
      else
        return fail("\"wrap\" must be \"repeat\" or \"clamp\"");
    } else if (key == "filter") {
      if (v == "bilinear")
        filter = FilterMode::Bilinear;
      else if (v == "point")
        filter = FilterMode::Point;
      else
        return fail("\"filter\" must be \"bilinear\" or \"point\"");
    } else {
      // Unknown keys are refused, so a misspelt key is reported instead of silently leaving a
      // default in place.
      return fail("unknown key \"" + key + "\" (use size, pattern, colors, wrap, filter)");
    }
  }

  auto texture = std::make_shared<Texture2D>(width, height, std::move(name));
  texture->SetWrapMode(wrap);
  texture->SetFilterMode(filter);
  // The name is either the default or one checked above, so at() finds it.
  const Pattern pattern = Patterns().at(patternName);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // Taking the buffer once raises the version once, where SetPixel would check bounds and raise it
  // for every pixel.
  auto& pixels = texture->MutablePixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixel centres, so a tile is symmetric and repeats without a seam.
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      // A pattern value of 0 gives the background, 1 the foreground, and values between, as from
      // "gradient" or "glow", a blend that includes alpha.
      Color32 c = Color::Lerp(bg, fg, pattern(u, v, aspect));
      uint8_t* p =
          &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  return texture;
}

std::shared_ptr<Texture2D> TextureResources::Load(std::string_view path) {
  // "X" and "X.json" name one file, so they share one texture.
  if (path.ends_with(".json")) path.remove_suffix(5);
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto text = Resources::LoadText(path);
  if (!text) {
    Log::Warning("Texture: no texture " + Resources::DisplayName(path));
    return nullptr;
  }
  std::string error;
  auto t = FromJson(*text, std::string(path), &error);
  if (!t) {
    // Failures are not cached, so a later Load of the same path reads the recipe again and can
    // succeed once it is corrected.
    Log::Warning("Texture " + Resources::DisplayName(path) + ": " + error);
    return nullptr;
  }
  cache.emplace(std::string(path), t);
  return t;
}

// Drops only the cache's references. Textures held elsewhere live on, and the next Load of such a
// path builds a separate one.
void TextureResources::ClearCache() { Cache().clear(); }

}  // namespace zr
