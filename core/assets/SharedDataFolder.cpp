#include "core/assets/SharedDataFolder.h"

namespace
{
// The maker's folder is fixed, whatever maker name a store is given.
constexpr const char* makerFolderName = "Tarnholm";

juce::File& commonDataRootOverride()
{
    static juce::File root;
    return root;
}

juce::File& userDataRootOverride()
{
    static juce::File root;
    return root;
}

juce::File& userConfigRootOverride()
{
    static juce::File root;
    return root;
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
    const auto& root = commonDataRootOverride();

    if (root != juce::File())
        return root;

    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
}

void SharedDataFolder::setCommonDataRootForTesting (const juce::File& root)
{
    commonDataRootOverride() = root;
}

juce::File SharedDataFolder::userDataRoot()
{
    const auto& root = userDataRootOverride();

    if (root != juce::File())
        return root;

    return xdgFolder ("XDG_DATA_HOME", ".local/share");
}

void SharedDataFolder::setUserDataRootForTesting (const juce::File& root)
{
    userDataRootOverride() = root;
}

juce::File SharedDataFolder::userConfigRoot()
{
    const auto& root = userConfigRootOverride();

    if (root != juce::File())
        return root;

    return xdgFolder ("XDG_CONFIG_HOME", ".config");
}

void SharedDataFolder::setUserConfigRootForTesting (const juce::File& root)
{
    userConfigRootOverride() = root;
}

juce::File SharedDataFolder::productFolderIn (const juce::File& root, const juce::String& productName)
{
    return root.getChildFile (makerFolderName).getChildFile (productName);
}
