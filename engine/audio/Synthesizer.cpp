// AudioClip::Synthesize: renders a SynthRecipe (see SynthRecipe.h) to PCM.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/log/Log.h"

namespace zr {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kFrequency);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kMaxToneSeconds = 10.0f;
constexpr float kMaxClipSeconds = 120.0f;
// Bounds the memory a recipe can ask for: at 44100 Hz this is 5,292,000 samples.
constexpr size_t kMaxClipSamples = static_cast<size_t>(kMaxClipSeconds * kRate);

// A NaN or infinity becomes the fallback, not a bound, so a broken field acts like a plain
// default.
float Clamp(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f, 0.0f); }
float ToneSeconds(float v) { return Clamp(v, 0.0f, kMaxToneSeconds, 0.0f); }
float ClipSeconds(float v) { return Clamp(v, 0.0f, kMaxClipSeconds, 0.0f); }
float Hz(float v) { return Clamp(v, 1.0f, 20000.0f, 440.0f); }

// Everything one sounding tone needs, resolved and clamped.
struct Voice {
  SynthWaveform waveform = SynthWaveform::Sine;
  float f0 = 440, f1 = 440;  // Hz at the start and the end
  float duration = 0, attack = 0, decay = 0, halfLife = 0, volume = 0;
  uint32_t seed = 1;
  float duty = 0.5f;
  float vibratoDepth = 0, vibratoRate = 5;
  SynthFilter filter = SynthFilter::None;
  float cutoff0 = 1000, cutoff1 = 1000, q = 0.707f;
};

// The pitch and length come from the caller because a melody passes them per note; the rest is
// shared by all notes of the tone.
Voice VoiceOf(const SynthTone& tone, float f0, float duration) {
  Voice v;
  v.waveform = tone.waveform;
  v.f0 = Hz(f0);
  // A sweep keeps its ratio, so a melody's notes all bend alike.
  const float ratio = tone.frequencyEnd > 0.0f ? Hz(tone.frequencyEnd) / Hz(tone.frequency) : 1.0f;
  // With frequency 440 and frequencyEnd 880 the ratio is 2, so a note at 262 Hz ends at 524. The
  // second clamp stops high notes at 20000 Hz.
  v.f1 = Hz(v.f0 * ratio);
  v.duration = ToneSeconds(duration);
  v.attack = ToneSeconds(tone.attack);
  // A fade longer than the tone is cut to the tone's length, so it starts at full level instead of
  // partway down.
  v.decay = std::min(ToneSeconds(tone.decay), v.duration);
  v.halfLife = Clamp(tone.halfLife, 0.0f, kMaxToneSeconds, 0.0f);
  v.volume = Clamp01(tone.volume);
  v.seed = static_cast<uint32_t>(tone.seed);
  v.duty = Clamp(tone.dutyCycle, 0.05f, 0.95f, 0.5f);
  v.vibratoDepth = Clamp(tone.vibratoDepth, 0.0f, 12.0f, 0.0f);
  v.vibratoRate = Clamp(tone.vibratoRate, 0.0f, 50.0f, 5.0f);
  v.filter = tone.filter;
  v.cutoff0 = Hz(tone.cutoff);
  v.cutoff1 = tone.cutoffEnd > 0.0f ? Hz(tone.cutoffEnd) : v.cutoff0;
  v.q = Clamp(tone.resonance, 0.1f, 20.0f, 0.707f);
  return v;
}

