// synth_sounds: makes every sound effect of the game from oscillators, noise and envelopes, and
// writes them as 44.1 kHz 16-bit mono WAV files named after their clips.
//
//   synth_sounds [output folder]     (default: <source>/assets/sounds)
//
// The output is deterministic (fixed seeds), so regenerating gives the same bytes. Each clip
// is normalised to a -3 dBFS peak and faded at both ends so nothing clicks or clips. For each
// file it prints duration, peak, RMS and zero-crossing rate (a rough brightness), read back
// from the written file, so a change in character shows up without listening.
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr float kPeak = 0.7079458f;  // -3 dBFS

using Buffer = std::vector<float>;

Buffer Silence(double seconds) { return Buffer(size_t(seconds * kRate + 0.5), 0.0f); }
double TimeOf(size_t i) { return double(i) / kRate; }

// xorshift32: tiny, fast, and the same on every machine.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {  // [-1, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }
};

// RBJ biquad; coefficients can be changed per sample for sweeps.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    enum class Kind { LowPass, HighPass, BandPass };

    void Set(Kind kind, double freq, double q) {
        freq = std::clamp(freq, 10.0, kRate * 0.45);
        const double w = 2 * kPi * freq / kRate;
        const double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        switch (kind) {
            case Kind::LowPass:
                b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
                break;
            case Kind::HighPass:
                b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
                break;
            case Kind::BandPass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
        }
        a1 = -2 * cw, a2 = 1 - alpha;
        b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    float Process(float x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return float(y);
    }
};
using Kind = Biquad::Kind;

// Attack then exponential decay; `tau` is the time to fall to 1/e.
float Pluck(double t, double attack, double tau) {
    if (t < 0) return 0.0f;
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / tau));
}

// Attack, hold, then a linear release to zero at `length`.
float Gate(double t, double attack, double length, double release) {
    if (t < 0 || t >= length) return 0.0f;
    float e = t < attack ? float(t / attack) : 1.0f;
    if (t > length - release) e *= float((length - t) / release);
    return e;
}

// A bell-like tone: a sine with a few decaying partials, added into `out` at `start`.
void AddBell(Buffer& out, double start, double freq, double amp, double tau, double brightness = 0.35) {
    const size_t first = size_t(start * kRate);
    const size_t len = size_t((tau * 7 + 0.01) * kRate);
    for (size_t i = 0; i < len && first + i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double p = 2 * kPi * freq * t;
        double s = std::sin(p) * Pluck(t, 0.002, tau);
        s += brightness * std::sin(2 * p) * Pluck(t, 0.002, tau * 0.5);
        s += brightness * 0.5 * std::sin(3.01 * p) * Pluck(t, 0.002, tau * 0.3);
        out[first + i] += float(amp * s);
    }
}

// A tone whose frequency follows `freqAt(t)` (phase accumulated, so sweeps stay smooth).
template <class FreqFn, class EnvFn, class WaveFn>
void AddSweep(Buffer& out, double start, double length, FreqFn freqAt, EnvFn envAt, WaveFn wave, double amp) {
    const size_t first = size_t(start * kRate);
    const size_t len = size_t(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < len && first + i < out.size(); ++i) {
        const double t = TimeOf(i);
        phase += freqAt(t) / kRate;
        phase -= std::floor(phase);
        out[first + i] += float(amp * envAt(t) * wave(phase));
    }
}

double Sine(double phase) { return std::sin(2 * kPi * phase); }
double Triangle(double phase) { return 1.0 - 4.0 * std::fabs(phase - 0.5); }
// A square with its edges rounded: buzzy without aliasing harshly.
double SoftSquare(double phase) { return std::tanh(4.0 * std::sin(2 * kPi * phase)) / std::tanh(4.0); }

// Noise through a filter whose centre follows `freqAt(t)`, shaped by `envAt(t)`.
template <class FreqFn, class EnvFn>
void AddNoise(Buffer& out, Noise& rng, double start, double length, Kind kind, FreqFn freqAt, double q, EnvFn envAt,
              double amp) {
    const size_t first = size_t(start * kRate);
    const size_t len = size_t(length * kRate);
    Biquad f;
    for (size_t i = 0; i < len && first + i < out.size(); ++i) {
        const double t = TimeOf(i);
        f.Set(kind, freqAt(t), q);
        out[first + i] += float(amp * envAt(t) * f.Process(rng.Next()));
    }
}

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// --- the clips ---

