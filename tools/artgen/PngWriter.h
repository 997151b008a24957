#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

/** Encodes pictures as PNG with fixed settings, so that the same pixels
    always give the same bytes: 8 bits per channel, no interlacing, zlib
    level 9 with libpng's filter choice, and no chunks beyond IHDR, IDAT and
    IEND (no time, gamma or text). Colour values are written straight (not
    premultiplied); a picture that is opaque everywhere is written as RGB. */
class PngWriter
{
public:
    /** The PNG bytes of the picture; empty when libpng fails. */
    static std::vector<uint8_t> encode (const juce::Image& image);

    /** Encodes the picture into the file; false when encoding or writing fails. */
    static bool writeFile (const juce::Image& image, const std::string& path);
};
