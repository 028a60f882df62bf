/*
 * Writes a fresh random value to the animator's offset parameter each time the state is entered.
 */
#include "game/ingame/view/CycleSetter.h"

#include "engine/animation/Animator.h"
#include "engine/math/Random.h"

namespace App::Game::View {

void CycleSetter::OnStateEnter(zr::Animator& animator, const zr::AnimatorStateInfo&, int) {
  animator.SetFloat(kParameter, zr::Random::value());
}

}  // namespace App::Game::View
