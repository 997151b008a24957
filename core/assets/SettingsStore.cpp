#include "core/assets/SettingsStore.h"

#include <cstring>

namespace
{
// The framework's two binary layouts: the words "PROP" (plain) and "CPRP"
// (zlib-compressed after the word), then a count and NUL-terminated
// key/value pairs.
constexpr int plainBinaryMagic = (int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P');
constexpr int compressedBinaryMagic = (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');

enum class FileCondition { absent, sound, damaged, tooLarge };

/** True when the bytes are exactly a count followed by that many complete
    key/value pairs; anything cut short or trailing counts as damaged. */
bool isCompleteKeySet (const juce::MemoryBlock& body)
{
    const auto* bytes = static_cast<const char*> (body.getData());
    const auto size = body.getSize();

    if (size < 4)
        return false;

    const auto count = (juce::int64) juce::ByteOrder::littleEndianInt (bytes);

    if (count < 0)
        return false;

    size_t position = 4;

    for (juce::int64 i = 0; i < 2 * count; ++i)
    {
        const auto* end = static_cast<const char*> (std::memchr (bytes + position, 0, size - position));

        if (end == nullptr)
            return false;

        position = (size_t) (end - bytes) + 1;
    }

    return position == size;
}

/** Reads at most maxFileBytes + 1 bytes, so that an over-long stream (a
    compressed bomb included) is noticed without being held in memory. */
bool readBounded (juce::InputStream& input, juce::MemoryBlock& body)
{
    const auto read = input.readIntoMemoryBlock (body, SettingsStore::maxFileBytes + 1);
    return (juce::int64) read <= SettingsStore::maxFileBytes;
}

/** Looks at the file before the framework does: the framework reads a
    damaged or huge file without limit, and this file lies in a folder that
    every user of the machine may write to. */
FileCondition examine (const juce::File& file)
{
    if (! file.existsAsFile())
        return file.exists() ? FileCondition::damaged : FileCondition::absent;

    if (file.getSize() > SettingsStore::maxFileBytes)
        return FileCondition::tooLarge;

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return FileCondition::damaged;

    const auto magic = stream.readInt();
    juce::MemoryBlock body;

    if (magic == compressedBinaryMagic)
    {
        juce::GZIPDecompressorInputStream unzipped (&stream, false);

        if (! readBounded (unzipped, body))
            return FileCondition::tooLarge;
    }
    else if (magic == plainBinaryMagic)
    {
        readBounded (stream, body);
    }
    else
    {
        // Left to the framework's XML reader, which is bounded by the size
        // checked above and yields nothing for text that does not parse.
        return FileCondition::sound;
    }

    return isCompleteKeySet (body) ? FileCondition::sound : FileCondition::damaged;
}
} // namespace

SettingsStore::SettingsStore (const juce::String& product, const juce::String& maker)
    : SharedDataFolder (product)
{
    const auto file = getSettingsFile();
    const auto options = makeOptions (product, maker);

    switch (examine (file))
    {
        case FileCondition::tooLarge:
            // Never handed to the framework: the store keeps its values in
            // memory only, since the file could not be replaced safely either.
            properties = std::make_unique<juce::PropertiesFile> (juce::File(), options);
            break;

        case FileCondition::damaged:
            // Small enough to read safely, but whatever survived is not
            // trusted: start from the defaults, and let the next save
            // replace the file with a sound one.
            properties = std::make_unique<juce::PropertiesFile> (file, options);
            properties->clear();
            properties->setNeedsToBeSaved (false);
            break;

        case FileCondition::absent:
        case FileCondition::sound:
            properties = std::make_unique<juce::PropertiesFile> (file, options);
            break;
    }
}

SettingsStore::~SettingsStore()
{
    properties.reset();
}

juce::File SettingsStore::getSettingsFile() const
{
    return folder.getChildFile (productName + ".settings");
}

void SettingsStore::setValue (const juce::String& key, const juce::String& value)
{
    properties->setValue (key, value);
    properties->save();
}

juce::PropertiesFile::Options SettingsStore::makeOptions (const juce::String& product, const juce::String& maker)
{
    // The store names its file itself, so the options that would choose a
    // default place do not decide where it lies.
    juce::PropertiesFile::Options options;
    options.applicationName = product;
    options.filenameSuffix = ".settings";
    options.folderName = maker;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    options.processLock = nullptr;
    return options;
}
