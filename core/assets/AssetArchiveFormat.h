#pragma once

#include <cstddef>
#include <cstdint>

/** The asset archive's file layout, shared by the plug-in's reader and the
    packing tool: a header that starts with the magic and the entry count,
    then every entry's name in a fixed-size slot, then a column of 32-bit
    offsets and a column of 32-bit sizes, then the entries' bytes. Every
    number is little-endian. Plain C++, so the tool needs no framework. */
namespace AssetArchiveFormat
{
    constexpr char magic[4] = { 'r', 'a', 'h', 't' };
    constexpr size_t magicSize = sizeof (magic);

    constexpr size_t headerSize = 32;

    /** A name slot: at most nameSize - 1 bytes and a terminating zero. */
    constexpr size_t nameSize = 64;

    /** One entry's name slot, offset and size. */
    constexpr size_t directoryRowSize = nameSize + 4 + 4;

    /** More entries than any artwork needs: a larger count marks a damaged
        file, refused before its directory is read. */
    constexpr uint32_t maxEntries = 65536;

    /** Far more than the artwork's archive (under a megabyte): a larger file
        is refused as damaged before anything but its length is read. */
    constexpr int64_t maxArchiveBytes = 32 * 1024 * 1024;
}
