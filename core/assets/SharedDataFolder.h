#pragma once

#include <juce_core/juce_core.h>

/** The product's folder under the machine-wide application-data folder:
    <common application data>/Tarnholm/<productName>. The settings file lives
    in it and the asset archive below it. */
class SharedDataFolder
{
public:
    explicit SharedDataFolder (const juce::String& productName);
    ~SharedDataFolder();

    void resolvePaths();

    /** The machine-wide application-data folder every shared path starts
        from: the framework's common application-data folder, unless a test
        has pointed it elsewhere. */
    static juce::File commonDataRoot();

    /** Points commonDataRoot at another folder for the rest of the process,
        or back at the framework's folder when given an empty File. Only tests
        call this, so that they never touch the machine's real folder. */
    static void setCommonDataRootForTesting (const juce::File& root);

    /** Computed only: the folder is neither created nor tested for existence. */
    juce::File folder;
    juce::String productName;

private:
    JUCE_DECLARE_NON_COPYABLE (SharedDataFolder)
};