Buffer ButtonClick() {
    Buffer b = Silence(0.07);
    AddSweep(b, 0, 0.06, [](double t) { return 1900 - 500 * t / 0.06; },
             [](double t) { return Pluck(t, 0.001, 0.012); }, Sine, 0.8);
    Noise rng(11);
    AddNoise(b, rng, 0, 0.01, Kind::HighPass, [](double) { return 4000.0; }, 0.7,
             [](double t) { return Pluck(t, 0.0005, 0.002); }, 0.5);
    return b;
}

Buffer CloseBtn() {
    // Lower and falling where the button click is high: "going back".
    Buffer b = Silence(0.12);
    AddSweep(b, 0, 0.05, [](double t) { return 1100 - 400 * t / 0.05; },
             [](double t) { return Pluck(t, 0.001, 0.012); }, Sine, 0.7);
    AddSweep(b, 0.045, 0.07, [](double t) { return 700 - 250 * t / 0.07; },
             [](double t) { return Pluck(t, 0.001, 0.016); }, Sine, 0.7);
    Noise rng(12);
    AddNoise(b, rng, 0, 0.008, Kind::BandPass, [](double) { return 2500.0; }, 1.0,
             [](double t) { return Pluck(t, 0.0005, 0.002); }, 0.6);
    return b;
}

Buffer SkinUnlock() {
    Buffer b = Silence(1.1);
    const double notes[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
    for (int i = 0; i < 5; ++i) AddBell(b, 0.06 * i, MidiHz(notes[i]), 0.5, 0.22);
    AddBell(b, 0.32, MidiHz(96), 0.4, 0.35, 0.2);
    AddBell(b, 0.32, MidiHz(103), 0.25, 0.3, 0.2);
    Noise rng(13);
    for (int i = 0; i < 18; ++i) {  // glitter on top
        AddBell(b, 0.05 + 0.045 * i + rng.Range(0, 0.02), rng.Range(3000, 6500), 0.08, 0.05, 0.0);
    }
    return b;
}

Buffer NotEnoughCoins() {
    Buffer b = Silence(0.4);
    for (int i = 0; i < 2; ++i) {
        AddSweep(b, 0.16 * i, 0.13, [](double) { return 155.0; },
                 [](double t) { return Gate(t, 0.005, 0.13, 0.03); }, SoftSquare, 0.35);
        AddSweep(b, 0.16 * i, 0.13, [](double) { return 164.0; },  // a beating second tone: "wrong"
                 [](double t) { return Gate(t, 0.005, 0.13, 0.03); }, SoftSquare, 0.35);
    }
    Biquad lp;
    lp.Set(Kind::LowPass, 1800, 0.7);
    for (float& s : b) s = lp.Process(s);
    return b;
}

Buffer CoinCollectNormal() {
    Buffer b = Silence(0.45);
    AddBell(b, 0.0, MidiHz(83), 0.45, 0.05, 0.25);  // B5, cut short by the second note
    AddBell(b, 0.06, MidiHz(88), 0.55, 0.12, 0.25);  // E6
    return b;
}

Buffer CoinBunchCollect() {
    Buffer b = Silence(1.3);
    Noise rng(16);
    const double scale[] = {79, 81, 84, 86, 88, 91, 93, 96};  // G major pentatonic, high
    double t = 0;
    for (int i = 0; i < 14; ++i) {
        const int k = int((rng.Next() * 0.5f + 0.5f) * 7.99f);
        const double amp = 0.35 * (1.0 - 0.03 * i);
        AddBell(b, t, MidiHz(scale[k]), amp * 0.7, 0.04, 0.25);
        AddBell(b, t + 0.035, MidiHz(scale[k] + 5), amp, 0.1, 0.25);
        t += rng.Range(0.045, 0.075);
    }
    return b;
}

Buffer LevelComplete() {
    Buffer b = Silence(1.8);
    const double arpeggio[] = {72, 76, 79};  // C5 E5 G5, then the chord
    auto brass = [](double phase) {
        return 0.6 * Sine(phase) + 0.25 * Sine(2 * phase) + 0.12 * Sine(3 * phase) + 0.06 * Sine(4 * phase);
    };
    for (int i = 0; i < 3; ++i) {
        const double f = MidiHz(arpeggio[i]);
        AddSweep(b, 0.14 * i, 0.16, [f](double) { return f; }, [](double t) { return Gate(t, 0.01, 0.16, 0.04); },
                 brass, 0.4);
    }
    const double chord[] = {72, 76, 79, 84};
    for (double n : chord) {
        const double f = MidiHz(n);
        AddSweep(b, 0.42, 1.3, [f](double t) { return f * (1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t * 3)); },
                 [](double t) { return Gate(t, 0.015, 1.3, 0.5) * (0.75 + 0.25 * std::exp(-t * 4)); }, brass, 0.22);
    }
    AddBell(b, 0.42, MidiHz(96), 0.15, 0.4, 0.1);  // a bright ting on the downbeat
    return b;
}

