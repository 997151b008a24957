#pragma once

#include <vector>

namespace samplegen
{

/** One tine of the comb: its MIDI root note and the length of its file. */
struct TineSpec
{
    const char* fileName;
    int rootNote;
    int frames;
};

/** The struck tine at unit level (before loudness matching): a clamped steel
    tine's bending modes over a short pluck transient and the knock of the
    comb's base, decaying to silence by the last frame. */
std::vector<double> synthesiseTine (const TineSpec& spec, unsigned seed);

/** Loudness of the attack as the ear weighs it: the K-weighted RMS of the
    first 400 ms. */
double attackLoudness (const std::vector<double>& signal);

} // namespace samplegen
