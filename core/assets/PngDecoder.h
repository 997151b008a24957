#pragma once

#include <juce_graphics/juce_graphics.h>

/** Decodes the archive's PNG pictures through libpng's simplified reader,
    which keeps its error recovery to itself. The framework's own PNG and
    JPEG readers, built against the system's libraries, return from their
    fatal-error callbacks instead of unwinding, so a damaged picture would
    take the host down; they are never given archive data. */
struct PngDecoder
{
    /** The picture, or a null image when the bytes are no PNG, are damaged,
        or their header claims a size no artwork has (more than maxSide on a
        side or maxPixels in all), which is refused before any pixel memory
        is allocated. */
    static juce::Image decode (const void* data, size_t numBytes);

    /** The pixels that decode would allocate for the bytes, read from the
        picture's header alone: 0 for bytes it would refuse before that. */
    static juce::uint64 pixelCount (const void* data, size_t numBytes);

    static constexpr juce::uint32 maxSide = 8192;
    static constexpr juce::uint64 maxPixels = 4096 * 4096;
};
