// The game's sounds as shipped: the sound manager's template has a clip for
// every effect and a looping tune, every clip renders below full scale, and
// all of them are about equally loud. The figures are printed for mixing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLevels.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Enum.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "game/GameComponents.h"
#include "game/util/DefineSe.h"
#include "game/util/feedback/SoundManager.h"
#include "support/EngineFixture.h"

namespace {

using App::Core::Const::Define::kSe;

// Headroom left under full scale, and how far one clip may sit from the others.
constexpr float kMaxPeakDb = -1.0f;
constexpr float kLoudnessSpreadDb = 2.0f;

std::string RepoResources() {
  return (std::filesystem::path(__FILE__).parent_path() / "../../../resources").lexically_normal().string();
}

class SoundLevelsTest : public zr::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedRoot = zr::Resources::Root();
    zr::Resources::SetRoot(RepoResources());
    zr::RegisterEngineComponents(zr::ComponentRegistry::Instance());
    ziprail::RegisterGameComponents(zr::ComponentRegistry::Instance());
  }
  void TearDown() override {
    EngineTest::TearDown();
    zr::Resources::SetRoot(savedRoot);
  }
  std::string savedRoot;
};

TEST_F(SoundLevelsTest, EveryEffectAndTheTuneRenderEvenlyAndBelowFullScale) {
  auto* root = zr::Instantiate("Sound/SoundManager");
  ASSERT_NE(root, nullptr);
  auto* manager = root->GetComponent<MardleLib::SoundManager>();
  ASSERT_NE(manager, nullptr);
  auto* bgm = manager->BgmSource();
  ASSERT_TRUE(bgm && bgm->clip());

  // One clip per effect, named after it (the effect player blocks repeats by that name).
  const auto& effects = zr::Enum::Info<kSe>().members;
  ASSERT_EQ(manager->clips().size(), effects.size());
  struct Row {
    std::string name;
    zr::ClipLevels levels;
  };
  std::vector<Row> rows;
  for (const auto& member : effects) {
    const auto& clip = manager->clips()[static_cast<size_t>(member.value)];
    ASSERT_TRUE(clip) << member.name;
    EXPECT_EQ(clip->name(), member.name);
    rows.push_back({member.name, zr::MeasureLevels(*clip)});
  }
  rows.push_back({"music (" + bgm->clip()->name() + ")", zr::MeasureLevels(*bgm->clip())});

  std::vector<float> loudness;
  for (const auto& row : rows) loudness.push_back(row.levels.loudnessDb);
  std::nth_element(loudness.begin(), loudness.begin() + static_cast<long>(loudness.size() / 2), loudness.end());
  const float median = loudness[loudness.size() / 2];

  std::printf("  %-18s %8s %9s %10s\n", "clip", "seconds", "peak dB", "loudness");
  for (const auto& row : rows) {
    const auto& l = row.levels;
    std::printf("  %-18s %8.2f %9.1f %10.1f\n", row.name.c_str(), l.seconds, l.peakDb, l.loudnessDb);
    EXPECT_LT(l.peakDb, kMaxPeakDb) << row.name << " clips";
    EXPECT_NEAR(l.loudnessDb, median, kLoudnessSpreadDb) << row.name << " against the median " << median;
  }

  // The loudest effect over the music at its volume still stays under full scale.
  float loudestEffect = 0;
  for (size_t i = 0; i + 1 < rows.size(); ++i) loudestEffect = std::max(loudestEffect, rows[i].levels.peak);
  const float musicPeak = rows.back().levels.peak * bgm->volume();
  std::printf("  effect peak %.2f + music peak %.2f at volume %.2f = %.2f of full scale\n", loudestEffect,
              rows.back().levels.peak, bgm->volume(), loudestEffect + musicPeak);
  EXPECT_LT(loudestEffect + musicPeak, 1.0f);
}

TEST_F(SoundLevelsTest, TheTuneLoopsForHalfAMinuteWithoutASeam) {
  auto* root = zr::Instantiate("Sound/SoundManager");
  ASSERT_NE(root, nullptr);
  auto* bgm = root->GetComponent<MardleLib::SoundManager>()->BgmSource();
  ASSERT_TRUE(bgm && bgm->clip());
  const auto& clip = *bgm->clip();
  EXPECT_TRUE(bgm->loop());
  EXPECT_FALSE(bgm->playOnAwake());  // the game starts it when sound is on
  EXPECT_GE(clip.length(), 30.0f);
  // The step from the last sample back to the first is no bigger than a step inside the tune.
  const auto& data = clip.data();
  float largestStep = 0;
  for (size_t i = 1; i < data.size(); ++i) largestStep = std::max(largestStep, std::abs(data[i] - data[i - 1]));
  EXPECT_LE(std::abs(data.front() - data.back()), largestStep);
  EXPECT_LT(std::abs(data.front() - data.back()), 0.05f);
}

}  // namespace
