// The plug-in's window over many loads and unloads, as hosts that scan or
// reload plug-ins make them. Unloaded while the window is open (effClose
// with no effEditClose before it, the host's window going after it), the
// framework's wrapper deletes the window on the host's thread; it must be
// gone before the framework's own message thread runs again. And the host
// process keeps nothing of each load. CTest runs these with GLX and
// without; --gtest_repeat makes a longer run.

#include "EditorHostFixture.h"
#include "PrivateOpt.h"

#include <cstdlib>
#include <fstream>
#include <optional>

namespace
{
constexpr int cyclesPerRun = 5;

// Enough frames for the window to paint and its timers to tick.
constexpr int framesWithEditorOpen = 10;

// The memory test's cycles; the first ones fill the process's own caches
// and libraries, and are not counted.
constexpr int memoryCycles = 20;
constexpr int warmUpCycles = 8;

// A load leaves well under this; before the process gave its free memory
// back, a load with the window drawn by a software OpenGL rasteriser left
// about 15 MB.
constexpr double allowedGrowthPerCycleMegabytes = 5.0;


/** Sets an environment variable while it lives, and puts back what was there. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* nameToSet, const char* value) : name (nameToSet)
    {
        if (const char* old = std::getenv (name))
            previous = old;
        setenv (name, value, 1);
    }

    ~ScopedEnvironment()
    {
        if (previous)
            setenv (name, previous->c_str(), 1);
        else
            unsetenv (name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};
} // namespace

class LullwickEditorLifetime : public EditorHostTest
{
protected:
    /** Loads the plug-in and opens its window with audio running for a few
        frames; null, with a failure, when a step fails. */
    vsthost::EditorSession* openForAFewFrames()
    {
        auto* session = openEditor();
        if (session != nullptr && ! session->idleFrames (framesWithEditorOpen))
        {
            ADD_FAILURE() << session->getLastError();
            return nullptr;
        }
        return session;
    }

    /** Opens the window, then unloads the plug-in with the window still open. */
    bool unloadWithEditorOpen()
    {
        auto* session = openForAFewFrames();
        if (session == nullptr)
            return false;

        session->leaveEditorToUnload();
        plugin.reset();
        editor.reset();
        return true;
    }

    /** Opens the window, closes it and unloads the plug-in. */
    bool openAndCloseOnce()
    {
        return openForAFewFrames() != nullptr && closeAndUnload();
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

TEST_F (LullwickEditorLifetime, EachLoadWithTheWindowOpenedLeavesTheProcessNoBigger)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back on purpose: resident memory says nothing here";
#endif

    // Drawn through OpenGL wherever the display offers it, whatever its renderer.
    const ScopedEnvironment openGL ("LULLWICK_RENDERER", "opengl");

    double afterWarmUp = 0.0;
    for (int cycle = 1; cycle <= memoryCycles; ++cycle)
    {
        SCOPED_TRACE ("cycle " + std::to_string (cycle));
        ASSERT_TRUE (openAndCloseOnce());
        if (cycle == warmUpCycles)
            afterWarmUp = vsthost::residentMegabytes();
    }

    const double perCycle = (vsthost::residentMegabytes() - afterWarmUp) / (memoryCycles - warmUpCycles);
    std::printf ("resident memory grew %.2f MB a cycle after the first %d\n", perCycle, warmUpCycles);
    EXPECT_LT (perCycle, allowedGrowthPerCycleMegabytes);
}
