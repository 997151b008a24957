#pragma once

#include "core/assets/SharedDataFolder.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The window settings every instance of the plug-in on the machine shares:
    one framework properties file, "<productName>.settings" in the product's
    shared folder, stored as compressed binary. Readers use `properties`
    directly; writers go through setValue, which saves at once. */
class SettingsStore : public SharedDataFolder
{
public:
    SettingsStore (const juce::String& product, const juce::String& maker);
    ~SettingsStore();

    /** Stores the value and writes the file now. A save that fails (a folder
        the user may not write to) is not reported: the value stays in memory. */
    void setValue (const juce::String& key, const juce::String& value);

    /** The settings file's place, whether or not it exists. */
    juce::File getSettingsFile() const;

    /** The largest settings file, and the most it may decompress to, that is
        read; the real file holds two short keys. */
    static constexpr juce::int64 maxFileBytes = 64 * 1024;

    std::unique_ptr<juce::PropertiesFile> properties;

private:
    static juce::PropertiesFile::Options makeOptions (const juce::String& product, const juce::String& maker);

    JUCE_DECLARE_NON_COPYABLE (SettingsStore)
};
