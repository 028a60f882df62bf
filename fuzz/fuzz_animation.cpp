// Any text given to the clip or controller parser is refused or loads; a
// loaded clip checks sound and plays on a small rig, a loaded controller runs
// an animator through its transitions. The first byte picks the parser.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClipLoader.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"

namespace {

// Builds the chain Root, Panel, Title, so that animation has nested objects to act on. The caller
// must destroy the returned root.
zr::SceneObject* Rig() {
  zr::SceneObject* root = zr::SceneObject::Create("Root");
  zr::SceneObject* panel = zr::SceneObject::Create("Panel", &root->transform());
  zr::SceneObject::Create("Title", &panel->transform());
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once and kept for the whole process, so objects left in its scene would pile up from one
  // input to the next.
  static zr::Engine* engine = [] {
    auto* e = new zr::Engine();
    e->scenes().CreateScene("Fuzz");
    zr::Log::SetSink([](zr::LogLevel, std::string_view) {});
    return e;
  }();
  (void)engine;
  if (size == 0) return 0;
  // Only the lowest bit counts: 0x30 picks the clip parser, 0x31 the controller parser.
  const bool controller = data[0] & 1;
  // The early return for empty input keeps size - 1 from wrapping around; a one-byte input gives
  // an empty text.
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  zr::TemplateError error;
  if (!controller) {
    zr::ClipPtr clip = zr::ParseAnimationClip(text, "fuzz.json", "Fuzz", &error);
    if (!clip) return 0;
    // The parser must not hand out a clip that the validator complains about; the trap turns such
    // a mismatch into a crash the fuzzer records.
    if (!zr::ValidateAnimationClip(*clip).empty()) __builtin_trap();
    zr::SceneObject* rig = Rig();
    auto* player = rig->AddComponent<zr::Animation>();
    player->SetClip(clip);
    player->SetWrapMode(zr::WrapMode::PingPong);
    player->Play();
    // Covers no time passing, an ordinary frame, and steps long enough to run past the end of a
    // short clip.
    for (float dt : {0.f, 0.016f, 0.5f, 7.f}) player->Evaluate(dt);
    zr::DestroyImmediate(rig);
    return 0;
  }
  zr::ControllerPtr c = zr::AnimatorController::Parse(text, "fuzz.json", &error);
  if (!c) return 0;
  zr::SceneObject* rig = Rig();
  auto* animator = rig->AddComponent<zr::Animator>();
  animator->SetController(c);
  // Parameters are set before the first Evaluate, so transitions that depend on them can already
  // fire in the steps below.
  for (const zr::AnimatorParameter& p : c->parameters()) {
    if (p.type == zr::AnimatorControllerParameterType::Trigger) animator->SetTrigger(p.name);
    if (p.type == zr::AnimatorControllerParameterType::Float) animator->SetFloat(p.name, 0.7f);
    if (p.type == zr::AnimatorControllerParameterType::Int) animator->SetInteger(p.name, 1);
    if (p.type == zr::AnimatorControllerParameterType::Bool) animator->SetBool(p.name, true);
  }
  for (float dt : {0.f, 0.016f, 0.3f, 5.f, 0.016f}) animator->Evaluate(dt);
  zr::DestroyImmediate(rig);
  return 0;
}
