#pragma once
// The audio device and the game-wide sound switches.
//
//   Sdl   the SDL audio device: the mixer runs in SDL's audio callback.
//   Null  no sound at all; voices still advance with game time (so
//         isPlaying and time behave) and every play is recorded, so headless
//         runs and tests can check what played.
//
// Until OpenDevice is called the null device is in place. Every play is
// recorded whatever the device (the record keeps the last 4096), and traced
// as a "sound" event when the trace is on. Device, voices, volume and record
// belong to the current run (StateContext.h): a new engine starts silent on
// the null device at full volume, and a device still open closes with its run.
#include <string>
#include <vector>

namespace zr {

class AudioMixer;
class Engine;

enum class AudioDeviceKind { Null, Sdl };

struct AudioPlayRecord {
  std::string clip;    // the clip's name
  std::string source;  // path of the playing object, "Root/Child"
  double time = 0;     // game time of the play
  bool oneShot = false;
  float volume = 1;
};

class Audio {
 public:
  // True when the asked-for device runs. When SDL audio cannot open, one log
  // line says why and the null device takes over (false).
  static bool OpenDevice(AudioDeviceKind kind);
  static void CloseDevice();  // back to the null device; voices stop
  static AudioDeviceKind deviceKind();

  static AudioMixer& mixer();

  // Master volume 0..1 and the game's sound switch (muted: nothing is heard,
  // playback goes on).
  static void SetMasterVolume(float volume);
  static float masterVolume();
  static void SetMuted(bool muted);
  static bool muted();

  static const std::vector<AudioPlayRecord>& plays();
  static void ClearPlays();
  static void RecordPlay(AudioPlayRecord record);

  // Installs the per-frame step (null-device advance) on the engine; once per engine.
  static void Install(Engine& engine);
  // Moves null-device voices on by `seconds` (the installed step calls it).
  static void Step(double seconds);
};

}  // namespace zr
