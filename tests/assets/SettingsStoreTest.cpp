/*
 * Tests a store that keeps keys and values in one settings file: where the file goes, how it is
 * read and saved, and what damaged, oversized or special files lead to. The machine-wide folder
 * comes first, the user's own is used when that one will not do. Tests that run in both places
 * take the place as a parameter and reach the second by blocking the first. Many of them save
 * through one store and open another to see what reached the disk, since an open store answers
 * from memory.
 */
#include "core/assets/SettingsStore.h"
#include "tests/support/ScopedDataRoot.h"
#include "tests/support/ScopedReadOnlyFolder.h"
#include "tests/support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <limits>
#include <memory>

#include <sys/stat.h>

namespace
{
using namespace SpecialFiles;

/** Where the settings file lies: in the machine-wide folder, or in the
    user's own configuration folder when no machine-wide folder can be made. */
enum class Place { machineWide, usersOwn };

// Googletest finds this by argument lookup and uses it to print a place in failure messages, so it
// must stay in the same namespace as Place.
void PrintTo (Place place, std::ostream* out) { *out << (place == Place::machineWide ? "machine-wide" : "user's own"); }

juce::File settingsFileIn (const ScopedDataRoot& roots, Place place)
{
    const auto folder = place == Place::machineWide ? roots.productFolder() : roots.userConfigProductFolder();
    return folder.getChildFile ("Lullwick.settings");
}

/** A plain file where the maker's folder should be below root: no folder can
    be made there, whoever runs the test. */
void blockMakersFolderIn (const juce::File& root)
{
    root.getChildFile ("Tarnholm").replaceWithText ("in the way");
}

// Answers from the store's memory without reading the file again. 100 stands for no value, so
// tests save other numbers to tell a stored zoom from the default.
juce::String zoomOf (SettingsStore& store) { return store.properties->getValue ("Zoom", "100"); }

class SettingsStoreTest : public ::testing::Test
{
protected:
    juce::File settingsFile() const { return settingsFileIn (dataRoot, settingsPlace); }

