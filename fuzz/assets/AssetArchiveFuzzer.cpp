// Feeds arbitrary file contents to the asset archive: every lookup must give
// exactly what the format says (the bytes the directory points at, or a miss
// when they do not lie inside the file), and decoding any entry must neither
// crash nor allocate without bound.

#include "core/assets/AssetArchive.h"

#include <cstdint>
#include <cstring>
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

/** What the lookup must give, worked out from the format alone: the first
    slot holding the name and its NUL, when the directory and the entry both
    lie inside the file. */
Expected expectedEntry (const uint8_t* data, size_t size, const std::string& name)
{
    if (size < 8 || std::memcmp (data, "raht", 4) != 0 || name.size() >= 64)
        return {};

    const uint64_t count = littleEndian32At (data, 4);

    if (count > AssetArchive::maxEntries || 32 + 72 * count > size)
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

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! archiveFile().replaceWithData (data, size))
        return 0;

    AssetArchive archive (archiveFile());

    for (const auto& name : namesIn (data, size))
    {
        int entrySize = -1;
        const auto* entry = archive.getEntry (name.c_str(), entrySize);
        const auto expected = expectedEntry (data, size, name);

        check ((entry != nullptr) == expected.found);
        check ((uint64_t) entrySize == expected.size);
        check (entry == nullptr || std::memcmp (entry, data + expected.offset, expected.size) == 0);

        // A second lookup is served from the cache: the very same block.
        int againSize = -1;
        check (archive.getEntry (name.c_str(), againSize) == entry && againSize == entrySize);

        archive.releaseEntry (name.c_str());
        archive.loadImage (name.c_str());
    }

    return 0;
}
