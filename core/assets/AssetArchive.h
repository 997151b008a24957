#pragma once

#include "core/assets/AssetArchiveFormat.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <set>
#include <string>

/** The existing file or folder at relativePath ("/"-separated) inside the
    user's own <user data>/Tarnholm/<productName> or, when it is not there,
    inside the machine-wide <common application data>/Tarnholm/<productName>
    (see SharedDataFolder); an empty File when neither holds it, or any
    folder on the way. */
juce::File findDataFile (const juce::String& productName, const juce::String& relativePath);

class RegularFile;

/** A read-only archive of named pictures. The file's header ("raht" and an
    entry count) and its three directory columns (64-byte names, 32-bit
    offsets, 32-bit sizes) are read once when it is opened; an entry's bytes
    are read on their first lookup and kept until released.

    The file lies outside the plug-in, so only a regular file is opened (a
    link to one is followed), without ever blocking: a FIFO, device, socket
    or folder at its path is a missing archive. Every count, offset and size
    read from it is checked against the file's length before use: a
    directory that does not fit leaves the archive empty, and an entry that
    does not fit is a miss. What it can make its reader hold is bounded: a
    file over maxArchiveBytes, or whose entries together are larger than
    the file, is empty, and its pictures together decode to no more than
    maxDecodedPixels. Message thread only. */
class AssetArchive
{
public:
    explicit AssetArchive (const juce::File& file);
    ~AssetArchive();

    /** The entry's bytes and, in size, their count; null and 0 when there is
        no such entry. The block stays valid until releaseEntry for the name
        or the archive's destruction. An entry of size 0 gives a valid
        pointer and size 0. */
    const void* getEntry (const char* name, int& size);

    /** Frees the cached bytes of the entry; nothing happens for a name that
        is not cached. */
    void releaseEntry (const char* name);

    /** Fetches, decodes and releases the entry; a null image when it is
        missing, is no sound PNG picture, or its header claims a size no
        artwork has. */
    juce::Image loadImage (const char* name);

    /** Reads the named pictures and decodes them at once, on a few threads,
        keeping each until loadImage asks for it, which then only hands it
        out (once: a later loadImage of the name decodes it again). A window
        that names every picture it is about to load opens in a fraction of
        the time. Only names that the archive holds are read, each once, and
        they count against maxDecodedPixels as loadImage's own do, before
        any is decoded. */
    void preloadImages (const juce::StringArray& names);

    /** True when the file opened and its directory was read. */
    bool isOpen() const;

    static constexpr int headerSize = (int) AssetArchiveFormat::headerSize;
    static constexpr int nameSize = (int) AssetArchiveFormat::nameSize;
    static constexpr int directoryRowSize = (int) AssetArchiveFormat::directoryRowSize;
    static constexpr juce::uint32 maxEntries = AssetArchiveFormat::maxEntries;
    static constexpr juce::int64 maxArchiveBytes = (juce::int64) AssetArchiveFormat::maxArchiveBytes;

    /** The pixels that the pictures of one archive may have together, each
        counted once, however often it is asked for. The window's pictures
        have 6.0 million, and decoding takes time and memory in proportion,
        so this bounds both for any archive; a picture that would pass the
        total makes the archive empty from then on. */
    static constexpr juce::uint64 maxDecodedPixels = 6'500'000;

private:
    struct CachedEntry
    {
        juce::HeapBlock<char> bytes;
        int size = 0;
    };

    void open (const juce::File& file);
    int findEntryIndex (const char* name, size_t nameLength) const;
    bool entriesFitTheFile() const;
    std::shared_ptr<CachedEntry> readEntry (int index);
    std::shared_ptr<CachedEntry> fetchEntry (const char* name);
    bool isCached (const char* name) const;
    bool countPixels (const char* name, const void* bytes, int size);
    void becomeEmpty();
    juce::int64 offsetColumn() const;
    juce::int64 sizeColumn() const;
    juce::int32 readColumn (juce::int64 columnOffset, int index) const;
    static juce::String cacheKey (const char* name, size_t nameLength);

    juce::HashMap<juce::String, std::shared_ptr<CachedEntry>> cache { 101 };
    std::unique_ptr<RegularFile> source;
    juce::MemoryBlock directory;
    juce::uint32 numEntries = 0;
    juce::int64 fileLength = 0;
    std::set<std::string> countedPictures;
    std::map<std::string, juce::Image> preloadedImages;
    juce::uint64 decodedPixels = 0;

    JUCE_DECLARE_NON_COPYABLE (AssetArchive)
};
