/*
 * Counts each requested effect and traces its name; the count lives in the current StateContext,
 * not in a global.
 */
#include "game/util/SoundManager.h"

#include "engine/core/Enum.h"
#include "engine/platform/StateContext.h"
#include "engine/platform/Trace.h"

namespace MardleLib {

namespace {
// Its own type, since Get finds state by type.
struct Played {
  int count = 0;
};
int& PlayedCount() { return zr::StateContext::Current().Get<Played>().count; }
}  // namespace

void SoundManager::PlaySe(App::Core::Const::Define::kSe se) {
  ++PlayedCount();
  zr::Trace::Event("se", {{"name", std::string(zr::Enum::Name(se))}});
}

int SoundManager::playedCount() { return PlayedCount(); }

}  // namespace MardleLib
