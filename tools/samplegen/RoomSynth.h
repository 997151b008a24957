#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace samplegen
{

/** A rectangular room measured with two omni microphones side by side. */
struct RoomSpec
{
    const char* fileName;
    int frames;
    std::array<double, 3> size;          // metres: width, length, height
    std::array<double, 3> source;        // metres, inside the room
    std::array<double, 3> listener;      // centre between the two microphones
    double microphoneSpacing;            // metres, along the width
    double wallReflection;               // pressure reflection factor per bounce
    int maxReflectionOrder;
    double earlySeconds;                 // reflections later than this are left to the tail
    double brightnessHz;                 // low-pass of a first-order reflection
    double tailDecaySeconds;             // T60 of the tail's lows
    double tailBrightnessHz;             // the tail's low-pass cutoff at the start
    double tailDarkeningSeconds;         // time in which that cutoff halves
    double directToReverberantDb;
    double tailBuildSeconds;
};

/** Left and right impulse responses at unit level, before normalisation. */
std::array<std::vector<double>, 2> synthesiseRoom (const RoomSpec& spec, unsigned seed);

/** Pearson correlation of two equal-length signals from frame `start` on. */
double correlation (const std::vector<double>& a, const std::vector<double>& b, size_t start);

} // namespace samplegen
