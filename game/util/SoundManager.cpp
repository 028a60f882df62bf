#include "game/util/SoundManager.h"

#include "engine/core/Enum.h"
#include "engine/log/Trace.h"

namespace MardleLib {

namespace {
int gPlayed = 0;
}

void SoundManager::PlaySe(App::Core::Const::Define::kSe se) {
  ++gPlayed;
  zr::Trace::Event("se", {{"name", std::string(zr::Enum::Name(se))}});
}

int SoundManager::playedCount() { return gPlayed; }

}  // namespace MardleLib