// A state-variable filter in its trapezoidal form: stable under fast cut-off
// sweeps, which the simple biquad forms are not.
class StateVariableFilter {
 public:
  // Changes the coefficients but not the filter's memory, so Render can call it in the middle of a
  // tone without a restart.
  void Set(float cutoff, float q) {
    // The tangent below runs off to infinity at half the sample rate; the cap keeps the cut-off
    // under that, at 19845 Hz for a rate of 44100.
    const float fc = std::min(cutoff, 0.45f * kRate);
    const float g = std::tan(std::numbers::pi_v<float> * fc / kRate);
    _k = 1.0f / q;
    _a1 = 1.0f / (1.0f + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
  }
  float Process(float x, SynthFilter type) {
    const float v3 = x - _ic2;
    // v1 is the band-pass part and v2 the low-pass part; the high-pass is what remains of the
    // input after both are taken out.
    const float v1 = _a1 * _ic1 + _a2 * v3;
    const float v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
    _ic1 = 2.0f * v1 - _ic1;
    _ic2 = 2.0f * v2 - _ic2;
    switch (type) {
      case SynthFilter::LowPass:
        return v2;
      case SynthFilter::HighPass:
        return x - _k * v1 - v2;
      case SynthFilter::BandPass:
        return _k * v1;  // unity gain at the cut-off, so a narrow band is not quieter
      case SynthFilter::None:
        break;
    }
    return x;
  }

 private:
  float _k = 1, _a1 = 0, _a2 = 0, _a3 = 0;
  float _ic1 = 0, _ic2 = 0;
};

// Smooths the jump of a square or sawtooth over one sample, so high notes do
// not alias into a buzz of unrelated pitches.
float PolyBlep(float t, float dt) {
  // `t` is the phase since the edge and `dt` the phase step per sample. Just after the edge the
  // result rises from -1 to 0, just before it from 0 to 1, so a square that jumps from -1 to 1
  // passes through 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Adds the tone to what `out` already holds, growing it as needed, so tones, layers and chords mix
// by being rendered one after another.
void Render(const Voice& v, size_t first, std::vector<float>& out) {
  if (first >= kMaxClipSamples) return;
  const size_t count = std::min(static_cast<size_t>(v.duration * kRate), kMaxClipSamples - first);
  if (count == 0) return;
  if (out.size() < first + count) out.resize(first + count, 0.0f);

  // Exponential sweeps sound even across octaves; stepped by one factor a sample.
  const double sweep = std::pow(static_cast<double>(v.f1) / v.f0, 1.0 / static_cast<double>(count));
  const bool filterSweeps = v.cutoff1 != v.cutoff0;
  const double cutoffSweep =
      std::pow(static_cast<double>(v.cutoff1) / v.cutoff0, 1.0 / static_cast<double>(count));
  // For a half-life of 0.1 s at 44100 Hz the factor is 2^(-1/4410), so 4410 samples halve the
  // level. Without a half-life it is 1 and the level holds.
  const float halving = v.halfLife > 0.0f ? std::exp2(-1.0f / (v.halfLife * kRate)) : 1.0f;
  StateVariableFilter filter;
  filter.Set(v.cutoff0, v.q);
  // A melody's notes have consecutive seeds; the multiplication spreads their starting states
  // apart.
  uint32_t noise = v.seed * 2654435761u + 1u;
  float follow = 0.0f;  // the unfiltered noise's own low-pass
  double hz = v.f0, cutoff = v.cutoff0, phase = 0.0;
  float fall = 1.0f;

  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float step = static_cast<float>(hz) / kRate;
    // Bends this sample's step and leaves `hz` alone, so vibrato does not build up in the sweep. A
    // depth of 12 doubles the step at the sine's peak.
    if (v.vibratoDepth > 0.0f) step *= std::exp2(v.vibratoDepth / 12.0f * std::sin(kTwoPi * v.vibratoRate * t));
    phase += step;
    // The waveforms below and PolyBlep expect a phase from 0 up to 1.
    phase -= std::floor(phase);
    const float p = static_cast<float>(phase);
    float s = 0.0f;
    switch (v.waveform) {
      case SynthWaveform::Sine:
        s = std::sin(kTwoPi * p);
        break;
      case SynthWaveform::Square: {
        // `q` is the phase counted from the falling edge: with a duty of 0.25 it wraps to 0 when p
        // reaches 0.25. The correction is added at the rising edge and subtracted at the falling
        // one.
        float q = p + 1.0f - v.duty;
        q -= std::floor(q);
        s = (p < v.duty ? 1.0f : -1.0f) + PolyBlep(p, step) - PolyBlep(q, step);
        // Centred, so a thin pulse has no offset to click with.
        s -= 2.0f * v.duty - 1.0f;
        break;
      }
      case SynthWaveform::Triangle:
        // Runs from -1 at p = 0 through 0 at 0.25 to 1 at 0.5 and back. It has corners but no
        // jumps, so PolyBlep is not needed.
        s = 1.0f - 4.0f * std::abs(p - 0.5f);
        break;
      case SynthWaveform::Sawtooth:
        // Subtracted because the wave drops from 1 to -1 when the phase wraps.
        s = 2.0f * p - 1.0f - PolyBlep(p, step);
        break;
      case SynthWaveform::Noise: {
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits, divided by 2^23 and shifted down by 1, give a value from -1 to just
        // under 1.
        const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
        if (v.filter == SynthFilter::None) {
          // Recomputed for each sample because `hz` may be sweeping.
          const float alpha = 1.0f - std::exp(-kTwoPi * static_cast<float>(hz) / kRate);
          follow += alpha * (white - follow);
          s = follow;
        } else {
          s = white;
        }
        break;
      }
    }
    if (v.filter != SynthFilter::None) {
      // The cut-off itself moves with each sample, but the tangent and divisions in Set are
      // costly, so the filter catches up once in 16.
      if (filterSweeps && i % 16 == 0) filter.Set(static_cast<float>(cutoff), v.q);
      s = filter.Process(s, v.filter);
    }

    float env = 1.0f;
    if (v.attack > 0.0f && t < v.attack) {
      env = t / v.attack;
    } else {
      env = fall;
      // The fall starts only once the attack is over, so a slow attack still reaches full volume.
      fall *= halving;
    }
    const float left = v.duration - t;
    // Taking the smaller of the two means the fade cannot raise a tone that has already fallen
    // lower. With a duration of 0.1 and a decay of 0.05, the limit at 0.075 s is 0.5.
    if (v.decay > 0.0f && left < v.decay) env = std::min(env, left / v.decay);
    out[first + i] += s * env * v.volume;
    hz *= sweep;
    cutoff *= cutoffSweep;
  }
}

// --- notes ---

struct Note {
  double beat = 0;   // from the start of the melody
  double beats = 1;  // length
  std::vector<float> hz;  // empty: a rest
};

// "C#5" -> Hz; false when it is not a pitch.
bool ParsePitch(std::string_view text, int transpose, float& hz) {
  if (text.empty()) return false;
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  // Only the first letter ignores case: "bb4" is B flat, while "BB4" fails at the octave.
  if (i < text.size() && (text[i] == '#' || text[i] == 'b')) semitone += text[i++] == '#' ? 1 : -1;
  int octave = 0;
  const char* begin = text.data() + i;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, octave);
  // Anything left after the octave, as in "C4x", makes the token invalid.
  if (ec != std::errc() || ptr != end || octave < -1 || octave > 10) return false;
  // "C#5" gives 12 * 6 + 1 = 73, four semitones over A4 at 69, so about 554.4 Hz. "Cb4" gives 59,
  // the B below C4.
  const int midi = 12 * (octave + 1) + semitone + transpose;
  hz = 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
  return true;
}

