#pragma once

#include <vector>

namespace samplegen
{

/** The reverb's built-in preset: magic, version word, size, the 26
    normalised settings, zero padding; 137 bytes. */
std::vector<unsigned char> makeReverbPreset();

} // namespace samplegen
