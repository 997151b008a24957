#pragma once

// Small, deterministic signal helpers for the generators. Everything runs in
// double precision with no library randomness, so the same build always
// writes the same bytes.

#include <cmath>
#include <cstdint>
#include <vector>

namespace samplegen
{

constexpr double sampleRate = 44100.0;
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

inline double noteFrequency (int midiNote)
{
    return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
}

inline double decibelsToGain (double decibels)
{
    return std::pow (10.0, decibels / 20.0);
}

/** xorshift64*: a fixed, portable noise source; each seed gives its own
    independent sequence. */
class Random
{
public:
    explicit Random (uint64_t seed) : state (seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

    /** Uniform in [0, 1). */
    double nextUnit()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return (double) ((state * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
    }

    /** Uniform in [-1, 1). */
    double nextBipolar() { return nextUnit() * 2.0 - 1.0; }

    /** Roughly Gaussian, unit variance: the sum of four uniforms. */
    double nextGaussian()
    {
        double sum = 0.0;
        for (int i = 0; i < 4; ++i)
            sum += nextBipolar();
        return sum * std::sqrt (3.0 / 4.0);
    }

private:
    uint64_t state;
};

/** One-pole low-pass; its complement (input minus output) is the matching
    high-pass, so bands split with it add back to the input exactly. */
class OnePoleLowPass
{
public:
    explicit OnePoleLowPass (double cutoffHz)
        : coefficient (1.0 - std::exp (-twoPi * cutoffHz / sampleRate)) {}

    double process (double x)
    {
        state += coefficient * (x - state);
        return state;
    }

private:
    double coefficient;
    double state = 0.0;
};

/** Direct-form-I biquad with the usual cookbook designs. */
class Biquad
{
public:
    static Biquad bandPass (double frequency, double q)
    {
        const double w = twoPi * frequency / sampleRate;
        const double alpha = std::sin (w) / (2.0 * q);
        return { alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * std::cos (w), 1.0 - alpha };
    }

    static Biquad highPass (double frequency, double q)
    {
        const double w = twoPi * frequency / sampleRate;
        const double alpha = std::sin (w) / (2.0 * q);
        const double c = std::cos (w);
        return { (1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha };
    }

    static Biquad highShelf (double frequency, double q, double gainDb)
    {
        const double a = std::pow (10.0, gainDb / 40.0);
        const double w = twoPi * frequency / sampleRate;
        const double alpha = std::sin (w) / (2.0 * q);
        const double c = std::cos (w);
        const double s = 2.0 * std::sqrt (a) * alpha;
        return { a * ((a + 1.0) + (a - 1.0) * c + s),
                 -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
                 a * ((a + 1.0) + (a - 1.0) * c - s),
                 (a + 1.0) - (a - 1.0) * c + s,
                 2.0 * ((a - 1.0) - (a + 1.0) * c),
                 (a + 1.0) - (a - 1.0) * c - s };
    }

    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    Biquad (double nb0, double nb1, double nb2, double na0, double na1, double na2)
        : b0 (nb0 / na0), b1 (nb1 / na0), b2 (nb2 / na0), a1 (na1 / na0), a2 (na2 / na0) {}

    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

/** Fades the last `frames` samples out with a half cosine, ending at 0. */
inline void fadeOutTail (std::vector<double>& signal, size_t frames)
{
    const size_t n = signal.size();
    frames = frames < n ? frames : n;

    for (size_t i = 0; i < frames; ++i)
    {
        const double position = (double) (i + 1) / (double) frames;
        signal[n - frames + i] *= 0.5 * (1.0 + std::cos (pi * position));
    }
}

inline double peakOf (const std::vector<double>& signal)
{
    double peak = 0.0;
    for (double x : signal)
        peak = std::fabs (x) > peak ? std::fabs (x) : peak;
    return peak;
}

inline void scale (std::vector<double>& signal, double gain)
{
    for (double& x : signal)
        x *= gain;
}

} // namespace samplegen
