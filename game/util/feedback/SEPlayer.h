#pragma once
// Plays sound effects and keeps the same effect from stacking: once an effect
// has played, its name is blocked until every effect played since has been
// quiet for `delayFrameCount` frames (the table is only emptied as a whole).
// The per-frame update runs only while something is blocked.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace zr {
class AudioClip;
class AudioSource;
class ComponentRegistry;
}  // namespace zr

namespace MardleLib {

class SEPlayer : public zr::Component {
  ZR_COMPONENT(SEPlayer)

  struct _Info {
    std::string Name;
    bool IsDone = false;
    int FrameCount = 0;
  };

  // Makes the default source (a child "SE (default)") when none is set.
  void Setup();
  // Plays `clip` once under `name`, unless that name is still blocked.
  void PlaySE(const std::string& name, std::shared_ptr<const zr::AudioClip> clip);

  // Whether `name` has an entry, i.e. a request for it now is suppressed.
  bool IsBlocked(const std::string& name) const { return table.contains(name); }
  zr::AudioSource* DefaultSource() const { return defaultSource.get(); }

  void Fields(zr::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  int delayFrameCount = 10;
  zr::Ref<zr::AudioSource> defaultSource;
  std::map<std::string, std::deque<_Info>> table;
};

}  // namespace MardleLib
