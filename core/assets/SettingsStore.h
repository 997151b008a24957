#pragma once

#include "core/assets/SharedDataFolder.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The window settings every instance of the plug-in on the machine shares:
    one framework properties file, "<productName>.settings", stored as
    compressed binary. It lies in the product's machine-wide folder wherever
    this user may write that folder or make it, as a root install leaves it
    for every user; otherwise (a user who installed the plug-in for
    themselves) in the product's folder under the user's own configuration
    folder, with the same care either way. Readers use `properties`
    directly; writers go through setValue, which saves at once. */
class SettingsStore : public SharedDataFolder
{
public:
    SettingsStore (const juce::String& product, const juce::String& maker);
    ~SettingsStore();

    /** Takes in what other instances have saved, then stores the value and
        writes the file now, so that only this key changes in it. A save that
        fails (a folder the user may not write to) is not reported: the value
        stays in memory. A file that has grown too large to read is left as
        it is. */
    void setValue (const juce::String& key, const juce::String& value);

    /** Reads what other instances have saved into `properties`, after the
        same checks as at construction: a damaged or oversized file is not
        read. Values the file does not hold are kept. */
    void reload();

    /** The settings file's place, chosen when the store was made, whether
        or not the file exists. */
    juce::File getSettingsFile() const;

    /** The largest settings file, and the most it may decompress to, that is
        read; the real file holds two short keys. */
    static constexpr juce::int64 maxFileBytes = 64 * 1024;

    /** How old a temporary file of a save must be before the store takes it
        for the leftover of a save that was cut short; a save takes
        milliseconds. */
    static constexpr int staleTemporarySeconds = 60;

    std::unique_ptr<juce::PropertiesFile> properties;

private:
    /** The machine-wide folder where this user may write it and replace
        the settings file there, else the user's own. */
    juce::File chooseSettingsFolder() const;
    juce::File settingsFileIn (const juce::File& candidateFolder) const;

    /** reload, telling whether the file may be replaced by a save. */
    bool takeInSavedValues();

    static juce::PropertiesFile::Options makeOptions (const juce::String& product, const juce::String& maker);

    const juce::File settingsFolder;

    JUCE_DECLARE_NON_COPYABLE (SettingsStore)
};
