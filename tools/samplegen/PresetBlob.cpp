#include "PresetBlob.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace samplegen
{

namespace
{
    constexpr size_t presetBytes = 137;

    // Normalised 0..1 values, one per row of the reverb's parameter table.
    constexpr std::array<float, 26> presetValues {
        0.06666667f,    // pre-delay: 20 ms
        0.0f,           // pre-EQ active
        0.0f,           // pre-EQ high-pass
        0.011121033f,   // pre-EQ 242 Hz
        0.42307612f,    // pre-EQ Q 2.17
        0.10256411f,    // pre-EQ gain (unused by the high-pass)
        0.0f,           // post-EQ active
        0.75f,          // post-EQ high shelf
        0.13653463f,    // post-EQ 2748 Hz
        0.21794872f,    // post-EQ Q 1.17
        0.25640947f,    // post-EQ -7.8 dB
        0.48353738f,    // decay 12.09 s
        0.12075598f,    // damping 2433 Hz
        1.0f,           // diffusion
        1.0f,           // spread
        0.21249938f,    // modulation rate 0.25 Hz
        0.79749966f,    // modulation depth
        0.0f,           // room type one
        0.83124983f,    // early/late mix
        1.0f,           // dry
        0.7299996f,     // wet
        0.0f,           // ducker off
        0.8727268f,     // ducker threshold
        0.040433794f,   // ducker attack
        0.027272727f,   // ducker release
        0.0f,           // not bypassed
    };

    void appendLittleEndian32 (std::vector<unsigned char>& out, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back ((unsigned char) ((value >> (8 * i)) & 0xff));
    }
}

std::vector<unsigned char> makeReverbPreset()
{
    std::vector<unsigned char> out;
    out.reserve (presetBytes);

    const char magic[] = "nraTks1L";
    out.insert (out.end(), magic, magic + 8);

    const unsigned char versionWord[] = { 0, 0, 0, 1 };
    out.insert (out.end(), versionWord, versionWord + 4);

    appendLittleEndian32 (out, (uint32_t) presetBytes);

    for (float value : presetValues)
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof (bits));
        appendLittleEndian32 (out, bits);
    }

    out.resize (presetBytes, 0);
    return out;
}

} // namespace samplegen
