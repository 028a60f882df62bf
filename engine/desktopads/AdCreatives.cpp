/*
 * Turns one entry of a fixed table of ad texts and colours into a tree of interface objects under
 * a given overlay: a banner strip, a rectangle or a full-screen ad. The three builders share small
 * helpers that place an object, give it a coloured panel and add labels, buttons, icon and badge.
 * Lengths are density-independent units multiplied by `d` to get pixels. Textures are drawn in
 * code: rounded shapes are cached per state context, gradient art is drawn anew for each build.
 * Clicks leave through the callbacks passed in, and showing, hiding and countdowns are left to the
 * caller.
 */
#include "engine/desktopads/AdCreatives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/state/StateContext.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectables.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"

namespace zr::services {
namespace {

// Channels come as 0 to 255 but alpha as 0 to 1: Rgb(0, 0, 0, 0.55f) is black at 55 % opacity.
Color Rgb(int r, int g, int b, float a = 1.f) { return {r / 255.f, g / 255.f, b / 255.f, a}; }

const AdCreative kCreatives[] = {
    {"Block Blast Saga", "Match, blast and beat 2,000 levels!", "INSTALL", "B", Rgb(255, 138, 76),
     Rgb(229, 57, 113), Rgb(255, 196, 0)},
    {"Tiny Farm Tycoon", "Grow your farm into an empire.", "PLAY NOW", "F", Rgb(102, 204, 120),
     Rgb(22, 135, 110), Rgb(255, 214, 64)},
    {"Merge Dragons Go", "Merge eggs. Hatch legends.", "INSTALL", "M", Rgb(120, 110, 255), Rgb(56, 40, 160),
     Rgb(0, 200, 255)},
    {"Word Garden", "Relax with a word a day.", "GET", "W", Rgb(90, 190, 255), Rgb(30, 100, 210),
     Rgb(255, 120, 80)},
};

// ---- generated sprites ----

// A white shape with a soft one-pixel edge; tinted by the image colour.
// Each run's own, like every texture.
struct RoundedTextures {
  // Keyed by width, height and the radius in quarter pixels. Radii that fall in the same quarter
  // share a texture: 5.3 and 5.4 both become 21, and the one drawn first serves both.
  std::map<std::tuple<int, int, int>, std::shared_ptr<Texture2D>> bySize;
};

std::shared_ptr<Texture2D> RoundedTexture(int width, int height, float radius) {
  auto& cache = StateContext::Current().Get<RoundedTextures>().bySize;
  width = std::max(1, width);
  height = std::max(1, height);
  // A radius above half the shorter side would make the lower bound of the clamps below exceed the
  // upper one, which std::clamp does not allow. At exactly half, as for a 34 x 34 badge with
  // radius 17, the shape is a circle.
  radius = std::clamp(radius, 0.f, std::min(width, height) / 2.f);
  // A miss inserts an empty pointer under the key, and the reference to it stays valid while the
  // pixels are drawn, so the finished texture is stored without a second look-up.
  auto& slot = cache[{width, height, static_cast<int>(radius * 4)}];
  if (slot) return slot;
  auto texture = std::make_shared<Texture2D>(width, height, "ad_rounded");
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Distance outside the rounded rectangle, from the pixel's centre.
      const float px = x + 0.5f, py = y + 0.5f;
      // The point nearest to the pixel in the rectangle shrunk by the radius on all sides. For the
      // corner pixel of a 34 x 34 shape with radius 17 it is (17, 17), about 23.3 away from (0.5,
      // 0.5), so d is about 6.3 and the pixel is transparent.
      const float cx = std::clamp(px, radius, width - radius), cy = std::clamp(py, radius, height - radius);
      const float d = std::hypot(px - cx, py - cy) - radius;
      // The edge is one pixel wide: fully opaque from half a pixel inside (d = -0.5), half opaque
      // on the outline (d = 0), and transparent from half a pixel outside (d = 0.5).
      const float alpha = std::clamp(0.5f - d, 0.f, 1.f);
      texture->SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(alpha * 255.f + 0.5f)));
    }
  }
  slot = texture;
  return slot;
}

