#pragma once

// Measures of rendered audio that the end-to-end tests judge notes by.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace audiocheck
{
/** Power of one frequency in a stretch of signal (Goertzel). */
inline double powerAt (const std::vector<float>& signal, size_t from, size_t length, double hz, double rate)
{
    const double coefficient = 2.0 * std::cos (2.0 * 3.14159265358979323846 * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = from; i < std::min (from + length, signal.size()); ++i)
    {
        const double s0 = signal[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

/** The strongest frequency within a major third either side of expectedHz,
    over the stretch from..from + length. */
inline double strongestFrequencyNear (const std::vector<float>& signal, double expectedHz, double rate,
                                      size_t from, size_t length)
{
    double best = 0.0, bestPower = -1.0;
    for (double hz = expectedHz * 0.8; hz < expectedHz * 1.26; hz += 0.25)
    {
        const double power = powerAt (signal, from, length, hz, rate);
        if (power > bestPower)
        {
            bestPower = power;
            best = hz;
        }
    }
    return best;
}

/** The frequency of a MIDI note, A4 = 440 Hz. */
inline double noteHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

/** The sample positions where a new strike begins: the energy of the
    signal's first difference (which the tines' ringing has little of, and a
    strike's click much) in 10 ms windows jumps to several times its mean
    over the 100 ms before. Strikes closer than 150 ms count as one. */
inline std::vector<size_t> findOnsets (const std::vector<float>& signal, double rate)
{
    const auto window = (size_t) (0.010 * rate);
    const size_t history = 10;
    const size_t refractoryWindows = 15;

    std::vector<double> energy;
    for (size_t start = 1; start + window < signal.size(); start += window)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
        {
            const double d = signal[i] - signal[i - 1];
            sum += d * d;
        }
        energy.push_back (sum);
    }

    const double loudest = energy.empty() ? 0.0 : *std::max_element (energy.begin(), energy.end());
    std::vector<size_t> onsets;
    size_t lastOnset = 0;
    for (size_t k = 0; k < energy.size(); ++k)
    {
        double before = 0.0;
        for (size_t h = 1; h <= history; ++h)
            before += k >= h ? energy[k - h] : 0.0;
        before /= (double) history;

        const bool strike = energy[k] > 0.02 * loudest && energy[k] > 4.0 * before;
        if (strike && (onsets.empty() || k - lastOnset >= refractoryWindows))
        {
            onsets.push_back (k * window);
            lastOnset = k;
        }
    }
    return onsets;
}

} // namespace audiocheck
