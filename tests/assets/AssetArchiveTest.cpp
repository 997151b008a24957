/*
 * Tests the reader of an archive file, the writer that packs one, and the search for data files in
 * the machine's and the user's folders. Many cases lay an archive out byte by byte, write it to a
 * scratch root, open it and compare what lookups and picture loading return. Damaged, crafted and
 * special files must end in misses, without hanging or taking much memory. The writer's output is
 * compared with the same hand-made bytes, which ties reader and writer to one layout.
 */
#include "core/assets/AssetArchive.h"
#include "core/assets/SettingsStore.h"
#include "tests/support/MemoryBound.h"
#include "tests/support/ScopedDataRoot.h"
#include "tests/support/SpecialFiles.h"
#include "tools/assetpack/AssetArchiveWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

/** One directory row as stored: the name slot's 64 bytes are the name and
    zero padding, so a 64-byte name fills its slot with no NUL. */
struct RawEntry
{
    std::string name;
    std::string data;
    int32_t offset = -1; // -1: right after the previous entry's data
    int32_t size = -1;   // -1: the data's length
};

// Stores value in the four bytes from at on, lowest byte first: 0x01020304 becomes 04 03 02 01. It
// overwrites and does not grow the vector, so the caller must have made room.
void putLittleEndian32 (Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + (size_t) i] = (uint8_t) (value >> (8 * i));
}

/** Lays an archive out by hand, independently of the writer, so that the
    reader is tested against the format itself. */
Bytes rawArchive (const std::vector<RawEntry>& entries)
{
    const auto count = entries.size();
    // A 32-byte header is followed by three columns: 64-byte names, 4-byte offsets and 4-byte
    // sizes, 72 bytes per entry. With two entries the names start at 32, the offsets at 160, the
    // sizes at 168 and the data at 176.
    Bytes bytes (32 + 72 * count, 0);
    std::memcpy (bytes.data(), "raht", 4);
    putLittleEndian32 (bytes, 4, (uint32_t) count);

    for (size_t i = 0; i < count; ++i)
    {
        const auto& entry = entries[i];
        // Cut at 64 bytes so that a longer name cannot run into the next slot.
        std::memcpy (bytes.data() + 32 + 64 * i, entry.name.data(), std::min<size_t> (entry.name.size(), 64));

        // This entry's data will start where the vector ends now, so the offset must be taken
        // before the insert below. As a negative field asks for this default, tests that need a
        // negative number patch the bytes afterwards.
        const auto offset = entry.offset >= 0 ? (uint32_t) entry.offset : (uint32_t) bytes.size();
        const auto size = entry.size >= 0 ? (uint32_t) entry.size : (uint32_t) entry.data.size();
        putLittleEndian32 (bytes, 32 + 64 * count + 4 * i, offset);
        putLittleEndian32 (bytes, 32 + 68 * count + 4 * i, size);
        bytes.insert (bytes.end(), entry.data.begin(), entry.data.end());
    }

    return bytes;
}

std::string pngOf (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.setPixelAt (0, 0, juce::Colours::red);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return { static_cast<const char*> (out.getData()), out.getDataSize() };
}

std::string jpegOf (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat().writeImageToStream (image, out);
    return { static_cast<const char*> (out.getData()), out.getDataSize() };
}

// A complete two-by-two GIF.
const std::string tinyGif ("GIF89a\x02\0\x02\0\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0\x02\0\x02\0\0\x02\x02D\x01\0;", 35);

// Copies an entry's bytes into a string, so the result outlives the archive's own buffer. An empty
// entry and a miss both give an empty string; only found tells them apart.
std::string entryText (AssetArchive& archive, const char* name, bool& found)
{
    int size = -1;
    const auto* bytes = archive.getEntry (name, size);
    found = bytes != nullptr;
    return found ? std::string (static_cast<const char*> (bytes), (size_t) size) : std::string();
}

