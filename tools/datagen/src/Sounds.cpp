// Effects synthesized into sound banks, and music loops encoded as MP3.
#include <lame/lame.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "Bank.h"
#include "Generator.h"

namespace datagen {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Samples per second for effects and music alike; times in seconds become sample indexes by
// multiplying with it.
constexpr int kRate = 44100;
using Buffer = std::vector<float>;

// Deterministic white noise.
struct Noise {
    uint32_t s;
    // The multiplication spreads small neighbouring seeds apart. The + 1 gives seed 0 a nonzero
    // state; from zero the xorshift below would yield zero for good.
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1) {}
    // One xorshift step. The low 24 bits, which a float holds exactly, map to about -1..1: 0 gives
    // -1 and 0xFFFFFF gives 1.
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xFFFFFF) / float(0x7FFFFF) - 1.0f;
    }
};

// Equal temperament around A4: 0 gives 440 Hz, -12 gives 220 Hz and 3 gives about 523 Hz.
double note(double semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A bell-like tone: a few inharmonic partials with their own decays.
void bell(Buffer& b, double at, double freq, double len, double gain) {
    const int start = static_cast<int>(at * kRate), n = static_cast<int>(len * kRate);
    // Each row is frequency ratio, level and decay speed. Higher partials die sooner: at t = len
    // the first is down to e^-4, about 0.018, the last to e^-14.
    const double partials[][3] = {{1, 1, 1}, {2.01, 0.45, 1.6}, {3.02, 0.22, 2.4}, {4.17, 0.1, 3.5}};
    // Voices add to what is already in the buffer and stop at its end, so layers can overlap and a
    // late note is cut short.
    for (int i = 0; i < n && start + i < static_cast<int>(b.size()); ++i) {
        const double t = i / double(kRate);
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (const auto& p : partials)
            v += p[1] * std::sin(2 * M_PI * freq * p[0] * t) * std::exp(-t * p[2] * 4 / len);
        b[start + i] += static_cast<float>(gain * attack * v);
    }
}

// Plucked or blipped tone with a pitch glide from f0 to f1.
void blip(Buffer& b, double at, double f0, double f1, double len, double gain, bool square = false) {
    const int start = static_cast<int>(at * kRate), n = static_cast<int>(len * kRate);
    double phase = 0;
    for (int i = 0; i < n && start + i < static_cast<int>(b.size()); ++i) {
        const double t = i / double(n);
        // The glide is even in pitch, not in hertz: from 440 to 880 Hz the midpoint is about 622
        // Hz. Both ends must be above zero for the ratio to work.
        const double f = f0 * std::pow(f1 / f0, t);
        // Phase is summed in cycles sample by sample. Computing sin(2 * pi * f * t) with a moving
        // f would bend the pitch away from the intended glide.
        phase += f / kRate;
        double v = std::sin(2 * M_PI * phase);
        // Overdriving the sine through tanh flattens its tops into a soft square; 0.6 lowers the
        // level, as a square sounds louder than a sine of equal peak.
        if (square) v = std::tanh(v * 4) * 0.6;
        const double env = std::min(1.0, i / (0.003 * kRate)) * std::pow(1 - t, 2);
        b[start + i] += static_cast<float>(gain * env * v);
    }
}

// Filtered noise: `lo` and `hi` are the start and end cut-offs of a one-pole low-pass (a sweep).
void hiss(Buffer& b, double at, double len, double gain, double lo, double hi, double attack, uint32_t seed) {
    Noise nz(seed);
    const int start = static_cast<int>(at * kRate), n = static_cast<int>(len * kRate);
    double y = 0, y2 = 0;
    for (int i = 0; i < n && start + i < static_cast<int>(b.size()); ++i) {
        const double t = i / double(n);
        const double cut = lo + (hi - lo) * t;
        // Turns the cut-off in hertz into the smoothing factor of a one-pole filter: 6000 Hz gives
        // about 0.575 and 150 Hz about 0.021. It is recomputed per sample because the cut-off
        // moves.
        const double a = 1 - std::exp(-2 * M_PI * cut / kRate);
        y += a * (nz.next() - y);
        // A second pass through the same filter doubles the steepness of the roll-off. The 2.5
        // below makes up for some of the level lost in filtering.
        y2 += a * (y - y2);
        // Here `attack` is a fraction of the length, not seconds as in the other voices: 0.5 peaks
        // near the middle. The lower limit keeps a zero attack from dividing by zero.
        const double env = std::min(1.0, t / std::max(attack, 1e-3)) * std::pow(1 - t, 1.5);
        b[start + i] += static_cast<float>(gain * env * y2 * 2.5);
    }
}

// Works in place and forwards, so each repeat feeds the next: with feedback 0.25 the repeats come
// at 0.25, 0.0625 and so on. It has to run after the notes are mixed in.
void echo(Buffer& b, double delay, double feedback) {
    const int d = static_cast<int>(delay * kRate);
    for (size_t i = d; i < b.size(); ++i) b[i] += static_cast<float>(b[i - d] * feedback);
}

// Scales the loudest sample to `peak`. The tiny starting maximum keeps an all-zero buffer from
// dividing by zero.
void normalize(Buffer& b, double peak) {
    float m = 1e-6f;
    for (float v : b) m = std::max(m, std::abs(v));
    for (float& v : b) v = static_cast<float>(v / m * peak);
    // Short fades at both ends, so nothing clicks.
    const int f = std::min<int>(200, static_cast<int>(b.size() / 4));
    // At most 200 samples, about 4.5 ms, and never more than a quarter of the buffer, so the two
    // fades cannot overlap. The first and last samples become exactly zero.
    for (int i = 0; i < f; ++i) {
        b[i] *= i / float(f);
        b[b.size() - 1 - i] *= i / float(f);
    }
}

std::vector<double> numbers(const json& p, const char* key, std::vector<double> fallback) {
    if (!p.contains(key)) return fallback;
    return p[key].get<std::vector<double>>();
}

// Mixes the layers of the named voice into one buffer, then trims and levels it. Layer gains
// therefore only set the balance within a sound; the final loudness comes from the "gain"
// parameter. The seed fixes the noise, so the same input gives the same samples.
Buffer synthesize(const SoundSpec& s, uint32_t seed) {
    const json& p = s.params;
    const double len = p.value("len", 0.4);
    const double pitch = p.value("pitch", 0.0);  // semitones from the voice's own note
    // The extra 0.6 s leaves room for notes that start late and for echoes. A default chime starts
    // its third note at 0.18 s and ends it at 0.58 s, past its len of 0.4.
    Buffer b(static_cast<size_t>((len + 0.6) * kRate), 0.0f);
    const std::string& k = s.synth;
    if (k == "click") {
        hiss(b, 0, 0.03, 0.5, 6000, 2000, 0.001, seed);
        blip(b, 0, note(15 + pitch), note(10 + pitch), 0.06, 0.8);
    } else if (k == "pop") {
        blip(b, 0, note(3 + pitch), note(15 + pitch), len * 0.5, 0.9);
        // Overlaps the first blip: with len 0.4 that one runs from 0 to 0.2 s and this one from
        // 0.14 to 0.30 s.
        blip(b, len * 0.35, note(10 + pitch), note(22 + pitch), len * 0.4, 0.5);
        hiss(b, 0, len * 0.6, 0.25, 1500, 5000, 0.3, seed);
    } else if (k == "swoosh") {
        const bool down = p.value("down", false);
        hiss(b, 0, len, 0.9, down ? 7000 : 500, down ? 500 : 7000, 0.5, seed);
    } else if (k == "boom") {
        const double low = p.value("low", 55.0);
        hiss(b, 0, len, 1.0, 3000, 150, 0.005, seed);
        blip(b, 0, low * 2.5, low * 0.6, len * 0.9, 1.2);
        // The shifted seed gives the crackle its own noise instead of a copy of the rumble's.
        if (p.value("crackle", false)) hiss(b, 0.05, len * 0.7, 0.4, 9000, 4000, 0.01, seed + 7);
    } else if (k == "chime") {
        const auto notes = numbers(p, "notes", {0, 4, 7});
        const double step = p.value("step", 0.09);
        for (size_t i = 0; i < notes.size(); ++i) bell(b, i * step, note(notes[i] + pitch), len, 0.5);
        echo(b, 0.11, 0.25);
    } else if (k == "zap") {
        Noise nz(seed);
        // Writes without a bounds check, which holds because the buffer is 0.6 s longer than len.
        for (int i = 0; i < static_cast<int>(len * kRate); ++i) {
            const double t = i / (len * kRate);
            // About one draw in five passes 0.6, and a fresh draw then sets the spark's height.
            // Reusing the first draw would make every spark positive.
            const double spark = nz.next() > 0.6 ? nz.next() : 0;
            b[i] += static_cast<float>(
                (spark * 0.8 + 0.3 * std::sin(2 * M_PI * note(24 + pitch) * i / kRate)) * std::pow(1 - t, 2));
        }
        blip(b, 0, note(20 + pitch), note(-5 + pitch), len, 0.5, true);
    } else if (k == "crack") {
        // Six bursts of 50 ms start 25 ms apart, so neighbours overlap; gains step down from 0.8
        // to 0.3 and each burst has its own seed.
        for (int i = 0; i < 6; ++i) hiss(b, i * 0.025, 0.05, 0.8 - i * 0.1, 9000, 3000, 0.001, seed + i);
        bell(b, 0.01, note(27 + pitch), len, 0.35);
    } else if (k == "splash") {
        // Each drop starts 15% of len after the one before, three semitones higher, and lasts 30%
        // of len, so the fifth ends at 0.9 of len.
        for (int i = 0; i < 5; ++i)
            blip(b, i * len * 0.15, note(-8 + pitch + i * 3), note(4 + pitch + i * 3), len * 0.3, 0.6);
        hiss(b, 0, len, 0.3, 800, 300, 0.05, seed);
    } else if (k == "buzz") {
        blip(b, 0, note(-17 + pitch), note(-19 + pitch), len * 0.45, 0.7, true);
        blip(b, len * 0.5, note(-17 + pitch), note(-20 + pitch), len * 0.45, 0.7, true);
    } else if (k == "tick") {
        blip(b, 0, note(27 + pitch), note(26 + pitch), 0.04, 0.8);
        blip(b, len * 0.5, note(22 + pitch), note(21 + pitch), 0.04, 0.6);
    } else if (k == "roll") {
        Noise nz(seed);
        // Eight even knocks, each delayed by a random 0 to 10 ms so the roll does not sound
        // mechanical; the starting pitch cycles through steps of 0, 2 and 4 semitones.
        for (int i = 0; i < 8; ++i)
            blip(b, i * len / 8 + (nz.next() + 1) * 0.005, note(8 + pitch + (i % 3) * 2), note(2 + pitch),
                 0.05, 0.5);
    } else if (k == "thud") {
        blip(b, 0, note(-12 + pitch), note(-24 + pitch), len, 1.0);
        hiss(b, 0, len * 0.5, 0.35, 1200, 200, 0.002, seed);
    } else {
        throw std::runtime_error("no synthesizer \"" + k + "\" for " + s.name);
    }
    // Trim the silent tail left by the working margin.
    size_t end = b.size();
    while (end > 1 && std::abs(b[end - 1]) < 1e-4f) --end;
    // Keeps at least 2205 samples, 50 ms, even for a near-silent result. Trimming comes before
    // normalize so that the end fade lands on the audible tail and not on the cut silence.
    b.resize(std::max<size_t>(end, kRate / 20));
    normalize(b, p.value("gain", 0.8));
    return b;
}

// Builds a mono 16-bit PCM file in memory: a 44-byte header and then the samples. Numbers are
// copied in the host's byte order, and RIFF wants little-endian.
std::vector<uint8_t> wav(const Buffer& b) {
    std::vector<uint8_t> out(44 + b.size() * 2);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&out[at], &v, 2); };
    std::memcpy(&out[0], "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes, the tag and this field itself.
    put32(4, static_cast<uint32_t>(out.size() - 8));
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, kRate);
    put32(28, kRate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&out[36], "data", 4);
    put32(40, static_cast<uint32_t>(b.size() * 2));
    for (size_t i = 0; i < b.size(); ++i) {
        // The clamp matters when "gain" is above 1, where an unclamped value would overflow int16.
        // A sample of 0.8 becomes 26214.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767));
        std::memcpy(&out[44 + i * 2], &v, 2);
    }
    return out;
}