    /** The framework's compressed layout: "CPRP", then a zlib stream of the
        count and the NUL-terminated pairs. */
    static juce::MemoryBlock compressedFile (const juce::MemoryBlock& body)
    {
        juce::MemoryOutputStream out;
        // makeInt puts its first character in the lowest byte and writeInt writes the lowest byte
        // first, so the file starts with the letters in reading order.
        out.writeInt ((int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'));
        {
            // The compressor writes the end of its stream when it is destroyed; without this scope
            // the block taken below would hold an unfinished stream.
            juce::GZIPCompressorOutputStream zipped (out, 9);
            zipped.write (body.getData(), body.getSize());
        }
        return out.getMemoryBlock();
    }

    /** The framework's plain layout: "PROP", then the count and the pairs. */
    static juce::MemoryBlock plainFile (const juce::MemoryBlock& body)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P'));
        out.write (body.getData(), body.getSize());
        return out.getMemoryBlock();
    }

    // Writes the count as given, without comparing it with the strings, so that a test can make
    // the two disagree. A count of 1 with Zoom and 150 gives 4 + 5 + 4 = 13 bytes, each string
    // with its NUL.
    static juce::MemoryBlock keySet (int count, const juce::StringArray& strings)
    {
        juce::MemoryOutputStream out;
        out.writeInt (count);
        for (const auto& s : strings)
            out.writeString (s);
        return out.getMemoryBlock();
    }

    void writeSettings (const juce::MemoryBlock& bytes) const
    {
        settingsFile().getParentDirectory().createDirectory();
        settingsFile().replaceWithData (bytes.getData(), bytes.getSize());
    }

    ScopedDataRoot dataRoot;
    Place settingsPlace = Place::machineWide;
};

/** The tests of what the store makes of the file, run in both places. */
class SettingsFileInEitherPlace : public SettingsStoreTest, public ::testing::WithParamInterface<Place>
{
protected:
    void SetUp() override
    {
        // Runs before the test body, so the way is already blocked when the first store is opened.
        // The machine-wide place needs no preparation.
        settingsPlace = GetParam();

        if (settingsPlace == Place::usersOwn)
            blockMakersFolderIn (dataRoot.root);
    }
};

// Every TEST_P of the suite runs once per place. Test names may hold only letters, digits and
// underscores, hence words other than those PrintTo gives.
INSTANTIATE_TEST_SUITE_P (BothPlaces, SettingsFileInEitherPlace, ::testing::Values (Place::machineWide, Place::usersOwn),
                          [] (const auto& test) { return test.param == Place::machineWide ? "MachineWide" : "UsersOwn"; });
} // namespace

TEST_F (SettingsStoreTest, LiesInTheSharedFolderWhateverTheMakerName)
{
    SettingsStore store ("Lullwick", "SomeoneElse");
    EXPECT_EQ (store.folder, dataRoot.productFolder());
    EXPECT_EQ (store.getSettingsFile(), settingsFile());
}

TEST_P (SettingsFileInEitherPlace, FirstSaveCreatesTheFolderAndWritesAtOnce)
{
    // No maker's folder where the file goes.
    ASSERT_FALSE (settingsFile().getParentDirectory().getParentDirectory().isDirectory());

    SettingsStore store ("Lullwick", "Tarnholm");
    EXPECT_EQ (zoomOf (store), "100");
    EXPECT_FALSE (settingsFile().exists());

    store.setValue ("Zoom", "150");

    // Written before setValue returns, in the compressed binary layout.
    ASSERT_TRUE (settingsFile().existsAsFile());
    juce::MemoryBlock stored;
    settingsFile().loadFileAsData (stored);
    ASSERT_GE (stored.getSize(), 4u);
    EXPECT_EQ (juce::String (static_cast<const char*> (stored.getData()), 4), "CPRP");
}

TEST_P (SettingsFileInEitherPlace, FreshStoreReadsWhatAnotherSaved)
{
    SettingsStore writer ("Lullwick", "Tarnholm");
    writer.setValue ("Zoom", "175");
    writer.setValue ("Minified", "1");

    SettingsStore reader ("Lullwick", "Tarnholm");
    EXPECT_EQ (zoomOf (reader), "175");
    EXPECT_EQ (reader.properties->getValue ("Minified", "0"), "1");

    // Keys are case-sensitive.
    EXPECT_EQ (reader.properties->getValue ("zoom", "absent"), "absent");

    // A store that already exists sees later saves after a reload.
    writer.setValue ("Zoom", "75");
    // The reader took its copy when it was built and keeps 175 until it is told to reload.
    EXPECT_EQ (zoomOf (reader), "175");
    reader.properties->reload();
    EXPECT_EQ (zoomOf (reader), "75");
}

TEST_P (SettingsFileInEitherPlace, DamagedFilesGiveTheDefaults)
{
    // Zeros compress to about a thousandth, so the length on disk gives no hint of the megabyte
    // inside.
    juce::MemoryBlock bomb (1024 * 1024, true);
    juce::MemoryBlock big ((size_t) SettingsStore::maxFileBytes + 1, true);

    struct Case { const char* what; juce::MemoryBlock file; };
    // The value cut short loses the last digit and the NUL of 150, leaving 11 of 13 bytes; the
    // junk case has 15. For text that is not sound UTF-8, keySet writes the count and the key,
    // then the raw bytes and a closing NUL are appended. C0 A0 is a space spelt in two bytes where
    // only one is valid, and E2 82 lacks the last byte of a three-byte character.
    const Case cases[] = {
        { "random bytes", juce::MemoryBlock ("\x13\x37garbage\xff", 10) },
        { "magic only", juce::MemoryBlock ("CPRP", 4) },
        { "count beyond its pairs", compressedFile (keySet (1000000, { "Zoom", "150" })) },
        { "value cut short", [] { auto b = keySet (1, { "Zoom", "150" }); b.setSize (b.getSize() - 2); return compressedFile (b); }() },
        { "trailing junk", [] { auto b = keySet (1, { "Zoom", "150" }); b.append ("xx", 2); return compressedFile (b); }() },
        { "negative count", compressedFile (keySet (-1, { "Zoom", "150" })) },
        { "count the framework's reader overflows on", plainFile (keySet (std::numeric_limits<int>::min(), { "Zoom", "150" })) },
        { "the framework's XML layout", juce::MemoryBlock ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"Zoom\" val=\"150\"/></PROPERTIES>", 76) },
        { "value that is not UTF-8", [] { auto b = keySet (1, { "Zoom" }); b.append ("1\xf0\xcd\xcc\xcb" "5", 6); b.append ("", 1); return compressedFile (b); }() },
        { "character in an overlong form", [] { auto b = keySet (1, { "Zoom" }); b.append ("1\xc0\xa0" "5", 4); b.append ("", 1); return compressedFile (b); }() },
        { "character cut short", [] { auto b = keySet (1, { "Zoom" }); b.append ("15\xe2\x82", 4); b.append ("", 1); return compressedFile (b); }() },
        { "decompresses to a megabyte", compressedFile (bomb) },
        { "file over the limit", big },
    };

