#include "core/assets/SettingsStore.h"
#include "tests/support/ScopedDataRoot.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class SettingsStoreTest : public ::testing::Test
{
protected:
    juce::File settingsFile() const { return dataRoot.productFolder().getChildFile ("Lullwick.settings"); }

    static juce::String zoomOf (SettingsStore& store) { return store.properties->getValue ("Zoom", "100"); }

    /** The framework's compressed layout: "CPRP", then a zlib stream of the
        count and the NUL-terminated pairs. */
    static juce::MemoryBlock compressedFile (const juce::MemoryBlock& body)
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'));
        {
            juce::GZIPCompressorOutputStream zipped (out, 9);
            zipped.write (body.getData(), body.getSize());
        }
        return out.getMemoryBlock();
    }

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
};
} // namespace

TEST_F (SettingsStoreTest, LiesInTheSharedFolderWhateverTheMakerName)
{
    SettingsStore store ("Lullwick", "SomeoneElse");
    EXPECT_EQ (store.folder, dataRoot.productFolder());
    EXPECT_EQ (store.getSettingsFile(), settingsFile());
}

TEST_F (SettingsStoreTest, FirstSaveCreatesTheFolderAndWritesAtOnce)
{
    ASSERT_FALSE (dataRoot.root.getChildFile ("Tarnholm").exists());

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

TEST_F (SettingsStoreTest, FreshStoreReadsWhatAnotherSaved)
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
    EXPECT_EQ (zoomOf (reader), "175");
    reader.properties->reload();
    EXPECT_EQ (zoomOf (reader), "75");
}

TEST_F (SettingsStoreTest, DamagedFilesGiveTheDefaults)
{
    juce::MemoryBlock bomb (1024 * 1024, true);
    juce::MemoryBlock big ((size_t) SettingsStore::maxFileBytes + 1, true);

    struct Case { const char* what; juce::MemoryBlock file; };
    const Case cases[] = {
        { "random bytes", juce::MemoryBlock ("\x13\x37garbage\xff", 10) },
        { "magic only", juce::MemoryBlock ("CPRP", 4) },
        { "count beyond its pairs", compressedFile (keySet (1000000, { "Zoom", "150" })) },
        { "value cut short", [] { auto b = keySet (1, { "Zoom", "150" }); b.setSize (b.getSize() - 2); return compressedFile (b); }() },
        { "trailing junk", [] { auto b = keySet (1, { "Zoom", "150" }); b.append ("xx", 2); return compressedFile (b); }() },
        { "negative count", compressedFile (keySet (-1, { "Zoom", "150" })) },
        { "decompresses to a megabyte", compressedFile (bomb) },
        { "file over the limit", big },
    };

    for (const auto& c : cases)
    {
        writeSettings (c.file);
        SettingsStore store ("Lullwick", "Tarnholm");
        EXPECT_EQ (zoomOf (store), "100") << c.what;
        EXPECT_EQ (store.properties->getAllProperties().size(), 0) << c.what;
    }
}

TEST_F (SettingsStoreTest, SoundFileIsReadAndDamagedOneIsReplacedOnSave)
{
    writeSettings (compressedFile (keySet (1, { "Zoom", "125" })));
    {
        SettingsStore store ("Lullwick", "Tarnholm");
        EXPECT_EQ (zoomOf (store), "125");
    }

    writeSettings (juce::MemoryBlock ("damaged!", 8));
    {
        SettingsStore store ("Lullwick", "Tarnholm");
        store.setValue ("Zoom", "200");
    }

    SettingsStore reader ("Lullwick", "Tarnholm");
    EXPECT_EQ (zoomOf (reader), "200");
}

TEST_F (SettingsStoreTest, OversizedFileIsNeitherReadNorOverwritten)
{
    juce::MemoryBlock big ((size_t) SettingsStore::maxFileBytes * 2, true);
    writeSettings (big);

    SettingsStore store ("Lullwick", "Tarnholm");
    store.setValue ("Zoom", "150");
    EXPECT_EQ (zoomOf (store), "150");
    EXPECT_EQ (settingsFile().getSize(), (juce::int64) big.getSize());
}

TEST_F (SettingsStoreTest, UnwritableFolderKeepsTheValueInMemory)
{
    // A plain file where the maker's folder should be: no folder can be
    // made there, whoever runs the test.
    dataRoot.root.getChildFile ("Tarnholm").replaceWithText ("in the way");

    SettingsStore store ("Lullwick", "Tarnholm");
    store.setValue ("Zoom", "125");
    EXPECT_EQ (zoomOf (store), "125");
    EXPECT_FALSE (settingsFile().exists());
}
