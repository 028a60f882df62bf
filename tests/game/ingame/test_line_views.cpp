/*
 * Checks line objects spawned from the game's templates, or built in code, through their view
 * components. One view feeds points to a LineRenderer and takes skins, the other shows a given
 * mesh; both answer to IDrawLineView, which lets the blocked marker tests run the same steps on
 * each. Component types are registered before any template is instantiated, and the line colour
 * lives in a shared manager, so it is set before a view gets its skin. The last test covers two
 * haptic classes and needs no engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/GameComponents.h"
#include "game/data/PlayingDataManager.h"
#include "game/ingame/service/DrawHaptic.h"
#include "game/ingame/view/DrawLineRendererView.h"
#include "game/ingame/view/DrawLineView.h"
#include "game/util/ColorHelper.h"
#include "game/util/HapticWithDraw.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using namespace App::Game::Const;
using App::Core::Manager::PlayingDataManager;
using App::Game::View::DrawLineRendererView;
using App::Game::View::DrawLineView;
using App::Game::View::IDrawLineView;
using MardleLib::Helper::ColorHelper;

constexpr const char* kLineTemplate = "DrawLine/DrawLine";
constexpr const char* kMeshTemplate = "DrawLine/DrawLineMesh";

// Turns a zero-based skin index into a one-based, two-digit resource path: 0 gives
// "Materials/Line/Line01" and 11 gives "Materials/Line/Line12".
std::string SkinPath(int i) {
  std::string n = std::to_string(i + 1);
  return "Materials/Line/Line" + std::string(n.size() < 2 ? "0" : "") + n;
}

// Line objects spawned from the game's own templates.
class LineViewTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
  }

  // The manager can only step to its next colour, so this steps until the wanted one comes up. The
  // limit of three steps turns a colour that is never reached into a failed assertion instead of
  // an endless loop.
  static void SetLineColor(kLineColorType want) {
    for (int i = 0; i < 3 && PlayingDataManager::I().LineColorType() != want; ++i)
      PlayingDataManager::I().ChangeLineColor();
    ASSERT_EQ(PlayingDataManager::I().LineColorType(), want);
  }

  // Uses EXPECT rather than ASSERT because a function that returns a value cannot contain ASSERT.
  // It can therefore return null, and callers check the result before using it.
  template <class View>
  View* Spawn(const char* path) {
    zr::SceneObject* object = zr::Instantiate(path);
    EXPECT_NE(object, nullptr) << path;
    if (!object) return nullptr;
    auto* view = object->GetComponent<View>();
    EXPECT_NE(view, nullptr) << path;
    return view;
  }

  // Returns null when the line has no child called "Pointer", which callers must check.
  static zr::SceneObject* Pointer(zr::Component* view) {
    zr::Transform* t = view->transform().Find("Pointer");
    return t ? &t->sceneObject() : nullptr;
  }
};

TEST_F(LineViewTest, EverySkinIsItsOwnLookTintedWithTheLineColourWithoutTouchingTheSharedMaterial) {
  struct Case {
    kLineColorType color;
    const char* hex;
  };
  for (const Case& c : {Case{kLineColorType::Pink, "#FF49D2"}, Case{kLineColorType::Green, "#15D400"},
                        Case{kLineColorType::Red, "#FF0003"}}) {
    SetLineColor(c.color);
    // Twelve skins, then two past the end that wrap to the first skins.
    for (int type = 0; type < 14; ++type) {
      // Names the colour and skin in a failure message, since the same checks run 42 times.
      SCOPED_TRACE(std::string(c.hex) + " skin " + std::to_string(type));
      auto* view = Spawn<DrawLineRendererView>(kLineTemplate);
      ASSERT_NE(view, nullptr);
      EXPECT_FALSE(view->UseMesh());
      view->SetType(static_cast<kDrawLineType>(type));

      // Types 12 and 13 map to indexes 0 and 1, so they are expected to look like Line01 and
      // Line02.
      auto shared = zr::Material::Load(SkinPath(type % 12));
      ASSERT_NE(shared, nullptr);
      // Without this check, two missing textures would compare equal below and pass.
      ASSERT_NE(shared->mainTexture(), nullptr);
      auto* renderer = view->lineRenderer();
      ASSERT_NE(renderer, nullptr);
      const auto drawn = renderer->sharedMaterial();
      ASSERT_NE(drawn, nullptr);
      EXPECT_NE(drawn, shared) << "the tint must go to the renderer's own copy";
      EXPECT_EQ(drawn->mainTexture(), shared->mainTexture());
      EXPECT_EQ(drawn->color(), ColorHelper::HexColor(c.hex));
      // Loading a path again yields the same material object, so a tint written to it would show
      // up here and on other lines using that skin.
      EXPECT_EQ(shared->color(), zr::Color::white);
      // The skin's own width wins; 0.1 is the expected width for a material without the property.
      EXPECT_FLOAT_EQ(renderer->startWidth(), shared->GetFloat("_LineWidth", 0.1f));
      view->Dispose();
    }
  }
  // The skins really differ from each other.
  for (int a = 0; a < 12; ++a)
    for (int b = a + 1; b < 12; ++b)
      EXPECT_NE(zr::Material::Load(SkinPath(a))->mainTexture(),
                zr::Material::Load(SkinPath(b))->mainTexture());
}

TEST_F(LineViewTest, PointsGoToTheRenderer) {
  auto* view = Spawn<DrawLineRendererView>(kLineTemplate);
  ASSERT_NE(view, nullptr);
  const std::vector<zr::Vector3> points = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}};
  view->SetPoints(points);
  EXPECT_EQ(view->lineRenderer()->positions(), points);
}

// The blocked marker behaves the same on both views; each clears it with its
// own "line grew" call and with DrawEnd.
TEST_F(LineViewTest, BlockedMarkerShowsTheEntryAndTheFingerAndGoesWhenTheLineGrowsOrEnds) {
  // An empty mesh is enough, because it is the SetMesh call itself that must clear the marker.
  auto mesh = std::make_shared<zr::Mesh>("Ribbon");
  struct Case {
    const char* name;
    const char* path;
    // The lambdas below capture nothing, so they convert to this plain function pointer; the mesh
    // is passed in for the one case that needs it.
    void (*clear)(IDrawLineView&, const std::shared_ptr<zr::Mesh>&);
  };
  const Case cases[] = {
      {"polyline grows", kLineTemplate,
       [](IDrawLineView& v, const auto&) {
         v.SetPoints({{0, 0, 0}, {1, 0, 0}});
       }},
      {"polyline ends", kLineTemplate, [](IDrawLineView& v, const auto&) { v.DrawEnd(); }},
      {"ribbon grows", kMeshTemplate, [](IDrawLineView& v, const auto& m) { v.SetMesh(m); }},
      {"ribbon ends", kMeshTemplate, [](IDrawLineView& v, const auto&) { v.DrawEnd(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zr::SceneObject* object = zr::Instantiate(c.path);
    ASSERT_NE(object, nullptr);
    auto* view = object->GetComponent<IDrawLineView>();
    // The interface is not itself a component type here, so a cross-cast gets at the transform. A
    // null view also casts to null, so the assertion below covers both failures.
    auto* component = dynamic_cast<zr::Component*>(view);
    ASSERT_NE(component, nullptr);
    zr::SceneObject* pointer = Pointer(component);
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(pointer->activeSelf());

    // marker() is read from the concrete views, so both types are tried and exactly the matching
    // one sets the pointer.
    const App::Game::View::ObstacleLineMarker* marker = nullptr;
    if (auto* r = dynamic_cast<DrawLineRendererView*>(view)) marker = &r->marker();
    if (auto* m = dynamic_cast<DrawLineView*>(view)) marker = &m->marker();
    ASSERT_NE(marker, nullptr);

    // Clearing outside obstacle mode changes nothing.
    view->DrawEnd();
    EXPECT_FALSE(pointer->activeSelf());

    const zr::Vector3 entry(1, 2, 0), finger(2, 3, 0), further(3, 3, 0);
    view->AddObstacleDrawPoint(entry);
    EXPECT_TRUE(pointer->activeSelf());
    EXPECT_EQ(pointer->transform().position(), entry);
    ASSERT_NE(marker->currentLine(), nullptr);
    // Keeps a reference that reads as null once the object is destroyed, so it can still be asked
    // after the marker is gone.
    zr::Ref<zr::SceneObject> markerObject(marker->currentObject());
    EXPECT_EQ(markerObject->transform().parent(), &object->transform());
    EXPECT_EQ(marker->currentLine()->positions(), std::vector<zr::Vector3>{entry});

    view->AddObstacleDrawPoint(finger);
    view->AddObstacleDrawPoint(further);
    // The marker line keeps two points at most: the third call replaces the finger's end, so
    // (1,2,0), (2,3,0), (3,3,0) leaves only the first and last. The pointer stays at the entry
    // throughout.
    EXPECT_EQ(marker->currentLine()->positions(), (std::vector<zr::Vector3>{entry, further}));
    EXPECT_EQ(pointer->transform().position(), entry);

    c.clear(*view, mesh);
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_FALSE(marker->isObstacle());
    // The pointer and the obstacle flag change at once, but the destroyed marker object is only
    // checked after a frame has run.
    Frames(1);
    EXPECT_EQ(markerObject.get(), nullptr) << "the marker line is destroyed";

    // A second blocked stretch starts over at its own entry.
    view->AddObstacleDrawPoint(further);
    ASSERT_NE(marker->currentLine(), nullptr);
    // A single point proves that neither the old entry nor the old end was carried over.
    EXPECT_EQ(marker->currentLine()->positions(), std::vector<zr::Vector3>{further});
    EXPECT_EQ(pointer->transform().position(), further);

    // Taken before Dispose, because the raw pointer must not be used once the object is destroyed.
    zr::Ref<zr::SceneObject> line(object);
    view->Dispose();
    Frames(1);
    EXPECT_EQ(line.get(), nullptr) << "Dispose destroys the line object";
  }
}

TEST_F(LineViewTest, RibbonViewShowsTheGivenMeshOnItsMeshChild) {
  auto* view = Spawn<DrawLineView>(kMeshTemplate);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->UseMesh());
  zr::Transform* child = view->transform().Find("Mesh");
  ASSERT_NE(child, nullptr);
  auto* renderer = child->sceneObject().GetComponent<zr::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sharedMaterial(), zr::Material::Load("Materials/Line/LineRibbon"));
  // The view must write to the filter beside this renderer, or the mesh set below would never be
  // drawn.
  ASSERT_EQ(view->meshFilter(), child->sceneObject().GetComponent<zr::MeshFilter>());

  auto mesh = std::make_shared<zr::Mesh>("Ribbon");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  view->SetMesh(mesh);
  EXPECT_EQ(renderer->mesh(), mesh.get());
  // Skins and points are not the ribbon's business.
  view->SetType(kDrawLineType::Line5);
  view->SetPoints({{5, 5, 5}});
  EXPECT_EQ(renderer->mesh(), mesh.get());
  EXPECT_EQ(renderer->sharedMaterial(), zr::Material::Load("Materials/Line/LineRibbon"));
}

TEST_F(LineViewTest, TheLineTemplatesLoadAndDrawWithoutWarnings) {
  // Capturing starts before the first Instantiate so that messages logged while loading count too.
  zr::test::LogCapture log(true);
  for (const char* path : {kLineTemplate, kMeshTemplate, "DrawLine/ObstacleLine"}) {
    SCOPED_TRACE(path);
    zr::SceneObject* object = zr::Instantiate(path);
    ASSERT_NE(object, nullptr);
    // A template without a line view is still instantiated and rendered, just not driven.
    if (auto* view = object->GetComponent<IDrawLineView>()) {
      for (int type = 0; type < 12; ++type) view->SetType(static_cast<kDrawLineType>(type));
      view->AddObstacleDrawPoint({0, 0, 0});
      view->AddObstacleDrawPoint({1, 0, 0});
      view->DrawEnd();
    }
  }
  // Messages may also come from drawing, so frames run before the log is judged.
  Frames(2);
  EXPECT_TRUE(log.Messages(zr::LogLevel::Warning).empty()) << log.Text();
  EXPECT_TRUE(log.Messages(zr::LogLevel::Error).empty()) << log.Text();
}

// A line put together in code with no skins, marker template or pointer still
// draws and takes every call; each missing piece is reported once.
TEST_F(LineViewTest, MissingContentIsReportedOnceAndTheLineStillWorks) {
  zr::test::LogCapture log(true);
  auto* object = zr::SceneObject::Create("PlainLine");
  auto* renderer = object->AddComponent<zr::LineRenderer>();
  auto own = std::make_shared<zr::Material>("Unlit");
  // With no skins to choose from, SetType must leave this very material in place.
  renderer->SetSharedMaterial(own);
  auto* view = object->AddComponent<DrawLineRendererView>();
  view->SetLineRenderer(renderer);

  view->SetType(kDrawLineType::Line3);
  view->SetType(kDrawLineType::Line4);
  EXPECT_EQ(renderer->sharedMaterial(), own);
  // The second round asks for the missing pointer and marker template again, as the two SetType
  // calls did for the skins, so a warning repeated per call would push the count past three.
  for (int round = 0; round < 2; ++round) {
    view->AddObstacleDrawPoint({0, 0, 0});
    view->AddObstacleDrawPoint({1, 0, 0});
    view->SetPoints({{0, 0, 0}, {0, 1, 0}});
  }
  EXPECT_EQ(renderer->positionCount(), 2);
  EXPECT_EQ(log.Messages(zr::LogLevel::Warning).size(), 3u) << log.Text();  // skins, pointer, template
}

// A skin's width comes from its material file: a width no line can have
// (none, negative, wider than the stage) is reported and the line keeps its own.
TEST_F(LineViewTest, ASkinWidthNoLineCanHaveIsRefused) {
  zr::test::TempDir dir;
  // The resource root is global, so the old value is kept to be put back at the end.
  const std::string savedRoot = zr::Resources::Root();
  zr::Resources::SetRoot(dir.str());
  const struct {
    // Only 0.3 is accepted. The other three fall back to 0.1, the width the line template written
    // below gives its renderer.
    const char* width;
    float expected;
  } cases[] = {{"0.3", 0.3f}, {"0", 0.1f}, {"-0.5", 0.1f}, {"50", 0.1f}};
  std::string skins;
  std::filesystem::create_directories(dir.path() / "Materials");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "WidthSkin" + std::to_string(i);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(dir.path() / "Materials" / (name + ".json"))
        << R"({ "shader": "Unlit", "properties": { "_LineWidth": )" << cases[i].width << " } }";
    // Builds the inside of a JSON array, with a comma before each entry but the first. Its order
    // follows the cases, which is what lets the case index serve as the skin type later.
    skins += std::string(i ? ", " : "") + "\"Materials/" + name + "\"";
  }
  std::ofstream(dir.path() / "WidthLine.json")
      << R"({ "name": "WidthLine", "components": [ { "type": "LineRenderer", "startWidth": 0.1, "endWidth": 0.1 },
           { "type": "DrawLineRendererView", "_lineRenderer": ".", "_Materials": [)"
      << skins << "] } ] }";
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].width);
    // A fresh capture per case keeps an earlier refusal from being counted against the next width.
    zr::test::LogCapture log(true);
    auto* view = Spawn<DrawLineRendererView>("WidthLine");
    ASSERT_NE(view, nullptr);
    view->SetType(static_cast<kDrawLineType>(i));
    EXPECT_FLOAT_EQ(view->lineRenderer()->startWidth(), cases[i].expected);
    EXPECT_FLOAT_EQ(view->lineRenderer()->endWidth(), cases[i].expected);
    const bool refused = cases[i].expected != 0.3f;
    // Checks both directions: a refused width must be reported by property name, and the accepted
    // one must not be mentioned.
    EXPECT_EQ(log.Text().find("_LineWidth") != std::string::npos, refused) << log.Text();
  }
  zr::Resources::SetRoot(savedRoot);
}

// Drawing never vibrates: the bookkeeping starts fresh and AddPoint leaves it be.
template <class Haptic>
void ExpectQuietDrawHaptic() {
  Haptic h(2.0f);
  EXPECT_TRUE(h.firstPoint());
  EXPECT_EQ(h.distance(), 0.f);
  // The two points lie 4 units apart, yet the distance must stay 0 and the next point must still
  // count as the first.
  h.AddPoint({1, 0, 0});
  h.AddPoint({5, 0, 0});
  EXPECT_TRUE(h.firstPoint());
  EXPECT_EQ(h.distance(), 0.f);
  h.SetIntervalDistance(0.5f);
  EXPECT_EQ(h.intervalDistance(), 0.5f);
  h.Clear();
  EXPECT_TRUE(h.firstPoint());
  EXPECT_EQ(h.distance(), 0.f);
}

// Both classes offer the same calls without sharing a base here, so a template runs identical
// checks on each.
TEST(DrawHaptics, DrawingNeverVibrates) {
  ExpectQuietDrawHaptic<App::Core::Service::DrawHaptic>();
  ExpectQuietDrawHaptic<MardleLib::HapticWithDraw>();
}

}  // namespace