class AssetArchiveTest : public ::testing::Test
{
protected:
    juce::File write (const Bytes& bytes)
    {
        const auto file = dataRoot.root.getChildFile ("Assets.tha");
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    ScopedDataRoot dataRoot;
};

// 63 bytes is the longest name that leaves room for a NUL in its slot; 64 fills the slot and can
// be stored but not found.
const std::string name63 (63, 'n');
const std::string name64 (64, 'n');
} // namespace

TEST_F (AssetArchiveTest, LooksNamesUpByteForByte)
{
    AssetArchive archive (write (rawArchive ({
        { "lw_spets_1.png", "spets" },
        { "LW_KNOB.PNG", "capitals" },
        { "lw_blank.png ", "blank" },
        { name63, "sixty-three" },
        { name64, "sixty-four" },
        { "dup.png", "first" },
        { "dup.png", "second" },
        { "empty.png", "" },
        { "\xf0\x9f.png", "malformed UTF-8" },
    })));
    ASSERT_TRUE (archive.isOpen());

    struct Case { std::string lookup; bool found; std::string bytes; };
    // A lookup compares whole names byte for byte: no case folding, no trimming of the final
    // blank, no demand for valid UTF-8 and no match on a prefix. Of two equal names the first
    // wins.
    const Case cases[] = {
        { "lw_spets_1.png", true, "spets" },
        { "LW_SPETS_1.png", false, "" },
        { "lw_knob.png", false, "" },
        { "lw_blank.png", false, "" },
        { "lw_blank.png ", true, "blank" },
        { name63, true, "sixty-three" },
        { name64, false, "" },
        { name64 + "x", false, "" },
        { "dup.png", true, "first" },
        { "empty.png", true, "" },
        { "\xf0\x9f.png", true, "malformed UTF-8" },
        { "\xf0\x9f", false, "" },
        { "", false, "" },
        { "missing.png", false, "" },
    };

    for (const auto& c : cases)
    {
        bool found = false;
        EXPECT_EQ (entryText (archive, c.lookup.c_str(), found), c.bytes) << c.lookup;
        EXPECT_EQ (found, c.found) << c.lookup;
    }
}

TEST_F (AssetArchiveTest, EntriesMayLieAnywhereInAnyOrder)
{
    // The second entry's data lies before the first's, and both overlap the
    // directory's end: the directory alone decides.
    auto bytes = rawArchive ({ { "a.png", "AAAA" }, { "b.png", "BB" } });
    // 32 + 144 = 176 is where AAAA starts, and BB follows at 180. The patches below send a.png to
    // 180 with size 2 and b.png to 176 with size 4, so the two trade contents.
    const auto dataStart = (int32_t) (32 + 72 * 2);
    putLittleEndian32 (bytes, 32 + 64 * 2, (uint32_t) dataStart + 4);
    putLittleEndian32 (bytes, 32 + 64 * 2 + 4, (uint32_t) dataStart);
    putLittleEndian32 (bytes, 32 + 68 * 2, 2);
    putLittleEndian32 (bytes, 32 + 68 * 2 + 4, 4);

    AssetArchive archive (write (bytes));
    bool found = false;
    EXPECT_EQ (entryText (archive, "a.png", found), "BB");
    EXPECT_EQ (entryText (archive, "b.png", found), "AAAA");
}

TEST_F (AssetArchiveTest, EmptyArchivesMissEverything)
{
    const auto missing = dataRoot.root.getChildFile ("nothing.tha");
    const auto emptyFile = write ({});

    for (const auto& file : { write (rawArchive ({})), missing, juce::File(), emptyFile, dataRoot.root })
    {
        AssetArchive archive (file);
        int size = -1;
        EXPECT_EQ (archive.getEntry ("lw_spets_1.png", size), nullptr) << file.getFullPathName();
        EXPECT_EQ (size, 0);
        EXPECT_TRUE (archive.loadImage ("lw_spets_1.png").isNull());
    }
}

