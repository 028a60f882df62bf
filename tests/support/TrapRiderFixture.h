#pragma once
// The game's real rider (Stage/Player/Male through the player dispatcher)
// hanging still from his handle in an empty stage, with sound and vibration
// on and recorded, and the trap templates of resources/Stage/Traps to put in
// his way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/rx/Disposable.h"
#include "game/ingame/const/GameKinds.h"
#include "game/ingame/dispatcher/PlayerDispatcher.h"
#include "game/ingame/presenter/PlayerPresenter.h"
#include "game/util/feedback/VibeHelper.h"
#include "support/GameRunFixture.h"
#include "support/RecordingHaptics.h"
#include "support/SoundManagerFixture.h"

namespace ziprail::test {

class TrapRiderTest : public GameRunTest {
 protected:
  using PlayerPresenter = App::Game::Presenter::PlayerPresenter;

  void SetUp() override {
    GameRunTest::SetUp();
    scene = &engine->scenes().CreateScene("Traps");
    zr::test::MakeSoundManager()->Setup(true);
    MardleLib::Helper::VibeHelper::I().Setup(true);
    stage = zr::SceneObject::Create("Stage");
    dispatcher = stage->AddComponent<App::Game::Dispatcher::PlayerDispatcher>();
    // As the in-game scene lists them: the default rider, the prisoner at 25.
    dispatcher->_Prefabs.assign(26, zr::ResourcePath{"Stage/Player/Male"});
    dispatcher->_Prefabs[25] = zr::ResourcePath{"Stage/Player/Prisoner"};
  }
  void TearDown() override {
    for (auto& sub : subs) sub.Dispose();
    presenter.reset();
    GameRunTest::TearDown();
  }

  void Frames(int n) { engine->RunFrames(n); }

  // A fresh rider hanging at (0, 5, 0) with the two settings (the prisoner
  // with the jailbreak option).
  void Spawn(bool needWallFall, bool isImmortal, bool jailbreak = false) {
    auto p = dispatcher->Dispatch(App::Game::Const::kPlayerType::Male, zr::Vector3(0, 5, 0),
                                  zr::Vector3(0, 0, 1), needWallFall, isImmortal, jailbreak);
    presenter = std::dynamic_pointer_cast<PlayerPresenter>(p);
    ASSERT_TRUE(presenter);
    subs.push_back(presenter->ObservableOnDead().Subscribe([this] { ++dead; }));
    Frames(2);  // the body view has collected its parts
    haptics.played().clear();
  }

  zr::SceneObject* Part(const std::string& path) const {
    auto* t = presenter->viewObject()->transform().Find(path);
    return t ? &t->sceneObject() : nullptr;
  }
  zr::Vector3 Hips() const { return Part("Rider/Hips")->transform().position(); }

  // A copy of the trap template `name` placed so that its object at `touched`
  // (a path from its root; "" the root) sits on the rider's hips.
  zr::SceneObject* PlaceOnHips(const std::string& name, const std::string& touched = "") {
    zr::SceneObject* trap = zr::Instantiate("Stage/Traps/" + name, &stage->transform());
    if (!trap) return nullptr;
    zr::Transform* at = touched.empty() ? &trap->transform() : trap->transform().Find(touched);
    if (!at) return nullptr;
    trap->transform().SetPosition(trap->transform().position() + (Hips() - at->position()));
    return trap;
  }

  bool HoldsTheHandle() const {
    return Part("Rider/Hips/Chest/LeftUpperArm/LeftLowerArm")->GetComponent<zr::FixedJoint>() != nullptr;
  }
  int Vibrations(zr::services::HapticFeedback kind) {
    int n = 0;
    for (auto f : haptics.played()) n += f == kind;
    return n;
  }

  // Ends a case: the player and everything in the stage go.
  void Clean() {
    if (presenter) presenter->Dispose();
    for (auto& sub : subs) sub.Dispose();
    subs.clear();
    presenter.reset();
    for (int i = 0; i < stage->transform().childCount(); ++i)
      zr::Destroy(&stage->transform().GetChild(i)->sceneObject());
    Frames(1);
    dead = 0;
  }

  zr::test::ScopedRecordingHaptics haptics;
  zr::Scene* scene = nullptr;
  zr::SceneObject* stage = nullptr;
  App::Game::Dispatcher::PlayerDispatcher* dispatcher = nullptr;
  std::shared_ptr<PlayerPresenter> presenter;
  std::vector<zr::Disposable> subs;
  int dead = 0;
};

}  // namespace ziprail::test
