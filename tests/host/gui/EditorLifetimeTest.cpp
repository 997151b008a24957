// The plug-in unloaded while its window is open, as several hosts do: effClose
// comes with no effEditClose before it, and the host's window goes after it.
// The framework's wrapper then deletes the window on the host's thread; it
// must be gone before the framework's own message thread runs again.
// CTest runs these with GLX and without; --gtest_repeat makes a longer run.

#include "EditorHostFixture.h"

#include <cstdlib>

namespace
{
constexpr int cyclesPerRun = 5;

// Enough frames for the window to paint and its timers to tick.
constexpr int framesWithEditorOpen = 10;
} // namespace

class LullwickEditorLifetime : public EditorHostTest
{
protected:
    /** Loads the plug-in, opens its window with audio running and unloads
        it with the window still open; false, with a failure, when a step fails. */
    bool unloadWithEditorOpen()
    {
        auto* session = openEditor();
        if (session == nullptr)
            return false;

        if (! session->idleFrames (framesWithEditorOpen))
        {
            ADD_FAILURE() << session->getLastError();
            return false;
        }

        session->leaveEditorToUnload();
        plugin.reset();
        editor.reset();
        return true;
    }
};

TEST_F (LullwickEditorLifetime, UnloadingWithTheWindowOpenLeavesNothingRunning)
{
    for (int cycle = 0; cycle < cyclesPerRun; ++cycle)
    {
        SCOPED_TRACE ("cycle " + std::to_string (cycle));
        ASSERT_TRUE (unloadWithEditorOpen());
    }

    // The process goes on working: one more window opens and closes as usual.
    ASSERT_NE (openEditor(), nullptr);
    EXPECT_TRUE (editor->idleFrames (framesWithEditorOpen));
    EXPECT_TRUE (closeAndUnload());
}
