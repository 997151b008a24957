#include "core/assets/SharedDataFolder.h"

namespace
{
// The maker's folder is fixed, whatever maker name a store is given.
constexpr const char* makerFolderName = "Tarnholm";

/** The folders tests have put in place of the real ones; empty for none. */
struct RootOverrides
{
    juce::File commonData, userData, userConfig;
};

RootOverrides& overrides()
{
    static RootOverrides roots;
    return roots;
}

juce::File overriddenOr (const juce::File& override, const juce::File& folder)
{
    return override != juce::File() ? override : folder;
}

/** The folder an XDG base-directory variable names, or the home folder's
    fallback child when it is unset or relative: the rule says a relative
    value is to be ignored. */
juce::File xdgFolder (const char* variable, const char* homeFallback)
{
    const auto value = juce::SystemStats::getEnvironmentVariable (variable, {});

    if (juce::File::isAbsolutePath (value))
        return juce::File (value);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (homeFallback);
}
} // namespace

SharedDataFolder::SharedDataFolder (const juce::String& name)
    : productName (name)
{
    resolvePaths();
}

SharedDataFolder::~SharedDataFolder() = default;

void SharedDataFolder::resolvePaths()
{
    folder = productFolderIn (commonDataRoot(), productName);
}

juce::File SharedDataFolder::commonDataRoot()
{
    return overriddenOr (overrides().commonData, juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory));
}

void SharedDataFolder::setCommonDataRootForTesting (const juce::File& root)
{
    overrides().commonData = root;
}

juce::File SharedDataFolder::userDataRoot()
{
    return overriddenOr (overrides().userData, xdgFolder ("XDG_DATA_HOME", ".local/share"));
}

void SharedDataFolder::setUserDataRootForTesting (const juce::File& root)
{
    overrides().userData = root;
}

juce::File SharedDataFolder::userConfigRoot()
{
    return overriddenOr (overrides().userConfig, xdgFolder ("XDG_CONFIG_HOME", ".config"));
}

void SharedDataFolder::setUserConfigRootForTesting (const juce::File& root)
{
    overrides().userConfig = root;
}

juce::File SharedDataFolder::productFolderIn (const juce::File& root, const juce::String& productName)
{
    return root.getChildFile (makerFolderName).getChildFile (productName);
}