TEST_F (AssetArchiveTest, OnlyARegularFileIsOpened)
{
    const auto archive = write (rawArchive ({ { "a.png", "AAAA" } }));
    const auto fifo = dataRoot.root.getChildFile ("fifo.tha");
    ASSERT_TRUE (SpecialFiles::makeFifo (fifo));

    struct Case { const char* what; std::function<bool (const juce::File&)> make; bool opens; };
    const Case cases[] = {
        { "link to the archive", [&] (const juce::File& f) { return archive.createSymbolicLink (f, false); }, true },
        { "FIFO", SpecialFiles::makeFifo, false },
        { "link to a FIFO", [&] (const juce::File& f) { return fifo.createSymbolicLink (f, false); }, false },
        { "socket", SpecialFiles::makeSocket, false },
        { "character device", SpecialFiles::makeCharacterDevice, false },
        { "link to a character device", SpecialFiles::makeLinkToCharacterDevice, false },
        { "folder", [] (const juce::File& f) { return f.createDirectory().wasOk(); }, false },
    };

    for (const auto& c : cases)
    {
        // Every case uses this one path, so the removal at the loop's end must succeed before the
        // next thing can be made there.
        const auto path = dataRoot.root.getChildFile ("special.tha");

        if (! c.make (path))
        {
            // Making a device takes a privilege that an ordinary user lacks.
            std::cout << "could not make a " << c.what << " here; case left out\n";
            continue;
        }

        // Declared outside the callback so that the archive is still there for the checks. Opening
        // a FIFO for reading can block until a writer comes, hence the time limit.
        std::unique_ptr<AssetArchive> opened;
        ASSERT_TRUE (SpecialFiles::finishesInTime ([&] { opened = std::make_unique<AssetArchive> (path); }, path))
            << c.what << ": opening hung";
        EXPECT_EQ (opened->isOpen(), c.opens) << c.what;

        bool found = false;
        EXPECT_EQ (entryText (*opened, "a.png", found), c.opens ? "AAAA" : "") << c.what;
        ASSERT_EQ (std::remove (path.getFullPathName().toRawUTF8()), 0) << c.what;
    }
}

TEST_F (AssetArchiveTest, CacheHoldsTheBytesUntilReleased)
{
    const auto file = write (rawArchive ({ { "a.png", "old!" } }));
    AssetArchive archive (file);

    int size = 0;
    const auto* first = archive.getEntry ("a.png", size);
    ASSERT_NE (first, nullptr);

    // Rewrite the entry's bytes on disk: a cached entry must not read them.
    {
        // Overwrites in place: 32 + 72 = 104 is where the only entry's data starts. The stream
        // opens an existing file without emptying it, and the end of the scope flushes it before
        // the next lookup.
        juce::FileOutputStream out (file);
        out.setPosition (32 + 72);
        out.write ("new!", 4);
    }

    // The same pointer and the old bytes together show that no second read took place.
    EXPECT_EQ (archive.getEntry ("a.png", size), first);
    EXPECT_EQ (std::string (static_cast<const char*> (first), 4), "old!");

    archive.releaseEntry ("never-fetched.png");
    EXPECT_EQ (archive.getEntry ("a.png", size), first);

    // Ends the life of the bytes first points to, so first is not used from here on; the next
    // lookup goes back to the file.
    archive.releaseEntry ("a.png");
    bool found = false;
    EXPECT_EQ (entryText (archive, "a.png", found), "new!");
}

TEST_F (AssetArchiveTest, LoadsPicturesAndReleasesTheirBytes)
{
    // cut.png keeps 60 bytes, enough for the 8-byte signature and the whole 25-byte IHDR chunk, so
    // only the later data are missing. In bad-crc.png the last 12 bytes are the IEND chunk and the
    // 4 before them a CRC, so the byte 20 from the end is chunk data that no longer matches it.
    AssetArchive archive (write (rawArchive ({
        { "lw_btn_zoom.png", pngOf (6, 4) },
        { "photo.jpg", jpegOf (5, 3) },
        { "anim.gif", tinyGif },
        { "cut.png", pngOf (6, 4).substr (0, 60) },
        { "bad-crc.png", [] { auto p = pngOf (6, 4); p[p.size() - 20] ^= 0x55; return p; }() },
        { "text.png", "no picture in here" },
        { "empty.png", "" },
    })));

    const auto image = archive.loadImage ("lw_btn_zoom.png");
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 6);
    EXPECT_EQ (image.getHeight(), 4);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);

    // Only PNG pictures are decoded; damaged ones give a null image.
    for (const auto* name : { "photo.jpg", "anim.gif", "cut.png", "bad-crc.png", "text.png", "empty.png", "missing.png" })
        EXPECT_TRUE (archive.loadImage (name).isNull()) << name;
}

