#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The picture size that encoded PNG or JPEG data claims in its header, read
    without decoding. The framework allocates width × height pixels from these
    fields before it reads any picture data, so a damaged header must be
    caught here.

    GIF data is no image here: the framework's GIF decoder reads outside its
    own buffer on every picture, so archive entries are never handed to it. */
struct ImageHeader
{
    juce::int64 width = 0;
    juce::int64 height = 0;

    /** The claimed size, or nothing when the data is neither a PNG nor a
        JPEG picture with a readable header. */
    static std::optional<ImageHeader> read (const void* data, size_t numBytes);

    /** True when the size is one the plug-in's artwork can have: no side
        over maxSide and no more than maxPixels in all. */
    bool isPlausible() const;

    static constexpr juce::int64 maxSide = 8192;
    static constexpr juce::int64 maxPixels = 4096 * 4096;
};
