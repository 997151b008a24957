#include "core/ImageHeader.h"

namespace
{
/** Reads forward through a byte range; a read past the end yields false and
    leaves the cursor at the end, like a stream that has run dry. */
class ByteCursor
{
public:
    ByteCursor (const void* data, size_t numBytes)
        : bytes (static_cast<const juce::uint8*> (data)), size (numBytes) {}

    bool atEnd() const { return position >= size; }

    bool readByte (juce::uint8& value)
    {
        if (atEnd())
            return false;

        value = bytes[position++];
        return true;
    }

    bool skip (size_t count)
    {
        const bool complete = count <= size - position;
        position = complete ? position + count : size;
        return complete;
    }

    bool readBigEndian16 (juce::int64& value)
    {
        juce::uint8 high = 0, low = 0;

        if (! (readByte (high) && readByte (low)))
            return false;

        value = (juce::int64) ((high << 8) | low);
        return true;
    }

    const juce::uint8* current() const { return bytes + position; }
    size_t remaining() const { return size - position; }

private:
    const juce::uint8* bytes;
    size_t size;
    size_t position = 0;
};

std::optional<ImageHeader> readPng (const juce::uint8* bytes, size_t size)
{
    // Signature, then the IHDR chunk, which the format requires to come first:
    // its length, its type, then width and height as 32-bit big-endian.
    static constexpr juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

    if (size < 24 || std::memcmp (bytes, signature, sizeof (signature)) != 0
        || std::memcmp (bytes + 12, "IHDR", 4) != 0)
        return std::nullopt;

    return ImageHeader { (juce::int64) juce::ByteOrder::bigEndianInt (bytes + 16),
                         (juce::int64) juce::ByteOrder::bigEndianInt (bytes + 20) };
}

bool isStartOfFrame (juce::uint8 marker)
{
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool hasNoLength (juce::uint8 marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

std::optional<ImageHeader> readJpeg (const juce::uint8* bytes, size_t size)
{
    // Walks the markers as the decoder does up to its first frame header;
    // the image data (SOS) or the end (EOI) before any frame is no image.
    if (size < 24 || bytes[0] != 0xff || bytes[1] != 0xd8 || bytes[2] != 0xff)
        return std::nullopt;

    ByteCursor cursor (bytes + 2, size - 2);

    for (;;)
    {
        juce::uint8 marker = 0;

        do
        {
            // Bytes between markers, fill bytes and stuffed zeros are skipped.
            do { if (! cursor.readByte (marker)) return std::nullopt; } while (marker != 0xff);
            do { if (! cursor.readByte (marker)) return std::nullopt; } while (marker == 0xff);
        }
        while (marker == 0);

        if (isStartOfFrame (marker))
        {
            juce::int64 length = 0, height = 0, width = 0;

            if (! (cursor.readBigEndian16 (length) && cursor.skip (1)
                   && cursor.readBigEndian16 (height) && cursor.readBigEndian16 (width)))
                return std::nullopt;

            return ImageHeader { width, height };
        }

        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda)
            return std::nullopt;

        if (hasNoLength (marker))
            continue;

        juce::int64 length = 0;

        if (! cursor.readBigEndian16 (length))
            return std::nullopt;

        cursor.skip ((size_t) juce::jmax ((juce::int64) 0, length - 2));
    }
}

} // namespace

std::optional<ImageHeader> ImageHeader::read (const void* data, size_t numBytes)
{
    if (data == nullptr)
        return std::nullopt;

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (auto png = readPng (bytes, numBytes))
        return png;

    return readJpeg (bytes, numBytes);
}

bool ImageHeader::isPlausible() const
{
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
}