// A top-to-bottom gradient with a soft light in the upper half: the art of a creative.
std::shared_ptr<Texture2D> ArtTexture(int width, int height, Color top, Color bottom) {
  // Bounds both the memory and the time of the per-pixel loop, and keeps a size that rounded down
  // to 0 from making an empty texture.
  width = std::clamp(width, 1, 2048);
  height = std::clamp(height, 1, 2048);
  auto texture = std::make_shared<Texture2D>(width, height, "ad_art");
  // The light's centre and its reach. For a 180 x 240 texture that is (126, 180) with a reach of
  // 144 pixels.
  const float lx = width * 0.7f, ly = height * 0.75f, lr = std::max(width, height) * 0.6f;
  for (int y = 0; y < height; ++y) {
    // The max keeps a texture of a single row from dividing by zero.
    const float t = static_cast<float>(y) / std::max(1, height - 1);  // 0 at the bottom row
    for (int x = 0; x < width; ++x) {
      // Falls in a straight line from 0.35 at the light's centre to 0 at its reach: 72 pixels out
      // of 144 give 0.175.
      const float glow = std::max(0.f, 1.f - std::hypot(x - lx, y - ly) / lr) * 0.35f;
      // The glow can lift a bright channel above 1, so the clamp is needed before the value is
      // scaled and cast to a byte.
      auto mix = [&](float b, float tp) { return std::clamp(b + (tp - b) * t + glow, 0.f, 1.f); };
      texture->SetPixel(x, y,
                        Color32(static_cast<uint8_t>(mix(bottom.r, top.r) * 255),
                                static_cast<uint8_t>(mix(bottom.g, top.g) * 255),
                                static_cast<uint8_t>(mix(bottom.b, top.b) * 255), 255));
    }
  }
  return texture;
}

// ---- building blocks ----

RectTransform& Place(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 size) {
  // With equal anchors `size` is the object's own size in pixels. With anchors spread from 0 to 1
  // it is added to the parent's, so a width of -48 * d leaves a margin of 24 units on either side.
  RectTransform& rt = EnsureRectTransform(object);
  rt.SetAnchorMin(anchorMin);
  rt.SetAnchorMax(anchorMax);
  rt.SetPivot(pivot);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

SceneObject* Child(SceneObject& parent, const char* name) {
  return SceneObject::Create(name, &parent.transform());
}

// Fills the parent, inset by `inset` pixels on every side.
void Fill(SceneObject& object, float inset = 0) {
  RectTransform& rt = EnsureRectTransform(object);
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetOffsetMin({inset, inset});
  // The upper right corner moves inwards, hence the minus signs.
  rt.SetOffsetMax({-inset, -inset});
}

// `pixelSize` has to match the size the object was placed with, because the rounded texture is
// drawn for exactly that size and the corners would be stretched otherwise. Panels do not catch
// clicks unless the caller turns that on. A radius of 0 leaves the image without a sprite, so no
// texture is made.
Image* Panel(SceneObject& object, Color color, float radius, Vector2 pixelSize) {
  auto* image = object.AddComponent<Image>();
  image->SetColor(color);
  image->SetRaycastTarget(false);
  if (radius > 0)
    image->SetSprite(Sprite{RoundedTexture(static_cast<int>(std::lround(pixelSize.x)),
                                           static_cast<int>(std::lround(pixelSize.y)), radius),
                            {}});
  return image;
}

Text* Label(SceneObject& parent, const char* name, const std::string& text, float size, Color color,
            TextAnchor anchor, bool bold = false) {
  // The text sits in a child that fills `parent`, which makes the parent's rectangle the text box.
  // Lines wrap at its width, but text taller than the box is still drawn.
  SceneObject* o = Child(parent, name);
  Fill(*o);
  auto* label = o->AddComponent<Text>();
  label->SetText(text);
  // A tiny density would round the size to 0, so one pixel is the least.
  label->SetFontSize(std::max(1, static_cast<int>(std::lround(size))));
  label->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
  label->SetAlignment(anchor);
  label->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
  label->SetVerticalOverflow(VerticalWrapMode::Overflow);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  return label;
}

// A rounded button with a caption; a click calls `onClick`.
SceneObject* ButtonAt(SceneObject& parent, const char* name, const std::string& caption, Color color,
                      Color textColor, float captionSize, Vector2 anchor, Vector2 pivot, Vector2 position,
                      Vector2 size, float radius, std::function<void()> onClick) {
  SceneObject* o = Child(parent, name);
  Place(*o, anchor, anchor, pivot, position, size);
  Image* image = Panel(*o, color, radius, size);
  // Panel switched this off, and the button needs its image to receive the click. The caption
  // added below stays transparent to clicks and does not get in the way.
  image->SetRaycastTarget(true);
  auto* button = o->AddComponent<Button>();
  // The subscription is tied to the button, so the callback and what it captured are released
  // along with it.
  button->OnClickAsObservable()
      .Subscribe([onClick = std::move(onClick)](const Unit&) {
        if (onClick) onClick();
      })
      .AddTo(*button);
  Label(*o, "Caption", caption, captionSize, textColor, TextAnchor::MiddleCenter, true);
  return o;
}

// The app's icon: a rounded square in the accent colour with its initial.
void Icon(SceneObject& parent, const AdCreative& creative, Vector2 anchor, Vector2 pivot, Vector2 position,
          float size) {
  SceneObject* icon = Child(parent, "Icon");
  Place(*icon, anchor, anchor, pivot, position, {size, size});
  // Corner and letter scale with the icon: at 120 units the radius is 26.4 and the letter 72.
  Panel(*icon, creative.accent, size * 0.22f, {size, size});
  Label(*icon, "Initial", creative.initial, size * 0.6f, Color{1, 1, 1, 1}, TextAnchor::MiddleCenter, true);
}

// The small "Ad" mark every ad carries.
void AdBadge(SceneObject& parent, float d, Vector2 anchor, Vector2 pivot, Vector2 position) {
  SceneObject* badge = Child(parent, "AdBadge");
  const Vector2 size{18 * d, 11 * d};
  Place(*badge, anchor, anchor, pivot, position, size);
  Panel(*badge, Rgb(255, 193, 7), 2 * d, size);
  Label(*badge, "Text", "Ad", 8 * d, Rgb(40, 40, 40), TextAnchor::MiddleCenter, true);
}

const Color kInk = Rgb(33, 33, 33);
const Color kGrey = Rgb(117, 117, 117);
const Color kWhite{1, 1, 1, 1};

}  // namespace

