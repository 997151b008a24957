#pragma once

#include <string>
#include <vector>

namespace samplegen
{

/** Writes channels of equal length as a 24-bit PCM WAV file at 44.1 kHz:
    the plain 44-byte header and nothing else, so the bytes depend only on
    the samples. Values are rounded to the nearest step and limited to the
    24-bit range. Returns false if the file could not be written. */
bool writeWav24 (const std::string& path, const std::vector<std::vector<double>>& channels);

/** Writes raw bytes to a file. Returns false on failure. */
bool writeBytes (const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace samplegen
