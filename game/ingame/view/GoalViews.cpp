/*
 * Drives the goal's look from two sides, the player's selected skins and the stage's lifecycle.
 * Three of the views subscribe in Awake to a choice in the playing data, so a new choice is
 * applied while the goal exists. GoalView also reacts to hits, the landing countdown and the
 * clear: a hit or a game over blocks its arrival animation, and Rewind allows it again.
 * Development builds leave out the arrival animation and the countdown's cloth changes.
 */
#include "game/ingame/view/GoalViews.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/data/PlayingDataManager.h"
#include "game/ingame/view/StageLookViews.h"
#include "game/util/ComponentExtensions.h"

namespace App::Game::View {
namespace {

App::Core::Manager::PlayingDataManager& Playing() { return App::Core::Manager::PlayingDataManager::I(); }

// Loads each named material; a missing one is logged and kept as a gap.
std::vector<std::shared_ptr<zr::Material>> LoadAll(const std::vector<zr::ResourcePath>& paths,
                                                   const char* owner) {
  std::vector<std::shared_ptr<zr::Material>> out;
  out.reserve(paths.size());
  for (const auto& path : paths) {
    auto material = path.empty() ? nullptr : zr::Material::Load(path.path);
    if (!material) zr::Log::Warning(std::string(owner) + ": no material \"" + path.path + "\"");
    // Null entries are kept so that the indices stay in step with the paths: value 2 still means
    // the third material.
    out.push_back(std::move(material));
  }
  return out;
}

const std::shared_ptr<zr::Material>& Pick(const std::vector<std::shared_ptr<zr::Material>>& list, int value) {
  // Static because a reference to it is returned when the index is negative; a plain local would
  // be gone by then.
  static const std::shared_ptr<zr::Material> none;
  const int i = WrapIndex(value, static_cast<int>(list.size()));
  return i < 0 ? none : list[static_cast<size_t>(i)];
}

void PlayAll(const std::vector<zr::Ref<zr::ParticleSystem>>& particles) {
  for (const auto& particle : particles)
    if (auto* p = particle.get()) p->Play();
}

}  // namespace

// ---------------------------------------------------------------------- GoalView

void GoalView::Fields(zr::FieldVisitor& f) {
  f("_animator", _animator);
  f("_clearParticles", _clearParticles);
  f("_flagRenderer", _flagRenderer);
  f("_FlagMaterials", _FlagMaterials);
  f("_FlagClearMaterials", _FlagClearMaterials);
  f("_FlagMaterialSlot", _FlagMaterialSlot);
}

void GoalView::Awake() {
  _flagMaterials = LoadAll(_FlagMaterials, "GoalView");
  _flagClearMaterials = LoadAll(_FlagClearMaterials, "GoalView");
  // Entry 0 serves as the default, so the countdown has cloths to swap even before a flag choice
  // arrives.
  _flagMaterial = Pick(_flagMaterials, 0);
  _flagClearMaterial = Pick(_flagClearMaterials, 0);
  // Subscribed after the loading, because the handler picks from both lists and would find them
  // empty if it were called at once.
  Disposables().Add(Playing().ObservableFlagType().Subscribe([this](const Const::kFlagType& t) {
    _flagMaterial = Pick(_flagMaterials, static_cast<int>(t));
    _flagClearMaterial = Pick(_flagClearMaterials, static_cast<int>(t));
    ShowFlag(_flagMaterial);
  }));
}

void GoalView::ShowFlag(const std::shared_ptr<zr::Material>& material) {
  auto* renderer = _flagRenderer.get();
  // A missing material leaves the current cloth in place rather than blanking the slot.
  if (!renderer || !material || _FlagMaterialSlot < 0) return;
  // Works on a copy of the list and hands it back whole, so the renderer's other slots keep their
  // materials.
  auto materials = renderer->sharedMaterials();
  const auto slot = static_cast<size_t>(_FlagMaterialSlot);
  // Slot 2 on a renderer with one material grows the list to three entries, since index 2 must
  // exist before it is written.
  if (slot >= materials.size()) materials.resize(slot + 1);
  materials[slot] = material;
  renderer->SetSharedMaterials(std::move(materials));
}

void GoalView::OnHitHuman(IHumanBlowAwayView*, const zr::Vector3&) {
  if (_alreadyAnimation) return;
  // Set before the build check, so in a development build alreadyAnimation() turns true although
  // nothing plays and the count stays put.
  _alreadyAnimation = true;
  if (zr::Application::isDevelopmentBuild()) return;
  ++_reachedCount;
  if (auto* animator = _animator.get()) animator->SetTrigger(kTriggerReached);
}

void GoalView::CountDownStart() {
  if (!zr::Application::isDevelopmentBuild()) ShowFlag(_flagClearMaterial);
}

void GoalView::CountDownCancel() {
  // Shows the cloth of the current choice, which may have changed since the countdown began.
  if (!zr::Application::isDevelopmentBuild()) ShowFlag(_flagMaterial);
}

void GoalView::Clear() {
  if (auto* animator = _animator.get()) animator->SetTrigger(kTriggerClear);
  // The lambda captures only this, so the particle list is read when the delay ends, not now.
  MardleLib::Extensions::CallAfter(*this, kClearParticleDelay, [this] { PlayAll(_clearParticles); });
}

// The duration is not used: the next hit can start the arrival animation from the moment the
// rewind begins.
void GoalView::Rewind(float) { _alreadyAnimation = false; }

// No greeting for a rider who failed.
void GoalView::GameOver() { _alreadyAnimation = true; }

// ---------------------------------------------------------------- GoalSimpleView

void GoalSimpleView::Fields(zr::FieldVisitor& f) { f("_clearParticles", _clearParticles); }

// Plays at once, without the delay GoalView puts before its particles.
void GoalSimpleView::Clear() { PlayAll(_clearParticles); }

// -------------------------------------------------------------- GoalSwitcherView

void GoalSwitcherView::Fields(zr::FieldVisitor& f) { f("_objects", _objects); }

void GoalSwitcherView::Awake() {
  Disposables().Add(Playing().ObservableGoal().Subscribe([this](const Const::kGoalType& g) {
    // The list size is read at each change of the goal, not fixed when subscribing.
    ShowOnly(_objects, WrapIndex(static_cast<int>(g), static_cast<int>(_objects.size())));
  }));
}

// -------------------------------------------------------------- GoalParticleView

void GoalParticleView::Fields(zr::FieldVisitor& f) {
  f("_renderer", _renderer);
  f("_Materials", _Materials);
}

void GoalParticleView::Awake() {
  _materials = LoadAll(_Materials, "GoalParticleView");
  Disposables().Add(
      Playing().ObservableGoalParticleType().Subscribe([this](const Const::kGoalParticleType& p) {
        auto* renderer = _renderer.get();
        const auto& material = Pick(_materials, static_cast<int>(p));
        // If the picked material failed to load, the particles keep the look they had.
        if (renderer && material) renderer->SetSharedMaterial(material);
      }));
}

}  // namespace App::Game::View
