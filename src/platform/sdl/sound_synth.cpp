#include "platform/sdl/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::sdl {

namespace {

constexpr float kTwoPi = 6.28318530718f;
std::vector<float> silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
}

float timeOf(std::size_t i) { return static_cast<float>(i) / kSampleRate; }

// A small deterministic noise source: the same sounds every run.
class Noise {
public:
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x800000) - 1.0f;
    }

private:
    std::uint32_t state_ = 0x9e3779b9u;
};

// A struck bell: a few inharmonic partials, each dying away.
void addBell(std::vector<float>& out, float start, float pitch, float gain, float decay) {
    const float partials[][3] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.45f, 1.6f}, {5.4f, 0.25f, 2.6f}, {8.93f, 0.1f, 3.8f}};
    const auto from = static_cast<std::size_t>(start * kSampleRate);
    for (std::size_t i = from; i < out.size(); ++i) {
        const float t = timeOf(i - from);
        float v = 0;
        for (const auto& p : partials) v += p[1] * std::sin(kTwoPi * pitch * p[0] * t) * std::exp(-t * decay * p[2]);
        const float attack = std::min(1.0f, t / 0.002f);
        out[i] += gain * attack * v;
    }
}

void normalise(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top > 0)
        for (float& v : s) v *= peak / top;
}

void fadeEdges(std::vector<float>& s, float inSeconds, float outSeconds) {
    const auto in = std::min(s.size(), static_cast<std::size_t>(inSeconds * kSampleRate));
    const auto out = std::min(s.size(), static_cast<std::size_t>(outSeconds * kSampleRate));
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// Makes a noise loop seamless: the tail, made blend samples longer, is cross-faded into the head.
void foldTail(std::vector<float>& s, std::size_t blend) {
    for (std::size_t i = 0; i < blend; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(blend);
        s[i] = s[i] * k + s[s.size() - blend + i] * (1 - k);
    }
    s.resize(s.size() - blend);
}

std::vector<float> ringDing(float seconds) {
    auto s = silence(seconds);
    addBell(s, 0.0f, 1318.5f, 1.0f, 7.0f);   // E6
    addBell(s, 0.07f, 1975.5f, 0.6f, 8.0f);  // B6
    normalise(s, 0.8f);
    return s;
}

std::vector<float> starReveal(float seconds) {
    auto s = silence(seconds);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};  // C6 E6 G6 C7
    for (int n = 0; n < 4; ++n) addBell(s, 0.05f * static_cast<float>(n), notes[n], 0.7f, 9.0f);
    // A little shimmer on top.
    Noise noise;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        s[i] += 0.05f * noise.next() * std::sin(kTwoPi * 9000 * t) * std::exp(-t * 8.0f);
    }
    normalise(s, 0.75f);
    return s;
}

std::vector<float> buttonClick(float seconds) {
    auto s = silence(seconds);
    Noise noise;
    float last = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const float n = noise.next();
        const float high = n - last;  // crude high-pass: a crisp tick, not a thud
        last = n;
        s[i] = (0.6f * high + 0.5f * std::sin(kTwoPi * 2200 * t)) * std::exp(-t * 160.0f);
    }
    normalise(s, 0.6f);
    return s;
}

std::vector<float> carAlarm(float seconds) {
    // Two tones swapping four times a second; each quarter second holds whole cycles of its tone.
    auto s = silence(seconds);
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const bool high = static_cast<int>(t * 4.0f) % 2 == 0;
        const float f = high ? 880.0f : 660.0f;
        phase += kTwoPi * f / kSampleRate;
        if (phase > kTwoPi) phase -= kTwoPi;
        const float square = std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5;
        s[i] = 0.5f * square;
    }
    normalise(s, 0.55f);
    return s;
}

std::vector<float> barrierGate(float seconds) {
    // An electric motor whirring up and down, then the arm's clunk.
    auto s = silence(seconds);
    const float stop = seconds - 0.25f;
    Noise noise;
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const float run = std::clamp(std::min(t / 0.15f, (stop - t) / 0.2f), 0.0f, 1.0f);
        const float f = 95.0f + 25.0f * run + 4.0f * std::sin(kTwoPi * 7 * t);
        phase += f / kSampleRate;
        phase -= std::floor(phase);
        const float saw = 2 * phase - 1;
        s[i] = run * (0.35f * saw + 0.1f * noise.next());
        if (t > stop) {
            const float k = t - stop;
            s[i] += 0.8f * std::exp(-k * 30.0f) * (std::sin(kTwoPi * 70 * k) + 0.4f * noise.next());
        }
    }
    normalise(s, 0.6f);
    return s;
}

std::vector<float> turntable(float seconds) {
    // A steady mechanical hum. Made a little longer, then its tail is faded into its head.
    const std::size_t blend = kSampleRate / 20;
    auto s = silence(seconds);
    s.resize(s.size() + blend);
    Noise noise;
    float smooth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        smooth += 0.02f * (noise.next() - smooth);
        s[i] = 0.45f * std::sin(kTwoPi * 60 * t) + 0.2f * std::sin(kTwoPi * 120 * t) +
               0.15f * std::sin(kTwoPi * 3 * t) * std::sin(kTwoPi * 180 * t) + 0.5f * smooth;
    }
    foldTail(s, blend);  // the noise does not loop by itself
    normalise(s, 0.5f);
    return s;
}