    for (const auto& c : cases)
    {
        writeSettings (c.file);
        SettingsStore store ("Lullwick", "Tarnholm");
        // A file is taken whole or not at all: a reader that kept the pairs before the damage
        // could give 150 here, and the empty set rules out stray keys.
        EXPECT_EQ (zoomOf (store), "100") << c.what;
        EXPECT_EQ (store.properties->getAllProperties().size(), 0) << c.what;
    }
}

TEST_P (SettingsFileInEitherPlace, SoundFileIsReadAndDamagedOneIsReplacedOnSave)
{
    // Text beyond ASCII, up to four-byte characters, is sound.
    const juce::String key (juce::CharPointer_UTF8 ("Gr\xc3\xb6\xc3\x9f" "e"));
    const juce::String value (juce::CharPointer_UTF8 ("\xe2\x82\xac\xf0\x9d\x84\x9e"));
    writeSettings (compressedFile (keySet (2, { "Zoom", "125", key, value })));
    {
        SettingsStore store ("Lullwick", "Tarnholm");
        EXPECT_EQ (zoomOf (store), "125");
        EXPECT_EQ (store.properties->getValue (key), value);
    }

    writeSettings (juce::MemoryBlock ("damaged!", 8));
    {
        SettingsStore store ("Lullwick", "Tarnholm");
        store.setValue ("Zoom", "200");
    }

    SettingsStore reader ("Lullwick", "Tarnholm");
    EXPECT_EQ (zoomOf (reader), "200");
}

TEST_P (SettingsFileInEitherPlace, OversizedFileIsNeitherReadNorOverwritten)
{
    juce::MemoryBlock big ((size_t) SettingsStore::maxFileBytes * 2, true);
    writeSettings (big);

    SettingsStore store ("Lullwick", "Tarnholm");
    store.setValue ("Zoom", "150");
    // The value is kept in memory although nothing is written; the unchanged length shows that the
    // big file was left alone.
    EXPECT_EQ (zoomOf (store), "150");
    EXPECT_EQ (settingsFile().getSize(), (juce::int64) big.getSize());
}

TEST_F (SettingsStoreTest, UnwritableFoldersKeepTheValueInMemory)
{
    // Neither the machine-wide folder nor the user's own can be made.
    blockMakersFolderIn (dataRoot.root);
    blockMakersFolderIn (dataRoot.configRoot);

    SettingsStore store ("Lullwick", "Tarnholm");
    store.setValue ("Zoom", "125");
    EXPECT_EQ (zoomOf (store), "125");

    for (const auto where : { Place::machineWide, Place::usersOwn })
        EXPECT_FALSE (settingsFileIn (dataRoot, where).exists());

    SettingsStore later ("Lullwick", "Tarnholm");
    EXPECT_EQ (zoomOf (later), "100");
}

