/*
 * Makes clips from raw PCM, WAV data or resource paths. Load looks in the current run's cache
 * first; on a miss LoadUncached checks the path, then synthesizes a JSON recipe or decodes a WAV
 * file. Problems come back as null with a message set by Fail, and Load logs them. Only successful
 * loads are cached, so a path that failed is tried again on the next call.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/audio/SynthRecipe.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/state/StateContext.h"

namespace zr {
namespace fs = std::filesystem;

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : _name(std::move(name)),
      _channels(channels == 2 ? 2 : 1),
      _frequency(frequency > 0 ? frequency : kFrequency),
      _data(std::move(samples)) {
  // Seven stereo samples become six, so the last frame has both channels. _channels is already
  // forced to 1 or 2 here, so the remainder never divides by zero.
  _data.resize(_data.size() - _data.size() % static_cast<size_t>(_channels));  // whole frames only
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name, int channels, int frequency,
                                                      std::span<const int16_t> samples) {
  std::vector<float> data(samples.size());
  // Maps -32768 to exactly -1 and 32767 to just under 1.
  for (size_t i = 0; i < samples.size(); ++i) data[i] = static_cast<float>(samples[i]) / 32768.0f;
  return std::make_shared<const AudioClip>(std::move(name), channels, frequency, std::move(data));
}

// --- WAV ---

namespace {

uint32_t U32(const uint8_t* p) {
  // Little-endian whatever the host's byte order. The top byte is widened first because 128 or
  // more shifted left by 24 does not fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::shared_ptr<const AudioClip> Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return nullptr;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name,
                                                    std::string* error) {
  const std::string what = "'" + name + "': ";
  // The length test comes first so that both tag reads stay inside the buffer. The RIFF size in
  // bytes 4 to 7 is not used; the real byte count bounds the walk below.
  if (bytes.size() < 12 || std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<const char*>(bytes.data() + 8), 4) != "WAVE")
    return Fail(error, what + "not a RIFF/WAVE file");

  bool haveFormat = false;
  int channels = 0, rate = 0, bits = 0;
  size_t pos = 12;
  // Each chunk is a 4-byte id, a 4-byte size and a body. Ids other than these two are skipped, and
  // the first data chunk ends the walk.
  while (pos + 8 <= bytes.size()) {
    const std::string_view id(reinterpret_cast<const char*>(bytes.data() + pos), 4);
    const uint32_t size = U32(bytes.data() + pos + 4);
    const size_t body = pos + 8;
    const size_t available = bytes.size() - body;
    if (id == "fmt ") {
      // Both the declared size and the bytes really present must cover the 16 bytes read below.
      if (size < 16 || available < 16) return Fail(error, what + "the format chunk is too short");
      const uint8_t* f = bytes.data() + body;
      uint16_t format = U16(f);
      channels = U16(f + 2);
      // A rate too large for int turns negative here and is refused by the range check below.
      rate = static_cast<int>(U32(f + 4));
      bits = U16(f + 14);
      // WAVE_FORMAT_EXTENSIBLE names its real format in the first two bytes of its sub-format GUID.
      if (format == 0xFFFE && size >= 40 && available >= 40) format = U16(f + 24);
      if (format != 1)
        return Fail(error,
                    what + "format " + std::to_string(format) + " is not supported (only 8- or 16-bit PCM)");
      if (bits != 8 && bits != 16)
        return Fail(error,
                    what + std::to_string(bits) + "-bit samples are not supported (only 8- or 16-bit PCM)");
      if (channels != 1 && channels != 2)
        return Fail(error,
                    what + std::to_string(channels) + " channels are not supported (only mono or stereo)");
      if (rate < 1000 || rate > 192000)
        return Fail(error, what + "sample rate " + std::to_string(rate) + " Hz is out of range");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Fail(error, what + "the data chunk comes before any format chunk");
      // A data size past the end is common in files written by interrupted recorders: keep what is there.
      const size_t count = std::min<size_t>(size, available);
      const uint8_t* d = bytes.data() + body;
      std::vector<float> samples;
      if (bits == 8) {
        samples.resize(count);
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
        // about 0.99.
        for (size_t i = 0; i < count; ++i) samples[i] = (static_cast<float>(d[i]) - 128.0f) / 128.0f;
      } else {
        // An odd last byte is dropped: 7 bytes give 3 samples.
        samples.resize(count / 2);
        for (size_t i = 0; i < samples.size(); ++i)
          samples[i] = static_cast<float>(static_cast<int16_t>(U16(d + 2 * i))) / 32768.0f;
      }
      return std::make_shared<const AudioClip>(std::move(name), channels, rate, std::move(samples));
    }
    // A 5-byte chunk at 12 has its body at 20, so the next chunk starts at 26.
    pos = body + size + (size & 1u);  // chunks are padded to even sizes
  }
  return Fail(error, what + (haveFormat ? "no data chunk" : "no format chunk"));
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(const std::string& filePath, std::string* error) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return Fail(error, "can't open '" + filePath + "'");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWav(bytes, fs::path(filePath).stem().string(), error);
}

// --- by resource path ---

namespace {

struct ClipCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
};

// Each run's own, like the resources it reads.
ClipCache& Cache() { return StateContext::Current().Get<ClipCache>(); }

// The file, if it exists and stays inside the resources root (links included).
bool InsideRoot(const fs::path& file) {
  std::error_code ec;
  const fs::path root = fs::canonical(fs::path(Resources::Root()), ec);
  if (ec) return false;
  const fs::path real = fs::canonical(file, ec);
  if (ec || !fs::is_regular_file(real, ec)) return false;
  // Compares whole path components, so root /data/res does not match /data/resources. The file is
  // inside when the root's components run out first.
  auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  return r == root.end();
}

std::shared_ptr<const AudioClip> LoadUncached(std::string_view path, std::string* error) {
  if (!Resources::IsSafePath(path))
    return Fail(error, "'" + std::string(path) + "' is not a safe resource path");
  const std::string p(path);
  const std::string stem = fs::path(p).stem().string();
  const bool isWav = p.size() > 4 && p.compare(p.size() - 4, 4, ".wav") == 0;
  const fs::path root(Resources::Root());
  // A recipe wins over a WAV of the same name, and one that exists but fails to load is an error,
  // not a reason to try the WAV.
  if (!isWav && InsideRoot(root / (p + ".json"))) {
    SynthRecipe recipe;
    TemplateError templateError;
    if (!Resources::LoadAsset(p, recipe, &templateError))
      return Fail(error, "bad sound recipe: " + templateError.ToString());
    return AudioClip::Synthesize(recipe, stem);
  }
  const fs::path wav = root / (isWav ? p : p + ".wav");
  // False for a file that does not exist as well as for one that resolves outside the root, so
  // both give this message.
  if (!InsideRoot(wav))
    return Fail(error,
                "no sound " + Resources::DisplayName(p, isWav ? "" : ".json") + (isWav ? "" : " or .wav"));
  return AudioClip::FromWav(wav.string(), error);
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath, std::string* error) {
  ClipCache& cache = Cache();
  {
    // Held only for the lookup, so reading or synthesizing a clip does not block other threads.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.clips.find(resourcePath); it != cache.clips.end()) return it->second;
  }
  // Kept locally because `error` may be null while the log line needs the text.
  std::string message;
  auto clip = LoadUncached(resourcePath, &message);
  if (!clip) {
    Log::Error("AudioClip: " + message);
    if (error) *error = message;
    return nullptr;
  }
  std::lock_guard lock(cache.mutex);
  // The key is the path as asked for, so "Audio/Coin" and "Audio/Coin.wav" are separate entries.
  // If another thread stored this path meanwhile, emplace leaves that entry in place.
  cache.clips.emplace(std::string(resourcePath), clip);
  return clip;
}

void AudioClip::ClearCache() {
  std::lock_guard lock(Cache().mutex);
  Cache().clips.clear();
}

}  // namespace zr