TEST_F (AssetArchiveTest, PreloadedPicturesAreTheOnesLoadImageDecodes)
{
    std::vector<RawEntry> entries;
    // Widths run from 3 to 26 without repeating, so pictures handed out under each other's names
    // would show in their bounds; picture-7 is 10 by 4.
    for (int i = 0; i < 24; ++i)
        entries.push_back ({ "picture-" + std::to_string (i) + ".png", pngOf (3 + i, 2 + i % 5) });
    entries.push_back ({ "cut.png", pngOf (6, 4).substr (0, 60) });
    const auto file = write (rawArchive (entries));

    // Every name once, one twice, and one the archive does not hold.
    juce::StringArray names;
    for (const auto& entry : entries)
        names.add (entry.name);
    names.add ("picture-3.png");
    names.add ("missing.png");

    AssetArchive plain (file), preloaded (file);
    preloaded.preloadImages (names);

    for (const auto& entry : entries)
    {
        const auto expected = plain.loadImage (entry.name.c_str());
        const auto image = preloaded.loadImage (entry.name.c_str());
        ASSERT_EQ (image.isValid(), expected.isValid()) << entry.name;
        if (! expected.isValid())
            continue;

        ASSERT_EQ (image.getBounds(), expected.getBounds()) << entry.name;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y), expected.getPixelAt (x, y)) << entry.name;

        // Handed out once; the next call decodes the file's bytes again.
        EXPECT_TRUE (preloaded.loadImage (entry.name.c_str()).isValid()) << entry.name;
    }

    EXPECT_TRUE (preloaded.loadImage ("missing.png").isNull());

    AssetArchive closed (dataRoot.root.getChildFile ("none.tha"));
    closed.preloadImages (names);
    EXPECT_TRUE (closed.loadImage ("picture-0.png").isNull());
}

