#pragma once
// Spawns one attempt's player and wraps it in a presenter.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "game/ingame/const/GameKinds.h"
#include "game/ingame/presenter/IPlayerPresenter.h"

namespace App::Game::Dispatcher {

class PlayerDispatcher : public zr::Component {
  ZR_COMPONENT(PlayerDispatcher)

 public:
  // Makes the presenter of a freshly spawned player object (set by the scope).
  using Factory = std::function<std::shared_ptr<Presenter::IPlayerPresenter>(zr::SceneObject&)>;

  void SetFactory(Factory factory) { _factory = std::move(factory); }
  bool HasFactory() const { return static_cast<bool>(_factory); }

  // Spawns the template for playerType (Prisoner instead of Male when
  // useJailbreakSkin) under the topmost object of this dispatcher's
  // hierarchy (or under `parent`, when given: a start that carries him),
  // at `position` facing `forward`, and returns its presenter with the two
  // options set. Never null: without a usable template or factory it logs
  // and hands back an inert presenter.
  std::shared_ptr<Presenter::IPlayerPresenter> Dispatch(Const::kPlayerType playerType,
                                                        const zr::Vector3& position,
                                                        const zr::Vector3& forward, bool needWallFall,
                                                        bool isImmortal, bool useJailbreakSkin,
                                                        zr::Transform* parent = nullptr);

  // Which template a player type spawns (index into _Prefabs, before the
  // modulo).
  static int TemplateIndex(Const::kPlayerType playerType, bool useJailbreakSkin);

  void Fields(zr::FieldVisitor& f) override;

  // Templates by kPlayerType; indexed modulo the count.
  std::vector<zr::ResourcePath> _Prefabs;

 private:
  Factory _factory;
};

}  // namespace App::Game::Dispatcher
