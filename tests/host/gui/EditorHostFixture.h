#pragma once

// The fixture for end-to-end editor tests: a plug-in loaded through the test
// host and its editor opened in an X11 window, as a DAW on Linux opens it.
// Tests skip when there is no X display; CTest runs them under Xvfb.
//
//     TEST_F (EditorHostTest, SomethingTheEditorDoes)
//     {
//         auto* editor = openEditor();          // the built plug-in's editor
//         ASSERT_NE (editor, nullptr);
//         ASSERT_TRUE (editor->click (120, 80));
//         const auto picture = editor->screenshot();
//         EXPECT_TRUE (isNear (picture.getPixel (10, 10), { 20, 30, 40 }, 8));
//         EXPECT_TRUE (closeAndUnload());
//     }

#include "EditorSession.h"
#include "VstHost.h"
#include "X11Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class EditorHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv ("DISPLAY");
        if (display == nullptr || *display == 0)
            GTEST_SKIP() << "no X display: the editor tests run under xvfb-run";
    }

    void TearDown() override
    {
        editor.reset();
        plugin.reset();
    }

    /** Loads a plug-in (by default the built one); null, and a failure, when it cannot. */
    vsthost::Plugin* loadPlugin (const std::string& path = LULLWICK_PLUGIN_PATH)
    {
        std::string error;
        plugin = vsthost::Plugin::load (path, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin.get();
    }

    /** Opens the editor of the loaded plug-in, loading the built one first
        when none is; null, and a failure, when it does not open. */
    vsthost::EditorSession* openEditor (const vsthost::EditorOptions& options = {})
    {
        if (plugin == nullptr && loadPlugin() == nullptr)
            return nullptr;

        std::string error;
        editor = vsthost::EditorSession::open (*plugin, options, error);
        EXPECT_NE (editor, nullptr) << error;
        return editor.get();
    }

    /** Closes the editor and unloads the plug-in; true when the editor was
        open and both went without a hang or a crash. */
    bool closeAndUnload()
    {
        const bool closed = editor != nullptr && editor->close();
        editor.reset();
        plugin.reset();
        return closed;
    }

    /** A path for a test's pictures and audio, kept after the run to look at. */
    static std::string artifactPath (const std::string& fileName)
    {
        std::filesystem::path folder = LULLWICK_TEST_ARTIFACTS_DIR;
        if (const char* custom = std::getenv ("LULLWICK_TEST_ARTIFACTS"); custom != nullptr && *custom != 0)
            folder = custom;

        std::error_code ignored;
        std::filesystem::create_directories (folder, ignored);
        return (folder / fileName).string();
    }

    /** True when every channel of pixel is within tolerance of colour. */
    static bool isNear (vsthost::RgbImage::Pixel pixel, vsthost::RgbImage::Pixel colour, int tolerance)
    {
        return std::abs (pixel.red - colour.red) <= tolerance && std::abs (pixel.green - colour.green) <= tolerance
            && std::abs (pixel.blue - colour.blue) <= tolerance;
    }

    std::unique_ptr<vsthost::Plugin> plugin;
    std::unique_ptr<vsthost::EditorSession> editor;
};