Buffer Claps() {
    Buffer b = Silence(1.7);
    Noise rng(18);
    for (int clapper = 0; clapper < 4; ++clapper) {
        double t = rng.Range(0, 0.08);
        const double centre = rng.Range(900, 1600);
        while (t < 1.45) {
            const double amp = rng.Range(0.3, 0.5) * (t > 1.1 ? (1.45 - t) / 0.35 : 1.0);
            for (int burst = 0; burst < 3; ++burst) {  // one clap is several quick slaps of skin
                const double tau = burst == 2 ? 0.03 : 0.004;
                AddNoise(b, rng, t + 0.009 * burst, 0.12, Kind::BandPass, [centre](double) { return centre; }, 1.2,
                         [tau](double u) { return Pluck(u, 0.0005, tau); }, amp);
            }
            t += rng.Range(0.17, 0.26);
        }
    }
    return b;
}

Buffer HappyKids() {
    Buffer b = Silence(1.6);
    Noise rng(19);
    // The crowd's breath: band-passed noise swelling and fading.
    AddNoise(b, rng, 0, 1.55, Kind::BandPass, [](double t) { return 1400 + 600 * t; }, 0.8,
             [](double t) { return Gate(t, 0.25, 1.55, 0.6); }, 0.35);
    // Voices: "woo!" glides upward, each with its own pitch and vibrato.
    for (int v = 0; v < 6; ++v) {
        const double start = rng.Range(0.0, 0.35);
        const double len = rng.Range(0.7, 1.1);
        const double f0 = rng.Range(380, 620), rise = rng.Range(1.3, 1.7), vib = rng.Range(5, 7);
        Buffer voice = Silence(len);
        AddSweep(voice, 0, len,
                 [=](double t) { return f0 * (1 + (rise - 1) * std::min(1.0, t / (len * 0.6))) * (1 + 0.02 * std::sin(2 * kPi * vib * t)); },
                 [len](double t) { return Gate(t, 0.08, len, len * 0.45); }, Triangle, 0.2);
        Biquad formant;
        formant.Set(Kind::BandPass, 1100, 0.9);
        for (size_t i = 0; i < voice.size() && size_t(start * kRate) + i < b.size(); ++i) {
            const float s = voice[i];
            b[size_t(start * kRate) + i] += 0.6f * s + 0.8f * formant.Process(s);
        }
    }
    return b;
}

Buffer BallPop() {
    Buffer b = Silence(0.14);
    AddSweep(b, 0, 0.1, [](double t) { return 200 + 900 * std::exp(-t / 0.012); },
             [](double t) { return Pluck(t, 0.001, 0.03); }, Sine, 0.8);
    Noise rng(20);
    AddNoise(b, rng, 0, 0.02, Kind::HighPass, [](double) { return 2500.0; }, 0.7,
             [](double t) { return Pluck(t, 0.0003, 0.003); }, 0.6);
    return b;
}

Buffer BallDie() {
    Buffer b = Silence(0.75);
    AddSweep(b, 0, 0.7, [](double t) { return 620 * std::pow(0.18, t / 0.7); },
             [](double t) { return Gate(t, 0.01, 0.7, 0.2) * (0.75 + 0.25 * std::sin(2 * kPi * 9 * t)); },
             SoftSquare, 0.3);
    Biquad lp;
    lp.Set(Kind::LowPass, 2200, 0.7);
    for (float& s : b) s = lp.Process(s);
    return b;
}

Buffer BulletFire() {
    Buffer b = Silence(0.22);
    AddSweep(b, 0, 0.16, [](double t) { return 300 + 1400 * std::exp(-t / 0.03); },
             [](double t) { return Pluck(t, 0.001, 0.045); }, Triangle, 0.5);
    Noise rng(22);
    AddNoise(b, rng, 0, 0.12, Kind::HighPass, [](double t) { return 3000 - 1500 * t / 0.12; }, 0.7,
             [](double t) { return Pluck(t, 0.0005, 0.018); }, 0.7);
    return b;
}

