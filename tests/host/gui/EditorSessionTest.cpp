// The test host's editor mode end to end: on small plug-ins of our own, one
// with an X11 editor and one without (fakeplugin/), and on the built plug-in.

#include "EditorHostFixture.h"
#include "EditorScript.h"
#include "WavWriter.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace
{
using Type = vsthost::AutomationEvent::Type;

// Screenshots are compared with these at tolerance 0, so each must equal exactly what the fake
// editor paints.
constexpr vsthost::RgbImage::Pixel fakeBackground { 0, 40, 120 }, fakeFill { 0, 200, 0 }, fakeFocusMark { 255, 255, 0 };

/** The fake plug-in's own record of the threads it was called on. */
bool fakeEditorCallsAgree()
{
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so the question
    // goes to the very copy the host is driving, with its records, and not to a fresh one.
    void* library = dlopen (FAKE_EDITOR_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return false;

    auto agree = reinterpret_cast<int (*)()> (dlsym (library, "fakeEditorCallsAgree"));
    const bool result = agree != nullptr && agree() == 1;
    // Gives back only the reference dlopen added above; without it the library would stay mapped
    // after the host unloads the plug-in.
    dlclose (library);
    return result;
}

/** The editor calls the plug-in without an editor was sent, by its own count; -1 when it is not loaded. */
int fakePluginEditorCalls()
{
    // Not loaded, or loaded without the counter, gives -1 and not 0, so a test that expects no
    // calls can't pass merely because there was nothing to ask.
    void* library = dlopen (FAKE_PLUGIN_WITHOUT_EDITOR_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return -1;

    auto calls = reinterpret_cast<int (*)()> (dlsym (library, "fakePluginEditorCalls"));
    const int result = calls != nullptr ? calls() : -1;
    dlclose (library);
    return result;
}

// Reduces the events to their types, in order, so that std::count can tally begins and ends.
std::vector<Type> typesOf (const std::vector<vsthost::AutomationEvent>& events)
{
    std::vector<Type> types;
    for (const auto& e : events)
        types.push_back (e.type);
    return types;
}
} // namespace

// A plain TEST, without the fixture, so the skip for a missing DISPLAY doesn't apply and this runs
// on machines without X.
TEST (EditorMode, APluginWithoutAnEditorIsRefusedCleanly)
{
    std::string error;
    auto plugin = vsthost::Plugin::load (FAKE_PLUGIN_WITHOUT_EDITOR_PATH, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_FALSE (plugin->hasEditor());

    // Refused from the flags alone: no display is needed, none is touched,
    // and the plug-in is never asked for an editor.
    EXPECT_EQ (vsthost::EditorSession::open (*plugin, {}, error), nullptr);
    EXPECT_NE (error.find ("no editor"), std::string::npos) << error;
    EXPECT_FALSE (plugin->getInfo().hasEditor);
    // Asked while plugin is still in scope; once the library was gone the helper would give -1.
    EXPECT_EQ (fakePluginEditorCalls(), 0);

    // It still plays.
    vsthost::RenderSettings settings;
    settings.seconds = 0.25;
    const auto audio = vsthost::render (*plugin, settings, { { 72, 100, 0.0, 0.1 } });
    ASSERT_EQ (audio.size(), 2u);
    EXPECT_GT (*std::max_element (audio[0].begin(), audio[0].end()), 0.0f);
}

TEST_F (EditorHostTest, OpensInTheHostsWindowWithFocusAndClosesCleanly)
{
    // The fake must be loaded before openEditor, which loads the built plug-in when none is there
    // yet.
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
    // A failed screenshot shows up here as a wrong size, so the test stops before any pixel is
    // read and prints the session's error.
    ASSERT_EQ (picture.getWidth(), 320) << session->getLastError();
    ASSERT_EQ (picture.getHeight(), 200);
    EXPECT_TRUE (isNear (picture.getPixel (160, 100), fakeBackground, 0));
    EXPECT_TRUE (isNear (picture.getPixel (5, 5), fakeFocusMark, 0)) << "the plug-in's window has keyboard focus";
    EXPECT_TRUE (session->saveScreenshot (artifactPath ("fake-editor.png"))) << session->getLastError();

    // Must come before closeAndUnload: the helper returns false when the library is no longer
    // loaded.
    EXPECT_TRUE (fakeEditorCallsAgree()) << "editor calls on the host's thread, audio on another";
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (EditorHostTest, ClicksAndDragsReachThePluginAndItsGesturesAreRecorded)
{
    ASSERT_NE (loadPlugin (FAKE_EDITOR_PLUGIN_PATH), nullptr);
    auto* session = openEditor();
    ASSERT_NE (session, nullptr);

    // The fake turns the pointer's x into parameter 0 as a share of the width: 160 of 320 gives
    // 0.5.
    ASSERT_TRUE (session->click (160, 100)) << session->getLastError();
    auto events = session->getAutomation();
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.front().type, Type::beginEdit);
    EXPECT_EQ (events.back().type, Type::endEdit);
    EXPECT_FLOAT_EQ (events[1].value, 0.5f);
    EXPECT_FLOAT_EQ (plugin->getParameter (0), 0.5f);

    ASSERT_TRUE (session->idleFrames (2));
    auto picture = session->screenshot();
    // At 0.5 the fill ends at x = 160, so ten pixels to the left is filled and ten to the right is
    // still background.
    EXPECT_TRUE (isNear (picture.getPixel (150, 100), fakeFill, 0));
    EXPECT_TRUE (isNear (picture.getPixel (170, 100), fakeBackground, 0));

    // Drops what the click recorded; otherwise the counts below would find two begins and two
    // ends.
    plugin->clearHostCalls();
    // From 32 / 320 = 0.1 to 288 / 320 = 0.9, in eight steps.
    ASSERT_TRUE (session->drag (32, 50, 288, 50, 8)) << session->getLastError();
    events = session->getAutomation();
    // A begin, at least two values and an end; the indexing below relies on it.
    ASSERT_GE (events.size(), 4u);
    const auto types = typesOf (events);
    EXPECT_EQ (std::count (types.begin(), types.end(), Type::beginEdit), 1);
    EXPECT_EQ (std::count (types.begin(), types.end(), Type::endEdit), 1);
    EXPECT_EQ (types.front(), Type::beginEdit);
    EXPECT_EQ (types.back(), Type::endEdit);

    // Values rise with the pointer, from where it pressed to where it let go.
    EXPECT_FLOAT_EQ (events[1].value, 0.1f);
    // The last event is the end of the edit, so the final value sits just before it.
    EXPECT_FLOAT_EQ (events[events.size() - 2].value, 0.9f);
    // Starts at 2 because events[1] is the first value and events[0] the begin; the bound leaves
    // out the closing end. Equal neighbours are allowed.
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

    // The extra argument 3 sets this click apart from the plain ones: the fake answers it by
    // asking for a window 100 wider and 50 taller.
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
    // This point lies outside the old 320 by 200, so background here shows that the plug-in's
    // drawing grew along with the host's window.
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

    // Throws away what was recorded since the editor opened, so the samples counted below start
    // with the note.
    session->takeAudio();
    session->playNote (60, 100, 0.3);
    // Longer than the 0.3 s note, so the recording also holds the silence after it.
    ASSERT_TRUE (session->idle (700));
    const auto audio = session->takeAudio();
    ASSERT_EQ (audio.size(), 2u);

    const double rate = session->getSampleRate();
    ASSERT_GT (audio[0].size(), (size_t) (0.5 * rate));
    // The fake puts out exactly 0.5 while a note is held, so counting those samples measures the
    // note's length.
    const auto held = std::count (audio[0].begin(), audio[0].end(), 0.5f);
    // One block of 256 samples either way is allowed; at 44100 Hz, for example, 0.3 s is 13230
    // samples.
    EXPECT_NEAR ((double) held, 0.3 * rate, 256.0);
    EXPECT_EQ (audio[0], audio[1]);
    EXPECT_EQ (audio[0].back(), 0.0f);
    EXPECT_TRUE (closeAndUnload());
}

TEST_F (EditorHostTest, ScriptCommandsDriveTheSessionAndReport)
{
    ASSERT_NE (loadPlugin (FAKE_EDITOR_PLUGIN_PATH), nullptr);
    auto* session = openEditor();
    ASSERT_NE (session, nullptr);

    const auto picturePath = artifactPath ("script.png");
    const auto audioPath = artifactPath ("script.wav");
    // The click at 80 of 320 sets 0.25, and the later click with 3 makes the window 420 by 250
    // before the picture is taken.
    std::istringstream text ("click 80 100\n"
                             "get 0\n"
                             "set 0 0.75\n"
                             "get 0\n"
                             "automation\n"
                             "click 10 10 3\n"
                             "size\n"
                             "note 60 100 0.1\n"
                             "wait 300\n"
                             "screenshot " + picturePath + "\n"
                             "audio " + audioPath + "\n"
                             "close\n");

    vsthost::EditorScript script;
    std::string error;
    ASSERT_TRUE (script.parse (text, "test", error)) << error;
    std::ostringstream out;
    ASSERT_TRUE (script.run (*session, out, error)) << error;
    // The script's close shuts the editor, but the fixture still owns the session object, so the
    // pointer stays usable for the late command below.
    EXPECT_FALSE (session->isOpen());

    // Only get, automation and size print. The click reports 0.25 twice, while the script's set to
    // 0.75 adds no automation event, since that change comes from the host's side.
    EXPECT_EQ (out.str(),
               "{ \"parameter\": 0, \"value\": 0.25, \"display\": \"\" }\n"
               "{ \"parameter\": 0, \"value\": 0.75, \"display\": \"\" }\n"
               "{ \"automation\": [ { \"type\": \"begin\", \"index\": 0 }, { \"type\": \"value\", \"index\": 0, \"value\": 0.25 }, "
               "{ \"type\": \"value\", \"index\": 0, \"value\": 0.25 }, { \"type\": \"end\", \"index\": 0 } ] }\n"
               "{ \"window\": { \"width\": 420, \"height\": 250 }, \"requests\": [ { \"width\": 420, \"height\": 250 } ] }\n");

    vsthost::RgbImage picture;
    ASSERT_TRUE (vsthost::RgbImage::readPng (picturePath, picture, error)) << error;
    EXPECT_EQ (picture.getWidth(), 420);
    // The fill now ends at 0.75 * 420 = 315, so x = 300 is inside it; at the clicked 0.25 it would
    // have ended at 105.
    EXPECT_TRUE (isNear (picture.getPixel (300, 100), fakeFill, 0)) << "0.75 of the window filled";

    std::vector<std::vector<float>> audio;
    double rate = 0.0;
    ASSERT_TRUE (vsthost::readFloatWav (audioPath, audio, rate));
    ASSERT_EQ (audio.size(), 2u);
    EXPECT_GT (std::count (audio[0].begin(), audio[0].end(), 0.5f), 0);

    // A command after the editor closed fails and names its line.
    vsthost::EditorScript late;
    // The second argument is the label that the run error starts with; adding succeeds, because
    // whether the editor is open is looked at only when the command runs.
    ASSERT_TRUE (late.add ("wait 10", "late:1", error));
    EXPECT_FALSE (late.run (*session, out, error));
    EXPECT_EQ (error, "late:1: wait: the editor is not open");
}

TEST_F (EditorHostTest, AHangingEditorCallEndsTheProcessWithTheStepNamed)
{
    // In this style the child process starts the test binary afresh and runs this test up to the
    // death statement, instead of carrying on from a fork of a process that may have threads.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // The statement runs in the child, so it loads its own plug-in and leaves the fixture's
    // members alone. If the editor fails to open, the block ends normally and the expectation
    // fails, as nothing died.
    EXPECT_DEATH ({
        std::string error;
        auto fake = vsthost::Plugin::load (FAKE_EDITOR_PLUGIN_PATH, error);
        vsthost::EditorOptions options;
        options.stepLimitMilliseconds = 300;
        auto session = vsthost::EditorSession::open (*fake, options, error);
        if (session != nullptr)
        {
            // Setting parameter 1 makes the fake's next editor call hang; the idle after it runs
            // for 1000 ms, well past the 300 ms step limit.
            fake->setParameter (1, 1.0f);
            session->idle (1000);
        }
    }, "hang: the plug-in's dispatcher, opcode 19 did not finish within 300 ms");
}

TEST_F (EditorHostTest, TheBuiltPluginsEditorOpensAtItsRectangle)
{
    // Loaded separately so that hasEditor can be asked first; openEditor then uses this same
    // plug-in.
    ASSERT_NE (loadPlugin(), nullptr);
    if (! plugin->hasEditor())
        GTEST_SKIP() << "the plug-in has no editor yet";

    auto* session = openEditor();
    ASSERT_NE (session, nullptr);
    ASSERT_TRUE (session->idle (200));

    // Compared with the plug-in's own rectangle and not with fixed numbers, so a change of its
    // size doesn't break this test.
    const auto rect = session->getEditorRect();
    EXPECT_EQ (session->getWindowSize().width, rect.width);
    EXPECT_EQ (session->getWindowSize().height, rect.height);
    const auto picture = session->screenshot();
    EXPECT_EQ (picture.getWidth(), rect.width) << session->getLastError();
    EXPECT_EQ (picture.getHeight(), rect.height);
    EXPECT_TRUE (session->saveScreenshot (artifactPath ("editor.png")));
    EXPECT_TRUE (closeAndUnload());
}