TEST_F (AssetArchiveTest, DamagedFilesGiveMissesNeverOverReads)
{
    const auto good = rawArchive ({ { "a.png", "AAAA" }, { "b.png", "BBBB" } });
    // b.png is the entry looked up. In the intact file of 184 bytes its offset is stored at 164,
    // its size at 172 and its data at 180.
    const size_t offsets = 32 + 64 * 2, sizes = 32 + 68 * 2;

    struct Case
    {
        const char* what;
        std::function<void (Bytes&)> damage;
        bool bFound;
    };

    // Three entries would need 32 + 216 = 248 bytes, more than the 184 there are. 0x038e38e4 times
    // 72 is 2^32 + 32, so in 32 bits the directory would seem to end at 64 and fit; only a wider
    // product shows that it does not. A size of 5 ends at 180 + 5 = 185, one past the end.
    const Case cases[] = {
        { "intact", [] (Bytes&) {}, true },
        { "shorter than the magic and count", [] (Bytes& b) { b.resize (7); }, false },
        { "wrong magic", [] (Bytes& b) { b[0] = 'R'; }, false },
        { "count past the file", [] (Bytes& b) { putLittleEndian32 (b, 4, 3); }, false },
        { "count of 2^32 - 1", [] (Bytes& b) { putLittleEndian32 (b, 4, 0xffffffffu); }, false },
        { "count whose directory wraps 32 bits", [] (Bytes& b) { putLittleEndian32 (b, 4, 0x038e38e4u); }, false },
        { "file ends inside the size column", [=] (Bytes& b) { b.resize (sizes + 6); }, false },
        { "negative offset", [=] (Bytes& b) { putLittleEndian32 (b, offsets + 4, 0xfffffffcu); }, false },
        { "offset past the end", [=] (Bytes& b) { putLittleEndian32 (b, offsets + 4, (uint32_t) b.size() + 1); }, false },
        { "negative size", [=] (Bytes& b) { putLittleEndian32 (b, sizes + 4, 0x80000000u); }, false },
        { "size one past the end", [=] (Bytes& b) { putLittleEndian32 (b, sizes + 4, 5); }, false },
        { "offset and size past 2^31", [=] (Bytes& b) { putLittleEndian32 (b, offsets + 4, 0x7ffffff0u);
                                                          // The two add up to 0xffffffe0, which is -32 as a
                                                          // signed 32-bit number and so below any file length;
                                                          // the sum needs a wider type.
                                                          putLittleEndian32 (b, sizes + 4, 0x7ffffff0u); }, false },
        { "file cut inside the entry", [] (Bytes& b) { b.pop_back(); }, false },
        { "empty entry at the very end", [=] (Bytes& b) { putLittleEndian32 (b, offsets + 4, (uint32_t) b.size());
                                                           // 184 + 0 is exactly the file's length, so this is a
                                                           // hit with size 0.
                                                           putLittleEndian32 (b, sizes + 4, 0); }, true },
        { "entries that overlap to more than the file", [=] (Bytes& b) { putLittleEndian32 (b, offsets, 0);
                                                                          // b.png's own row is still in order, yet it is
                                                                          // missed: the sizes add up to 184 + 4 = 188 bytes in
                                                                          // a file of 184.
                                                                          putLittleEndian32 (b, sizes, (uint32_t) b.size()); }, false },
        { "file larger than any archive", [] (Bytes& b) { b.resize ((size_t) AssetArchive::maxArchiveBytes + 1); }, false },
    };

    for (const auto& c : cases)
    {
        auto bytes = good;
        c.damage (bytes);
        AssetArchive archive (write (bytes));

        int size = -1;
        const auto* entry = archive.getEntry ("b.png", size);
        EXPECT_EQ (entry != nullptr, c.bFound) << c.what;

        if (entry == nullptr)
            EXPECT_EQ (size, 0) << c.what;
        else
            EXPECT_TRUE (size == 0 || std::string (static_cast<const char*> (entry), (size_t) size) == "BBBB") << c.what;

        // Null in the intact case too, since BBBB is no PNG.
        EXPECT_TRUE (archive.loadImage ("b.png").isNull()) << c.what;
    }
}

namespace
{
/** count entries that each name the whole file of fileSize bytes, as a
    crafted archive does to be read many times over. */
Bytes entriesNamingTheWholeFile (uint32_t count, size_t fileSize)
{
    // fileSize must be at least 32 + 72 × count, as the directory is written over the filling. The
    // largest use, 65,536 entries, needs 4,718,624 of its 5,242,880 bytes.
    Bytes bytes (fileSize, 0x5a);
    std::memcpy (bytes.data(), "raht", 4);
    putLittleEndian32 (bytes, 4, count);

    for (uint32_t i = 0; i < count; ++i)
    {
        const auto name = "picture-" + std::to_string (i) + ".png";
        // The filling is not zero, so the slot has to be cleared first or the name would have no
        // NUL after it.
        std::memset (bytes.data() + 32 + 64 * (size_t) i, 0, 64);
        std::memcpy (bytes.data() + 32 + 64 * (size_t) i, name.data(), name.size());
        putLittleEndian32 (bytes, 32 + 64 * (size_t) count + 4 * i, 0);
        putLittleEndian32 (bytes, 32 + 68 * (size_t) count + 4 * i, (uint32_t) fileSize);
    }

    return bytes;
}

/** count pictures of 2048 × 2048 pixels, each a few kilobytes of PNG that
    decode to 16 MB. */
Bytes largePictures (int count)
{
    // Encoded once and copied into each entry. The 16 entries used below would take 16 × 16 = 256
    // MB if all were decoded and kept, well over the test's bound.
    const auto picture = pngOf (2048, 2048);
    std::vector<RawEntry> entries;

    for (int i = 0; i < count; ++i)
        entries.push_back ({ "picture-" + std::to_string (i) + ".png", picture });

    return rawArchive (entries);
}
} // namespace

