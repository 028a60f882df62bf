// Values a template writes into audio fields obey the setters' rules.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "support/EngineFixture.h"
#include "support/FieldRules.h"

namespace zr {
namespace {

using test::FieldRule;

class AudioFieldRulesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Registered after the base set-up, so that the audio component types are known before a row
    // is checked.
    RegisterAudioComponents(ComponentRegistry::Instance());
  }
};

// Each row gives a field's template text, the setter with the same value, the getter and the
// expected result. Volume stays within 0 to 1 and pitch within 0 to 3, so pitch 7 reads back as 3.
TEST_F(AudioFieldRulesTest, TemplatesWriteWhatTheSettersWould) {
  const test::FieldRuleRow rows[] = {
      FieldRule("volume", "2", &AudioSource::SetVolume, 2.f, &AudioSource::volume, 1.f),
      FieldRule("volume", "-1", &AudioSource::SetVolume, -1.f, &AudioSource::volume, 0.f),
      FieldRule("pitch", "7", &AudioSource::SetPitch, 7.f, &AudioSource::pitch, 3.f),
      FieldRule("pitch", "-1", &AudioSource::SetPitch, -1.f, &AudioSource::pitch, 0.f),
  };
  for (const auto& row : rows) row.Check();
}

}  // namespace
}  // namespace zr
