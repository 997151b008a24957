/*
 * Describes the reverb's stored settings and turns a preset's bytes into calls on the engine.
 * applyReverbPreset first decodes the 26 values into one array and their scaled forms into a
 * second, then passes each setter the form it takes. The table's row order is the storage order,
 * so a row's index is also its value's place in the preset and the index used in the setter calls;
 * these have to change together. Rows 19 to 25 are decoded too but reach no setter.
 */
#include "reverb/ReverbParameterTable.h"

#include "reverb/AlgorithmicReverb.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// For a bypass row 0 means not bypassed, so "Enabled" comes first; bypassChoices words the same
// two states as "Off" and "On".
const char* const switchChoices[] = { "Enabled", "Disabled" };
// In the order of EqFilterType, since the chosen number is cast to it: 2 is both PEAK and peakEq.
const char* const eqTypeChoices[] = { "HIGH_PASS", "LOW SHELF", "PEAK", "HIGH SHELF", "LOW PASS" };
const char* const roomChoices[] = { "Type One", "Type Two", "Type Three" };
const char* const bypassChoices[] = { "Off", "On" };

constexpr auto floatRow = ParameterDescriptor::floatType;
constexpr auto intRow = ParameterDescriptor::intType;
constexpr auto switchRow = ParameterDescriptor::boolType;

// Value i starts at byte 16 + 4 * i, so the last one, 25, covers bytes 116 to 119 and a full set
// needs 120 bytes.
constexpr size_t valuesOffset = 16;

/** The whole number a float names, or -1 (no valid type or room) when it is
    NaN or beyond the range of an int. */
template <typename Rounding>
int toWholeNumber (float value, Rounding round) noexcept
{
    // Casting a float beyond the range of an int is undefined, so the range is tested first, and
    // NaN fails both comparisons. The upper bound is strict because 2147483648 is a float but
    // already one too many for an int.
    const float whole = round (value);
    return (whole >= -2147483648.0f && whole < 2147483648.0f) ? (int) whole : -1;
}

int roundHalfToEven (float value) noexcept
{
    // nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5
    // gives 4.
    return toWholeNumber (value, [] (float v) { return std::nearbyint (v); });
}

int truncateTowardZero (float value) noexcept
{
    return toWholeNumber (value, [] (float v) { return std::trunc (v); });
}
} // namespace

// Default values play no part in the reverb; each row's is its minimum.
const ParameterDescriptor reverbParameterTable[numReverbParameters] = {
    { 0, floatRow, 0.0f, 300.0f, 0.0f, "Pre-Delay", "ms", "Pre-Delay time", nullptr },
    { 1, switchRow, 0, 1, 0, "Pre EQ Bypass On/Off", "", "Pre EQ Bypass", switchChoices },
    { 2, intRow, 0, 4, 0, "Pre EQ Type", "", "", eqTypeChoices },
    { 3, floatRow, 20.0f, 20000.0f, 20.0f, "Pre EQ Freq", "Hz", "", nullptr },
    { 4, floatRow, 0.1f, 5.0f, 0.1f, "Pre EQ Q Factor", "", "", nullptr },
    { 5, floatRow, -16.0f, 16.0f, -16.0f, "Pre EQ Gain", "dB", "", nullptr },
    { 6, switchRow, 0, 1, 0, "Post EQ Bypass On/Off", "", "Post EQ Bypass", switchChoices },
    { 7, intRow, 0, 4, 0, "Post EQ Type", "", "", eqTypeChoices },
    { 8, floatRow, 20.0f, 20000.0f, 20.0f, "Post EQ Freq", "Hz", "", nullptr },
    { 9, floatRow, 0.1f, 5.0f, 0.1f, "Post EQ Q Factor", "", "", nullptr },
    { 10, floatRow, -16.0f, 16.0f, -16.0f, "Post EQ Gain", "dB", "", nullptr },
    { 11, floatRow, 0.0f, 25.0f, 0.0f, "Decay", "s", "Decay time", nullptr },
    { 12, floatRow, 20.0f, 20000.0f, 20.0f, "Damping", "Hz", "Damping", nullptr },
    { 13, floatRow, 0.0f, 100.0f, 0.0f, "Diffusion", "%", "Diffusion amount", nullptr },
    { 14, floatRow, 0.0f, 100.0f, 0.0f, "Spread", "%", "Spread amount", nullptr },
    { 15, floatRow, 0.05f, 1.0f, 0.05f, "Mod Rate", "Hz", "Modulation rate", nullptr },
    { 16, floatRow, 0.0f, 100.0f, 0.0f, "Mod Depth", "%", "Modulation depth", nullptr },
    { 17, intRow, 0, 2, 0, "Reverb Type", "", "", roomChoices },
    { 18, floatRow, 0.0f, 100.0f, 0.0f, "ER/LR Mix", "%", "Early/Late reflections mix", nullptr },
    { 19, floatRow, 0.0f, 100.0f, 0.0f, "Dry", "%", "Dry mix", nullptr },
    { 20, floatRow, 0.0f, 100.0f, 0.0f, "Wet", "%", "Wet mix", nullptr },
    { 21, switchRow, 0, 1, 0, "Ducker On/Off", "", "Ducker On/Off", switchChoices },
    { 22, floatRow, -96.0f, 0.0f, -96.0f, "Ducker Threshold", "dB", "Ducker threshold", nullptr },
    { 23, floatRow, 0.1f, 200.0f, 0.1f, "Ducker Attack", "ms", "Ducker attack", nullptr },
    { 24, floatRow, 1.0f, 800.0f, 1.0f, "Ducker Release", "ms", "Ducker release", nullptr },
    { 25, switchRow, 0, 1, 0, "Bypass On/Off", "", "Bypass on/off", bypassChoices },
};

