/*
 * Keeps a circular buffer whose read position trails the write position by a fractional delay.
 * Sizing and clearing both end in setDelay, which derives the read position and interpolation
 * weights from the write position.
 */
#include "core/kit/MonoDelayLine.h"

#include <algorithm>
#include <new>

void MonoDelayLine::setSize (int frames) noexcept
{
    if (buffer != nullptr && frames == size)
    {
        clear();
        return;
    }

    storage.reset();
    buffer = nullptr;
    size = 0;
    writeIndex = 0;
    readIndex = 0;

    if (frames < 1)
        return;

    storage.reset (new (std::nothrow) float[(size_t) frames]);

    if (storage == nullptr)
        return;

    buffer = storage.get();
    size = frames;

    const float longest = (float) frames - 1.0f;

    // Must precede clear(), which applies the held delay: 4 frames cap it at 3, while setDelay
    // alone would accept 4.5.
    if (longest < delay)
        delay = longest;

    clear();
}

void MonoDelayLine::clear() noexcept
{
    if (buffer == nullptr)
        return;

    std::fill (buffer, buffer + size, 0.0f);
    readIndex = 0;
    writeIndex = 0;
    setDelay (delay);
}

void MonoDelayLine::setDelay (float samples) noexcept
{
    // Written as the four-lane line's selects: a NaN fails the comparison.
    float d = 0.0f < samples ? samples : 0.0f;

    if (buffer == nullptr)
    {
        delay = d;
        return;
    }

    const float length = (float) size;

    if (length + 1.0f <= d)
        d = length;

    delay = d;

    const int whole = (int) d;
    readIndex = writeIndex - whole;

    // One wrap is enough, since the whole part never exceeds size.
    if (readIndex < 0)
        readIndex += size;

    int previous = readIndex - 1;

    if (previous < 0)
        previous += size;

    previousRead = buffer[previous];
    fraction = d - (float) whole;
    oneMinusFraction = 1.0f - fraction;
}
