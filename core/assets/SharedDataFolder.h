#pragma once

#include <juce_core/juce_core.h>

/** The product's folder under the machine-wide application-data folder:
    <common application data>/Tarnholm/<productName>. The asset archive lives
    below it, and the settings file in it wherever the user may write it. */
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

    /** The user's own data folder, where a user who cannot write the
        machine-wide folder installs the plug-in's data: $XDG_DATA_HOME when
        it is an absolute path, else ~/.local/share, unless a test has pointed
        it elsewhere. Only files are read from it; the settings stay
        machine-wide wherever this user may write the machine-wide folder,
        and are otherwise kept in userConfigRoot, never here. */
    static juce::File userDataRoot();

    /** Points userDataRoot at another folder for the rest of the process, or
        back at the user's own when given an empty File; for tests, which must
        never touch the real home folder. */
    static void setUserDataRootForTesting (const juce::File& root);

    /** The user's own configuration folder, where the settings are kept when
        this user may not write the machine-wide folder: $XDG_CONFIG_HOME
        when it is an absolute path, else ~/.config, unless a test has
        pointed it elsewhere. */
    static juce::File userConfigRoot();

    /** Points userConfigRoot at another folder for the rest of the process,
        or back at the user's own when given an empty File; for tests. */
    static void setUserConfigRootForTesting (const juce::File& root);

    /** <root>/Tarnholm/<productName>, the product's folder under one data root. */
    static juce::File productFolderIn (const juce::File& root, const juce::String& productName);

    /** Computed only: the folder is neither created nor tested for existence. */
    juce::File folder;
    juce::String productName;

private:
    JUCE_DECLARE_NON_COPYABLE (SharedDataFolder)
};
