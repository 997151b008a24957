#include "core/assets/SettingsStore.h"

#include "core/assets/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The framework's two binary layouts: the words "PROP" (plain) and "CPRP"
// (zlib-compressed after the word), then a count and NUL-terminated
// key/value pairs.
constexpr int plainBinaryMagic = (int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P');
constexpr int compressedBinaryMagic = (int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P');

/** notRegular: a FIFO, device, socket, link or folder at the file's path. */
enum class FileCondition { absent, sound, damaged, tooLarge, notRegular };

/** True when the bytes are well-formed UTF-8: every character in its
    shortest form, no surrogate, nothing past U+10FFFF. The framework accepts
    more, but writes such strings back with the wrong length (an overlong
    form loses the string's end), so a set holding one would come back from
    this store's next save as a damaged file. */
bool isWellFormedUtf8 (const uint8_t* bytes, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // Continuation bytes follow the lead; the first of them has a
        // narrower range after the leads that would allow an overlong form,
        // a surrogate or a code past U+10FFFF.
        size_t extra = 0;
        uint8_t firstLowest = 0x80, firstHighest = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)
        {
            extra = 1;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            firstLowest = lead == 0xe0 ? 0xa0 : 0x80;
            firstHighest = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            firstLowest = lead == 0xf0 ? 0x90 : 0x80;
            firstHighest = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
        {
            return false;
        }

        if (extra >= size - i)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = bytes[i + k];
            const auto lowest = k == 1 ? firstLowest : (uint8_t) 0x80;
            const auto highest = k == 1 ? firstHighest : (uint8_t) 0xbf;

            if (next < lowest || next > highest)
                return false;
        }

        i += extra + 1;
    }

    return true;
}

/** True when the bytes are exactly a count followed by that many complete
    key/value pairs, each string well-formed UTF-8; anything cut short,
    trailing or not text counts as damaged. */
