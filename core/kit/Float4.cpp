/*
 * Fills Float4 arrays from scalar data and provides the aligned memory behind Float4 buffers.
 */
#include "core/kit/Float4.h"

#include <limits>
#include <new>

void toSplats (const float* values, Float4* out, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        out[i] = splat (values[i]);
}

void interleaveChannels (const float* const* channels, Float4* out, int numChannels, int numSamples) noexcept
{
    // With 2 channels, sample 3 of channel 1 lands in out[7].
    for (int i = 0; i < numSamples; ++i)
        for (int j = 0; j < numChannels; ++j)
            out[i * numChannels + j] = splat (channels[j][i]);
}

// Aligned new and delete must be given the same alignment, so both use this constant.
static constexpr std::align_val_t float4Alignment { alignof (Float4) };

void* allocateAligned (size_t bytes) noexcept
{
    return ::operator new (bytes, float4Alignment, std::nothrow);
}

Float4* allocateFloat4 (size_t count) noexcept
{
    // A count whose byte size would wrap around is refused, not allocated too small.
    if (count > std::numeric_limits<size_t>::max() / sizeof (Float4))
        return nullptr;

    auto* memory = static_cast<Float4*> (allocateAligned (count * sizeof (Float4)));

    if (memory != nullptr)
        for (size_t i = 0; i < count; ++i)
            new (memory + i) Float4();

    return memory;
}

void releaseAligned (void* memory) noexcept
{
    ::operator delete (memory, float4Alignment);
}