// Turns the text into notes with running beat positions. A token that cannot be read still yields
// a rest, so later notes keep their place in time.
std::vector<Note> ParseNotes(const SynthTone& tone, std::string_view clipName) {
  std::vector<Note> notes;
  const int transpose = std::clamp(tone.transpose, -48, 48);
  double beat = 0;
  std::string_view text = tone.notes;
  while (!text.empty()) {
    const size_t skip = text.find_first_not_of(" \t\r\n");
    if (skip == std::string_view::npos) break;
    text.remove_prefix(skip);
    const size_t end = std::min(text.find_first_of(" \t\r\n"), text.size());
    const std::string_view token = text.substr(0, end);
    text.remove_prefix(end);
    if (token == "|") continue;  // a bar line, for the reader

    Note note;
    note.beat = beat;
    const size_t colon = token.find(':');
    std::string_view pitches = token.substr(0, colon);
    bool good = true;
    if (colon != std::string_view::npos) {
      const std::string beats(token.substr(colon + 1));
      char* stop = nullptr;
      const double b = std::strtod(beats.c_str(), &stop);
      // Rejects trailing text such as "1x" as well as lengths outside 0 to 64; the note then keeps
      // its default of one beat.
      if (beats.empty() || *stop != '\0' || !std::isfinite(b) || b <= 0.0 || b > 64.0)
        good = false;
      else
        note.beats = b;
    }
    if (good && pitches != "-") {
      while (good && !pitches.empty()) {
        const size_t plus = std::min(pitches.find('+'), pitches.size());
        float hz = 0;
        good = ParsePitch(pitches.substr(0, plus), transpose, hz);
        if (good) note.hz.push_back(hz);
        pitches.remove_prefix(std::min(plus + 1, pitches.size()));
      }
      // Catches a token with a length but no pitch, such as ":2".
      good = good && !note.hz.empty();
    }
    if (!good) {
      Log::Warning("AudioClip '" + std::string(clipName) + "': '" + std::string(token) +
                   "' is not a note (like C#5:0.5, C4+E4 or -:1); it rests");
      // One bad pitch silences the whole chord, including pitches already read.
      note.hz.clear();
    }
    beat += note.beats;
    notes.push_back(std::move(note));
  }
  return notes;
}