TEST_F (AssetArchiveTest, CraftedArchivesHoldLittleWhileTheWindowLoadsThem)
{
    // What a window with a hundred pictures takes beyond them, and more than
    // the largest picture it may be handed, which it keeps.
    constexpr size_t picturesAsked = 100;
    constexpr size_t residentBound = 100 * 1024 * 1024;

    struct Case { const char* what; Bytes bytes; };
    // The names asked for are picture-0 to picture-99. The first two archives hold them all, and
    // keeping the bytes of each would take 100 × 5 MB; the third holds only the first 16.
    const Case cases[] = {
        { "2,000 entries each naming the whole 5 MB file", entriesNamingTheWholeFile (2000, 5 * 1024 * 1024) },
        { "65,536 entries each naming the whole file", entriesNamingTheWholeFile (65536, 5 * 1024 * 1024) },
        { "pictures that each decode to 16 MB", largePictures (16) },
    };

    for (const auto& c : cases)
    {
        const auto file = write (c.bytes);
        // Lives outside the measured block, so the pictures stay in memory while the peak is taken
        // and can be counted afterwards.
        std::vector<juce::Image> kept;
        {
            ScopedMemoryBound bound (1024 * 1024 * 1024);
            juce::StringArray names;
            for (size_t i = 0; i < picturesAsked; ++i)
                names.add ("picture-" + juce::String (i) + ".png");

            AssetArchive archive (file);
            archive.preloadImages (names);

            for (const auto& name : names)
                kept.push_back (archive.loadImage (name.toRawUTF8()));

            EXPECT_LT (bound.peakResidentGrowth(), residentBound) << c.what;
        }

        // The limit holds for all pictures together: one of 2048 × 2048 is 4,194,304 pixels, and a
        // null one adds nothing.
        juce::uint64 pixels = 0;
        for (const auto& image : kept)
            pixels += (juce::uint64) image.getWidth() * (juce::uint64) image.getHeight();

        EXPECT_LE (pixels, AssetArchive::maxDecodedPixels) << c.what;
    }
}

TEST_F (AssetArchiveTest, NameSlotWithoutItsNulNeverMatches)
{
    // A full 64-byte slot runs straight into the offset column; neither its
    // 64 bytes nor any prefix of them is a name.
    auto bytes = rawArchive ({ { name64, "data" } });
    AssetArchive archive (write (bytes));

    for (const auto& lookup : { name64, name63, name64 + std::string ("\x48", 1) })
    {
        int size = -1;
        EXPECT_EQ (archive.getEntry (lookup.c_str(), size), nullptr);
    }
}

TEST_F (AssetArchiveTest, PictureHeadersClaimingAbsurdSizesAreNotDecoded)
{
    // Only the IHDR fields change: the framework would allocate
    // width × height × 4 bytes from them before reading a pixel.
    auto huge = pngOf (2, 2);
    // PNG numbers are big-endian, unlike the archive's. Width and height sit at 16 and 20, behind
    // the 8-byte signature and the IHDR chunk's 4-byte length and 4-byte type. At 60000 by 60000
    // the allocation would be 14.4 GB.
    const uint8_t side[] = { 0x00, 0x00, 0xea, 0x60 }; // 60000
    std::memcpy (huge.data() + 16, side, 4);
    std::memcpy (huge.data() + 20, side, 4);

    AssetArchive archive (write (rawArchive ({ { "huge.png", huge }, { "fine.png", pngOf (2, 2) } })));
    EXPECT_TRUE (archive.loadImage ("huge.png").isNull());
    EXPECT_TRUE (archive.loadImage ("fine.png").isValid());

    // The refusal concerns decoding only: the raw bytes can still be fetched.
    int size = -1;
    EXPECT_NE (archive.getEntry ("huge.png", size), nullptr);
    EXPECT_EQ ((size_t) size, huge.size());
}

