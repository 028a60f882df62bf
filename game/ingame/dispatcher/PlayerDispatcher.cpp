/*
 * Spawns the player object for one attempt and returns the presenter that controls it. Dispatch
 * picks a template path from the player type, places the object, then asks the factory for a
 * presenter, with PlayerPresenter as the default and an inert one when the spawn fails. The two
 * options are applied last, to whichever presenter was made.
 */
#include "game/ingame/dispatcher/PlayerDispatcher.h"

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/log/Log.h"
#include "game/ingame/presenter/PlayerPresenter.h"

namespace App::Game::Dispatcher {
namespace {

// Spawned when no player template is set up: the default rider.
constexpr const char* kDefaultTemplate = "Stage/Player/Male";

// Keeps the call safe when nothing could be spawned.
class InertPlayerPresenter final : public Presenter::IPlayerPresenter {
 public:
  explicit InertPlayerPresenter(const zr::Vector3& position) : _position(position) {}
  zr::Observable<zr::Unit> ObservableOnLanding() const override { return {}; }
  zr::Observable<zr::Unit> ObservableOnLandingCancel() const override { return {}; }
  zr::Observable<zr::Unit> ObservableOnClear() const override { return {}; }
  zr::Observable<zr::Unit> ObservableOnDead() const override { return {}; }
  // Gives the position the player was asked for, so callers still get a sensible point without a
  // spawned object.
  zr::Vector3 HandlePosition() const override { return _position; }
  zr::Ref<zr::SceneObject> CameraFollowed() const override { return {}; }
  void SetNeedWallFall(bool) override {}
  void SetIsImmortal(bool) override {}
  void DrawStart() override {}
  void PlayStart(const std::vector<zr::Vector3>&) override {}
  void StartLandingCountDown(float) override {}
  void Clear() override {}
  void Rewind(float) override {}
  void Dispose() override {}

 private:
  zr::Vector3 _position;
};

}  // namespace

void PlayerDispatcher::Fields(zr::FieldVisitor& f) { f("_Prefabs", _Prefabs); }

int PlayerDispatcher::TemplateIndex(Const::kPlayerType playerType, bool useJailbreakSkin) {
  // The skin flag matters for Male only; other types keep their own index.
  if (playerType == Const::kPlayerType::Male && useJailbreakSkin) return static_cast<int>(Const::kPlayerType::Prisoner);
  return static_cast<int>(playerType);
}

std::shared_ptr<Presenter::IPlayerPresenter> PlayerDispatcher::Dispatch(
    Const::kPlayerType playerType, const zr::Vector3& position, const zr::Vector3& forward, bool needWallFall,
    bool isImmortal, bool useJailbreakSkin, zr::Transform* parent) {
  std::string path = kDefaultTemplate;
  if (!_Prefabs.empty()) {
    const int count = static_cast<int>(_Prefabs.size());
    // The index wraps so that a short list still serves every type: with three templates, index 4
    // gives 1. The remainder of a negative number is negative in C++, so -1 gives -1 and the next
    // line lifts it to 2.
    int index = TemplateIndex(playerType, useJailbreakSkin) % count;
    if (index < 0) index += count;
    // An empty entry leaves the default template in place.
    if (!_Prefabs[static_cast<size_t>(index)].empty()) path = _Prefabs[static_cast<size_t>(index)].path;
  }

  // A zero vector has no direction to look along, so the player is left unrotated.
  const zr::Quaternion rotation =
      forward.sqrMagnitude() > 0.0f ? zr::Quaternion::LookRotation(forward) : zr::Quaternion::identity;
  zr::SceneObject* spawned = zr::Instantiate(path, position, rotation, parent ? parent : &transform().root());

  std::shared_ptr<Presenter::IPlayerPresenter> presenter;
  if (!spawned) {
    zr::Log::Error("PlayerDispatcher: could not spawn \"" + path + "\"; the attempt has no rider");
    presenter = std::make_shared<InertPlayerPresenter>(position);
  } else if (_factory) {
    presenter = _factory(*spawned);
  }
  // Reached without a presenter only when the spawn worked, since a failed spawn has set the inert
  // one above. That makes the dereference valid.
  if (!presenter) presenter = std::make_shared<Presenter::PlayerPresenter>(*spawned);
  presenter->SetNeedWallFall(needWallFall);
  presenter->SetIsImmortal(isImmortal);
  return presenter;
}

}  // namespace App::Game::Dispatcher