void applyReverbPreset (AlgorithmicReverb& reverb, const void* data, size_t numBytes)
{
    std::array<float, numReverbParameters> stored {};
    std::array<float, numReverbParameters> scaled {};

    // With a size of 0 no offset passes the test in the loop, so a null pointer is not read and
    // the setters still run, with every stored value at 0.
    if (data == nullptr)
        numBytes = 0;

    const auto* bytes = static_cast<const unsigned char*> (data);

    for (int i = 0; i < numReverbParameters; ++i)
    {
        // A value that does not lie wholly inside the data reads as 0, its
        // row's minimum. The values are stored little-endian.
        const size_t offset = valuesOffset + 4 * (size_t) i;
        if (offset + 4 <= numBytes)
        {
            // Shifts give the same number on a host of either byte order and need no alignment.
            // The cast before the shift by 24 keeps a byte of 128 or more out of an int's sign
            // bit.
            const uint32_t bits = (uint32_t) bytes[offset] | ((uint32_t) bytes[offset + 1] << 8)
                                | ((uint32_t) bytes[offset + 2] << 16) | ((uint32_t) bytes[offset + 3] << 24);
            std::memcpy (&stored[(size_t) i], &bits, sizeof (float));
        }

        scaled[(size_t) i] = reverbParameterTable[i].denormalise (stored[(size_t) i]);
    }

    // Diffusion, spread, modulation depth, the mix and the switches take the
    // stored 0 to 1 value itself; their 0 to 100 % is only for display.
    reverb.setPreEq (stored[1] > 0.5f, (EqFilterType) roundHalfToEven (scaled[2]), scaled[3], scaled[4], scaled[5]);
    reverb.setPreDelay (scaled[0]);
    reverb.setDecayTime (scaled[11]);
    reverb.setDiffusion (stored[13]);
    reverb.setSpread (stored[14]);
    reverb.setDamping (scaled[12]);
    reverb.setModulationRate (scaled[15]);
    reverb.setModulationDepth (stored[16]);
    // As for the first equaliser, a stored switch value of exactly 0.5 counts as off, and so does
    // NaN.
    reverb.setPostEq (stored[6] > 0.5f, (EqFilterType) roundHalfToEven (scaled[7]), scaled[8], scaled[9], scaled[10]);
    reverb.setEarlyLateMix (stored[18]);
    // The room drops its fraction where the filter types round: a scaled 1.6 gives room 1 but
    // would give filter type 2.
    reverb.setReverbType ((RoomType) truncateTowardZero (scaled[17]));
}