TEST_F (AssetArchiveTest, FindsDataFilesOnlyWhereTheyExist)
{
    EXPECT_EQ (findDataFile ("Lullwick", "appdata/Assets.tha"), juce::File());

    const auto appdata = dataRoot.productFolder().getChildFile ("appdata");
    ASSERT_TRUE (appdata.createDirectory().wasOk());
    // The folder alone is not enough for a file inside it, but a folder asked for by its own path
    // is found.
    EXPECT_EQ (findDataFile ("Lullwick", "appdata/Assets.tha"), juce::File());
    EXPECT_EQ (findDataFile ("Lullwick", "appdata"), appdata);

    const auto archiveFile = appdata.getChildFile ("Assets.tha");
    archiveFile.replaceWithData ("raht\0\0\0\0", 8);
    EXPECT_EQ (findDataFile ("Lullwick", "appdata/Assets.tha"), archiveFile);
    EXPECT_EQ (findDataFile ("Other", "appdata/Assets.tha"), juce::File());
}

TEST_F (AssetArchiveTest, FindsTheUsersOwnDataBeforeTheMachinesData)
{
    const auto install = [] (const juce::File& productFolder)
    {
        const auto file = productFolder.getChildFile ("appdata").getChildFile ("Assets.tha");
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE (file.replaceWithData ("raht\0\0\0\0", 8));
        return file;
    };

    const auto machines = install (dataRoot.productFolder());
    EXPECT_EQ (findDataFile ("Lullwick", "appdata/Assets.tha"), machines);

    // The user's folder without the file, then with it.
    ASSERT_TRUE (dataRoot.userProductFolder().getChildFile ("appdata").createDirectory().wasOk());
    EXPECT_EQ (findDataFile ("Lullwick", "appdata/Assets.tha"), machines);
    const auto users = install (dataRoot.userProductFolder());
    EXPECT_EQ (findDataFile ("Lullwick", "appdata/Assets.tha"), users);

    ASSERT_TRUE (machines.deleteFile());
    EXPECT_EQ (findDataFile ("Lullwick", "appdata/Assets.tha"), users);
    EXPECT_EQ (findDataFile ("Other", "appdata/Assets.tha"), juce::File());

    // The settings stay in the machine-wide folder whatever the user has.
    EXPECT_EQ (SettingsStore ("Lullwick", "Tarnholm").folder, dataRoot.productFolder());
}

TEST_F (AssetArchiveTest, TheUsersFoldersFollowTheXdgRule)
{
    // Only paths are computed here: nothing in the real home is read.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    struct Case
    {
        const char* variable;
        juce::File (*folder)();
        void (*setForTesting) (const juce::File&);
        juce::File scratch, fallback;
    };

    const Case cases[] = {
        { "XDG_DATA_HOME", SharedDataFolder::userDataRoot, SharedDataFolder::setUserDataRootForTesting,
          dataRoot.userRoot, home.getChildFile (".local/share") },
        { "XDG_CONFIG_HOME", SharedDataFolder::userConfigRoot, SharedDataFolder::setUserConfigRootForTesting,
          dataRoot.configRoot, home.getChildFile (".config") },
    };

    for (const auto& c : cases)
    {
        // The text alone cannot tell a variable set to nothing from one not set, hence the
        // separate flag.
        const auto saved = juce::SystemStats::getEnvironmentVariable (c.variable, {});
        const bool hadVariable = std::getenv (c.variable) != nullptr;
        // An empty file lifts the override that would otherwise hide the variable.
        c.setForTesting ({});

        ::setenv (c.variable, c.scratch.getFullPathName().toRawUTF8(), 1);
        EXPECT_EQ (c.folder(), c.scratch) << c.variable;

        for (const char* ignored : { "relative/folder", "" })
        {
            ::setenv (c.variable, ignored, 1);
            EXPECT_EQ (c.folder(), c.fallback) << c.variable << "=" << ignored;
        }

        ::unsetenv (c.variable);
        EXPECT_EQ (c.folder(), c.fallback) << c.variable;

        // If there was no variable, the unsetenv above has already put things back. The checks in
        // this loop are EXPECT, not ASSERT, so a failure does not return before the environment
        // and the override are restored.
        if (hadVariable)
            ::setenv (c.variable, saved.toRawUTF8(), 1);
        c.setForTesting (c.scratch);
    }
}