// ---- music -------------------------------------------------------------------------------------------

struct Song {
    double bpm;
    int key;                               // semitones from A
    std::vector<std::vector<int>> chords;  // degrees over the key, one chord per bar
    bool drums;
    uint32_t seed;
};

// Only "chords" is required: at() throws when it is absent, while the other settings have
// defaults.
Song songOf(const MusicSpec& m) {
    Song s;
    s.bpm = m.params.value("bpm", 100.0);
    s.key = m.params.value("key", 0);
    s.drums = m.params.value("drums", true);
    s.seed = m.params.value("seed", 1u);
    for (const auto& c : m.params.at("chords")) s.chords.push_back(c.get<std::vector<int>>());
    return s;
}

// Renders a seamless loop: every note's tail wraps round to the loop's start.
void renderSong(const Song& s, int bars, std::vector<float>& left, std::vector<float>& right) {
    const double beat = 60.0 / s.bpm;
    // Four beats to the bar: 16 bars at 100 bpm last 38.4 s. Both channels get exactly this
    // length, and the wrap-around below depends on it.
    const size_t n = static_cast<size_t>(bars * 4 * beat * kRate);
    left.assign(n, 0);
    right.assign(n, 0);
    // Adds one note to both channels. `pan` runs from 0, left, to 1, right, with gains that sum to
    // 1; `voice` picks waveform and envelope.
    auto add = [&](double at, double freq, double len, double gain, double pan, int voice) {
        const size_t start = static_cast<size_t>(at * kRate);
        const size_t count = static_cast<size_t>(len * kRate);
        double ph = 0;
        for (size_t i = 0; i < count; ++i) {
            const double t = i / double(kRate);
            ph += freq / kRate;
            double v, env;
            if (voice == 0) {  // pad: soft triangle-ish, slow swell
                v = std::asin(std::sin(2 * M_PI * ph)) * 0.6 + 0.25 * std::sin(4 * M_PI * ph);
                // Rises over 0.3 s and falls over the last 0.4 s, so the pads of neighbouring bars
                // blend into each other.
                env = std::min(1.0, t / 0.3) * std::min(1.0, (len - t) / 0.4);
            } else if (voice == 1) {  // bass
                v = std::sin(2 * M_PI * ph) + 0.3 * std::sin(4 * M_PI * ph);
                env = std::min(1.0, t / 0.01) * std::exp(-t * 2.5);
            } else {  // lead: a bright pluck
                v = std::sin(2 * M_PI * ph) + 0.35 * std::sin(6 * M_PI * ph) * std::exp(-t * 6);
                env = std::min(1.0, t / 0.005) * std::exp(-t * 4);
            }
            const float x = static_cast<float>(v * env * gain);
            // Wrapping puts the tail of a late note under the loop's opening, where it would be
            // heard on a repeat.
            const size_t k = (start + i) % n;
            left[k] += x * static_cast<float>(1 - pan);
            right[k] += x * static_cast<float>(pan);
        }
    };
    Noise nz(s.seed);
    const int scale[7] = {0, 2, 4, 5, 7, 9, 11};
    auto degree = [&](int d) {
        // Maps a scale degree, negative ones too, to semitones in a major scale. Degree 8 gives
        // scale[1] + 12 = 14 and degree -1 gives 11 - 12 = -1, both plus the key; d - 6 makes the
        // division round down.
        return s.key + scale[((d % 7) + 7) % 7] + 12 * (d >= 0 ? d / 7 : (d - 6) / 7);
    };
    for (int bar = 0; bar < bars; ++bar) {
        // The chord list repeats when there are more bars than chords. Pads sound an octave below
        // the chord, the bass two octaves below its first degree.
        const auto& chord = s.chords[bar % s.chords.size()];
        const double t0 = bar * 4 * beat;
        for (int d : chord) add(t0, note(degree(d) - 12), 4 * beat, 0.10, 0.35 + 0.1 * (d % 3), 0);
        for (int b = 0; b < 4; ++b) add(t0 + b * beat, note(degree(chord[0]) - 24), beat * 0.9, 0.22, 0.5, 1);
        // The tune: chord tones and passing notes on eighths, some of them rests.
        for (int e = 0; e < 8; ++e) {
            // One draw decides rest, chord tone, passing note and pan together. It is taken before
            // the rest check, so a rest uses up a draw as well.
            const double r = (nz.next() + 1) / 2;
            if (r < 0.3 && e % 2 == 1) continue;
            // Seven degrees up is one octave. With chord {0, 2, 4} and r = 0.85, index 8 % 3 = 2
            // picks 4, and 4 + 7 + 1 = 12 lies 21 semitones above the key.
            const int d = chord[static_cast<int>(r * 10) % chord.size()] + 7 + (r > 0.8 ? 1 : 0);
            add(t0 + e * beat / 2, note(degree(d)), beat * 0.9, 0.13, 0.3 + 0.4 * r, 2);
        }
        if (s.drums) {
            for (int b = 0; b < 4; ++b) {
                const size_t at = static_cast<size_t>((t0 + b * beat) * kRate);
                for (size_t i = 0; i < static_cast<size_t>(0.15 * kRate); ++i) {
                    const double t = i / double(kRate);
                    // Kick on the first and third beats. Its phase is the integral of a falling
                    // frequency, from 150 Hz at the start towards 60 Hz.
                    if (b % 2 == 0) {  // kick
                        const float x = static_cast<float>(
                            0.35 * std::sin(2 * M_PI * (60 * t + 90 * (1 - std::exp(-t * 30)) / 30)) *
                            std::exp(-t * 18));
                        left[(at + i) % n] += x;
                        right[(at + i) % n] += x;
                    }
                    // The hat shares the generator with the tune, so turning drums on or off also
                    // changes the melody from the second bar on.
                    const float h = static_cast<float>(nz.next() * 0.05 * std::exp(-t * 60));
                    // Half a beat late, which puts the hat between the beats, wrapped like the
                    // notes.
                    const size_t hat = (at + static_cast<size_t>(beat / 2 * kRate) + i) % n;
                    left[hat] += h * 0.7f;
                    right[hat] += h;
                }
            }
        }
    }
    // One peak for both channels keeps the stereo balance; scaling each on its own would shift it.
    float m = 1e-6f;
    for (size_t i = 0; i < n; ++i) m = std::max({m, std::abs(left[i]), std::abs(right[i])});
    for (size_t i = 0; i < n; ++i) {
        left[i] = left[i] / m * 0.7f;
        right[i] = right[i] / m * 0.7f;
    }
}

