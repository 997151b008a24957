/*
 * Builds the complete file image in memory, header first and then the samples interleaved frame by
 * frame, and passes it to writeBytes in one go. The numeric header fields and the samples all go
 * through the same byte-by-byte append, so the output does not depend on the machine's byte order.
 */
#include "WavWriter.h"
#include "Dsp.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace samplegen
{

namespace
{
    void appendLittleEndian (std::vector<unsigned char>& out, uint32_t value, int numBytes)
    {
        for (int i = 0; i < numBytes; ++i)
            out.push_back ((unsigned char) ((value >> (8 * i)) & 0xff));
    }

    void appendTag (std::vector<unsigned char>& out, const char* tag)
    {
        out.insert (out.end(), tag, tag + 4);
    }

    int32_t toPcm24 (double x)
    {
        // Full scale is 2^23 - 1, so 1.0 gives 8388607 and -1.0 gives -8388607. The limits are
        // applied while the value is still a double, because converting an out-of-range double to
        // int32_t is undefined.
        const double scaled = std::nearbyint (x * 8388607.0);
        if (scaled > 8388607.0)
            return 8388607;
        if (scaled < -8388608.0)
            return -8388608;
        return (int32_t) scaled;
    }
}

bool writeWav24 (const std::string& path, const std::vector<std::vector<double>>& channels)
{
    if (channels.empty())
        return false;

    const auto numChannels = (uint32_t) channels.size();
    const auto numFrames = (uint32_t) channels.front().size();

    // The sample loop below uses one frame index for all channels, so a shorter one would be read
    // past its end.
    for (const auto& channel : channels)
        if (channel.size() != numFrames)
            return false;

    const uint32_t bytesPerFrame = 3 * numChannels;
    const uint32_t dataBytes = bytesPerFrame * numFrames;

    std::vector<unsigned char> out;
    out.reserve (44 + dataBytes);
    appendTag (out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes, plus the
    // samples.
    appendLittleEndian (out, 36 + dataBytes, 4);
    appendTag (out, "WAVE");
    appendTag (out, "fmt ");
    appendLittleEndian (out, 16, 4);
    appendLittleEndian (out, 1, 2);                             // PCM
    appendLittleEndian (out, numChannels, 2);
    appendLittleEndian (out, (uint32_t) sampleRate, 4);
    appendLittleEndian (out, (uint32_t) sampleRate * bytesPerFrame, 4);
    appendLittleEndian (out, bytesPerFrame, 2);
    appendLittleEndian (out, 24, 2);
    appendTag (out, "data");
    appendLittleEndian (out, dataBytes, 4);

    for (uint32_t frame = 0; frame < numFrames; ++frame)
        for (const auto& channel : channels)
            appendLittleEndian (out, (uint32_t) toPcm24 (channel[frame]), 3);

    return writeBytes (path, out);
}

bool writeBytes (const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    return (bool) file;
}

} // namespace samplegen
