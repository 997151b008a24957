/*
 * Checks that ImageHeader::read takes the size from the first bytes of PNG and JPEG data, that
 * isPlausible turns down empty or oversized images, and that anything else gives no header. The
 * helpers build just enough of each format for a header to be read, with no pixel data, so huge
 * sizes cost no memory.
 */
#include "core/ImageHeader.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes pngHeader (uint32_t width, uint32_t height)
{
    // The signature, then the IHDR chunk's length of 13 and its name. Width and height follow from
    // byte 16, most significant byte first.
    Bytes b = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
    for (auto v : { width, height })
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back ((uint8_t) (v >> shift));
    b.insert (b.end(), { 8, 6, 0, 0, 0 });
    return b;
}

/** SOI, an APP0 segment to step over, a stuffed zero and fill bytes, then
    the frame header. */
Bytes jpegHeader (uint16_t width, uint16_t height, uint8_t frameMarker = 0xc2)
{
    // A segment's length counts its own two bytes: 7 is 2 plus the five of "JFIF" and its zero. In
    // the frame header the height comes before the width.
    Bytes b = { 0xff, 0xd8, 0xff, 0xe0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0, 0xff, 0x00, 0xff, 0xff,
                frameMarker, 0x00, 0x11, 8,
                (uint8_t) (height >> 8), (uint8_t) height, (uint8_t) (width >> 8), (uint8_t) width, 3 };
    b.resize (40, 0);
    return b;
}

/** A well-formed GIF start: never decoded, since the framework's GIF decoder
    reads outside its buffer. */
Bytes gifHeader (uint16_t width, uint16_t height)
{
    // GIF stores its sizes low byte first, unlike the other two formats.
    Bytes b = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                '!', 0xf9, 4, 1, 0, 0, 0, 0,
                ',', 0, 0, 0, 0, (uint8_t) width, (uint8_t) (width >> 8), (uint8_t) height, (uint8_t) (height >> 8), 0 };
    return b;
}
} // namespace

TEST (ImageHeader, ReadsTheSizeTheDecoderWouldAllocate)
{
    // The sizes are 64 bits wide so that 0xffffffff compares as a positive number. 8192 by 8192
    // keeps each side within the limit and fails on the pixel count alone.
    struct Case { const char* what; Bytes data; bool readable; juce::int64 width, height; bool plausible; };
    const Case cases[] = {
        { "png artwork", pngHeader (1760, 1200), true, 1760, 1200, true },
        { "png at the side limit", pngHeader (8192, 16), true, 8192, 16, true },
        { "png one past the side limit", pngHeader (8193, 1), true, 8193, 1, false },
        { "png over the pixel limit", pngHeader (8192, 8192), true, 8192, 8192, false },
        { "png of 2^32 - 1 square", pngHeader (0xffffffffu, 0xffffffffu), true, 0xffffffffLL, 0xffffffffLL, false },
        { "png of zero width", pngHeader (0, 10), true, 0, 10, false },
        { "jpeg artwork", jpegHeader (640, 480), true, 640, 480, true },
        { "jpeg of 65535 square", jpegHeader (65535, 65535, 0xc0), true, 65535, 65535, false },
    };

    for (const auto& c : cases)
    {
        const auto header = ImageHeader::read (c.data.data(), c.data.size());
        // ASSERT rather than EXPECT: it leaves the test before an empty header is dereferenced
        // below.
        ASSERT_EQ (header.has_value(), c.readable) << c.what;
        EXPECT_EQ (header->width, c.width) << c.what;
        EXPECT_EQ (header->height, c.height) << c.what;
        EXPECT_EQ (header->isPlausible(), c.plausible) << c.what;
    }
}

TEST (ImageHeader, UnreadableHeadersAreNoImage)
{
    auto cutPng = pngHeader (4, 4);
    // Ends right after the width, so the height is missing.
    cutPng.resize (20);
    auto noIhdr = pngHeader (4, 4);
    noIhdr[12] = 'X';
    auto cutJpeg = jpegHeader (4, 4);
    cutJpeg[5] = 0xff; // the APP0 segment now runs past the end, over the frame

    // 0xda is the start-of-scan marker in place of a frame header, so the scan comes before any
    // size is known.
    auto scanFirst = jpegHeader (4, 4, 0xda);

    const Bytes cases[] = { {}, { 0x89, 'P', 'N', 'G' }, cutPng, noIhdr, cutJpeg, scanFirst, gifHeader (4, 4), Bytes (64, 'x') };

    for (const auto& data : cases)
        EXPECT_FALSE (ImageHeader::read (data.data(), data.size()).has_value()) << data.size();

    // The length claims 100 bytes, so the null pointer itself has to be noticed.
    EXPECT_FALSE (ImageHeader::read (nullptr, 100).has_value());
}