std::vector<float> rotor(float seconds) {
    // Sails swishing past the tower once a second: rushing air that swells and fades.
    const std::size_t blend = kSampleRate / 20;
    auto s = silence(seconds);
    s.resize(s.size() + blend);
    Noise noise;
    float low = 0, band = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const float n = noise.next();
        low += 0.08f * (n - low);
        band += 0.3f * ((n - low) - band);
        const float swish = std::sin(3.14159265f * t);
        s[i] = (0.6f * low + 0.4f * band) * (0.25f + 0.75f * swish * swish);
    }
    foldTail(s, blend);
    normalise(s, 0.45f);
    return s;
}

std::vector<float> rockFall(float seconds) {
    // Low rumble with a few heavy knocks, falling away.
    auto s = silence(seconds);
    Noise noise;
    float low = 0, lower = 0;
    const float knocks[] = {0.0f, 0.22f, 0.41f, 0.7f, 1.05f};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        const float n = noise.next();
        low += 0.05f * (n - low);
        lower += 0.01f * (n - lower);
        float knock = 0;
        for (float k : knocks)
            if (t >= k) knock += std::exp(-(t - k) * 18.0f) * (1.0f - k * 0.5f);
        s[i] = (3.0f * low + 6.0f * lower) * (0.3f + knock) * std::exp(-t * 1.2f);
    }
    normalise(s, 0.8f);
    return s;
}

std::vector<float> engineNote(float seconds) {
    // A 50 Hz four-cylinder note in whole seconds (whole cycles); the source's pitch follows the engine speed.
    auto s = silence(std::max(1.0f, std::round(seconds)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        float v = 0;
        const float gains[] = {1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f};
        for (int h = 0; h < 7; ++h) v += gains[h] * std::sin(kTwoPi * 50.0f * static_cast<float>(h + 1) * t + 0.7f * h);
        // Firing pulses: a slight throb at twice the base note.
        v *= 0.8f + 0.2f * std::sin(kTwoPi * 100.0f * t);
        s[i] = v;
    }
    normalise(s, 0.5f);
    return s;
}

std::vector<float> hitThud(float seconds) {
    // A dull body knock: a low thump falling in pitch under a short burst of crunch.
    auto s = silence(seconds);
    Noise noise;
    float crunch = 0;
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = timeOf(i);
        phase += kTwoPi * (70.0f + 90.0f * std::exp(-t * 25.0f)) / kSampleRate;
        crunch += 0.3f * (noise.next() - crunch);
        s[i] = std::sin(phase) * std::exp(-t * 9.0f) + 0.6f * crunch * std::exp(-t * 30.0f);
    }
    normalise(s, 0.9f);
    return s;
}

constexpr float kSensorPitch = 2100.0f;  // a whole number of cycles in every whole second

std::vector<float> sensorBeep(float seconds) {
    // The parking sensor's short beep: a pure high note with soft edges.
    auto s = silence(seconds);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(kTwoPi * kSensorPitch * timeOf(i));
    fadeEdges(s, 0.005f, 0.015f);
    return s;
}

std::vector<float> sensorTone(float seconds) {
    // The same note held: whole cycles, so the loop joins without a click.
    auto s = silence(std::max(1.0f, std::round(seconds)));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.4f * std::sin(kTwoPi * kSensorPitch * timeOf(i));
    return s;
}

}  // namespace

AudioClip synthesise(std::string_view name) {
    AudioClip clip;
    clip.name = std::string(name);
    clip.sampleRate = kSampleRate;
    float seconds = 0;
    for (const StandardClip& c : kStandardClips)
        if (name == c.name) seconds = c.duration;
    if (seconds <= 0) return clip;
    clip.duration = seconds;
    bool loops = false;
    if (name == "ring_ding") clip.samples = ringDing(seconds);
    else if (name == "star") clip.samples = starReveal(seconds);
    else if (name == "click") clip.samples = buttonClick(seconds);
    else if (name == "car_alarm") { clip.samples = carAlarm(seconds); loops = true; }
    else if (name == "barrier_gate") clip.samples = barrierGate(seconds);
    else if (name == "turntable") { clip.samples = turntable(seconds); loops = true; }
    else if (name == "rock_fall") clip.samples = rockFall(seconds);
    else if (name == "hit_thud") clip.samples = hitThud(seconds);
    else if (name == "engine") { clip.samples = engineNote(seconds); loops = true; }
    else if (name == "rotor") { clip.samples = rotor(seconds); loops = true; }
    else if (name == "sensor_beep") clip.samples = sensorBeep(seconds);
    else if (name == "sensor_tone") { clip.samples = sensorTone(seconds); loops = true; }
    if (!loops && !clip.samples.empty()) fadeEdges(clip.samples, 0.0f, 0.01f);
    clip.duration = static_cast<float>(clip.samples.size()) / kSampleRate;
    return clip;
}

std::vector<AudioClip> synthesiseGameSounds() {
    std::vector<AudioClip> all;
    for (const StandardClip& c : kStandardClips) all.push_back(synthesise(c.name));
    return all;
}

}  // namespace eng::sdl