bool isCompleteKeySet (const juce::MemoryBlock& body)
{
    const auto* bytes = static_cast<const char*> (body.getData());
    const auto size = body.getSize();

    if (size < 4)
        return false;

    // Signed, as the framework reads it.
    const auto count = (juce::int64) (juce::int32) juce::ByteOrder::littleEndianInt (bytes);

    if (count < 0)
        return false;

    size_t position = 4;

    for (juce::int64 i = 0; i < 2 * count; ++i)
    {
        const auto* end = static_cast<const char*> (std::memchr (bytes + position, 0, size - position));

        if (end == nullptr || ! isWellFormedUtf8 (reinterpret_cast<const uint8_t*> (bytes + position), (size_t) (end - (bytes + position))))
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

/** Reads the whole file into bytes when the path names a regular file no
    larger than maxFileBytes. The path is not followed through a link: the
    folder it lies in may be one that every user of the machine may write to. */
FileCondition readRegularFile (const juce::File& path, juce::MemoryBlock& bytes)
{
    const RegularFile file (path, RegularFile::Links::refuse);

    switch (file.getState())
    {
        case RegularFile::State::open:        break;
        case RegularFile::State::absent:      return FileCondition::absent;
        case RegularFile::State::notRegular:  return FileCondition::notRegular;
        case RegularFile::State::unreadable:  return FileCondition::damaged;
    }

    if (file.getLength() > SettingsStore::maxFileBytes)
        return FileCondition::tooLarge;

    // One byte more than allowed shows a file that grew since it was opened.
    bytes.setSize ((size_t) SettingsStore::maxFileBytes + 1);
    const auto got = file.read (0, bytes.getData(), bytes.getSize());

    if (got < 0)
        return FileCondition::damaged;

    bytes.setSize ((size_t) got);
    return got > SettingsStore::maxFileBytes ? FileCondition::tooLarge : FileCondition::sound;
}

/** Looks at the file before the framework does: the framework reads a
    damaged or huge file without limit, would wait for ever on a FIFO, and
    this file lies in a folder that every user of the machine may write to. */
FileCondition examine (const juce::File& file)
{
    juce::MemoryBlock bytes;
    const auto condition = readRegularFile (file, bytes);

    if (condition != FileCondition::sound)
        return condition;

    juce::MemoryInputStream stream (bytes, false);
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
        // The framework would try its XML layout next, which this store never
        // writes. Its XML reader is not safe on hostile text (it reads past
        // the end of bytes that are not UTF-8 and can loop for ever), so such
        // a file is never handed to it.
        return FileCondition::damaged;
    }

    return isCompleteKeySet (body) ? FileCondition::sound : FileCondition::damaged;
}

/** True for the names the framework gives the temporary file of a save of
    settingsFile: its name without the extension, "_temp", a random number in
    lower-case hexadecimal (one to eight digits) and the extension; when that
    name is taken, a count follows the number, after an underscore when the
    number ends in a digit. */
bool isSaveTemporaryName (const juce::String& name, const juce::File& settingsFile)
{
    const auto prefix = settingsFile.getFileNameWithoutExtension() + "_temp";
    const auto extension = settingsFile.getFileExtension();

    if (! name.startsWith (prefix) || ! name.endsWith (extension) || name.length() <= prefix.length() + extension.length())
        return false;

    static const std::regex randomAndCount ("[0-9a-f]{1,8}|[0-9a-f]{0,7}[a-f][0-9]+|[0-9a-f]{0,7}[0-9]_[0-9]+");
    const auto middle = name.substring (prefix.length(), name.length() - extension.length());
    return std::regex_match (middle.toStdString(), randomAndCount);
}

/** True when path is a regular file itself, not a link to one. */
bool isRegularFileEntry (const juce::File& path)
{
    struct stat info {};
    return ::lstat (path.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

/** Removes what saves that were killed half-way left beside the settings
    file: the framework writes a whole save into a temporary file and then
    renames it over the settings file, so a save cut short leaves its
    temporary file for ever. One younger than staleTemporarySeconds may
    belong to a save of another instance that is still running. */
void removeStaleSaveTemporaries (const juce::File& settingsFile)
{
    const auto oldest = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (SettingsStore::staleTemporarySeconds);
    const auto wildcard = settingsFile.getFileNameWithoutExtension() + "_temp*" + settingsFile.getFileExtension();

    for (const auto& candidate : settingsFile.getParentDirectory().findChildFiles (juce::File::findFiles, false, wildcard))
        if (isSaveTemporaryName (candidate.getFileName(), settingsFile) && isRegularFileEntry (candidate)
            && candidate.getLastModificationTime() < oldest)
            candidate.deleteFile();
}

/** True when this user may create files in folder, or could make it: the
    folder, or else the nearest folder above it that exists, is one this
    user may write to. A read-only file system counts as not writable, for
    root too; a plain file on the way means the folder cannot be made. */
bool mayWriteOrMake (const juce::File& folder)
{
    for (auto candidate = folder;; candidate = candidate.getParentDirectory())
    {
        const auto path = candidate.getFullPathName();
        struct stat info {};

        if (::stat (path.toRawUTF8(), &info) == 0)
            return S_ISDIR (info.st_mode) && ::access (path.toRawUTF8(), W_OK | X_OK) == 0;

        if (errno != ENOENT || candidate.isRoot())
            return false;
    }
}

/** True when a save may put its new file in place of what lies at file:
    nothing lies there yet, or this user may replace it. A save renames its
    new file over the old one, and in a folder with the sticky bit, as the
    shared folder of a root install has, only the file's owner, the folder's
    and root may do that: another user's file there could never be replaced. */
bool mayReplace (const juce::File& file)
{
    struct stat entry {}, folder {};

    if (::lstat (file.getFullPathName().toRawUTF8(), &entry) != 0)
        return errno == ENOENT;

    if (::stat (file.getParentDirectory().getFullPathName().toRawUTF8(), &folder) != 0)
        return false;

    const auto user = ::geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || user == 0 || entry.st_uid == user || folder.st_uid == user;
}

/** True when no damaged file is left at the path for the framework to parse:
    it has been deleted, or has gone already. */
bool removeDamagedFile (const juce::File& file)
{
    return ! file.existsAsFile() || file.deleteFile();
}
} // namespace

SettingsStore::SettingsStore (const juce::String& product, const juce::String& maker)
    : SharedDataFolder (product),
      settingsFolder (chooseSettingsFolder())
{
    const auto file = getSettingsFile();
    const auto options = makeOptions (product, maker);

    removeStaleSaveTemporaries (file);

    switch (examine (file))
    {
        case FileCondition::tooLarge:
        case FileCondition::notRegular:
            // Never handed to the framework: the store keeps its values in
            // memory only, since the file could not be replaced safely
            // either, and what lies at the path is not the store's to remove.
            properties = std::make_unique<juce::PropertiesFile> (juce::File(), options);
            break;

        case FileCondition::damaged:
            // Whatever survived is not trusted, and the framework's reader
            // is not safe on every damaged key set (a count of -2^31
            // overflows its loop): the file is removed before the framework
            // opens the path, the store starts from the defaults and the next
            // save writes a sound file. A file that cannot be removed
            // (another user's, in the shared folder) could not be replaced
            // by a save either, so the store then keeps its values in memory.
            properties = std::make_unique<juce::PropertiesFile> (removeDamagedFile (file) ? file : juce::File(), options);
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
    return settingsFileIn (settingsFolder);
}

juce::File SettingsStore::settingsFileIn (const juce::File& candidateFolder) const
{
    return candidateFolder.getChildFile (productName + ".settings");
}

juce::File SettingsStore::chooseSettingsFolder() const
{
    // Chosen without making anything: a host that only scans the plug-in
    // leaves no folder behind. Where neither folder can be written, the
    // user's own is kept, and its saves fail: the values then last only
    // while the host runs.
    const bool machineWideWorks = mayWriteOrMake (folder) && mayReplace (settingsFileIn (folder));
    return machineWideWorks ? folder : productFolderIn (userConfigRoot(), productName);
}

void SettingsStore::setValue (const juce::String& key, const juce::String& value)
{
    // Every save writes the whole set, and another instance may have saved
    // since this one last read the file: its values are taken in first, so
    // that this save changes only this key.
    const bool mayReplaceFile = takeInSavedValues();
    properties->setValue (key, value);

    if (mayReplaceFile)
        properties->save();
    else
        // Nor later: the framework would otherwise write the change when its
        // timer runs out or when the store is deleted.
        properties->setNeedsToBeSaved (false);
}

void SettingsStore::reload()
{
    takeInSavedValues();
}

bool SettingsStore::takeInSavedValues()
{
    // A store that found its file too large at construction lives in memory.
    if (properties->getFile() == juce::File())
        return false;

    switch (examine (getSettingsFile()))
    {
        case FileCondition::sound:
            properties->reload();
            return true;

        case FileCondition::absent:
        case FileCondition::damaged:
            // Nothing to take in; a save writes a sound file in its place.
            return true;

        case FileCondition::tooLarge:
        case FileCondition::notRegular:
            break;
    }

    return false;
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
