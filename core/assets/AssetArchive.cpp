#include "core/assets/AssetArchive.h"

#include "core/assets/PngDecoder.h"
#include "core/assets/RegularFile.h"
#include "core/assets/SharedDataFolder.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace
{
/** The existing file or folder at the parts' path inside folder, or an empty
    File when it, or a folder on the way, does not exist. */
juce::File findInFolder (juce::File file, const juce::StringArray& parts)
{
    if (! file.exists())
        return {};

    for (const auto& part : parts)
    {
        file = file.getChildFile (part);

        if (! file.exists())
            return {};
    }

    return file;
}
} // namespace

juce::File findDataFile (const juce::String& productName, const juce::String& relativePath)
{
    juce::StringArray parts;
    parts.addTokens (relativePath, "/", "");

    // A user who cannot write the machine-wide folder installs the data in
    // their own, which therefore comes first.
    const auto own = findInFolder (SharedDataFolder::productFolderIn (SharedDataFolder::userDataRoot(), productName), parts);

    if (own != juce::File())
        return own;

    return findInFolder (SharedDataFolder (productName).folder, parts);
}

AssetArchive::AssetArchive (const juce::File& file)
{
    open (file);
}

AssetArchive::~AssetArchive() = default;

bool AssetArchive::isOpen() const
{
    return ! directory.isEmpty();
}

void AssetArchive::open (const juce::File& file)
{
    // A link to the archive is followed; a FIFO, device, socket or folder
    // leaves the archive empty, as a missing file does.
    source = std::make_unique<RegularFile> (file, RegularFile::Links::follow);

    if (! source->isOpen())
        return;

    fileLength = source->getLength();

    if (fileLength > maxArchiveBytes)
        return;

    char start[8] {};

    if (source->read (0, start, sizeof (start)) != (juce::int64) sizeof (start)
        || std::memcmp (start, AssetArchiveFormat::magic, AssetArchiveFormat::magicSize) != 0)
        return;

    const auto count = juce::ByteOrder::littleEndianInt (start + 4);
    const auto directorySize = (juce::int64) headerSize + (juce::int64) directoryRowSize * (juce::int64) count;

    // The whole directory must lie inside the file before it is allocated.
    if (count > maxEntries || directorySize > fileLength)
        return;

    juce::MemoryBlock block ((size_t) directorySize);

    if (source->read (0, block.getData(), block.getSize()) != directorySize)
        return;

    directory.swapWith (block);
    numEntries = count;

    if (! entriesFitTheFile())
        becomeEmpty();
}

bool AssetArchive::entriesFitTheFile() const
{
    // A packed archive stores each entry once, so its entries add up to less
    // than the file; only entries that overlap add up to more, and those let
    // a small file be read, and held, many times over.
    juce::int64 total = 0;

    for (juce::uint32 i = 0; i < numEntries; ++i)
        total += juce::jmax ((juce::int64) 0, (juce::int64) readColumn (sizeColumn(), (int) i));

    return total <= fileLength;
}

juce::int64 AssetArchive::offsetColumn() const
{
    return (juce::int64) headerSize + (juce::int64) nameSize * numEntries;
}

juce::int64 AssetArchive::sizeColumn() const
{
    return offsetColumn() + 4 * (juce::int64) numEntries;
}

juce::int32 AssetArchive::readColumn (juce::int64 columnOffset, int index) const
{
    const auto* bytes = static_cast<const char*> (directory.getData());
    return (juce::int32) juce::ByteOrder::littleEndianInt (bytes + columnOffset + 4 * (juce::int64) index);
}

int AssetArchive::findEntryIndex (const char* name, size_t nameLength) const
{
    const auto* names = static_cast<const char*> (directory.getData()) + headerSize;

    // A stored name matches only with its terminating NUL inside its own
    // slot, so a slot without one never matches and is never read past.
    for (juce::uint32 i = 0; i < numEntries; ++i)
    {
        const auto* slot = names + (size_t) nameSize * i;

        if (std::memcmp (slot, name, nameLength + 1) == 0)
            return (int) i;
    }

    return -1;
}

std::shared_ptr<AssetArchive::CachedEntry> AssetArchive::readEntry (int index)
{
    const auto offset = (juce::int64) readColumn (offsetColumn(), index);
    const auto size = (juce::int64) readColumn (sizeColumn(), index);

    if (offset < 0 || size < 0 || offset + size > fileLength)
        return {};

    auto entry = std::make_shared<CachedEntry>();

    // One byte more than the entry, so that an empty entry still has a block
    // to point at and is told apart from a miss.
    entry->bytes.allocate ((size_t) size + 1, false);

    if (entry->bytes == nullptr || source->read (offset, entry->bytes.get(), (size_t) size) != size)
        return {};

    entry->size = (int) size;
    return entry;
}

std::shared_ptr<AssetArchive::CachedEntry> AssetArchive::fetchEntry (const char* name)
{
    // A stored name holds at most nameSize - 1 bytes before its NUL, so a
    // longer one can be neither cached nor found.
    const auto nameLength = name != nullptr ? ::strnlen (name, (size_t) nameSize) : (size_t) nameSize;

    if (nameLength >= (size_t) nameSize)
        return {};

    const auto key = cacheKey (name, nameLength);

    if (cache.contains (key))
        return cache.getReference (key);

    if (! isOpen())
        return {};

    const auto index = findEntryIndex (name, nameLength);

    if (index < 0)
        return {};

    auto entry = readEntry (index);

    if (entry != nullptr)
        cache.set (key, entry);

    return entry;
}