TEST_F (AssetArchiveTest, WriterPacksWhatTheReaderReads)
{
    AssetArchiveWriter writer;
    std::string error;
    // b.png goes in first and must stay first: the writer keeps the order of adding. The expected
    // file is 32 + 216 + 3 = 251 bytes, and the empty entry's offset is its very end.
    ASSERT_TRUE (writer.add ("b.png", { 'B', 'B' }, error)) << error;
    ASSERT_TRUE (writer.add ("a.png", { 'A' }, error)) << error;
    ASSERT_TRUE (writer.add ("empty.png", {}, error)) << error;

    Bytes packed;
    ASSERT_TRUE (writer.build (packed, error)) << error;
    EXPECT_EQ (packed, rawArchive ({ { "b.png", "BB" }, { "a.png", "A" }, { "empty.png", "" } }));

    AssetArchive archive (write (packed));
    bool found = false;
    EXPECT_EQ (entryText (archive, "a.png", found), "A");
    EXPECT_EQ (entryText (archive, "b.png", found), "BB");
}

TEST_F (AssetArchiveTest, WriterRefusesNamesTheReaderCouldNotFind)
{
    AssetArchiveWriter writer;
    std::string error;
    ASSERT_TRUE (writer.add (name63, {}, error));
    ASSERT_TRUE (writer.add ("dup.png", {}, error));

    // A 64-byte name leaves no NUL in its slot, a second dup.png would stay hidden behind the
    // first, and a lookup by C string would end at the inner NUL. The length 3 keeps that NUL in
    // the std::string.
    for (const auto& name : { name64, std::string ("dup.png"), std::string(), std::string ("a\0b", 3) })
    {
        error.clear();
        EXPECT_FALSE (writer.add (name, {}, error)) << name;
        EXPECT_FALSE (error.empty());
    }

    EXPECT_EQ (writer.size(), 2u);
}

TEST_F (AssetArchiveTest, WriterRefusesAnArchiveLargerThanTheReaderTakes)
{
    AssetArchiveWriter writer;
    std::string error;
    // add takes the entry, whose data alone just reach the limit; the 32 + 72 = 104 bytes of
    // header and directory push the file over it in build.
    ASSERT_TRUE (writer.add ("big.png", std::vector<uint8_t> ((size_t) AssetArchive::maxArchiveBytes), error)) << error;

    Bytes packed;
    EXPECT_FALSE (writer.build (packed, error));
    EXPECT_FALSE (error.empty());
}

TEST_F (AssetArchiveTest, WriterPacksAFolderOfPngsInNameOrder)
{
    const auto folder = dataRoot.root.getChildFile ("artwork");
    folder.createDirectory();
    const auto red = pngOf (2, 2), blue = pngOf (3, 1);
    folder.getChildFile ("lw_star.png").replaceWithData (red.data(), red.size());
    folder.getChildFile ("lw_bg.png").replaceWithData (blue.data(), blue.size());
    folder.getChildFile ("notes.txt").replaceWithText ("not packed");

    AssetArchiveWriter writer;
    std::string error;
    ASSERT_TRUE (writer.addPngFolder (folder.getFullPathName().toStdString(), error)) << error;
    EXPECT_EQ (writer.size(), 2u);

    Bytes packed;
    ASSERT_TRUE (writer.build (packed, error));
    EXPECT_EQ (packed, rawArchive ({ { "lw_bg.png", blue }, { "lw_star.png", red } }));

    // The contents are checked, not just the extension, and one bad file fails the whole folder
    // with an error that names it. A fresh writer rules out a refusal over names already held.
    folder.getChildFile ("fake.png").replaceWithText ("not a picture");
    AssetArchiveWriter refusing;
    EXPECT_FALSE (refusing.addPngFolder (folder.getFullPathName().toStdString(), error));
    EXPECT_NE (error.find ("fake.png"), std::string::npos);
}
