// Feeds arbitrary file contents to the asset archive: every lookup must give
// exactly what the format says (the bytes the directory points at, or a miss
// when they do not lie inside the file, or when the entries together are
// larger than the file, or once the pictures handed out would pass the
// archive's total of pixels), and decoding any entry must neither crash nor
// allocate without bound.

#include "core/assets/AssetArchive.h"
#include "core/assets/PngDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
const juce::File& archiveFile()
{
    static juce::TemporaryFile file (".tha");
    return file.getFile();
}

uint32_t littleEndian32At (const uint8_t* data, uint64_t offset)
{
    return juce::ByteOrder::littleEndianInt (data + offset);
}

/** The names the input's own directory holds, so that lookups hit as well as
    miss. */
std::vector<std::string> namesIn (const uint8_t* data, size_t size)
{
    std::vector<std::string> names { "lw_spets_1.png", "", std::string (63, 'a'), std::string (64, 'a') };

    if (size < 8 || std::memcmp (data, "raht", 4) != 0)
        return names;

    const uint64_t count = littleEndian32At (data, 4);

    for (uint64_t i = 0; i < count && i < 16 && 32 + 64 * (i + 1) <= size; ++i)
    {
        const auto* slot = reinterpret_cast<const char*> (data + 32 + 64 * i);
        names.emplace_back (slot, ::strnlen (slot, 64));
    }

    return names;
}

struct Expected
{
    bool found = false;
    uint64_t offset = 0, size = 0;
};

/** True when the entries' sizes, those that are not negative, add up to no
    more than the file: a directory that fits the file is assumed. */
bool entriesFit (const uint8_t* data, size_t size, uint64_t count)
{
    uint64_t total = 0;

    for (uint64_t i = 0; i < count; ++i)
        total += (uint64_t) std::max<int64_t> (0, (int32_t) littleEndian32At (data, 32 + 68 * count + 4 * i));

    return total <= size;
}

/** What the lookup must give, worked out from the format alone: the first
    slot holding the name and its NUL, when the directory and the entry both
    lie inside a file of a size the archive reads. */
Expected expectedEntry (const uint8_t* data, size_t size, const std::string& name)
{
    if (size < 8 || size > (uint64_t) AssetArchive::maxArchiveBytes || std::memcmp (data, "raht", 4) != 0 || name.size() >= 64)
        return {};

    const uint64_t count = littleEndian32At (data, 4);

    if (count > AssetArchive::maxEntries || 32 + 72 * count > size || ! entriesFit (data, size, count))
        return {};

    for (uint64_t i = 0; i < count; ++i)
    {
        if (std::memcmp (data + 32 + 64 * i, name.c_str(), name.size() + 1) != 0)
            continue;

        const auto offset = (int64_t) (int32_t) littleEndian32At (data, 32 + 64 * count + 4 * i);
        const auto length = (int64_t) (int32_t) littleEndian32At (data, 32 + 68 * count + 4 * i);

        if (offset < 0 || length < 0 || (uint64_t) (offset + length) > size)
            return {};

        return { true, (uint64_t) offset, (uint64_t) length };
    }

    return {};
}

void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}
} // namespace

/** Pictures decoded ahead, on several threads, are the ones loadImage decodes
    alone; or, when together they would pass the pixel budget, none at all,
    since the archive is then damaged before any is handed out. Names of
    plain ASCII only: the framework's strings take UTF-8. */
void checkPreloadingGivesTheSamePictures (const uint8_t* data, size_t size)
{
    juce::StringArray names;
    for (const auto& name : namesIn (data, size))
        if (std::all_of (name.begin(), name.end(), [] (char c) { return c > 0 && c < 0x7f; }))
            names.add (name);

    AssetArchive plain (archiveFile()), preloaded (archiveFile());
    const bool openedWhole = preloaded.isOpen();
    preloaded.preloadImages (names);
    const bool refused = openedWhole && ! preloaded.isOpen();

    for (const auto& name : names)
    {
        const auto expected = plain.loadImage (name.toRawUTF8());
        const auto image = preloaded.loadImage (name.toRawUTF8());

        if (refused)
            check (image.isNull());
        else
            check (image.isValid() == expected.isValid() && (! image.isValid() || image.getBounds() == expected.getBounds()));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! archiveFile().replaceWithData (data, size))
        return 0;

    AssetArchive archive (archiveFile());

    // The pixels of the pictures the archive has decoded, each counted once,
    // as their headers claim them; the archive is empty from the one that
    // would pass its total.
    std::set<std::string> counted;
    uint64_t pixelsCounted = 0;
    bool emptied = false;

    for (const auto& name : namesIn (data, size))
    {
        int entrySize = -1;
        const auto* entry = archive.getEntry (name.c_str(), entrySize);
        const auto expected = emptied ? Expected() : expectedEntry (data, size, name);

        check ((entry != nullptr) == expected.found);
        check ((uint64_t) entrySize == expected.size);
        check (entry == nullptr || std::memcmp (entry, data + expected.offset, expected.size) == 0);

        // A second lookup is served from the cache: the very same block.
        int againSize = -1;
        check (archive.getEntry (name.c_str(), againSize) == entry && againSize == entrySize);

        archive.releaseEntry (name.c_str());
        const auto image = archive.loadImage (name.c_str());

        if (expected.found && counted.insert (name).second)
        {
            const auto pixels = PngDecoder::pixelCount (data + expected.offset, (size_t) expected.size);

            if (pixels > AssetArchive::maxDecodedPixels - pixelsCounted)
                emptied = true;
            else
                pixelsCounted += pixels;
        }

        check (! emptied || (image.isNull() && ! archive.isOpen()));
    }

    checkPreloadingGivesTheSamePictures (data, size);
    return 0;
}
