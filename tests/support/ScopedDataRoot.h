#pragma once

#include "core/assets/SharedDataFolder.h"

/** Fresh temporary folders that stand in for the machine-wide
    application-data folder and for the user's own data folder while they
    live, so tests never touch /opt or the home folder. */
class ScopedDataRoot
{
public:
    ScopedDataRoot()
        : root (juce::File::createTempFile ("lullwick-data")),
          userRoot (juce::File::createTempFile ("lullwick-user-data"))
    {
        root.createDirectory();
        userRoot.createDirectory();
        SharedDataFolder::setCommonDataRootForTesting (root);
        SharedDataFolder::setUserDataRootForTesting (userRoot);
    }

    ~ScopedDataRoot()
    {
        SharedDataFolder::setCommonDataRootForTesting ({});
        SharedDataFolder::setUserDataRootForTesting ({});
        root.deleteRecursively();
        userRoot.deleteRecursively();
    }

    juce::File productFolder() const { return root.getChildFile ("Tarnholm").getChildFile ("Lullwick"); }
    juce::File userProductFolder() const { return userRoot.getChildFile ("Tarnholm").getChildFile ("Lullwick"); }

    const juce::File root;
    const juce::File userRoot;
};
