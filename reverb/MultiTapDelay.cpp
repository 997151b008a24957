#include "reverb/MultiTapDelay.h"

#include <algorithm>
#include <cstring>
#include <new>

void MultiTapDelay::setSize (int frames) noexcept
{
    if (buffer != nullptr && frames == size)
    {
        clear();
        return;
    }

    storage.reset();
    buffer = nullptr;
    size = 0;
    tapsMadeForRows = -1;

    if (frames < 1)
        return;

    storage.reset (new (std::nothrow) float[(size_t) frames + (size_t) maxBlock]);

    if (storage == nullptr)
        return;

    buffer = storage.get();
    size = frames;
    clear();
}

void MultiTapDelay::clear() noexcept
{
    if (buffer == nullptr)
        return;

    std::fill (buffer, buffer + size + maxBlock, 0.0f);
    appended = 0;
}

void MultiTapDelay::updateTaps() noexcept
{
    bool same = tapsMadeForRows == tapRows;

    for (int row = 0; same && row < tapRows; ++row)
        same = _mm_movemask_ps (_mm_cmpeq_ps (tapDelays[row].v, tapsMadeFor[row].v)) == 0xf;

    if (same)
        return;

    const Float4 length = splat ((float) size);

    for (int row = 0; row < tapRows; ++row)
    {
        // The clamping of DelayLine4::setDelay: NaN and negative delays read
        // as 0, and a whole part past the length is held at the length.
        Float4 d = zero();
        selectIfLess (d, zero(), tapDelays[row], tapDelays[row]);
        selectIfLessEqual (d, length + 1.0f, d, length);

        const Float4 whole = truncate4 (d);
        alignas (16) float wholes[4];
        _mm_store_ps (wholes, whole.v);

        auto& tap = taps[row];

        for (int k = 0; k < 4; ++k)
        {
            // A circular line's read at whole 0 (or at its length) lands on
            // the frame about to be overwritten, the oldest; the frame before
            // it in the circle is then the newest.
            const int w = (int) wholes[k];
            const bool oldest = w == 0 || w >= size;
            tap.newerAge[k] = oldest ? size : w;
            tap.olderAge[k] = oldest ? 1 : w + 1;
        }

        tap.olderWeight = d - whole;
        tap.newerWeight = one() - tap.olderWeight;
        tapsMadeFor[row] = tapDelays[row];
    }

    tapsMadeForRows = tapRows;
}

void MultiTapDelay::append (float input) noexcept
{
    buffer[size + appended] = input;

    if (++appended == maxBlock)
    {
        std::memmove (buffer, buffer + maxBlock, (size_t) size * sizeof (float));
        appended = 0;
    }
}

Float4 MultiTapDelay::process (float input) noexcept
{
    if (buffer == nullptr)
        return zero();

    updateTaps();
    const Float4 sum = tapSum (newest());
    append (input);
    return sum;
}

Float4 MultiTapDelay::tapSum (const float* now) const noexcept
{
    Float4 sum = zero();

    for (int row = 0; row < tapRows; ++row)
    {
        const auto& tap = taps[row];
        const Float4 newer = make (now[-tap.newerAge[0]], now[-tap.newerAge[1]], now[-tap.newerAge[2]], now[-tap.newerAge[3]]);
        const Float4 older = make (now[-tap.olderAge[0]], now[-tap.olderAge[1]], now[-tap.olderAge[2]], now[-tap.olderAge[3]]);
        sum += tapGains[row] * (tap.newerWeight * newer + tap.olderWeight * older);
    }

    return hsum4 (sum);
}

void MultiTapDelay::processBlock (const float* input, float* output, int count) noexcept
{
    if (buffer == nullptr)
    {
        std::fill (output, output + count, 0.0f);
        return;
    }

    updateTaps();

    // The whole block is appended first: every tap reads at least one
    // sample back from the output it serves, so no output sees its own
    // input or a later one.
    if (appended + count > maxBlock)
    {
        std::memmove (buffer, buffer + appended, (size_t) size * sizeof (float));
        appended = 0;
    }

    float* const start = buffer + size + appended;
    std::copy_n (input, count, start);

    // Per row and lane, a vector of four consecutive outputs' taps.
    alignas (16) float newerWeights[maxTapRows][4], olderWeights[maxTapRows][4], gains[maxTapRows][4];

    for (int row = 0; row < tapRows; ++row)
    {
        _mm_store_ps (newerWeights[row], taps[row].newerWeight.v);
        _mm_store_ps (olderWeights[row], taps[row].olderWeight.v);
        _mm_store_ps (gains[row], tapGains[row].v);
    }

    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        const float* now = start + i;
        Float4 laneSums[4];

        for (int k = 0; k < 4; ++k)
        {
            Float4 sum = zero();

            for (int row = 0; row < tapRows; ++row)
            {
                const auto& tap = taps[row];
                const Float4 newer = _mm_loadu_ps (now - tap.newerAge[k]);
                const Float4 older = _mm_loadu_ps (now - tap.olderAge[k]);
                sum += splat (gains[row][k]) * (splat (newerWeights[row][k]) * newer + splat (olderWeights[row][k]) * older);
            }

            laneSums[k] = sum;
        }

        // (lane 0 + lane 1) + (lane 2 + lane 3), as hsum4 adds one output's lanes.
        _mm_storeu_ps (output + i, ((laneSums[0] + laneSums[1]) + (laneSums[2] + laneSums[3])).v);
    }

    for (; i < count; ++i)
        output[i] = lane0 (tapSum (start + i));

    appended += count;

    if (appended == maxBlock)
    {
        std::memmove (buffer, buffer + maxBlock, (size_t) size * sizeof (float));
        appended = 0;
    }
}
