/*
 * Plays effects through one source and blocks a name after it has played. PlaySE() adds an entry
 * and switches the component on; Update() ages the entries, and when none is left it empties the
 * table and switches itself off.
 */
#include "game/util/feedback/SEPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

namespace MardleLib {

void SEPlayer::Fields(zr::FieldVisitor& f) {
  f("delayFrameCount", delayFrameCount);
  f("defaultSource", defaultSource);
}

// Nothing is blocked yet, so there is nothing to count.
void SEPlayer::Awake() { SetEnabled(false); }

void SEPlayer::Setup() {
  // A source set by the template or an earlier call is kept.
  if (defaultSource) return;
  auto* child = zr::SceneObject::Create("SE (default)", &transform());
  auto* source = child->AddComponent<zr::AudioSource>();
  source->SetPlayOnAwake(false);
  defaultSource = zr::Ref<zr::AudioSource>(source);
}

void SEPlayer::PlaySE(const std::string& name, std::shared_ptr<const zr::AudioClip> clip) {
  SetEnabled(true);
  if (table.contains(name)) return;
  zr::Debug::Log("Add: " + name);
  if (auto* source = defaultSource.get()) source->PlayOneShot(std::move(clip));
  table[name].push_back(_Info{name, false, 0});
}

void SEPlayer::Update() {
  for (auto& [name, queue] : table) {
    if (queue.empty()) continue;
    _Info& head = queue.front();
    // With a delay of 10 the entry goes on the 11th update, when its count passes 10.
    if (++head.FrameCount > delayFrameCount) {
      zr::Debug::Log("Remove: " + head.Name);
      queue.pop_front();
    }
  }
  // A name with an empty queue still blocks. If A plays before update 1 and B before update 6, A's
  // entry goes at update 11, but both names are freed at update 16.
  for (const auto& [name, queue] : table)
    if (!queue.empty()) return;
  table.clear();
  SetEnabled(false);
}

}  // namespace MardleLib
