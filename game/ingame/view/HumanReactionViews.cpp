/*
 * Plays a character's visible and audible answers to events. The views are separate components
 * that share no state. Death picks an extra look by its kind, contact effects depend on the trap
 * found on the touched object, and the damaged skin also keeps a cooldown that Update runs down.
 * Where an animator, renderer or optional component is missing, that step does nothing.
 */
#include "game/ingame/view/HumanReactionViews.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/ingame/const/TagsAndLayers.h"
#include "game/ingame/view/HitParticles.h"
#include "game/ingame/view/IStageTrapView.h"
#include "game/util/Charred.h"
#include "game/util/RagdollToggle.h"
#include "game/util/feedback/SoundManager.h"
#include "game/util/feedback/VibeHelper.h"

namespace App::Game::View {
namespace {

namespace Tag = Const::InspectorData::Tag;

const IStageTrapView* TrapOf(zr::SceneObject* hitObj) {
  return hitObj ? hitObj->GetComponent<IStageTrapView>() : nullptr;
}

void SpawnAll(const std::vector<zr::ResourcePath>& particles, zr::Transform& near, const zr::Vector3& point) {
  for (const auto& particle : particles) SpawnHitParticle(particle, near, point);
}

}  // namespace

// ------------------------------------------------------------------ death

void HumanDeadView::Execute(Const::kDeadType deadType) {
  // Latched before the effects, so a later call changes nothing, even with another kind: the first
  // death decides the look.
  if (isDead) return;
  isDead = true;
  MardleLib::Helper::VibeHelper::I().Heavy();
  if (auto* sound = MardleLib::SoundManager::I()) sound->PlaySe(_SeDead);
  // Other kinds end with sound and vibration. The extra look is optional: a character without the
  // matching component skips it.
  if (deadType == Const::kDeadType::Poison) {
    if (auto* poisoning = GetComponent<Poisoning>()) poisoning->Execute();
  } else if (deadType == Const::kDeadType::Explosion) {
    if (auto* charred = GetComponent<MardleLib::Charred>()) charred->Execute();
  }
}

void Poisoning::Fields(zr::FieldVisitor& f) {
  f("_IgnoreRendererNames", _IgnoreRendererNames);
  f("_Material", _Material);
  f("_SkinnedModels", _SkinnedModels);
}

void Poisoning::Execute() {
  MardleLib::Charred::ReplaceMaterials(sceneObject(), _SkinnedModels, _IgnoreRendererNames, _Material);
}

// ------------------------------------------------------------ clear, knock-back

void HumanClearView::Fields(zr::FieldVisitor& f) { f("_animator", _animator); }

void HumanClearView::Execute() {
  if (auto* animator = _animator.get()) animator->SetTrigger("Glad");
}

void HumanBlowAwayView::Fields(zr::FieldVisitor& f) { f("_ragdollToggle", _ragdollToggle); }

void HumanBlowAwayView::Execute(const zr::Vector3& force) {
  auto* toggle = _ragdollToggle.get();
  if (!toggle) return;
  // Each body receives the whole force, not a share, so the total push grows with the ragdoll: a
  // force of 10 on 12 bodies adds up to 120.
  for (const auto& body : toggle->rigidbodies())
    if (auto* b = body.get()) b->AddForce(force, zr::ForceMode::Impulse);
}

// ------------------------------------------------------------ hit particles

void HumanHitEffectView::Fields(zr::FieldVisitor& f) {
  f("_PrefabHitParticle", _PrefabHitParticle);
  f("_prefabBloodParticles", _prefabBloodParticles);
}

void HumanHitEffectView::Execute(zr::SceneObject* hitObj, zr::SceneObject*, const zr::Vector3& contactPoint) {
  // A trap is settled by its kind before the floor tag is looked at, and a kind other than Blood
  // or Clash shows nothing. A null object counts as no trap and gets the plain particle.
  if (const auto* trap = TrapOf(hitObj)) {
    if (trap->DeadType() == Const::kDeadType::Blood)
      SpawnAll(_prefabBloodParticles, transform(), contactPoint);
    else if (trap->DeadType() == Const::kDeadType::Clash)
      SpawnHitParticle(_PrefabHitParticle, transform(), contactPoint);
    return;
  }
  if (hitObj && hitObj->CompareTag(Tag::Floor)) return;
  SpawnHitParticle(_PrefabHitParticle, transform(), contactPoint);
}

void HumanHitEffectAndSkinView::Fields(zr::FieldVisitor& f) {
  f("_PrefabHitParticle", _PrefabHitParticle);
  f("_prefabBloodParticles", _prefabBloodParticles);
  f("_renderer", _renderer);
  f("_SkinMaterialsList", _SkinMaterialsList);
}

void HumanHitEffectAndSkinView::Execute(zr::SceneObject* hitObj, zr::SceneObject*,
                                        const zr::Vector3& contactPoint) {
  // A trap of another kind shows no particles here either, but the skin step below still runs for
  // it.
  const auto* trap = TrapOf(hitObj);
  if (trap && trap->DeadType() == Const::kDeadType::Blood)
    SpawnAll(_prefabBloodParticles, transform(), contactPoint);
  else if (!trap || trap->DeadType() == Const::kDeadType::Clash)
    SpawnHitParticle(_PrefabHitParticle, transform(), contactPoint);

  if (!_canDamege) return;
  // The index starts at -1, so the first hit shows look 0. With 3 looks, the fourth accepted hit
  // makes it 3, past the end, and the last look stays.
  ++_curSkinMaterialsIndex;
  if (_curSkinMaterialsIndex < static_cast<int>(_SkinMaterialsList.size())) {
    std::vector<std::shared_ptr<zr::Material>> materials;
    for (const auto& path : _SkinMaterialsList[static_cast<size_t>(_curSkinMaterialsIndex)].Materials) {
      auto material = path.empty() ? nullptr : zr::Material::Load(path.path);
      if (!material) zr::Log::Warning("HumanHitEffectAndSkinView: no material \"" + path.path + "\"");
      // A failed load is pushed as null, which keeps the later materials in their own slots.
      materials.push_back(std::move(material));
    }
    if (auto* renderer = _renderer.get()) renderer->SetSharedMaterials(std::move(materials));
  }
  // Closes the gate until Update reopens it, even when no look was left to show.
  _canDamege = false;
}

void HumanHitEffectAndSkinView::Update() {
  if (_canDamege) return;
  _damegeElapsedTime += zr::Time::deltaTime();
  // With frames of 0.2 seconds the third one reaches 0.6 and reopens the gate; the extra 0.1 is
  // dropped, as counting restarts from 0.
  if (_damegeElapsedTime >= kDamageInterval) {
    _damegeElapsedTime = 0.f;
    _canDamege = true;
  }
}

// ---------------------------------------------------------------- skin preview

void HumanSkinView::Fields(zr::FieldVisitor& f) {
  f("_AdjustSkinPosition", _AdjustSkinPosition);
  f("_AdjustSkinScale", _AdjustSkinScale);
}

void HumanSkinView::StartAnimation() {
  if (auto* animator = GetComponent<zr::Animator>()) animator->SetTrigger("Skin");
}

// Null when this object has no animator, so callers must check.
zr::Transform* HumanSkinView::GetHand() const {
  auto* animator = GetComponent<zr::Animator>();
  return animator ? animator->GetBoneTransform(zr::HumanBodyBones::RightHand) : nullptr;
}

}  // namespace App::Game::View

namespace App::Game::Shoot::View {

void FaceView::Fields(zr::FieldVisitor& f) { f("_animator", _animator); }

void FaceView::Dead() {
  if (auto* animator = _animator.get()) animator->SetTrigger("Dead");
}

void HumanDeadView::Execute(Const::kDeadType) {
  // Latches like the plain dead view, with a flag of its own; a missing face still uses up the one
  // call.
  if (isDead) return;
  isDead = true;
  if (auto* face = _faceView.get()) face->Dead();
}

}  // namespace App::Game::Shoot::View
