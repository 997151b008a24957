// The test host's editor mode end to end: on a small plug-in of our own with
// an X11 editor (fakeplugin/), and on the built plug-in.

#include "EditorHostFixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace
{
using Type = vsthost::AutomationEvent::Type;

constexpr vsthost::RgbImage::Pixel fakeBackground { 0, 40, 120 }, fakeFill { 0, 200, 0 }, fakeFocusMark { 255, 255, 0 };

/** The fake plug-in's own record of the threads it was called on. */
bool fakeEditorCallsAgree()
{
    void* library = dlopen (FAKE_EDITOR_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return false;

    auto agree = reinterpret_cast<int (*)()> (dlsym (library, "fakeEditorCallsAgree"));
    const bool result = agree != nullptr && agree() == 1;
    dlclose (library);
    return result;
}

std::vector<Type> typesOf (const std::vector<vsthost::AutomationEvent>& events)
{
    std::vector<Type> types;
    for (const auto& e : events)
        types.push_back (e.type);
    return types;
}
} // namespace

TEST (EditorMode, APluginWithoutAnEditorIsRefusedCleanly)
{
    std::string error;
    auto plugin = vsthost::Plugin::load (LULLWICK_PLUGIN_PATH, error);
    ASSERT_NE (plugin, nullptr) << error;
    if (plugin->hasEditor())
        GTEST_SKIP() << "the plug-in has an editor now: the editor tests open it";

    // Refused from the flags alone: no display is needed, none is touched.
    EXPECT_EQ (vsthost::EditorSession::open (*plugin, {}, error), nullptr);
    EXPECT_NE (error.find ("no editor"), std::string::npos) << error;
    EXPECT_FALSE (plugin->getInfo().hasEditor);

    vsthost::RenderSettings settings;
    settings.seconds = 0.25;
    const auto audio = vsthost::render (*plugin, settings, { { 72, 100, 0.0, 0.1 } });
    ASSERT_EQ (audio.size(), 2u);
    EXPECT_GT (*std::max_element (audio[0].begin(), audio[0].end()), 0.0f);
}

TEST_F (EditorHostTest, OpensInTheHostsWindowWithFocusAndClosesCleanly)
{
    ASSERT_NE (loadPlugin (FAKE_EDITOR_PLUGIN_PATH), nullptr);
    auto* session = openEditor();
    ASSERT_NE (session, nullptr);

    EXPECT_EQ (session->getEditorRect().width, 320);
    EXPECT_EQ (session->getEditorRect().height, 200);
    EXPECT_EQ (session->getWindowSize().width, 320);
    EXPECT_EQ (session->getWindowSize().height, 200);
    EXPECT_NE (session->getPluginWindowId(), 0u);
    EXPECT_NE (session->getPluginWindowId(), session->getHostWindowId());

    ASSERT_TRUE (session->idle (100));
    const auto picture = session->screenshot();
    ASSERT_EQ (picture.getWidth(), 320) << session->getLastError();
    ASSERT_EQ (picture.getHeight(), 200);
    EXPECT_TRUE (isNear (picture.getPixel (160, 100), fakeBackground, 0));
    EXPECT_TRUE (isNear (picture.getPixel (5, 5), fakeFocusMark, 0)) << "the plug-in's window has keyboard focus";
    EXPECT_TRUE (session->saveScreenshot (artifactPath ("fake-editor.png"))) << session->getLastError();

    EXPECT_TRUE (fakeEditorCallsAgree()) << "editor calls on the host's thread, audio on another";
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (EditorHostTest, ClicksAndDragsReachThePluginAndItsGesturesAreRecorded)
{
    ASSERT_NE (loadPlugin (FAKE_EDITOR_PLUGIN_PATH), nullptr);
    auto* session = openEditor();
    ASSERT_NE (session, nullptr);

    ASSERT_TRUE (session->click (160, 100)) << session->getLastError();
    auto events = session->getAutomation();
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.front().type, Type::beginEdit);
    EXPECT_EQ (events.back().type, Type::endEdit);
    EXPECT_FLOAT_EQ (events[1].value, 0.5f);
    EXPECT_FLOAT_EQ (plugin->getParameter (0), 0.5f);

    ASSERT_TRUE (session->idleFrames (2));
    auto picture = session->screenshot();
    EXPECT_TRUE (isNear (picture.getPixel (150, 100), fakeFill, 0));
    EXPECT_TRUE (isNear (picture.getPixel (170, 100), fakeBackground, 0));

    plugin->clearHostCalls();
    ASSERT_TRUE (session->drag (32, 50, 288, 50, 8)) << session->getLastError();
    events = session->getAutomation();
    ASSERT_GE (events.size(), 4u);
    const auto types = typesOf (events);
    EXPECT_EQ (std::count (types.begin(), types.end(), Type::beginEdit), 1);
    EXPECT_EQ (std::count (types.begin(), types.end(), Type::endEdit), 1);
    EXPECT_EQ (types.front(), Type::beginEdit);
    EXPECT_EQ (types.back(), Type::endEdit);

    // Values rise with the pointer, from where it pressed to where it let go.
    EXPECT_FLOAT_EQ (events[1].value, 0.1f);
    EXPECT_FLOAT_EQ (events[events.size() - 2].value, 0.9f);
    for (size_t i = 2; i + 1 < events.size(); ++i)
        EXPECT_GE (events[i].value, events[i - 1].value);

    for (const auto& [opcode, count] : plugin->getHostCallCounts())
        EXPECT_TRUE (vsthost::Plugin::isPublishedHostOpcode (opcode)) << opcode;
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (EditorHostTest, SizeRequestsResizeTheHostsWindow)
{
    ASSERT_NE (loadPlugin (FAKE_EDITOR_PLUGIN_PATH), nullptr);
    auto* session = openEditor();
    ASSERT_NE (session, nullptr);

    ASSERT_TRUE (session->click (50, 50, 3)) << session->getLastError();
    const auto requests = session->getSizeRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].width, 420);
    EXPECT_EQ (requests[0].height, 250);
    EXPECT_EQ (session->getWindowSize().width, 420);
    EXPECT_EQ (session->getWindowSize().height, 250);

    ASSERT_TRUE (session->idleFrames (2));
    const auto picture = session->screenshot();
    EXPECT_EQ (picture.getWidth(), 420);
    EXPECT_EQ (picture.getHeight(), 250);
    EXPECT_TRUE (isNear (picture.getPixel (400, 240), fakeBackground, 0));
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (EditorHostTest, AudioRendersWhileTheEditorRuns)
{
    ASSERT_NE (loadPlugin (FAKE_EDITOR_PLUGIN_PATH), nullptr);
    vsthost::EditorOptions options;
    options.audio.blockSize = 256;
    auto* session = openEditor (options);
    ASSERT_NE (session, nullptr);

    session->takeAudio();
    session->playNote (60, 100, 0.3);
    ASSERT_TRUE (session->idle (700));
    const auto audio = session->takeAudio();
    ASSERT_EQ (audio.size(), 2u);

    const double rate = session->getSampleRate();
    ASSERT_GT (audio[0].size(), (size_t) (0.5 * rate));
    const auto held = std::count (audio[0].begin(), audio[0].end(), 0.5f);
    EXPECT_NEAR ((double) held, 0.3 * rate, 256.0);
    EXPECT_EQ (audio[0], audio[1]);
    EXPECT_EQ (audio[0].back(), 0.0f);
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (EditorHostTest, TheBuiltPluginsEditorOpensAtItsRectangle)
{
    ASSERT_NE (loadPlugin(), nullptr);
    if (! plugin->hasEditor())
        GTEST_SKIP() << "the plug-in has no editor yet";

    auto* session = openEditor();
    ASSERT_NE (session, nullptr);
    ASSERT_TRUE (session->idle (200));

    const auto rect = session->getEditorRect();
    EXPECT_EQ (session->getWindowSize().width, rect.width);
    EXPECT_EQ (session->getWindowSize().height, rect.height);
    const auto picture = session->screenshot();
    EXPECT_EQ (picture.getWidth(), rect.width) << session->getLastError();
    EXPECT_EQ (picture.getHeight(), rect.height);
    EXPECT_TRUE (session->saveScreenshot (artifactPath ("editor.png")));
    EXPECT_TRUE (closeAndUnload());
}
