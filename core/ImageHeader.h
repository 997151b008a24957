#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The picture size that encoded image data claims in its header, read
    without decoding, for the formats the framework's image loader tries (PNG,
    JPEG, GIF). The framework allocates width × height pixels from these
    fields before it reads any picture data, so a damaged header must be
    caught here. */
struct ImageHeader
{
    juce::int64 width = 0;
    juce::int64 height = 0;

    /** The claimed size, or nothing when the data is no image the framework
        would decode. */
    static std::optional<ImageHeader> read (const void* data, size_t numBytes);

    /** True when the size is one the plug-in's artwork can have: no side
        over maxSide and no more than maxPixels in all. */
    bool isPlausible() const;

    static constexpr juce::int64 maxSide = 8192;
    static constexpr juce::int64 maxPixels = 4096 * 4096;
};