const void* AssetArchive::getEntry (const char* name, int& size)
{
    const auto entry = fetchEntry (name);
    size = entry != nullptr ? entry->size : 0;
    return entry != nullptr ? entry->bytes.get() : nullptr;
}

void AssetArchive::releaseEntry (const char* name)
{
    const auto nameLength = name != nullptr ? ::strnlen (name, (size_t) nameSize) : (size_t) nameSize;

    if (nameLength < (size_t) nameSize)
        cache.remove (cacheKey (name, nameLength));
}

bool AssetArchive::isCached (const char* name) const
{
    const auto nameLength = ::strnlen (name, (size_t) nameSize);
    return nameLength < (size_t) nameSize && cache.contains (cacheKey (name, nameLength));
}

juce::String AssetArchive::cacheKey (const char* name, size_t nameLength)
{
    // Names are byte strings, not necessarily valid UTF-8, and the
    // framework's UTF-8 conversion over-runs on malformed input: key the
    // cache by the bytes' hex text, which is exact and always well-formed.
    return juce::String::toHexString (name, (int) nameLength, 0);
}

namespace
{
/** One entry waiting to be decoded, and the picture it gives. */
struct PendingPicture
{
    std::string name;
    std::shared_ptr<const void> bytes;
    int size = 0;
    juce::Image image;
};

/** Decodes pictures from a shared list until none is left; several run at
    once, each taking the next picture nobody has taken. */
void decodeUntilDone (std::vector<PendingPicture>& pictures, std::atomic<size_t>& next)
{
    for (auto i = next++; i < pictures.size(); i = next++)
        pictures[i].image = PngDecoder::decode (pictures[i].bytes.get(), (size_t) pictures[i].size);
}

class PictureDecoder : public juce::Thread
{
public:
    PictureDecoder (std::vector<PendingPicture>& p, std::atomic<size_t>& n)
        : juce::Thread ("Lullwick picture decoder"), pictures (p), next (n) {}

    void run() override { decodeUntilDone (pictures, next); }

private:
    std::vector<PendingPicture>& pictures;
    std::atomic<size_t>& next;
};

/** Decodes the pictures on the caller's thread and up to three others. */
void decodeTogether (std::vector<PendingPicture>& pictures)
{
    std::atomic<size_t> next { 0 };
    const auto numHelpers = (size_t) juce::jlimit (0, 3, juce::SystemStats::getNumCpus() - 1);
    std::vector<std::unique_ptr<PictureDecoder>> helpers;

    for (size_t i = 0; i < numHelpers && i + 1 < pictures.size(); ++i)
    {
        auto helper = std::make_unique<PictureDecoder> (pictures, next);
        if (helper->startThread())
            helpers.push_back (std::move (helper));
    }

    decodeUntilDone (pictures, next);

    for (auto& helper : helpers)
        helper->waitForThreadToExit (-1);
}
} // namespace

void AssetArchive::preloadImages (const juce::StringArray& names)
{
    // The file is read and the pixels counted here, on the caller's thread;
    // only the decoding, which owns nothing but its own bytes and picture,
    // is shared out.
    std::vector<PendingPicture> pictures;
    auto uniqueNames = names;
    uniqueNames.removeDuplicates (false);

    for (const auto& name : uniqueNames)
    {
        const auto* rawName = name.toRawUTF8();
        const std::string key (rawName);

        if (preloadedImages.count (key) != 0)
            continue;

        // An entry the caller holds from getEntry stays where it is.
        const bool heldByCaller = isCached (rawName);
        const auto entry = fetchEntry (rawName);
        if (entry == nullptr)
            continue;

        if (! heldByCaller)
            releaseEntry (rawName);

        if (! countPixels (rawName, entry->bytes.get(), entry->size))
            return;

        pictures.push_back ({ key, std::shared_ptr<const void> (entry, entry->bytes.get()), entry->size, {} });
    }

    decodeTogether (pictures);

    for (auto& picture : pictures)
        preloadedImages[picture.name] = std::move (picture.image);
}

juce::Image AssetArchive::loadImage (const char* name)
{
    if (name != nullptr && ! preloadedImages.empty())
    {
        const auto found = preloadedImages.find (std::string (name, ::strnlen (name, (size_t) nameSize)));
        if (found != preloadedImages.end())
        {
            auto image = std::move (found->second);
            preloadedImages.erase (found);
            return image;
        }
    }

    int size = 0;
    const auto* bytes = getEntry (name, size);

    if (bytes == nullptr)
        return {};

    auto image = countPixels (name, bytes, size) ? PngDecoder::decode (bytes, (size_t) size) : juce::Image();
    releaseEntry (name);
    return image;
}

bool AssetArchive::countPixels (const char* name, const void* bytes, int size)
{
    // The total is the archive's own: a picture asked for again counts once.
    if (! countedPictures.insert (name).second)
        return true;

    // Counted from the header before decoding, so that pictures that would
    // together take more are refused before they take it.
    const auto pixels = PngDecoder::pixelCount (bytes, (size_t) size);

    if (pixels > maxDecodedPixels - decodedPixels)
    {
        becomeEmpty();
        return false;
    }

    decodedPixels += pixels;
    return true;
}

void AssetArchive::becomeEmpty()
{
    directory.reset();
    numEntries = 0;
    preloadedImages.clear();
}