void AddTone(const SynthTone& tone, std::vector<float>& out, std::string_view clipName) {
  const size_t first = static_cast<size_t>(ClipSeconds(tone.start) * kRate);
  if (tone.notes.empty()) {
    Render(VoiceOf(tone, tone.frequency, tone.duration), first, out);
    return;
  }
  const std::vector<Note> notes = ParseNotes(tone, clipName);
  if (notes.empty()) return;
  const double secondsPerBeat = 60.0 / Clamp(tone.tempo, 10.0f, 1000.0f, 120.0f);
  const double gate = Clamp(tone.gate, 0.01f, 1.0f, 0.9f);
  // Trailing rests count, so they space out the repeats. "C5:0.5 E5:0.5 G5 -:1" lasts 3 beats.
  const double melodyBeats = notes.back().beat + notes.back().beats;
  const int repeat = std::clamp(tone.repeat, 1, 1000);
  uint32_t index = 0;
  for (int r = 0; r < repeat; ++r) {
    for (const Note& note : notes) {
      // Worked out from the melody's start each time, so rounding to samples does not add up. At
      // 120 beats a minute a 3-beat melody starting at 0 repeats at 1.5 s.
      const double at = ClipSeconds(tone.start) + (r * melodyBeats + note.beat) * secondsPerBeat;
      // Times only grow from here on, so the remaining notes and repeats can be dropped too.
      if (at >= kMaxClipSeconds) return;
      for (float hz : note.hz) {
        // One beat at 120 beats a minute with a gate of 0.9 sounds for 0.45 s. VoiceOf caps long
        // notes at 10 s.
        Voice voice = VoiceOf(tone, hz, static_cast<float>(note.beats * secondsPerBeat * gate));
        voice.seed += index++;  // each drum hit its own noise
        Render(voice, static_cast<size_t>(at * kRate), out);
      }
    }
  }
}

}  // namespace

// The recipe is itself the first tone, so it is rendered before its layers. Length, looping and
// gain then act on the finished mix.
std::shared_ptr<const AudioClip> AudioClip::Synthesize(const SynthRecipe& recipe, std::string name) {
  std::vector<float> data;
  AddTone(recipe, data, name);
  for (const SynthTone& layer : recipe.layers) AddTone(layer, data, name);

  if (recipe.length > 0.0f) {
    const size_t length = std::max<size_t>(1, static_cast<size_t>(ClipSeconds(recipe.length) * kRate));
    // Must run before the resize cuts the tail off. With a length of 1000, sample 2500 is added to
    // sample 500; reads stay past the end and writes before it, so nothing is folded twice.
    if (recipe.loop)
      for (size_t i = length; i < data.size(); ++i) data[i % length] += data[i];
    data.resize(length, 0.0f);
  }
  // Turns dB into a factor: -20 gives 0.1 and 0 gives 1. Clamping waits until after the gain, so a
  // negative gain can bring an overfull mix back into range unclipped.
  const float gain = std::pow(10.0f, Clamp(recipe.gain, -60.0f, 24.0f, 0.0f) / 20.0f);
  for (float& s : data) s = std::clamp(s * gain, -1.0f, 1.0f);
  return std::make_shared<const AudioClip>(std::move(name), 1, kFrequency, std::move(data));
}

}  // namespace zr
