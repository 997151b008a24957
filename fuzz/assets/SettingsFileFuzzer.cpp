// Feeds arbitrary contents to the shared settings file, which any local user
// may write: opening the store must neither crash nor read without bound,
// and a save must leave either a file that a fresh store reads back or, when
// the file was too large to read, the file as it was.
//
// The first byte chooses how the rest becomes the file, so that the fuzzer
// reaches past the framework's decompression: 0 the bytes as they are,
// 1 "CPRP" and the rest compressed, 2 "PROP" and the rest as is.

#include "core/assets/SettingsStore.h"
#include "tests/support/ScopedDataRoot.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace
{
const ScopedDataRoot* dataRoot = nullptr;

juce::MemoryBlock settingsFileFrom (const uint8_t* data, size_t size)
{
    juce::MemoryOutputStream file;

    if (size == 0)
        return {};

    const auto* rest = data + 1;
    const auto restSize = size - 1;

    switch (data[0] % 3)
    {
        case 1:
        {
            file.writeInt ((int) juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'));
            juce::GZIPCompressorOutputStream compressed (file, 9);
            compressed.write (rest, restSize);
            break;
        }

        case 2:
            file.writeInt ((int) juce::ByteOrder::makeInt ('P', 'R', 'O', 'P'));
            file.write (rest, restSize);
            break;

        default:
            file.write (rest, restSize);
            break;
    }

    return file.getMemoryBlock();
}

void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The framework's message machinery, as inside a host, and a scratch
    // folder in place of the machine's shared one for the whole run. The
    // framework is never shut down: from an exit handler that would run
    // after the list of objects it deletes at shut-down (made when a save
    // first starts a timer, after this) has gone.
    juce::initialiseJuce_GUI();
    static const ScopedDataRoot root;
    dataRoot = &root;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = dataRoot->productFolder().getChildFile ("Lullwick.settings");
    const auto contents = settingsFileFrom (data, size);

    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (contents.getData(), contents.getSize()))
        return 0;

    {
        SettingsStore store ("Lullwick", "Tarnholm");
        store.properties->getValue ("Zoom", "100");
        store.properties->getValue ("Minified", "0");

        store.setValue ("Minified", "1");
        check (store.properties->getValue ("Minified") == "1");
        store.reload();
        check (store.properties->getValue ("Minified") == "1");
    }

    // A file the store left alone is one too large to read; any other was
    // replaced by the save, and must read back.
    juce::MemoryBlock after;
    file.loadFileAsData (after);

    if (after != contents)
    {
        SettingsStore reader ("Lullwick", "Tarnholm");
        check (reader.properties->getValue ("Minified") == "1");
    }

    return 0;
}
