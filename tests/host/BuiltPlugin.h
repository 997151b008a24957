#pragma once

#include "VstHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/** The plug-in this build made, loaded through the test host as a DAW loads
    it; null, and a failure, when it cannot be. */
inline std::unique_ptr<vsthost::Plugin> loadPlugin()
{
    std::string error;
    auto plugin = vsthost::Plugin::load (LULLWICK_PLUGIN_PATH, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}
