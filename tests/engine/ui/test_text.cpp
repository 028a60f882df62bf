/*
 * Follows text from markup to glyphs on screen. The first tests call the parser and the UTF-8
 * decoder directly; the later ones put labels on canvases and check line breaking, size fitting,
 * font loading and links by point. Drawing is judged by counting glyph quads in the draw list,
 * which tells whether characters were drawn but not what they look like. Font tests redirect the
 * font settings to missing or damaged files and read the captured log. Layout checks compare
 * against limits or measured widths, as exact glyph sizes depend on the font.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Template.h"
#include "engine/platform/Settings.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"

namespace zr::test {
namespace {

// Joins the parsed characters back into UTF-8, leaving out their styles, so a test can see which
// tags were consumed and which stayed as text.
std::string Plain(const ParsedText& t) {
  std::u32string s;
  for (auto& c : t.chars) s += c.codepoint;
  return EncodeUtf8(s);
}

TEST(RichTextParseTest, TagsBecomeStylesAndUnknownTagsStayText) {
  TextStyle base;
  base.size = 10.f;
  // Each row names one character to probe, so the same markup can appear twice, once inside a tag
  // and once after it closes. With the base size of 10, 80% gives 8 and +4 gives 14. A missing
  // colour means no tag set one, and a link is an index into the parsed links, with -1 for none.
  const struct {
    const char* markup;
    const char* plain;
    size_t probe;  // a character whose style is checked
    float size;
    bool bold, underline;
    std::optional<Color> color;
    int link;
  } cases[] = {
      {"<b>Hi</b> x", "Hi x", 1, 10.f, true, false, std::nullopt, -1},
      {"<b>Hi</b> x", "Hi x", 3, 10.f, false, false, std::nullopt, -1},
      {"<size=20>A</size>B", "AB", 0, 20.f, false, false, std::nullopt, -1},
      {"<size=20>A</size>B", "AB", 1, 10.f, false, false, std::nullopt, -1},
      {"<size=80%>A", "A", 0, 8.f, false, false, std::nullopt, -1},
      {"<size=+4>A", "A", 0, 14.f, false, false, std::nullopt, -1},
      {"<color=#FF0000>R</color>G", "RG", 0, 10.f, false, false, Color::red, -1},
      {"<color=#FF0000>R</color>G", "RG", 1, 10.f, false, false, std::nullopt, -1},
      {"<#0000FF>B", "B", 0, 10.f, false, false, Color::blue, -1},
      {"<u>U</u>", "U", 0, 10.f, false, true, std::nullopt, -1},
      {"<link=\"id1\">T</link>", "T", 0, 10.f, false, false, std::nullopt, 0},
      {"a<unknown>b", "a<unknown>b", 1, 10.f, false, false, std::nullopt, -1},
      {"1 < 2 > 0", "1 < 2 > 0", 2, 10.f, false, false, std::nullopt, -1},
      {"<size=abc>x", "<size=abc>x", 0, 10.f, false, false, std::nullopt, -1},
      {"<b>日本</b>", "日本", 1, 10.f, true, false, std::nullopt, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    const ParsedText p = ParseRichText(c.markup, base, true);
    EXPECT_EQ(Plain(p), c.plain);
    // Stops before the lookup below if the parser returned fewer characters than the row expects.
    ASSERT_LT(c.probe, p.chars.size());
    const TextStyle& s = p.chars[c.probe].style;
    EXPECT_FLOAT_EQ(s.size, c.size);
    EXPECT_EQ(s.bold, c.bold);
    EXPECT_EQ(s.underline, c.underline);
    EXPECT_EQ(s.color, c.color);
    EXPECT_EQ(s.link, c.link);
  }
  // With markup off the tags are text.
  EXPECT_EQ(Plain(ParseRichText("<b>x</b>", base, false)), "<b>x</b>");
}

// Mixes tags that are closed with tags left open. The size tag is never closed, so its 80% of 20 =
// 16 still applies to the lines after it, and the final colour tag has no text to style.
TEST(RichTextParseTest, DeveloperLinksTemplate) {
  TextStyle base;
  base.size = 20.f;
  const ParsedText p = ParseRichText(
      "<line-height=110%><b>Studio</b><size=80%>\n<link=https://t.example><#0000FF><u>Terms</u></link>\n"
      "<link=https://p.example><#0000FF><u>Privacy</u></link><#000>",
      base, true);
  EXPECT_EQ(Plain(p), "Studio\nTerms\nPrivacy");
  EXPECT_EQ(p.links, (std::vector<std::string>{"https://t.example", "https://p.example"}));
  // "Studio" and its line break take indices 0 to 6, so index 7 is the T of "Terms".
  const TextStyle& terms = p.chars[7].style;
  EXPECT_EQ(terms.link, 0);
  EXPECT_TRUE(terms.underline);
  EXPECT_EQ(terms.color, Color::blue);
  EXPECT_FLOAT_EQ(terms.size, 16.f);
  EXPECT_FLOAT_EQ(terms.lineHeightScale, 1.1f);
  EXPECT_EQ(p.chars.back().style.link, 1);
}

// A byte that cannot be decoded yields one replacement character and decoding goes on with the
// next byte, so the two-byte faults give two of them and a valid letter after a bad byte survives.
TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
  EXPECT_EQ(DecodeUtf8("a\xE3\x82\xAF"), U"aク");
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ(DecodeUtf8("\xFF" "b"), U"\uFFFDb");
  EXPECT_EQ(DecodeUtf8("\xE3\x82"), U"\uFFFD\uFFFD");      // cut short
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");      // overlong '/'
}

// Offers a centred label and a count of the glyphs drawn.
class TextTest : public UiTest {
 protected:
  // Creates a separate canvas for the label on every call, so labels made in a loop stay in the
  // scene until they are destroyed.
  Text* MakeText(const char* content, Vector2 size, int fontSize = 20) {
    SceneObject* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, size);
    auto* text = rt->sceneObject().AddComponent<Text>();
    text->SetText(content);
    text->SetFontSize(fontSize);
    return text;
  }
  // A quad is two triangles, or six indices. Only batches with an alpha-only texture are counted,
  // which keeps plain images out of the total.
  static size_t GlyphQuads(const UiDrawList& list) {
    size_t n = 0;
    for (auto& b : list.batches)
      if (b.alphaOnlyTexture) n += b.indices.size() / 6;
    return n;
  }
};

TEST_F(TextTest, LatinAndJapaneseGlyphsBothDraw) {
  MakeText("Stage 12 クリア!", {400.f, 60.f});
  UiDrawList list;
  UiSystem::BuildDrawList(list);
  EXPECT_EQ(GlyphQuads(list), 11u);  // every character but the two spaces
}

TEST_F(TextTest, WrappingKeepsLinesInsideTheWidth) {
  // Line counts are given as ranges because the exact breaks depend on the font. The Japanese
  // sample has 15 characters, so its upper limit means one per line; the overflow row has to stay
  // on one line despite the narrow width.
  const struct {
    const char* text;
    float width;
    HorizontalWrapMode mode;
    int minLines, maxLines;
  } cases[] = {
      {"one two three four five six", 120.f, HorizontalWrapMode::Wrap, 3, 6},
      {"one two three four five six", 120.f, HorizontalWrapMode::Overflow, 1, 1},
      {"あいうえおかきくけこさしすせそ", 100.f, HorizontalWrapMode::Wrap, 3, 15},  // no spaces to break at
      {"short", 400.f, HorizontalWrapMode::Wrap, 1, 1},
      {"first\nsecond", 400.f, HorizontalWrapMode::Wrap, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Text* text = MakeText(c.text, {c.width, 400.f});
    text->SetHorizontalOverflow(c.mode);
    const TextLayoutResult& layout = text->layout();
    EXPECT_GE(layout.lineCount, c.minLines);
    EXPECT_LE(layout.lineCount, c.maxLines);
    if (c.mode == HorizontalWrapMode::Wrap) {
      EXPECT_LE(layout.size.x, c.width + 1e-3f);
      // Glyph positions are relative to the centre of the label, so the right edge is at half its
      // width.
      for (const GlyphQuad& g : layout.glyphs) EXPECT_LE(g.max.x, c.width * 0.5f + 2.f);  // a pixel of glyph overhang
    }
  }
}

TEST_F(TextTest, BestFitShrinksTheSizeUntilTheTextFits) {
  Text* text = MakeText("A rather long caption", {150.f, 30.f}, 40);
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(8);
  text->SetResizeTextMaxSize(40);
  const float used = text->usedFontSize();
  // Strictly below the maximum: the caption does not fit at 40 in a 150x30 box, so this proves
  // that the size was really reduced, while the next check keeps it at or above the minimum of 8.
  EXPECT_LT(used, 40.f);
  EXPECT_GE(used, 8.f);
  EXPECT_TRUE(text->layout().fits);
}

TEST_F(TextTest, MissingFontFilesDrawNothingAndAreReportedOnce) {
  // The capture starts before the label exists, so the single message about each file cannot slip
  // past it.
  LogCapture log(true);
  Settings::Define("font_latin", "/nonexistent/Latin.ttf");
  Settings::Define("font_japanese", "/nonexistent/Japanese.ttf");
  MakeText("Stage 12 クリア!", {400.f, 60.f});
  UiDrawList list;
  // Drawing repeats over three frames to show that a missing file is not reported again each time
  // text is drawn.
  for (int frame = 0; frame < 3; ++frame) {
    Frames(1);
    UiSystem::BuildDrawList(list);
  }
  EXPECT_EQ(GlyphQuads(list), 0u);
  const auto messages = log.Messages();
  for (const char* path : {"/nonexistent/Latin.ttf", "/nonexistent/Japanese.ttf"})
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [&](const std::string& m) { return m.find(path) != std::string::npos; }),
              1)
        << log.Text();
}

// A font setting naming a file that is cut short or not a font at all: the
// face is refused with a log line (never read past its end) and the Japanese
// face still draws what it has.
TEST_F(TextTest, BrokenFontFilesAreRefusedWithoutReadingPastTheirEnd) {
  std::ifstream in(std::string(Fonts::kDefaultLatin), std::ios::binary);
  const std::string real{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The cut-off cases take up to 4096 bytes of this font, so it must be longer than that for them
  // to be truly incomplete.
  ASSERT_GT(real.size(), 4096u) << "the test needs " << Fonts::kDefaultLatin;
  // Ranges from two stray bytes to a font cut off in its tables. The last entry states its length
  // of 12 explicitly, because its zero bytes would otherwise end the string early.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"tiny.ttf", "ab"},
      {"header-only.ttf", real.substr(0, 64)},
      {"cut.ttf", real.substr(0, 4096)},
      {"ttc.ttf", std::string("ttcf\0\1\0\0\0\0\0\1", 12)},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir.path() / c.name).string();
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the font setting points to them.
    std::ofstream(path, std::ios::binary) << c.bytes;
    LogCapture log(true);
    Settings::Define("font_latin", path);
    EXPECT_FALSE(Fonts::Current().regular->loaded());
    EXPECT_NE(log.Text().find(path), std::string::npos) << log.Text();
    Text* text = MakeText("Stage 12", {400.f, 60.f});
    UiDrawList list;
    UiSystem::BuildDrawList(list);
    // "Stage 12" has seven visible characters, and they are still drawn although the Latin face
    // was refused.
    EXPECT_EQ(GlyphQuads(list), 7u) << "drawn from the Japanese face";
    // Removes the label and lets a frame pass before the next case; otherwise its seven quads
    // would be counted there too.
    Destroy(&text->sceneObject());
    Frames(1);
  }
}

// Sizes from content are held to what the setters allow; best fit over a
// huge range must not overflow while it searches.
TEST_F(TextTest, TemplateFontSizesAreHeldToTheSetterRange) {
  RegisterEngineComponents(ComponentRegistry::Instance());
  // The three sizes fit in a 32-bit int on their own, but minimum plus maximum is 3.6 billion,
  // beyond its limit of about 2.1 billion. A search that added the raw bounds to find their middle
  // would overflow.
  auto t = Template::Parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "sizeDelta": [4000, 4000]},
        {"type": "Text", "text": "A", "fontSize": 2000000000, "bestFit": true,
         "minSize": 1500000000, "maxSize": 2100000000}]}]})",
                           "sizes.json");
  ASSERT_TRUE(t);
  SceneObject* root = Instantiate(*t);
  ASSERT_NE(root, nullptr);
  Text* text = root->transform().Find("Label")->sceneObject().GetComponent<Text>();
  // All three sizes are cut to 1000, which leaves best fit a single size to choose, and the
  // 4000x4000 box has room for it.
  EXPECT_EQ(text->fontSize(), 1000);
  EXPECT_EQ(text->resizeTextMinSize(), 1000);
  EXPECT_EQ(text->resizeTextMaxSize(), 1000);
  EXPECT_FLOAT_EQ(text->usedFontSize(), 1000.f);
}

TEST_F(TextTest, LinkUnderAScreenPoint) {
  SceneObject* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeRect(canvas, "Links", {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {100.f, 100.f}, {400.f, 40.f});
  auto* text = rt->sceneObject().AddComponent<RichText>();
  text->SetFontSize(20);
  // One link value is quoted and the other is not; both have to come out without quotes.
  text->SetText("<link=\"terms\">Terms</link> and <link=privacy>Privacy</link>");
  text->SetAlignment(TextAnchor::MiddleLeft);
  // The width is measured rather than assumed, and the probe points are placed relative to it.
  // Left alignment makes the line start at x 100 and end at 100 + width.
  const float width = text->preferredSize().x;
  ASSERT_GT(width, 100.f);
  // The box spans y 100 to 140, so its middle is 120, and the probe 30 higher at 150 lies above
  // it.
  const float y = 120.f;  // the middle line of the rect
  const struct {
    Vector2 point;
    std::optional<std::string> link;
  } cases[] = {
      {{103.f, y}, "terms"},
      {{100.f + width - 3.f, y}, "privacy"},
      {{100.f + width * 0.5f, y}, std::nullopt},  // " and "
      {{100.f + width + 20.f, y}, std::nullopt},
      {{103.f, y + 30.f}, std::nullopt},  // above the line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(text->FindLinkAt(c.point), c.link);
  }
  EXPECT_EQ(text->links(), (std::vector<std::string>{"terms", "privacy"}));
}

}  // namespace
}  // namespace zr::test
