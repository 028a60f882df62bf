#include "engine/audio/Audio.h"

#include <SDL.h>

#include <cmath>
#include <deque>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/detail/QuietAlsa.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/state/StateContext.h"
#include "engine/log/Trace.h"

namespace zr {
namespace {

constexpr size_t kMaxRecords = 4096;

struct AudioState {
  AudioMixer mixer;
  AudioDeviceKind kind = AudioDeviceKind::Null;
  SDL_AudioDeviceID device = 0;
  bool sdlAudioStarted = false;  // the SDL audio subsystem, kept until the device closes
  std::vector<AudioPlayRecord> plays;
  double pendingFrames = 0;  // fractions of a frame carried between steps
  const Engine* installedOn = nullptr;
  // Expires when the hook holding the token is gone. This tells a new engine that happens to sit
  // at the old address from the one already served.
  std::weak_ptr<int> installToken;

  AudioState() = default;
  AudioState(const AudioState&) = delete;
  AudioState& operator=(const AudioState&) = delete;
  // A run that ends with its device open closes it before the mixer goes.
  ~AudioState() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);  // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

AudioState& State() { return StateContext::Current().Get<AudioState>(); }

// SDL gives the length in bytes and the mixer wants stereo frames: 8192 bytes / 8 = 1024 frames.
void Callback(void* userdata, Uint8* stream, int length) {
  static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<float*>(stream),
                                          length / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

bool Audio::OpenDevice(AudioDeviceKind kind) {
  CloseDevice();
  AudioState& s = State();
  if (kind == AudioDeviceKind::Null) return true;
  detail::QuietAlsaLibraryErrors();  // so a missing sound card costs one warning, ours
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Always(LogLevel::Warning,
                std::string("no sound: SDL audio can't start (") + SDL_GetError() + "); playing silently");
    return false;
  }
  s.sdlAudioStarted = true;
  SDL_AudioSpec want{};
  want.freq = AudioClip::kFrequency;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Callback;
  want.userdata = &s.mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (s.device == 0) {
    Log::Always(LogLevel::Warning, std::string("no sound: can't open an audio device (") + SDL_GetError() +
                                       "); playing silently");
    // The subsystem stays up until CloseDevice: stopping it waits for SDL's
    // device watcher, which looks every 100 ms, and start-up need not wait.
    return false;
  }
  s.kind = AudioDeviceKind::Sdl;
  SDL_PauseAudioDevice(s.device, 0);
  return true;
}

void Audio::CloseDevice() {
  AudioState& s = State();
  if (s.device != 0) {
    SDL_CloseAudioDevice(s.device);  // waits for the callback to return
    s.device = 0;
  }
  if (s.sdlAudioStarted) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudioStarted = false;
  }
  s.kind = AudioDeviceKind::Null;
  s.mixer.StopAll();
  s.pendingFrames = 0;
}

AudioDeviceKind Audio::deviceKind() { return State().kind; }
AudioMixer& Audio::mixer() { return State().mixer; }

void Audio::SetMasterVolume(float volume) { State().mixer.SetMasterVolume(volume); }
float Audio::masterVolume() { return State().mixer.masterVolume(); }
void Audio::SetMuted(bool muted) { State().mixer.SetMuted(muted); }
bool Audio::muted() { return State().mixer.muted(); }

const std::vector<AudioPlayRecord>& Audio::plays() { return State().plays; }
void Audio::ClearPlays() { State().plays.clear(); }

void Audio::RecordPlay(AudioPlayRecord record) {
  auto& plays = State().plays;
  // Drops the oldest quarter in one go, 4096 down to 3072, so the costly shift does not happen on
  // every play.
  if (plays.size() >= kMaxRecords) plays.erase(plays.begin(), plays.begin() + kMaxRecords / 4);
  if (Trace::enabled())
    Trace::Event("sound", {{"clip", record.clip}, {"source", record.source}, {"oneShot", record.oneShot}});
  plays.push_back(std::move(record));
}

void Audio::Step(double seconds) {
  AudioState& s = State();
  // Written as a negated comparison so that NaN is turned away along with zero and negative times.
  if (s.kind != AudioDeviceKind::Null || !(seconds > 0)) return;
  s.pendingFrames += seconds * AudioClip::kFrequency;
  // Only whole frames can be advanced. If 735.6 are due, 735 are played and 0.6 waits for the next
  // step. The cap below keeps the conversion to int in range.
  const double whole = std::floor(s.pendingFrames);
  s.pendingFrames -= whole;
  s.mixer.Advance(static_cast<int>(std::min(whole, 1e9)));
}

void Audio::Install(Engine& engine) {
  AudioState& s = State();
  if (s.installedOn == &engine && !s.installToken.expired()) return;
  auto token = std::make_shared<int>(0);
  // Sound runs on unscaled time: a paused game does not stretch its clips.
  engine.AddHook(FramePhase::EndOfFrame, [token] { Audio::Step(Time::unscaledDeltaTime()); });
  s.installedOn = &engine;
  s.installToken = token;
}

}  // namespace zr
