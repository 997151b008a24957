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

    // The XDG base-directory rule: a relative XDG_DATA_HOME is to be ignored.
    const auto xdgDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});

    if (juce::File::isAbsolutePath (xdgDataHome))
        return juce::File (xdgDataHome);

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local").getChildFile ("share");
}

void SharedDataFolder::setUserDataRootForTesting (const juce::File& root)
{
    userDataRootOverride() = root;
}

juce::File SharedDataFolder::productFolderIn (const juce::File& root, const juce::String& productName)
{
    return root.getChildFile (makerFolderName).getChildFile (productName);
}