TEST (SettingsStorePlace, MachineWideWhereThisUserMayWriteThereElseInTheUsersOwnFolder)
{
    // Filled in by one case but declared out here, because the folder has to stay read-only after
    // prepare returns, until the stores have been used.
    std::unique_ptr<ScopedReadOnlyFolder> readOnly;

    // Users of the machine other than the one running the test, for the case
    // of a settings file another user left in the shared folder.
    constexpr uid_t firstUser = 65530, secondUser = 65531;

    struct Case
    {
        const char* what;
        std::function<bool (const ScopedDataRoot&)> prepare; // false: the case cannot be made here
        Place place;
        uid_t runAs = 0;                                      // 0: the test's own user
    };

    const Case cases[] = {
        { "no machine-wide folder yet, but one can be made", [] (const ScopedDataRoot&) { return true; }, Place::machineWide },
        { "the folder a root install makes, writable by every user",
          [] (const ScopedDataRoot& roots)
          {
              // chmod sets the mode outright, since the one given at creation is narrowed by the
              // umask. The leading 1 in 01777 is the sticky bit: all users may make files, but
              // only a file's owner, the folder's owner or root may rename or delete them.
              return roots.productFolder().createDirectory().wasOk()
                  && ::chmod (roots.productFolder().getFullPathName().toRawUTF8(), 01777) == 0;
          },
          Place::machineWide },
        { "no machine-wide folder, and none can be made",
          [] (const ScopedDataRoot& roots) { blockMakersFolderIn (roots.root); return true; },
          Place::usersOwn },
        { "a machine-wide folder this user may not write to",
          [&] (const ScopedDataRoot& roots)
          {
              roots.productFolder().createDirectory();
              readOnly = std::make_unique<ScopedReadOnlyFolder> (roots.productFolder());
              return readOnly->holds();
          },
          Place::usersOwn },
        { "another user's settings file in the folder a root install makes",
          [] (const ScopedDataRoot& roots)
          {
              // Only root can hand a file to another user and then act as a third.
              const auto file = settingsFileIn (roots, Place::machineWide);
              // Being root is checked first, so for other users nothing is made. The sticky bit
              // keeps the second user from replacing the first one's file, and the open mode on
              // configRoot lets that user make a folder of its own there.
              return ::geteuid() == 0 && roots.productFolder().createDirectory().wasOk()
                  && ::chmod (roots.productFolder().getFullPathName().toRawUTF8(), 01777) == 0
                  && file.replaceWithText ("another user's")
                  && ::chown (file.getFullPathName().toRawUTF8(), firstUser, firstUser) == 0
                  && ::chmod (roots.configRoot.getFullPathName().toRawUTF8(), 0777) == 0;
          },
          Place::usersOwn, secondUser },
    };

    for (const auto& c : cases)
    {
        ScopedDataRoot roots;

        if (! c.prepare (roots))
        {
            // Root needs a mount namespace for a folder it may not write to.
            std::cout << "could not make " << c.what << " here; case left out\n";
            continue;
        }

        const auto other = c.place == Place::machineWide ? Place::usersOwn : Place::machineWide;
        // Read before the store runs: the other place must end as it began, with empty text
        // standing for no file.
        const auto otherBefore = settingsFileIn (roots, other).loadFileAsString();
        {
            // The effective user only: root takes itself back at the end.
            const bool actsAsAnother = c.runAs != 0 && ::seteuid (c.runAs) == 0;
            // Fails only when the switch of user did, so returning here leaves nothing to undo.
            // The checks from here to seteuid (0) are EXPECT, as an early return would leave the
            // process running as the other user.
            ASSERT_EQ (actsAsAnother, c.runAs != 0) << c.what;

            {
                SettingsStore store ("Lullwick", "Tarnholm");
                EXPECT_EQ (store.getSettingsFile(), settingsFileIn (roots, c.place)) << c.what;
                store.setValue ("Zoom", "150");
            }

            // As after the host has been restarted.
            SettingsStore later ("Lullwick", "Tarnholm");
            EXPECT_EQ (zoomOf (later), "150") << c.what;

            if (actsAsAnother)
                EXPECT_EQ (::seteuid (0), 0);
        }

        EXPECT_TRUE (settingsFileIn (roots, c.place).existsAsFile()) << c.what;
        EXPECT_EQ (settingsFileIn (roots, other).loadFileAsString(), otherBefore) << c.what;
        // Lifted before roots goes at the end of the iteration, so that its folder can be written
        // to again by then.
        readOnly.reset();
    }
}

