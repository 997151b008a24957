#pragma once

#include <string>
#include <vector>

namespace vsthost
{

/** Writes channels of equal length as a 32-bit float WAV file. */
bool writeFloatWav (const std::string& path, const std::vector<std::vector<float>>& channels, double sampleRate);

/** Reads a WAV file written by writeFloatWav (or any 32-bit float WAV). */
bool readFloatWav (const std::string& path, std::vector<std::vector<float>>& channels, double& sampleRate);

} // namespace vsthost
