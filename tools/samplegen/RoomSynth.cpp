#include "RoomSynth.h"
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace samplegen
{

namespace
{
    constexpr double speedOfSound = 343.0;

    // The direct sound reaches the nearer microphone here, leaving room for
    // the interpolation kernel's left half.
    constexpr double firstArrivalFrames = 24.0;

    constexpr int kernelHalfWidth = 12;

    /** Adds a band-limited impulse at a fractional position: a Hann-windowed
        sinc, so arrival times between samples keep their exact delays. */
    void addImpulse (std::vector<double>& out, double position, double gain)
    {
        const auto centre = (long) std::floor (position);

        for (long k = centre - kernelHalfWidth + 1; k <= centre + kernelHalfWidth; ++k)
        {
            if (k < 0 || k >= (long) out.size())
                continue;

            const double x = (double) k - position;
            const double sinc = std::fabs (x) < 1.0e-12 ? 1.0 : std::sin (pi * x) / (pi * x);
            const double window = 0.5 * (1.0 + std::cos (pi * x / (double) kernelHalfWidth));
            out[(size_t) k] += gain * sinc * window;
        }
    }

    /** Zero-phase one-pole low-pass (forward, then backward), so a filtered
        reflection keeps its arrival time. */
    void smoothInPlace (std::vector<double>& signal, double cutoffHz)
    {
        OnePoleLowPass forward (cutoffHz);
        for (double& x : signal)
            x = forward.process (x);

        OnePoleLowPass backward (cutoffHz);
        for (auto it = signal.rbegin(); it != signal.rend(); ++it)
            *it = backward.process (*it);
    }

    /** Image-source position along one axis (Allen and Berkley): index n,
        mirror p; the wave bounced |2n - p| times on that axis's walls. */
    double imageCoordinate (double source, double size, int n, int p)
    {
        return (p == 0 ? source : -source) + 2.0 * n * size;
    }

    /** Direct sound and early reflections for one microphone, each bounce
        order low-passed a little more than the one before. */
    std::vector<double> renderEarly (const RoomSpec& spec, const std::array<double, 3>& microphone, double referenceDistance)
    {
        const size_t frames = (size_t) spec.frames;
        std::vector<std::vector<double>> byOrder ((size_t) spec.maxReflectionOrder + 1, std::vector<double> (frames, 0.0));
        const int range = spec.maxReflectionOrder;

        for (int nx = -range; nx <= range; ++nx)
        for (int px = 0; px <= 1; ++px)
        for (int ny = -range; ny <= range; ++ny)
        for (int py = 0; py <= 1; ++py)
        for (int nz = -range; nz <= range; ++nz)
        for (int pz = 0; pz <= 1; ++pz)
        {
            const int order = std::abs (2 * nx - px) + std::abs (2 * ny - py) + std::abs (2 * nz - pz);
            if (order > spec.maxReflectionOrder)
                continue;

            const double dx = imageCoordinate (spec.source[0], spec.size[0], nx, px) - microphone[0];
            const double dy = imageCoordinate (spec.source[1], spec.size[1], ny, py) - microphone[1];
            const double dz = imageCoordinate (spec.source[2], spec.size[2], nz, pz) - microphone[2];
            const double distance = std::sqrt (dx * dx + dy * dy + dz * dz);
            const double delaySeconds = (distance - referenceDistance) / speedOfSound;

            if (delaySeconds > spec.earlySeconds)
                continue;

            const double gain = referenceDistance / distance * std::pow (spec.wallReflection, order);
            addImpulse (byOrder[(size_t) order], firstArrivalFrames + delaySeconds * sampleRate, gain);
        }

        std::vector<double> early (frames, 0.0);

        for (size_t order = 0; order < byOrder.size(); ++order)
        {
            if (order > 0)
                smoothInPlace (byOrder[order], spec.brightnessHz * std::pow (0.7, (double) (order - 1)));

            for (size_t i = 0; i < frames; ++i)
                early[i] += byOrder[order][i];
        }

        return early;
    }

    /** Diffuse tail for one microphone: noise of its own under an
        exponential decay, through a low-pass whose cutoff falls as the tail
        goes on. Air and walls absorb highs faster than lows, so the higher a
        frequency, the sooner it passes the cutoff and the faster it dies. */
    std::vector<double> renderTail (const RoomSpec& spec, Random& random)
    {
        const size_t frames = (size_t) spec.frames;
        const double decayPerFrame = std::exp (-std::log (1000.0) / (spec.tailDecaySeconds * sampleRate));
        double envelope = 1.0;
        double stage1 = 0.0, stage2 = 0.0;
        std::vector<double> tail (frames, 0.0);

        for (size_t i = 0; i < frames; ++i)
        {
            const double t = ((double) i - firstArrivalFrames) / sampleRate;
            const double cutoff = spec.tailBrightnessHz * std::pow (0.5, std::max (0.0, t) / spec.tailDarkeningSeconds);
            const double coefficient = 1.0 - std::exp (-twoPi * cutoff / sampleRate);

            // Two one-pole stages: 12 dB per octave above the cutoff.
            stage1 += coefficient * (random.nextGaussian() - stage1);
            stage2 += coefficient * (stage1 - stage2);

            // The tail builds up from the direct sound on, as reflections
            // multiply; before that only the early reflections are heard.
            const double build = t <= 0.0 ? 0.0 : 1.0 - std::exp (-t / spec.tailBuildSeconds);
            tail[i] = stage2 * envelope * build;
            envelope *= decayPerFrame;
        }

        return tail;
    }

    double energyOf (const std::vector<double>& signal)
    {
        double sum = 0.0;
        for (double x : signal)
            sum += x * x;
        return sum;
    }
}

std::array<std::vector<double>, 2> synthesiseRoom (const RoomSpec& spec, unsigned seed)
{
    const double half = spec.microphoneSpacing / 2.0;
    const std::array<std::array<double, 3>, 2> microphones {{
        { spec.listener[0] - half, spec.listener[1], spec.listener[2] },
        { spec.listener[0] + half, spec.listener[1], spec.listener[2] } }};

    // Delays count from the nearer microphone's direct path.
    double referenceDistance = 1.0e9;
    for (const auto& mic : microphones)
    {
        const double dx = spec.source[0] - mic[0], dy = spec.source[1] - mic[1], dz = spec.source[2] - mic[2];
        referenceDistance = std::min (referenceDistance, std::sqrt (dx * dx + dy * dy + dz * dz));
    }

    std::array<std::vector<double>, 2> channels;
    const double tailGain = decibelsToGain (-spec.directToReverberantDb);

    for (size_t c = 0; c < 2; ++c)
    {
        Random random (seed * 2 + (unsigned) c);
        auto early = renderEarly (spec, microphones[c], referenceDistance);
        auto tail = renderTail (spec, random);

        // Scale the tail against the direct sound's energy (one unit
        // impulse at the reference distance).
        scale (tail, tailGain / std::sqrt (energyOf (tail)));

        channels[c].resize ((size_t) spec.frames);
        for (size_t i = 0; i < channels[c].size(); ++i)
            channels[c][i] = early[i] + tail[i];

        fadeOutTail (channels[c], (size_t) (0.03 * sampleRate));
    }

    return channels;
}

double correlation (const std::vector<double>& a, const std::vector<double>& b, size_t start)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = start; i < a.size() && i < b.size(); ++i)
    {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt (aa * bb) : 0.0;
}

} // namespace samplegen
