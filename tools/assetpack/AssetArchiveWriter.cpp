/*
 * Collects named pictures in memory and lays them out as one archive. Files and folders pass
 * through the same checks on their way into the entry list, and build then walks that list once
 * per column, so a picture's name, offset, size and bytes all share one position. A refused input
 * leaves earlier entries in place. Building changes no entries, so it can be repeated after more
 * are added.
 */
#include "tools/assetpack/AssetArchiveWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace
{
void appendLittleEndian32 (std::vector<uint8_t>& out, uint32_t value)
{
    // Shifting puts the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02
    // 01.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back ((uint8_t) (value >> shift));
}

bool readWholeFile (const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
        return false;

    bytes.assign (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
    return ! in.bad();
}

bool isPng (const std::vector<uint8_t>& bytes)
{
    static constexpr uint8_t signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    return bytes.size() >= sizeof (signature) && std::memcmp (bytes.data(), signature, sizeof (signature)) == 0;
}
} // namespace

bool AssetArchiveWriter::add (const std::string& name, std::vector<uint8_t> bytes, std::string& error)
{
    // Names are stored without a length, so a NUL inside one would look like its end. The next
    // check stops at 63 bytes, which keeps at least one NUL of padding after every name.
    if (name.empty() || name.find ('\0') != std::string::npos)
        error = "entry name is empty or holds a NUL byte";
    else if (name.size() >= nameSize)
        error = "entry name \"" + name + "\" is " + std::to_string (name.size()) + " bytes; at most "
              + std::to_string (nameSize - 1) + " fit";
    else if (std::any_of (entries.begin(), entries.end(), [&] (const Entry& e) { return e.name == name; }))
        error = "entry name \"" + name + "\" appears twice";
    else
    {
        entries.push_back ({ name, std::move (bytes) });
        return true;
    }

    return false;
}

bool AssetArchiveWriter::addPngFile (const std::string& path, std::string& error)
{
    std::vector<uint8_t> bytes;

    if (! readWholeFile (path, bytes))
    {
        error = "cannot read " + path;
        return false;
    }

    if (! isPng (bytes))
    {
        error = path + " is not a PNG picture";
        return false;
    }

    return add (std::filesystem::path (path).filename().string(), std::move (bytes), error);
}

bool AssetArchiveWriter::addPngFolder (const std::string& folder, std::string& error)
{
    std::error_code code;
    std::vector<std::filesystem::path> files;

    // A failed open or step sets code and ends the loop, so code must be tested afterwards to tell
    // a failure from the normal end. The extension match is case-sensitive: "A.PNG" is skipped.
    for (std::filesystem::directory_iterator it (folder, code), end; ! code && it != end; it.increment (code))
        if (it->is_regular_file() && it->path().extension() == ".png")
            files.push_back (it->path());

    if (code)
    {
        error = "cannot read folder " + folder + ": " + code.message();
        return false;
    }

    // Directory iteration has no specified order; sorting makes the entry order repeatable.
    std::sort (files.begin(), files.end(), [] (const auto& a, const auto& b)
               { return a.filename().string() < b.filename().string(); });

    for (const auto& path : files)
        if (! addPngFile (path.string(), error))
            return false;

    return true;
}

bool AssetArchiveWriter::build (std::vector<uint8_t>& archive, std::string& error) const
{
    const auto count = entries.size();
    const auto directoryEnd = headerSize + AssetArchiveFormat::directoryRowSize * count;

    uint64_t end = directoryEnd;

    for (const auto& entry : entries)
        end += entry.bytes.size();

    // The reader refuses a larger file, whose offsets would not fit their
    // signed 32-bit columns either.
    static_assert (AssetArchiveFormat::maxArchiveBytes <= std::numeric_limits<int32_t>::max());

    // Checked before archive is touched, so a refusal leaves the caller's vector as it was.
    // Passing it also means the 32-bit casts below lose nothing.
    if (end > (uint64_t) AssetArchiveFormat::maxArchiveBytes)
    {
        error = "archive would be " + std::to_string (end) + " bytes; the plug-in reads at most "
              + std::to_string (AssetArchiveFormat::maxArchiveBytes);
        return false;
    }

    archive.clear();
    archive.reserve ((size_t) end);
    archive.insert (archive.end(), std::begin (AssetArchiveFormat::magic), std::end (AssetArchiveFormat::magic));
    appendLittleEndian32 (archive, (uint32_t) count);
    archive.resize (headerSize, 0);

    for (const auto& entry : entries)
    {
        archive.insert (archive.end(), entry.name.begin(), entry.name.end());
        archive.resize (archive.size() + nameSize - entry.name.size(), 0);
    }

    // Offsets count from the start of the archive. Each entry takes 64 + 4 + 4 directory bytes, so
    // with two entries the first picture starts at 32 + 2 * 72 = 176; if it holds 100 bytes, the
    // second starts at 276.
    auto offset = (uint32_t) directoryEnd;

    for (const auto& entry : entries)
    {
        appendLittleEndian32 (archive, offset);
        offset += (uint32_t) entry.bytes.size();
    }

    for (const auto& entry : entries)
        appendLittleEndian32 (archive, (uint32_t) entry.bytes.size());

    // Must follow the same order as the offset loop, with no padding between entries, or the
    // stored offsets would point at the wrong bytes.
    for (const auto& entry : entries)
        archive.insert (archive.end(), entry.bytes.begin(), entry.bytes.end());

    return true;
}
