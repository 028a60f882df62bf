/*
 * Two skins behind one interface: PlayStart sets their moving parts going and Rewind stops them.
 * Both walk a list of references registered through Fields and skip the ones that do not resolve.
 */
#include "game/ingame/view/HandleBodyViews.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/ParticleSystem.h"
#include "game/util/RotationController.h"

namespace App::Game::View {

void HandleBarView::Fields(zr::FieldVisitor& f) { f("_rotationControllers", _rotationControllers); }

void HandleBarView::PlayStart() {
  for (auto& controller : _rotationControllers)
    if (auto* c = controller.get()) c->_canMove = true;
}

// The duration goes unused: the flag drops at once, however long the rewind takes.
void HandleBarView::Rewind(float) {
  for (auto& controller : _rotationControllers)
    if (auto* c = controller.get()) c->_canMove = false;
}

void HandleSimpleView::Fields(zr::FieldVisitor& f) { f("_particleSystems", _particleSystems); }

void HandleSimpleView::PlayStart() {
  for (auto& particles : _particleSystems)
    if (auto* p = particles.get()) p->Play();
}

void HandleSimpleView::Rewind(float) {
  for (auto& particles : _particleSystems)
    if (auto* p = particles.get()) p->Stop();
}

}  // namespace App::Game::View
