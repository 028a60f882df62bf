#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/core/Enum.h"
#include "engine/core/SceneObject.h"
#include "game/util/DefineSe.h"
#include "game/util/feedback/SEPlayer.h"
#include "game/util/feedback/SoundManager.h"

namespace zr::test {

// A short tone named `name`.
inline std::shared_ptr<const AudioClip> Tone(const std::string& name, float seconds = 0.1f) {
  SynthRecipe recipe;
  recipe.duration = seconds;
  return AudioClip::Synthesize(recipe, name);
}

// A sound manager built in code the way its template builds it: the music on
// a child "BGM" (a looping tone "Bgm", not playing on its own), the effect
// player on a child "SE", and an effect table of `count` tones named after the
// kSe members in order. Not set up yet.
inline MardleLib::SoundManager* MakeSoundManager(int count = 10) {
  auto* root = SceneObject::Create("SoundManager");
  auto* manager = root->AddComponent<MardleLib::SoundManager>();
  auto* bgm = SceneObject::Create("BGM", &root->transform())->AddComponent<AudioSource>();
  bgm->SetPlayOnAwake(false);
  bgm->SetLoop(true);
  bgm->SetClip(Tone("Bgm", 0.5f));
  manager->SetBgmSource(bgm);
  manager->SetSePlayer(SceneObject::Create("SE", &root->transform())->AddComponent<MardleLib::SEPlayer>());
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (int i = 0; i < count; ++i)
    clips.push_back(Tone(Enum::Name(static_cast<App::Core::Const::Define::kSe>(i))));
  manager->SetClipSoundEffects(std::move(clips));
  return manager;
}

}  // namespace zr::test
