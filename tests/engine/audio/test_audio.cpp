/*
 * Tests the audio engine from file bytes to playback: WAV decoding, recipe synthesis, voice
 * mixing, the scene component that starts voices, and loading by resource path. The byte helpers
 * nest: Put16 and Put32 write numbers, Fmt and Pcm16 build chunk bodies, Wrap adds a chunk header
 * and Riff joins chunks into a file image. The Mixer tests own a local AudioMixer and step it by
 * hand with Mix or Advance, so their frame counts are exact. The AudioSource tests go through the
 * mixer and play list shared behind Audio, where voices move on as Frames steps the game.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace zr {
namespace {

using ::testing::HasSubstr;

// --- a small WAV writer for fixtures ---

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  // RIFF numbers are little-endian, so the low byte goes first: 0x1234 is stored as 34 12.
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
// A given declared value changes only the size field, not the bytes written, so a test can build a
// header that disagrees with its body. UINT32_MAX means the real size.
void Chunk(std::vector<uint8_t>& b, const char* id, const std::vector<uint8_t>& body,
           uint32_t declared = UINT32_MAX) {
  b.insert(b.end(), id, id + 4);
  Put32(b, declared == UINT32_MAX ? static_cast<uint32_t>(body.size()) : declared);
  b.insert(b.end(), body.begin(), body.end());
  // Chunks start on even offsets. The pad byte is not counted in the size: the three-byte LIST
  // body says 3 but takes 4, and without the pad the next header would be read one byte off.
  if (body.size() % 2) b.push_back(0);
}
std::vector<uint8_t> Fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         bool extensible = false) {
  std::vector<uint8_t> f;
  Put16(f, extensible ? 0xFFFE : format);
  Put16(f, channels);
  Put32(f, rate);
  // Bytes per second, then bytes per frame: mono 16-bit at 44100 Hz gives 88200 and 2.
  Put32(f, rate * channels * bits / 8);
  Put16(f, static_cast<uint16_t>(channels * bits / 8));
  Put16(f, bits);
  if (extensible) {
    // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16 of GUID
    // make 22.
    Put16(f, 22);
    Put16(f, bits);
    Put32(f, 3);
    Put16(f, format);  // the sub-format GUID starts with the real format
    f.insert(f.end(), 14, 0);
  }
  return f;
}
std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
  for (auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // The size counts from "WAVE" on and leaves out the 8 bytes of "RIFF" and the size itself, so a
  // file without chunks says 4.
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
std::vector<uint8_t> Wrap(const char* id, const std::vector<uint8_t>& body, uint32_t declared = UINT32_MAX) {
  std::vector<uint8_t> c;
  Chunk(c, id, body, declared);
  return c;
}
std::vector<uint8_t> Pcm16(std::vector<int16_t> v) {
  std::vector<uint8_t> b;
  // The cast keeps the two's complement bits: -32768 becomes 0x8000, stored as 00 80.
  for (int16_t s : v) Put16(b, static_cast<uint16_t>(s));
  return b;
}

TEST(WavLoader, ReadsPcmAndRefusesEverythingElseClearly) {
  struct Good {
    const char* name;
    std::vector<uint8_t> bytes;
    int channels, rate;
    // 16-bit samples are divided by 32768, so 16384 reads as 0.5. 8-bit samples are unsigned
    // around 128: 0 gives -1, 192 gives 0.5 and 255 gives 127/128. These fractions are exact in a
    // float, so the data can be compared with plain equality.
    std::vector<float> samples;
  } good[] = {
      {"mono 16-bit",
       Riff({Wrap("fmt ", Fmt(1, 1, 44100, 16)), Wrap("data", Pcm16({0, 16384, -32768}))}),
       1,
       44100,
       {0.0f, 0.5f, -1.0f}},
      {"stereo 8-bit, odd chunk before data",
       Riff({Wrap("fmt ", Fmt(1, 2, 22050, 8)), Wrap("LIST", {1, 2, 3}), Wrap("data", {128, 0, 255, 192})}),
       2,
       22050,
       {0.0f, -1.0f, 127.0f / 128.0f, 0.5f}},
      {"extensible PCM",
       Riff({Wrap("fmt ", Fmt(1, 1, 48000, 16, true)), Wrap("data", Pcm16({8192}))}),
       1,
       48000,
       {0.25f}},
      {"data size past the end keeps what is there",
       Riff({Wrap("fmt ", Fmt(1, 1, 44100, 16)), Wrap("data", Pcm16({16384, 16384}), 4000)}),
       1,
       44100,
       {0.5f, 0.5f}},
  };
  for (auto& c : good) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto clip = AudioClip::FromWav(c.bytes, "clip", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->data(), c.samples);
  }

  // The order of the checks matters too: the format 2 row also has 4-bit samples and the format 3
  // rows 32-bit ones, yet the message must name the format and not the sample size.
  struct Bad {
    std::vector<uint8_t> bytes;
    const char* message;
  } bad[] = {
      {{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
      {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
      {Riff({Wrap("fmt ", {1, 0, 1, 0})}), "format chunk is too short"},
      {Riff({Wrap("fmt ", Fmt(3, 1, 44100, 32)), Wrap("data", {0, 0, 0, 0})}), "format 3 is not supported"},
      {Riff({Wrap("fmt ", Fmt(2, 1, 44100, 4)), Wrap("data", {0, 0})}), "format 2 is not supported"},
      {Riff({Wrap("fmt ", Fmt(3, 1, 44100, 32, true)), Wrap("data", {0, 0, 0, 0})}),
       "format 3 is not supported"},
      {Riff({Wrap("fmt ", Fmt(1, 1, 44100, 24)), Wrap("data", {0, 0, 0})}),
       "24-bit samples are not supported"},
      {Riff({Wrap("fmt ", Fmt(1, 6, 44100, 16)), Wrap("data", {})}), "6 channels are not supported"},
      {Riff({Wrap("fmt ", Fmt(1, 1, 0, 16)), Wrap("data", {})}), "sample rate 0 Hz is out of range"},
      {Riff({Wrap("data", {0, 0}), Wrap("fmt ", Fmt(1, 1, 44100, 16))}), "data chunk comes before"},
      {Riff({Wrap("fmt ", Fmt(1, 1, 44100, 16))}), "no data chunk"},
      {Riff({}), "no format chunk"},
  };
  for (auto& c : bad) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.bytes, "bad", &error)) << c.message;
    EXPECT_THAT(error, HasSubstr(c.message));
    // The message has to carry the clip name passed in, so that a log line tells which clip
    // failed.
    EXPECT_THAT(error, HasSubstr("'bad'"));
  }
}

TEST(Synth, RecipesGiveTheirLengthLevelAndEnvelope) {
  SynthRecipe beep;
  beep.frequency = 1000;
  beep.duration = 0.1f;
  beep.volume = 0.5f;
  auto clip = AudioClip::Synthesize(beep, "beep");
  EXPECT_EQ(clip->samples(), 4410);
  EXPECT_EQ(clip->channels(), 1);
  float peak = 0;
  for (float s : clip->data()) peak = std::max(peak, std::abs(s));
  // The tolerance is needed because a 1000 Hz wave has 44.1 samples per period, so a sample need
  // not fall exactly on a crest.
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(clip->data().front(), 0.0f);  // the attack starts from silence: no click
  EXPECT_NEAR(clip->data().back(), 0.0f, 0.01f);

  SynthRecipe coin = beep;
  // Only the tone part of the recipe goes into the layer; the recipe's own layers do not come
  // along.
  SynthTone second = beep;
  second.start = 0.08f;
  second.duration = 0.3f;
  coin.layers.push_back(second);
  // A clip lasts until its latest tone ends: the layer runs from 0.08 s for 0.3 s, which gives
  // 0.38 s although the main tone stops at 0.1 s.
  EXPECT_EQ(AudioClip::Synthesize(coin)->samples(), static_cast<int>(0.38 * 44100));

  SynthRecipe whoosh;
  whoosh.waveform = SynthWaveform::Noise;
  whoosh.frequency = 200;
  whoosh.frequencyEnd = 4000;
  auto first = AudioClip::Synthesize(whoosh);
  EXPECT_EQ(first->data(), AudioClip::Synthesize(whoosh)->data());  // reproducible
  whoosh.seed = 2;
  EXPECT_NE(first->data(), AudioClip::Synthesize(whoosh)->data());

  SynthRecipe wild;
  wild.duration = 1e9f;
  wild.volume = 7;
  wild.frequency = NAN;
  auto clamped = AudioClip::Synthesize(wild);
  EXPECT_EQ(clamped->samples(), 10 * 44100);
  // A NaN sample would fail here as well, since comparisons with NaN are false. The loop therefore
  // checks both that volume 7 is limited and that the NaN frequency does not reach the output.
  for (float s : clamped->data()) ASSERT_LE(std::abs(s), 1.0f);
}

// A flat mono clip makes a mixed sample equal to the sum of value times volume, whatever the
// position. At the default rate and pitch 1 a voice uses one clip frame per output frame.
std::shared_ptr<const AudioClip> Constant(float value, int frames, int rate = 44100) {
  return std::make_shared<const AudioClip>("c", 1, rate,
                                           std::vector<float>(static_cast<size_t>(frames), value));
}

TEST(Mixer, SumsVoicesClampsResamplesAndLoops) {
  AudioMixer mixer;
  // Output is interleaved stereo: frame f is at out[2 * f] and out[2 * f + 1].
  std::vector<float> out(2 * 8);
  mixer.Play(Constant(0.25f, 4), {});
  // Voice settings are listed as volume, pitch, loop and start time in seconds.
  mixer.Play(Constant(0.5f, 8), {0.5f});
  mixer.Mix(out.data(), 8);
  EXPECT_FLOAT_EQ(out[0], 0.5f);  // 0.25 + 0.5 * 0.5, both channels
  EXPECT_FLOAT_EQ(out[1], 0.5f);
  EXPECT_FLOAT_EQ(out[2 * 5], 0.25f);  // the short voice has ended
  EXPECT_EQ(mixer.activeVoices(), 0);

  for (int i = 0; i < 3; ++i) mixer.Play(Constant(0.9f, 8), {});
  // The sum is 3 * 0.9 = 2.7, which must be held at 1.
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  mixer.StopAll();

  // Pitch 2 plays a clip in half the frames; a 22.05 kHz clip at pitch 1 takes twice as many.
  auto id = mixer.Play(Constant(0.1f, 100), {1.0f, 2.0f});
  // Each output frame moves the voice two clip frames, so after 49 it stands at 98 of 100 and the
  // next one ends it.
  mixer.Advance(49);
  EXPECT_TRUE(mixer.IsActive(id));
  mixer.Advance(1);
  EXPECT_FALSE(mixer.IsActive(id));
  id = mixer.Play(Constant(0.1f, 100, 22050), {});
  // The step is 22050 / 44100 = 0.5, so 199 frames reach 99.5 and the 200th reaches the end.
  mixer.Advance(199);
  EXPECT_TRUE(mixer.IsActive(id));
  mixer.Advance(1);
  EXPECT_FALSE(mixer.IsActive(id));

  // Playing slower reads between samples: a ramp at half speed is interpolated.
  auto ramp = std::make_shared<const AudioClip>("ramp", 1, 44100, std::vector<float>{0.0f, 0.2f, 0.4f});
  mixer.Play(ramp, {1.0f, 0.5f});
  // The positions read are 0, 0.5, 1, 1.5, 2 and 2.5. The last one has no following sample to
  // blend with, so it holds 0.4 instead of fading towards zero.
  mixer.Mix(out.data(), 6);
  EXPECT_THAT(std::vector<float>({out[0], out[2], out[4], out[6], out[8], out[10]}),
              ::testing::Pointwise(::testing::FloatNear(1e-6f),
                                   std::vector<float>{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.4f}));
  EXPECT_EQ(mixer.activeVoices(), 0);

  id = mixer.Play(Constant(0.1f, 100), {1.0f, 1.0f, true});
  mixer.Advance(250);
  EXPECT_TRUE(mixer.IsActive(id));
  // 250 frames go twice round the 100-frame clip and leave 50; the position is within the clip,
  // not the total time played.
  EXPECT_NEAR(mixer.Position(id), 50.0f / 44100.0f, 1e-6f);

  mixer.SetMuted(true);
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_TRUE(mixer.IsActive(id));  // muted voices keep running
}

TEST(Mixer, AFullMixerDropsTheOldestOneShotBeforeALoop) {
  AudioMixer mixer;
  const auto music = mixer.Play(Constant(0.1f, 44100), {1.0f, 1.0f, true});
  const auto first = mixer.Play(Constant(0.1f, 44100), {});
  // With the music and the first one-shot this makes two plays more than there is room for, so two
  // one-shots have to go, the first among them. The music is older still but is spared because it
  // loops.
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) mixer.Play(Constant(0.1f, 44100), {});
  EXPECT_TRUE(mixer.IsActive(music));  // the background music goes on
  EXPECT_FALSE(mixer.IsActive(first));
  EXPECT_EQ(mixer.activeVoices(), AudioMixer::kMaxVoices);
}

TEST(Mixer, ALoopShorterThanOneStepKeepsSounding) {
  // One step of a voice can pass a whole short clip (high pitch, high rate),
  // and a loop may be started at its very end.
  struct Case {
    const char* name;
    int frames, rate;
    // Taking the clip length off once is not enough to wrap these. At pitch 2 a one-frame clip is
    // left at position 1, still past its end, and 192 kHz steps about 4.35 frames through a clip
    // of two. The last case starts at frame 4 of 4, where there is no sample to read.
    AudioMixer::VoiceSettings settings;
  } cases[] = {
      {"one frame at pitch 2", 1, 44100, {1.0f, 2.0f, true}},
      {"two frames of 192 kHz", 2, 192000, {1.0f, 1.0f, true}},
      {"started at its end", 4, 44100, {1.0f, 1.0f, true, 4.0f / 44100}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioMixer mixer;
    mixer.Play(Constant(0.5f, c.frames, c.rate), c.settings);
    // The second block checks that the wrapped position carries over from one Mix call to the
    // next.
    for (int block = 0; block < 2; ++block) {
      std::vector<float> out(2 * 8);
      mixer.Mix(out.data(), 8);
      EXPECT_THAT(out, ::testing::Each(::testing::FloatEq(0.5f))) << "block " << block;
    }
  }
}

class AudioSourceTest : public test::EngineTest {};

TEST_F(AudioSourceTest, OneShotsOverlapAndTheNullDeviceRecordsPlays) {
  auto* root = SceneObject::Create("Sound");
  auto* child = SceneObject::Create("Se", &root->transform());
  auto* source = child->AddComponent<AudioSource>();
  source->SetVolume(0.5f);
  auto click = Constant(0.2f, 44100 / 10);  // 0.1 s
  // Moves game time off zero, so the recorded play time of 3 / 60 s below means something.
  Frames(3);
  source->PlayOneShot(click);
  source->PlayOneShot(click, 0.5f);
  EXPECT_TRUE(source->isPlaying());

  std::vector<float> out(2);
  Audio::mixer().Mix(out.data(), 1);
  // The scale given to PlayOneShot multiplies the source's volume, so the second click plays at
  // 0.5 * 0.5 = 0.25 and the sum is 0.15.
  EXPECT_FLOAT_EQ(out[0], 0.2f * 0.5f + 0.2f * 0.25f);

  ASSERT_EQ(Audio::plays().size(), 2u);
  EXPECT_EQ(Audio::plays()[0].clip, "c");
  EXPECT_EQ(Audio::plays()[0].source, "Sound/Se");
  EXPECT_TRUE(Audio::plays()[0].oneShot);
  EXPECT_NEAR(Audio::plays()[0].time, 3.0 / 60.0, 1e-6);
  EXPECT_FLOAT_EQ(Audio::plays()[1].volume, 0.25f);

  // The null device moves voices on with game time: 0.1 s is 6 frames.
  Frames(5);
  // A game frame is 735 samples: five use up 3675 of the click's 4410 and seven would need 5145,
  // so both checks keep clear of the edge.
  EXPECT_TRUE(source->isPlaying());
  Frames(2);
  EXPECT_FALSE(source->isPlaying());

  source->SetClip(Constant(0.1f, 44100));
  source->SetLoop(true);
  source->Play();
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Frames(30);
  // A paused voice must hold its position while game time runs on for half a second.
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  source->Play();  // resumes
  Frames(30);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
  child->SetActive(false);  // disabling stops it
  EXPECT_EQ(Audio::mixer().activeVoices(), 0);
}

TEST_F(AudioSourceTest, ADeviceThatCannotOpenLeavesTheNullDeviceWithOneLogLine) {
  // SDL picks its audio driver by this variable, so an unknown name makes opening fail on any
  // machine. It is unset again below so that later tests in the process do not inherit it.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  test::LogCapture log;
  EXPECT_FALSE(Audio::OpenDevice(AudioDeviceKind::Sdl));
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(Audio::deviceKind(), AudioDeviceKind::Null);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0].second, HasSubstr("no sound"));

  auto* source = SceneObject::Create("Bgm")->AddComponent<AudioSource>();
  source->SetClip(Constant(0.1f, 441));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());  // 10 ms of sound is over after one frame
  ASSERT_EQ(Audio::plays().size(), 1u);
  EXPECT_FALSE(Audio::plays()[0].oneShot);
}

TEST_F(AudioSourceTest, ClipsLoadByResourcePath) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Audio");
  std::ofstream(dir.path() / "Audio/Pop.json")
      << R"({"waveform": "Triangle", "frequency": 300, "duration": 0.05})";
  std::ofstream(dir.path() / "Audio/Typo.json") << R"({"wavefrom": "Sine"})";
  auto wav = Riff({Wrap("fmt ", Fmt(1, 1, 44100, 16)), Wrap("data", Pcm16({1, 2, 3}))});
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // clip is loaded.
  std::ofstream(dir.path() / "Audio/Tick.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  // The resource root is shared by the whole process, so it is put back at the end, before the
  // temporary directory goes away.
  const std::string oldRoot = Resources::Root();
  Resources::SetRoot(dir.str());

  auto pop = AudioClip::Load("Audio/Pop");
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->name(), "Pop");
  EXPECT_EQ(pop->samples(), 2205);
  // Compares pointers: a second load must return the same clip object, not an equal copy.
  EXPECT_EQ(AudioClip::Load("Audio/Pop"), pop);  // shared
  ASSERT_TRUE(AudioClip::Load("Audio/Tick"));
  EXPECT_EQ(AudioClip::Load("Audio/Tick.wav")->samples(), 3);

  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"Audio/Typo", "Audio/Typo.json"},
      {"Audio/Missing", "/Audio/Missing.json or .wav"},
      {"../etc/passwd.wav", "not a safe resource path"},
  };
  for (auto& c : cases) {
    test::LogCapture log;
    std::string error;
    EXPECT_FALSE(AudioClip::Load(c.path, &error)) << c.path;
    EXPECT_THAT(error, HasSubstr(c.message));
  }
  Resources::SetRoot(oldRoot);
}

}  // namespace
}  // namespace zr
