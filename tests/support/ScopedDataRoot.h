#pragma once

#include "core/assets/SharedDataFolder.h"

/** A fresh temporary folder that stands in for the machine-wide
    application-data folder while it lives, so tests never touch /opt. */
class ScopedDataRoot
{
public:
    ScopedDataRoot()
        : root (juce::File::createTempFile ("lullwick-data"))
    {
        root.createDirectory();
        SharedDataFolder::setCommonDataRootForTesting (root);
    }

    ~ScopedDataRoot()
    {
        SharedDataFolder::setCommonDataRootForTesting ({});
        root.deleteRecursively();
    }

    juce::File productFolder() const { return root.getChildFile ("Tarnholm").getChildFile ("Lullwick"); }

    const juce::File root;
};
