#pragma once

#include "core/assets/AssetArchiveFormat.h"

#include <cstdint>
#include <string>
#include <vector>

/** Builds an asset archive: the 32-byte header ("raht", the entry count, 24
    reserved zero bytes), the name column (64 bytes per entry, NUL-padded),
    the offset column and the size column (signed 32-bit little-endian), then
    the entries' bytes in the order they were added.

    Names are what the plug-in looks entries up by, byte for byte; one that
    the reader could never find (empty, 64 bytes or more, holding a NUL) or
    that repeats an earlier one is refused. */
class AssetArchiveWriter
{
public:
    /** Adds an entry; false, with the reason in error, when it is refused. */
    bool add (const std::string& name, std::vector<uint8_t> bytes, std::string& error);

    /** Adds a PNG picture under its file name; false when the file cannot be
        read, holds no PNG picture or its name is refused. */
    bool addPngFile (const std::string& path, std::string& error);

    /** Adds every file ending in ".png" directly inside the folder, in byte
        order of their names; false when the folder cannot be read or a file
        is refused. */
    bool addPngFolder (const std::string& folder, std::string& error);

    /** The whole archive; false when it would be larger than the plug-in
        reads (AssetArchiveFormat::maxArchiveBytes). */
    bool build (std::vector<uint8_t>& archive, std::string& error) const;

    size_t size() const { return entries.size(); }

    static constexpr size_t headerSize = AssetArchiveFormat::headerSize;
    static constexpr size_t nameSize = AssetArchiveFormat::nameSize;

private:
    struct Entry
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };

    std::vector<Entry> entries;
};