Buffer Explosion(uint32_t seed, double length, double cutoffStart, double cutoffEnd, double tau, double thumpHz,
                 double thumpAmp) {
    Buffer b = Silence(length);
    Noise rng(seed);
    AddNoise(b, rng, 0, length, Kind::LowPass,
             [=](double t) { return cutoffEnd + (cutoffStart - cutoffEnd) * std::exp(-t / (tau * 0.5)); }, 0.8,
             [=](double t) { return Pluck(t, 0.003, tau) * (1.0 - t / length); }, 1.0);
    // Rumble: noise low-passed hard, slower to die than the crack.
    AddNoise(b, rng, 0, length, Kind::LowPass, [](double) { return 180.0; }, 0.7,
             [=](double t) { return Pluck(t, 0.01, tau * 1.6) * (1.0 - t / length); }, 1.6);
    AddSweep(b, 0, length * 0.6, [=](double t) { return thumpHz * (0.5 + 0.5 * std::exp(-t / 0.08)); },
             [=](double t) { return Pluck(t, 0.002, tau * 0.4); }, Sine, thumpAmp);
    return b;
}

Buffer BombExplosionBig() { return Explosion(23, 1.6, 3500, 150, 0.45, 70, 0.6); }
Buffer BombExplosionSmall() { return Explosion(24, 0.6, 5000, 400, 0.14, 120, 0.45); }

Buffer FunnySlip() {
    Buffer b = Silence(0.75);
    // A slide whistle: a breathy sine falling over an octave and a half, with a wobble.
    AddSweep(b, 0, 0.7,
             [](double t) { return (1500 * std::pow(0.22, t / 0.7)) * (1 + 0.025 * std::sin(2 * kPi * 7 * t)); },
             [](double t) { return Gate(t, 0.02, 0.7, 0.15); }, Sine, 0.6);
    Noise rng(25);
    AddNoise(b, rng, 0, 0.7, Kind::BandPass, [](double t) { return 1500 * std::pow(0.22, t / 0.7); }, 4.0,
             [](double t) { return Gate(t, 0.02, 0.7, 0.15); }, 0.25);
    return b;
}

Buffer HumanHit() {
    Buffer b = Silence(0.28);
    AddSweep(b, 0, 0.25, [](double t) { return 60 + 80 * std::exp(-t / 0.03); },
             [](double t) { return Pluck(t, 0.002, 0.06); }, Sine, 0.9);
    Noise rng(26);
    AddNoise(b, rng, 0, 0.08, Kind::LowPass, [](double) { return 1200.0; }, 0.7,
             [](double t) { return Pluck(t, 0.001, 0.015); }, 0.9);
    return b;
}

Buffer HumanKick() {
    Buffer b = Silence(0.38);
    Noise rng(27);
    // The swing: a short whoosh rising in pitch.
    AddNoise(b, rng, 0, 0.13, Kind::BandPass, [](double t) { return 500 + 2500 * t / 0.13; }, 1.5,
             [](double t) { return Gate(t, 0.09, 0.13, 0.03); }, 0.6);
    // The contact.
    AddSweep(b, 0.11, 0.25, [](double t) { return 70 + 110 * std::exp(-t / 0.02); },
             [](double t) { return Pluck(t, 0.001, 0.05); }, Sine, 0.9);
    AddNoise(b, rng, 0.11, 0.06, Kind::LowPass, [](double) { return 2500.0; }, 0.7,
             [](double t) { return Pluck(t, 0.0005, 0.01); }, 0.8);
    return b;
}

Buffer Punch() {
    Buffer b = Silence(0.28);
    Noise rng(28);
    AddNoise(b, rng, 0, 0.1, Kind::LowPass, [](double t) { return 300 + 3000 * std::exp(-t / 0.01); }, 0.9,
             [](double t) { return Pluck(t, 0.0005, 0.025); }, 1.2);
    AddSweep(b, 0, 0.25, [](double t) { return 50 + 130 * std::exp(-t / 0.015); },
             [](double t) { return Pluck(t, 0.001, 0.07); }, Sine, 0.8);
    return b;
}

Buffer JabAiHit() {
    Buffer b = Silence(0.16);
    Noise rng(29);
    AddNoise(b, rng, 0, 0.03, Kind::HighPass, [](double) { return 1800.0; }, 0.8,
             [](double t) { return Pluck(t, 0.0003, 0.005); }, 0.8);
    AddSweep(b, 0, 0.14, [](double t) { return 110 + 140 * std::exp(-t / 0.02); },
             [](double t) { return Pluck(t, 0.001, 0.035); }, Triangle, 0.8);
    return b;
}