void writeMp3(const std::vector<float>& l, const std::vector<float>& r, const fs::path& path) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 112);
    lame_set_quality(lame, 5);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("the MP3 encoder refused its settings");
    }
    // LAME's usual worst-case size for an encoded block: 1.25 bytes per sample plus 7200.
    std::vector<unsigned char> out(static_cast<size_t>(1.25 * l.size() + 7200));
    const int bytes = lame_encode_buffer_ieee_float(lame, l.data(), r.data(), static_cast<int>(l.size()),
                                                    out.data(), static_cast<int>(out.size()));
    if (bytes < 0) {
        lame_close(lame);
        throw std::runtime_error("MP3 encoding failed for " + path.string());
    }
    // The encoder holds back samples until a frame is full; flushing appends those last frames
    // right after the bytes already written.
    const int tail = lame_encode_flush(lame, out.data() + bytes, static_cast<int>(out.size()) - bytes);
    lame_close(lame);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), bytes + std::max(tail, 0));
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Renders each bank's sounds to WAV data and packs them in one .bank file, then renders each track
// to its own MP3. The folder is made first because opening an output file does not create it.
void writeSounds(const Manifest& m, const Options& o) {
    const auto dir = o.appDir / "sounds";
    fs::create_directories(dir);
    // Counts on across all banks, so a sound's noise depends on its place in the manifest:
    // inserting one changes the noise of those after it. Music takes its seed from its own
    // settings.
    uint32_t seed = 1;
    for (const auto& bank : m.banks) {
        std::vector<BankEntry> entries;
        for (const auto& s : bank.sounds) entries.push_back({s.name, wav(synthesize(s, seed++))});
        writeBank(dir / (bank.name + ".bank"), entries);
    }
    for (const auto& track : m.music) {
        std::vector<float> l, r;
        renderSong(songOf(track), track.params.value("bars", 16), l, r);
        writeMp3(l, r, dir / (track.name + ".mp3"));
    }
}

}  // namespace datagen
