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
} // namespace

SharedDataFolder::SharedDataFolder (const juce::String& name)
    : productName (name)
{
    resolvePaths();
}

SharedDataFolder::~SharedDataFolder() = default;

void SharedDataFolder::resolvePaths()
{
    folder = commonDataRoot().getChildFile (makerFolderName).getChildFile (productName);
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
