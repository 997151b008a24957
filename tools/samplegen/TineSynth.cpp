#include "TineSynth.h"
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace samplegen
{

namespace
{
    // Frequencies of the first bending modes of a beam clamped at one end,
    // relative to the fundamental: (beta_n / beta_1)^2.
    constexpr std::array<double, 4> bendingModeRatios { 1.0, 6.2669, 17.5475, 34.3861 };

    // Above this the partials add only hiss to the tine; they are dropped.
    constexpr double highestPartialHz = 17500.0;

    /** A decaying sinusoid; the onset ramp brings it in without a jump. */
    struct Partial
    {
        double frequency;
        double amplitude;
        double decaySeconds;
        double phase;
    };

    /** Decay time (e^-1) of the fundamental's long ring: it falls 80 dB
        over the file, so the file ends in silence. */
    double ringSeconds (double fileSeconds)
    {
        return fileSeconds / std::log (decibelsToGain (80.0));
    }

    /** The level of the fundamental: a quick initial drop while the tine
        hands energy to the comb's base, then the long ring. */
    double fundamentalEnvelope (double t, double fileSeconds)
    {
        return 0.3 * std::exp (-t / 0.16) + 0.7 * std::exp (-t / ringSeconds (fileSeconds));
    }

    /** How long a bending mode rings: steel loses energy faster the
        higher it vibrates. A decay time, e^-1, in seconds. */
    double bendingModeDecay (double frequency)
    {
        return 0.11 * std::pow (1840.0 / frequency, 0.7);
    }

    std::vector<Partial> makeBendingModes (double f0, double fileSeconds, Random& random)
    {
        constexpr std::array<double, 4> startLevels { 1.0, 0.5, 0.25, 0.14 };
        std::vector<Partial> partials;

        for (size_t mode = 1; mode < bendingModeRatios.size(); ++mode)
        {
            // Tuning the tine by grinding moves its upper modes a little off
            // the ideal beam's ratios, differently for every tine.
            const double ratio = bendingModeRatios[mode] * (1.0 + 0.012 * random.nextBipolar());
            const double frequency = f0 * ratio;

            if (frequency > highestPartialHz)
                break;

            // Very high modes are tamed so the top tines do not whistle.
            const double tilt = 1.0 / (1.0 + std::pow (frequency / 9000.0, 2.0));
            const double amplitude = startLevels[mode] * tilt;
            const double decay = bendingModeDecay (frequency);

            // Each bending mode is split into two close modes (the tine bends
            // a little differently across its width), which beat: the
            // shimmer of the upper partials.
            const double split = 1.0 + 0.00045 * (2.0 + random.nextUnit());
            partials.push_back ({ frequency, amplitude * 0.62, decay, twoPi * random.nextUnit() });
            partials.push_back ({ frequency * split, amplitude * 0.38, decay * 0.9, twoPi * random.nextUnit() });
        }

        // A faint second harmonic: the tine's swing is not quite symmetric.
        partials.push_back ({ 2.0 * f0, 0.035, ringSeconds (fileSeconds) * 0.45, 0.0 });
        return partials;
    }

    /** The pin releasing the tine: a few milliseconds of bright noise. */
    std::vector<double> makePluckClick (double f0, size_t frames, Random& random)
    {
        std::vector<double> click (frames, 0.0);
        const double centre = std::clamp (f0 * 6.0, 2500.0, 7500.0);
        auto bandPass = Biquad::bandPass (centre, 0.9);
        auto highPass = Biquad::highPass (900.0, 0.707);
        const size_t clickFrames = std::min (frames, (size_t) (0.03 * sampleRate));

        for (size_t i = 0; i < clickFrames; ++i)
        {
            const double t = (double) i / sampleRate;
            const double excitation = random.nextBipolar() * std::exp (-t / 0.0025);
            click[i] = 1.6 * highPass.process (bandPass.process (excitation));
        }

        return click;
    }

    /** The comb's base answering the pluck: a short wooden knock. */
    double baseKnock (double t, double phaseOffset)
    {
        constexpr std::array<double, 3> frequencies { 470.0, 1260.0, 2870.0 };
        constexpr std::array<double, 3> decays { 0.011, 0.0075, 0.0045 };
        constexpr std::array<double, 3> levels { 0.08, 0.06, 0.04 };
        double sum = 0.0;

        for (size_t i = 0; i < frequencies.size(); ++i)
            sum += levels[i] * std::exp (-t / decays[i]) * std::sin (twoPi * frequencies[i] * t + phaseOffset * (double) (i + 1));

        return sum;
    }

    /** Raised-cosine onset over the first millisecond: the pin lets go fast
        but not in zero time. */
    double onsetRamp (double t)
    {
        constexpr double rampSeconds = 0.001;
        return t >= rampSeconds ? 1.0 : 0.5 * (1.0 - std::cos (pi * t / rampSeconds));
    }

    void removeDc (std::vector<double>& signal)
    {
        // A gentle 12 Hz high-pass: far below the lowest tine, it only takes
        // out the offset left by the decaying partials.
        const double r = std::exp (-twoPi * 12.0 / sampleRate);
        double previousIn = 0.0, previousOut = 0.0;

        for (double& x : signal)
        {
            const double y = x - previousIn + r * previousOut;
            previousIn = x;
            previousOut = y;
            x = y;
        }
    }
}

std::vector<double> synthesiseTine (const TineSpec& spec, unsigned seed)
{
    Random random (seed);
    const double f0 = noteFrequency (spec.rootNote);
    const auto frames = (size_t) spec.frames;
    const double fileSeconds = (double) frames / sampleRate;

    const auto partials = makeBendingModes (f0, fileSeconds, random);
    const auto click = makePluckClick (f0, frames, random);
    const double knockPhase = twoPi * random.nextUnit();

    // A slow, shallow swell on the fundamental, as the tine beats against
    // its neighbours on the comb.
    const double shimmerRate = 3.2 + 1.6 * random.nextUnit();
    const double shimmerPhase = twoPi * random.nextUnit();

    std::vector<double> signal (frames, 0.0);

    for (size_t i = 0; i < frames; ++i)
    {
        const double t = (double) i / sampleRate;
        const double shimmer = 1.0 + 0.045 * std::sin (twoPi * shimmerRate * t + shimmerPhase) * std::min (1.0, t / 0.25);
        double tone = fundamentalEnvelope (t, fileSeconds) * shimmer * std::sin (twoPi * f0 * t);

        for (const auto& p : partials)
            tone += p.amplitude * std::exp (-t / p.decaySeconds) * std::sin (twoPi * p.frequency * t + p.phase);

        signal[i] = onsetRamp (t) * tone + click[i] + baseKnock (t, knockPhase);
    }

    removeDc (signal);
    fadeOutTail (signal, (size_t) (0.12 * sampleRate));
    return signal;
}

double attackLoudness (const std::vector<double>& signal)
{
    // The two K-weighting stages: the head's high shelf and a low cut.
    auto shelf = Biquad::highShelf (1681.974450955533, 0.7071752369554196, 3.999843853973347);
    auto lowCut = Biquad::highPass (38.13547087602444, 0.5003270373238773);
    const size_t frames = std::min (signal.size(), (size_t) (0.4 * sampleRate));
    double sum = 0.0;

    for (size_t i = 0; i < frames; ++i)
    {
        const double y = lowCut.process (shelf.process (signal[i]));
        sum += y * y;
    }

    return frames > 0 ? std::sqrt (sum / (double) frames) : 0.0;
}

} // namespace samplegen