TEST_P (SettingsFileInEitherPlace, TwoInstancesEachChangeOnlyTheirOwnKey)
{
    // Both open the file before either saves, as two plug-ins in one song do.
    SettingsStore first ("Lullwick", "Tarnholm");
    SettingsStore second ("Lullwick", "Tarnholm");

    // The first saves Zoom 150. The second, opened before that, reads the file again as part of
    // its save and changes only Minified, so it writes 150 and 1. The last save sets Zoom to 175
    // and must not drop Minified.
    first.setValue ("Zoom", "150");
    second.setValue ("Minified", "1");
    first.setValue ("Zoom", "175");

    SettingsStore reader ("Lullwick", "Tarnholm");
    EXPECT_EQ (zoomOf (reader), "175");
    EXPECT_EQ (reader.properties->getValue ("Minified", "0"), "1");
    EXPECT_EQ (zoomOf (second), "150") << "what the second saw when it saved";
}

TEST_P (SettingsFileInEitherPlace, ASaveReadsTheFileWithTheChecksOfConstruction)
{
    SettingsStore store ("Lullwick", "Tarnholm");
    store.setValue ("Zoom", "125");

    // Damaged since: nothing of it is taken in, and the save replaces it.
    writeSettings (compressedFile (keySet (1000000, { "Zoom", "150" })));
    // The store still has 125 in memory from its own save, so the new file holds that and
    // Minified; a 150 would have come from the broken file.
    store.setValue ("Minified", "1");
    {
        SettingsStore reader ("Lullwick", "Tarnholm");
        EXPECT_EQ (zoomOf (reader), "125");
        EXPECT_EQ (reader.properties->getValue ("Minified", "0"), "1");
    }

    // Grown too large since: neither read nor overwritten.
    juce::MemoryBlock big ((size_t) SettingsStore::maxFileBytes * 2, true);
    writeSettings (big);
    store.setValue ("Zoom", "200");
    // A reload that finds the file too large must keep what is in memory, not fall back to the
    // defaults.
    store.reload();
    EXPECT_EQ (zoomOf (store), "200");
    EXPECT_EQ (settingsFile().getSize(), (juce::int64) big.getSize());
}


TEST_P (SettingsFileInEitherPlace, SpecialFilesAreNeitherReadNorReplaced)
{
    struct Case { const char* what; std::function<bool (const juce::File&)> make; };
    const Case cases[] = {
        { "FIFO", makeFifo },
        { "socket", makeSocket },
        { "character device", makeCharacterDevice },
        { "link to a character device", makeLinkToCharacterDevice },
    };

    for (const auto& c : cases)
    {
        const auto path = settingsFile();
        path.getParentDirectory().createDirectory();

        if (! c.make (path))
        {
            // Making a device takes a privilege that an ordinary user lacks.
            std::cout << "could not make a " << c.what << " here; case left out\n";
            continue;
        }

        // The kind of entry is noted first and compared after the store is gone, which catches a
        // save made on destruction as well.
        const auto type = entryTypeAt (path);
        std::unique_ptr<SettingsStore> store;

        ASSERT_TRUE (finishesInTime ([&] { store = std::make_unique<SettingsStore> ("Lullwick", "Tarnholm"); }, path))
            << c.what << ": opening the store hung";
        EXPECT_EQ (zoomOf (*store), "100") << c.what;

        ASSERT_TRUE (finishesInTime ([&] { store->setValue ("Zoom", "150"); }, path)) << c.what << ": saving hung";
        EXPECT_EQ (zoomOf (*store), "150") << c.what << ": kept in memory";

        store.reset();
        EXPECT_EQ (entryTypeAt (path), type) << c.what << ": left in place";
        ::unlink (path.getFullPathName().toRawUTF8());
    }
}

