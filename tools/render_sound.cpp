// Renders sound resources and prints their levels, for mixing by the numbers
// and listening without the game:
//   render_sound CLIP... [--wav DIR]
// e.g. render_sound Audio/Se/Coin Audio/Bgm/Bgm --wav /tmp/sounds
// Each line gives the length, the peak and the loudness (dB of full scale);
// --wav also writes DIR/<name>.wav (16-bit mono). Exit 1 when a clip fails to load.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLevels.h"
#include "engine/core/Resources.h"

namespace {

// Hands back 2 so that main can write return Usage(...) for a bad command line, a missing
// resources folder or an output folder that can't be made; trouble with single clips gives 1
// instead.
int Usage(const char* why) {
  std::fprintf(stderr, "render_sound: %s\nusage: render_sound CLIP... [--wav DIR]\n", why);
  return 2;
}

// Writes the low byte first, as WAV needs, whatever the host's own byte order: Put(out, 44100, 4)
// gives 44 AC 00 00 in hex. bytes must be 1 to 4.
void Put(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const zr::AudioClip& clip, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const auto& data = clip.data();
  const uint32_t channels = static_cast<uint32_t>(clip.channels());
  const uint32_t rate = static_cast<uint32_t>(clip.frequency());
  const uint32_t bytes = static_cast<uint32_t>(data.size() * 2);
  out.write("RIFF", 4);
  // The size of what follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
  // chunk's header, then the samples. 100 samples give 236 here and a file of 244 bytes.
  Put(out, 36 + bytes, 4);
  out.write("WAVEfmt ", 8);
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, channels, 2);
  Put(out, rate, 4);
  Put(out, rate * channels * 2, 4);
  Put(out, channels * 2, 2);
  Put(out, 16, 2);
  out.write("data", 4);
  Put(out, bytes, 4);
  // Clamping comes first because a sample beyond full scale would not fit 16 bits and would wrap
  // to the other sign. 1.0 becomes 32767 and -1.0 becomes -32767, stored as 01 80.
  for (float s : data)
    Put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))), 2);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> clips;
  std::string wavDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--wav") {
      if (i + 1 >= argc) return Usage("--wav needs a folder");
      wavDir = argv[++i];
    } else {
      clips.push_back(a);
    }
  }
  if (clips.empty()) return Usage("name at least one clip (a resource path like Audio/Se/Coin)");
  if (!zr::Resources::UseDefaultRoot(argv[0])) return Usage("can't find the game's resources folder");
  if (!wavDir.empty()) {
    // With an error_code the call reports failure without throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(wavDir, ec);
    if (ec) return Usage(("can't make the folder '" + wavDir + "'").c_str());
  }

  int status = 0;
  std::printf("%-28s %8s %9s %10s\n", "clip", "seconds", "peak dB", "loudness");
  for (const auto& path : clips) {
    std::string error;
    auto clip = zr::AudioClip::Load(path, &error);
    if (!clip) {
      std::fprintf(stderr, "render_sound: %s\n", error.c_str());
      // A failed clip is remembered in the exit status while the remaining clips still get their
      // turn.
      status = 1;
      continue;
    }
    const zr::ClipLevels levels = zr::MeasureLevels(*clip);
    std::printf("%-28s %8.2f %9.1f %10.1f\n", path.c_str(), levels.seconds, levels.peakDb, levels.loudnessDb);
    if (!wavDir.empty() && !WriteWav(*clip, std::filesystem::path(wavDir) / (clip->name() + ".wav"))) {
      std::fprintf(stderr, "render_sound: can't write %s.wav in '%s'\n", clip->name().c_str(), wavDir.c_str());
      status = 1;
    }
  }
  return status;
}
