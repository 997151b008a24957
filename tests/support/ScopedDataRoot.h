#pragma once

#include "core/assets/SharedDataFolder.h"

/** Fresh temporary folders that stand in for the machine-wide
    application-data folder, the user's own data folder and the user's own
    configuration folder while they live, so tests never touch /opt or the
    home folder. */
class ScopedDataRoot
{
public:
    ScopedDataRoot()
        : root (juce::File::createTempFile ("lullwick-data")),
          userRoot (juce::File::createTempFile ("lullwick-user-data")),
          configRoot (juce::File::createTempFile ("lullwick-user-config"))
    {
        root.createDirectory();
        userRoot.createDirectory();
        configRoot.createDirectory();
        SharedDataFolder::setCommonDataRootForTesting (root);
        SharedDataFolder::setUserDataRootForTesting (userRoot);
        SharedDataFolder::setUserConfigRootForTesting (configRoot);
    }

    ~ScopedDataRoot()
    {
        SharedDataFolder::setCommonDataRootForTesting ({});
        SharedDataFolder::setUserDataRootForTesting ({});
        SharedDataFolder::setUserConfigRootForTesting ({});
        root.deleteRecursively();
        userRoot.deleteRecursively();
        configRoot.deleteRecursively();
    }

    juce::File productFolder() const { return root.getChildFile ("Tarnholm").getChildFile ("Lullwick"); }
    juce::File userProductFolder() const { return userRoot.getChildFile ("Tarnholm").getChildFile ("Lullwick"); }
    juce::File userConfigProductFolder() const { return configRoot.getChildFile ("Tarnholm").getChildFile ("Lullwick"); }

    const juce::File root;
    const juce::File userRoot;
    const juce::File configRoot;
};