// Saturation (for hits and blasts: more body at the same peak), then the peak to -3 dBFS
// plus `trimDb` (sustained tones sit a little lower so they do not sound louder than clicks),
// and short fades so no clip starts or stops on a step.
void Finish(Buffer& b, float drive, float trimDb) {
    const size_t fadeIn = std::min(b.size() / 4, size_t(0.001 * kRate));
    const size_t fadeOut = std::min(b.size() / 4, size_t(0.006 * kRate));
    for (size_t i = 0; i < fadeIn; ++i) b[i] *= float(i) / float(fadeIn);
    for (size_t i = 0; i < fadeOut; ++i) b[b.size() - 1 - i] *= float(i) / float(fadeOut);
    auto normalise = [&b](float target) {
        float peak = 0;
        for (float s : b) peak = std::max(peak, std::fabs(s));
        if (peak > 0) {
            const float g = target / peak;
            for (float& s : b) s *= g;
        }
    };
    if (drive > 0) {
        normalise(1.0f);
        for (float& s : b) s = std::tanh(drive * s) / std::tanh(drive);
    }
    normalise(kPeak * std::pow(10.0f, trimDb / 20.0f));
}

struct Recipe {
    const char* clip;
    std::function<Buffer()> make;
    float drive = 0.0f;   // saturation amount, 0 for none
    float trimDb = 0.0f;  // below the -3 dBFS peak
};

double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -120.0; }

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : std::string(BRIMVALE_SOURCE_DIR) + "/assets/sounds";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "synth_sounds: cannot create '%s' (%s); pass a writable folder\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }

    const std::vector<Recipe> recipes = {
        {"ButtonClick", ButtonClick},
        {"CloseBtn", CloseBtn},
        {"SkinUnlock", SkinUnlock},
        {"NotEnoughCoins", NotEnoughCoins, 0.0f, -2.0f},
        {"coin_collect_normal", CoinCollectNormal},
        {"coinBunchCollect", CoinBunchCollect},
        {"LevelComplete", LevelComplete},
        {"claps", Claps, 1.2f},
        {"happyKids", HappyKids},
        {"BallPop", BallPop},
        {"BallDie", BallDie, 0.0f, -3.0f},
        {"BulletFire", BulletFire},
        {"bomb_explosion_big", BombExplosionBig, 2.5f},
        {"bomb_explotion_small", BombExplosionSmall, 2.0f},
        {"funnySlip", FunnySlip, 0.0f, -3.0f},
        {"humanHit", HumanHit, 1.5f},
        {"humanKick", HumanKick, 1.5f},
        {"punch2", Punch, 2.0f},
        {"jab_ai_hit", JabAiHit, 1.2f},
    };

    std::printf("%-22s %8s %9s %9s %9s\n", "clip", "seconds", "peak dB", "rms dB", "zcr/s");
    int failures = 0;
    for (const Recipe& r : recipes) {
        Buffer b = r.make();
        Finish(b, r.drive, r.trimDb);
        engine::AudioClip clip;
        clip.name = r.clip;
        clip.sampleRate = kRate;
        clip.channels = 1;
        clip.samples = std::move(b);
        const std::string path = folder + "/" + r.clip + ".wav";
        if (!engine::WavWriter::Write(path, clip)) {
            ++failures;
            continue;
        }
        // Stats from the file as written, so they describe what the game will load.
        engine::WavResult back = engine::WavReader::Read(path);
        if (!back.ok()) {
            std::fprintf(stderr, "synth_sounds: '%s' does not read back: %s\n", path.c_str(), back.error.c_str());
            ++failures;
            continue;
        }
        const auto& s = back.clip->samples;
        double peak = 0, sum = 0;
        size_t crossings = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, double(std::fabs(s[i])));
            sum += double(s[i]) * s[i];
            if (i > 0 && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
        }
        const double seconds = back.clip->lengthSeconds();
        std::printf("%-22s %8.3f %9.2f %9.2f %9.0f\n", r.clip, seconds, Db(peak), Db(std::sqrt(sum / s.size())),
                    crossings / seconds);
    }
    std::printf("%zu clips in %s\n", recipes.size() - size_t(failures), folder.c_str());
    return failures == 0 ? 0 : 1;
}