TEST_P (SettingsFileInEitherPlace, AFifoPutInPlaceLaterIsNotOpened)
{
    {
        SettingsStore store ("Lullwick", "Tarnholm");
        store.setValue ("Zoom", "125");

        // The store has already saved to a plain file here, so a check made at construction alone
        // would not help: reload and save each have to look at the path again.
        ASSERT_TRUE (settingsFile().deleteFile());
        ASSERT_TRUE (makeFifo (settingsFile()));

        EXPECT_TRUE (finishesInTime ([&] { store.reload(); }, settingsFile())) << "reloading hung";
        EXPECT_TRUE (finishesInTime ([&] { store.setValue ("Minified", "1"); }, settingsFile())) << "saving hung";
        EXPECT_EQ (zoomOf (store), "125");
        EXPECT_EQ (store.properties->getValue ("Minified"), "1");
    }

    // Not replaced when the store goes either.
    EXPECT_EQ (entryTypeAt (settingsFile()), (mode_t) S_IFIFO);
}

TEST_P (SettingsFileInEitherPlace, OpeningRemovesOnlyItsOwnStaleTemporaryFiles)
{
    const auto folder = settingsFile().getParentDirectory();
    folder.createDirectory();
    // Twice the limit is well past it, however long the test takes; a file just written stands for
    // a save still under way.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::seconds (2 * SettingsStore::staleTemporarySeconds);

    const auto place = [&] (const char* name, bool isOld)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText ("part of a save");

        if (isOld)
            file.setLastModificationTime (old);

        return file;
    };

    // What the framework names the temporary file of a save: the settings
    // file's name, "_temp" and a random hexadecimal number before the
    // extension, with a count after it when that name was taken.
    const juce::File removed[] = {
        place ("Lullwick_temp1a2b3c4d.settings", true),
        place ("Lullwick_tempffffffff.settings", true),
        place ("Lullwick_temp0.settings", true),
        place ("Lullwick_temp12ab34_2.settings", true),
        place ("Lullwick_temp12abcd2.settings", true),
    };

    // Each entry breaks the rule in one way: too new, no number, letters that are not hexadecimal,
    // capitals, nine digits where a 32-bit number has at most eight, something after the
    // extension, another extension, another product's name, and extra letters in front of the
    // right one.
    const juce::File kept[] = {
        place ("Lullwick_temp5e6f7a8b.settings", false),
        place ("Lullwick_temp.settings", true),
        place ("Lullwick_tempXYZ.settings", true),
        place ("Lullwick_temp1A2B.settings", true),
        place ("Lullwick_temp123456789.settings", true),
        place ("Lullwick_temp1a2b.settings.bak", true),
        place ("Lullwick_temp1a2b.txt", true),
        place ("Other_temp1a2b.settings", true),
        place ("MyLullwick_temp1a2b.settings", true),
    };

    // A folder and a link named like a temporary file are not the store's.
    const auto folderLike = folder.getChildFile ("Lullwick_temp99.settings");
    folderLike.createDirectory();
    folderLike.setLastModificationTime (old);
    const auto linkLike = folder.getChildFile ("Lullwick_tempabc.settings");
    // The link leads to an old plain file, so a look at its target would take it for a stale one;
    // the entry itself has to be examined.
    ASSERT_TRUE (kept[1].createSymbolicLink (linkLike, false));

    SettingsStore store ("Lullwick", "Tarnholm");

    for (const auto& file : removed)
        EXPECT_FALSE (file.exists()) << file.getFileName();

    for (const auto& file : kept)
        EXPECT_TRUE (file.existsAsFile()) << file.getFileName();

    EXPECT_TRUE (folderLike.isDirectory());
    EXPECT_EQ (entryTypeAt (linkLike), (mode_t) S_IFLNK);
}
