/*
 * Writes and reads 32-bit float WAV files through a byte buffer holding the whole file. The writer
 * lays out fixed fmt, fact and data chunks after the RIFF header. The reader walks whatever chunks
 * it finds, skips unknown ones and stops at the first data chunk.
 */
#include "WavWriter.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace vsthost
{
namespace
{
constexpr uint16_t formatIeeeFloat = 3;

void put16 (std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back ((uint8_t) value);
    out.push_back ((uint8_t) (value >> 8));
}

void put32 (std::vector<uint8_t>& out, uint32_t value)
{
    // Low half first gives little-endian order: 0x12345678 becomes 78 56 34 12.
    put16 (out, value & 0xffff);
    put16 (out, value >> 16);
}

void putTag (std::vector<uint8_t>& out, const char* tag)
{
    out.insert (out.end(), tag, tag + 4);
}

uint32_t get32 (const uint8_t* p) { return (uint32_t) p[0] | (uint32_t) p[1] << 8 | (uint32_t) p[2] << 16 | (uint32_t) p[3] << 24; }
uint16_t get16 (const uint8_t* p) { return (uint16_t) (p[0] | p[1] << 8); }
} // namespace

bool writeFloatWav (const std::string& path, const std::vector<std::vector<float>>& channels, double sampleRate)
{
    const auto numChannels = (uint32_t) channels.size();
    const auto numFrames = (uint32_t) (channels.empty() ? 0 : channels[0].size());
    const uint32_t dataBytes = numFrames * numChannels * 4;

    std::vector<uint8_t> out;
    putTag (out, "RIFF");
    // Counts everything after this field: two channels of 100 frames make 800 data bytes, so 848
    // here and 856 in the file.
    put32 (out, 4 + (8 + 16) + (8 + 4) + (8 + dataBytes));
    putTag (out, "WAVE");
    putTag (out, "fmt ");
    put32 (out, 16);
    put16 (out, formatIeeeFloat);
    put16 (out, numChannels);
    put32 (out, (uint32_t) sampleRate);
    put32 (out, (uint32_t) sampleRate * numChannels * 4);
    put16 (out, numChannels * 4);
    put16 (out, 32);
    putTag (out, "fact");
    put32 (out, 4);
    put32 (out, numFrames);
    putTag (out, "data");
    put32 (out, dataBytes);

    // Samples are interleaved, one per channel for each frame. The frame count comes from the
    // first channel, so no other may be shorter.
    for (uint32_t frame = 0; frame < numFrames; ++frame)
        for (const auto& channel : channels)
        {
            uint32_t bits;
            std::memcpy (&bits, &channel[frame], 4);
            put32 (out, bits);
        }

    std::ofstream file (path, std::ios::binary);
    file.write (reinterpret_cast<const char*> (out.data()), (std::streamsize) out.size());
    return file.good();
}

bool readFloatWav (const std::string& path, std::vector<std::vector<float>>& channels, double& sampleRate)
{
    std::ifstream file (path, std::ios::binary);
    std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
        return false;

    uint16_t numChannels = 0, format = 0, bits = 0;
    for (size_t pos = 12; pos + 8 <= bytes.size();)
    {
        const uint8_t* chunk = bytes.data() + pos;
        // Held in 64 bits so that the bounds check below cannot wrap on a huge declared size.
        const uint64_t size = get32 (chunk + 4);
        if (pos + 8 + size > bytes.size())
            return false;

        if (std::memcmp (chunk, "fmt ", 4) == 0 && size >= 16)
        {
            format = get16 (chunk + 8);
            numChannels = get16 (chunk + 10);
            sampleRate = get32 (chunk + 12);
            bits = get16 (chunk + 22);
        }
        else if (std::memcmp (chunk, "data", 4) == 0)
        {
            // The fmt chunk has to come before the data; without it format is still 0 and the file
            // is refused.
            if (format != formatIeeeFloat || bits != 32 || numChannels == 0)
                return false;

            // Rounds down, so an incomplete last frame is dropped: 20 bytes of stereo give 2
            // frames.
            const size_t numFrames = (size_t) size / (4u * numChannels);
            channels.assign (numChannels, std::vector<float> (numFrames));
            for (size_t frame = 0; frame < numFrames; ++frame)
                for (size_t c = 0; c < numChannels; ++c)
                    std::memcpy (&channels[c][frame], chunk + 8 + (frame * numChannels + c) * 4, 4);
            return true;
        }

        // Chunks are padded to even length and the size omits the pad byte: a size of 5 advances
        // 14 bytes.
        pos += 8 + size + (size & 1);
    }

    return false;
}

} // namespace vsthost