const AdCreative& Creative(int n) {
  const int count = static_cast<int>(std::size(kCreatives));
  // The second modulo brings negative numbers back into range. With four entries, 5 gives 1, while
  // -1 gives -1, then 3, and so the last entry.
  return kCreatives[((n % count) + count) % count];
}

SceneObject* BuildBanner(SceneObject& overlay, float d, const AdCreative& creative,
                         const std::string& network, Color background, std::function<void()> onClick) {
  SceneObject* banner = Child(overlay, "Banner");
  const Vector2 size{kBannerWidthDp * d, kBannerHeightDp * d};
  // At d = 3 the strip is 960 x 150 pixels.
  Place(*banner, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, size);
  Panel(*banner, Rgb(224, 224, 224), 0, size);
  SceneObject* face = Child(*banner, "Face");
  // The one-pixel inset lets the grey panel behind show through as a border.
  Fill(*face, 1);
  Panel(*face, background, 0, size);

  Icon(*banner, creative, {0, 0.5f}, {0, 0.5f}, {6 * d, 0}, 38 * d);
  SceneObject* words = Child(*banner, "Words");
  Place(*words, {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  RectTransform& wr = EnsureRectTransform(*words);
  // The left margin clears the icon, which ends at 6 + 38 = 44 units, and the right one clears the
  // button, which takes 8 + 82 = 90. Change them together with those sizes.
  wr.SetOffsetMin({52 * d, 6 * d});
  wr.SetOffsetMax({-96 * d, -6 * d});
  Label(*words, "Title", creative.title, 13 * d, kInk, TextAnchor::UpperLeft, true);
  Label(*words, "Network", network + "  \u00b7  Sponsored", 9.5f * d, kGrey, TextAnchor::LowerLeft);
  ButtonAt(*banner, "Install", creative.callToAction, Rgb(26, 115, 232), kWhite, 11 * d, {1, 0.5f}, {1, 0.5f},
           {-8 * d, 0}, {82 * d, 30 * d}, 15 * d, std::move(onClick));
  AdBadge(*banner, d, {0, 1}, {0, 1}, {0, 0});
  return banner;
}

SceneObject* BuildRectangle(SceneObject& overlay, float d, const AdCreative& creative,
                            const std::string& network, std::function<void()> onClick) {
  SceneObject* rect = Child(overlay, "Rectangle");
  const Vector2 size{kRectangleWidthDp * d, kRectangleHeightDp * d};
  Place(*rect, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 12 * d}, size);
  Panel(*rect, Rgb(210, 210, 210), 6 * d, size);
  SceneObject* face = Child(*rect, "Face");
  Fill(*face, 1);
  // Smaller by the one-pixel inset on both sides, so the rounded texture fits the face.
  Panel(*face, kWhite, 5 * d, {size.x - 2, size.y - 2});

  SceneObject* art = Child(*rect, "Art");
  const Vector2 artSize{size.x - 2 * d, 140 * d};
  Place(*art, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -1 * d}, artSize);
  auto* artImage = art->AddComponent<Image>();
  artImage->SetRaycastTarget(false);
  // Drawn at half the size in both directions and stretched by the image, which takes a quarter of
  // the pixels. At d = 3 the art covers 894 x 420 and the texture is 447 x 210.
  artImage->SetSprite(Sprite{ArtTexture(static_cast<int>(artSize.x / 2), static_cast<int>(artSize.y / 2),
                                        creative.top, creative.bottom),
                             {}});
  Icon(*art, creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, 72 * d);

  SceneObject* words = Child(*rect, "Words");
  Place(*words, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& wr = EnsureRectTransform(*words);
  // The texts lie between the button, whose top is at 10 + 32 = 42 units, and the art, whose lower
  // edge is 1 + 140 = 141 below the top. That leaves a box 52 units high.
  wr.SetOffsetMin({12 * d, 52 * d});
  wr.SetOffsetMax({-12 * d, -146 * d});
  Label(*words, "Title", creative.title, 15 * d, kInk, TextAnchor::UpperLeft, true);
  Label(*words, "Copy", creative.copy, 11 * d, kGrey, TextAnchor::LowerLeft);
  SceneObject* by = Child(*rect, "Network");
  // Ends at 12 + 150 = 162 units, short of the button, which begins at 300 - 12 - 110 = 178.
  Place(*by, {0, 0}, {0, 0}, {0, 0}, {12 * d, 14 * d}, {150 * d, 24 * d});
  Label(*by, "Text", network, 9.5f * d, kGrey, TextAnchor::MiddleLeft);
  ButtonAt(*rect, "Install", creative.callToAction, Rgb(26, 115, 232), kWhite, 12 * d, {1, 0}, {1, 0},
           {-12 * d, 10 * d}, {110 * d, 32 * d}, 16 * d, std::move(onClick));
  AdBadge(*rect, d, {0, 1}, {0, 1}, {4 * d, -4 * d});
  return rect;
}

FullScreenParts BuildFullScreenAd(SceneObject& overlay, float d, const char* name, const AdCreative& creative,
                                  const std::string& network, std::function<void()> onInstall,
                                  std::function<void()> onClose) {
  // The pointers returned do not own their objects, which belong to the overlay's tree. A caller
  // that keeps them must notice when that tree is destroyed.
  FullScreenParts parts;
  SceneObject* root = Child(overlay, name);
  Fill(*root);
  parts.root = root;
  // Blocks touches to the game underneath.
  auto* shade = root->AddComponent<Image>();
  shade->SetColor(Rgb(18, 18, 24));
  shade->SetRaycastTarget(true);

  // The art: the upper 60 % of the screen.
  SceneObject* art = Child(*root, "Art");
  RectTransform& ar = EnsureRectTransform(*art);
  ar.SetAnchorMin({0, 0.4f});
  ar.SetAnchorMax({1, 1});
  ar.SetOffsetMin({0, 0});
  ar.SetOffsetMax({0, 0});
  auto* artImage = art->AddComponent<Image>();
  artImage->SetRaycastTarget(false);
  // The texture has a fixed size whatever the screen, so the cost of opening an ad does not grow
  // with the resolution.
  artImage->SetSprite(Sprite{ArtTexture(180, 240, creative.top, creative.bottom), {}});
  Icon(*art, creative, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10 * d}, 120 * d);
  SceneObject* tagline = Child(*art, "Tagline");
  Place(*tagline, {0, 0}, {1, 0}, {0.5f, 0}, {0, 24 * d}, {-40 * d, 40 * d});
  Label(*tagline, "Text", creative.copy, 16 * d, kWhite, TextAnchor::MiddleCenter, true);

  // The card below: title, network, stars, the call to action.
  SceneObject* card = Child(*root, "Card");
  RectTransform& cr = EnsureRectTransform(*card);
  cr.SetAnchorMin({0, 0});
  cr.SetAnchorMax({1, 0.4f});
  cr.SetOffsetMin({0, 0});
  cr.SetOffsetMax({0, 0});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->SetColor(kWhite);
  cardImage->SetRaycastTarget(false);
  SceneObject* title = Child(*card, "Title");
  // The rows of the card are set by hand, measured down from its top: title 22 to 56 units,
  // network 58 to 80, stars 84 to 108.
  Place(*title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -22 * d}, {-48 * d, 34 * d});
  Label(*title, "Text", creative.title, 24 * d, kInk, TextAnchor::MiddleCenter, true);
  SceneObject* by = Child(*card, "Network");
  Place(*by, {0, 1}, {1, 1}, {0.5f, 1}, {0, -58 * d}, {-48 * d, 22 * d});
  Label(*by, "Text", "Sponsored by " + network, 12 * d, kGrey, TextAnchor::MiddleCenter);
  SceneObject* stars = Child(*card, "Stars");
  Place(*stars, {0, 1}, {1, 1}, {0.5f, 1}, {0, -84 * d}, {-48 * d, 24 * d});
  Label(*stars, "Text", "\u2605\u2605\u2605\u2605\u2605  4.8  \u00b7  Free", 14 * d, Rgb(245, 160, 0),
        TextAnchor::MiddleCenter);
  AdBadge(*card, d, {0, 0}, {0, 0}, {10 * d, 10 * d});
  // On the root, over the card, so its path is "<name>/Install".
  ButtonAt(*root, "Install", creative.callToAction, Rgb(26, 115, 232), kWhite, 18 * d, {0.5f, 0}, {0.5f, 0},
           {0, 44 * d}, {260 * d, 52 * d}, 26 * d, std::move(onInstall));

  // The name chooses the variant as well as the object's path; any text other than exactly
  // "Rewarded" gets the round badge.
  const bool rewarded = std::string(name) == "Rewarded";
  if (rewarded) {
    SceneObject* pill = Child(*root, "Timer");
    const Vector2 size{150 * d, 30 * d};
    Place(*pill, {0, 1}, {0, 1}, {0, 1}, {14 * d, -14 * d}, size);
    Panel(*pill, Rgb(0, 0, 0, 0.55f), 15 * d, size);
    // Starts empty; the owner of the ad writes the remaining time into it.
    parts.countdown = Label(*pill, "Text", "", 12 * d, kWhite, TextAnchor::MiddleCenter, true);
  } else {
    SceneObject* badge = Child(*root, "Countdown");
    const Vector2 size{34 * d, 34 * d};
    // Same corner, offset and size as the close button below, so the owner has to show one of the
    // two at a time.
    Place(*badge, {1, 1}, {1, 1}, {1, 1}, {-14 * d, -14 * d}, size);
    Panel(*badge, Rgb(0, 0, 0, 0.55f), 17 * d, size);
    parts.countdown = Label(*badge, "Text", "", 15 * d, kWhite, TextAnchor::MiddleCenter, true);
  }
  parts.close = ButtonAt(*root, "Close", "\u2715", Rgb(0, 0, 0, 0.55f), kWhite, 16 * d, {1, 1}, {1, 1},
                         {-14 * d, -14 * d}, {34 * d, 34 * d}, 17 * d, std::move(onClose));
  return parts;
}

}  // namespace zr::services
