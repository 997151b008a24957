/*
 * Manages the buffer's lifetime: a resize frees the old frames first, so a failed allocation
 * leaves an empty line that still holds its delay.
 */
#include "core/kit/DelayLine4.h"

#include <algorithm>

DelayLine4::~DelayLine4()
{
    releaseBuffer();
}

void DelayLine4::setSize (int frames) noexcept
{
    if (buffer != nullptr && frames == size)
    {
        clear();
        return;
    }

    releaseBuffer();

    if (frames < 1)
        return;

    buffer = allocateFloat4 ((size_t) frames);

    if (buffer == nullptr)
        return;

    size = frames;
    sizeSplat = splat ((float) frames);

    const Float4 longest = splat ((float) frames - 1.0f);
    // With 100 frames, a held delay of 250 becomes 99.
    selectIfLess (delay, longest, delay, longest);

    clear();
}

void DelayLine4::clear() noexcept
{
    if (buffer == nullptr)
        return;

    clearFrames();
    readPosition = zero();
    writeIndex = 0;
    // Comes last: it derives the read position from writeIndex and loads previousRead from the
    // zeroed frames.
    setDelay (delay);
}

void DelayLine4::clearFrames() noexcept
{
    std::fill (buffer, buffer + size, zero());
}

void DelayLine4::releaseBuffer() noexcept
{
    releaseAligned (buffer);
    buffer = nullptr;
    size = 0;
    sizeSplat = zero();
    writeIndex = 0;
    readPosition = zero();
}
