// What a host process keeps of the plug-in after unloading it: the resident
// memory after each of many cycles of loading the plug-in, opening its
// window, closing the window and unloading the library, and the growth per
// cycle once the first cycles have filled the process's own caches. The
// window draws through OpenGL here, whatever the display's renderer, with
// the freshly built pictures: the process gets a private /opt holding them,
// so the machine's data folder is neither needed nor touched. Needs an X
// display: run it under
// xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX".
//
//     EditorUnloadMemoryBench [CYCLES [PLUGIN]] [--close-with-effclose | --keep-loaded]
//                             [--default-renderer]
//
// --close-with-effclose unloads the plug-in with the window open;
// --keep-loaded loads it once and only opens and closes the window;
// --default-renderer lets the window choose its renderer as it does in a
// host (in software under Xvfb) instead of drawing through OpenGL.

#include "EditorSession.h"
#include "PrivateOpt.h"
#include "VstHost.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Cycles before the growth is counted: the process's own libraries and
// caches fill in these.
constexpr int warmUpCycles = 10;

constexpr int framesWithEditorOpen = 30;


namespace fs = std::filesystem;


std::unique_ptr<vsthost::Plugin> loadPlugin (const std::string& path)
{
    std::string error;
    auto plugin = vsthost::Plugin::load (path, error);
    if (plugin == nullptr)
        std::fprintf (stderr, "%s\n", error.c_str());
    return plugin;
}

/** Opens the window and runs it a while; null with a message on failure. */
std::unique_ptr<vsthost::EditorSession> openWindow (vsthost::Plugin& plugin)
{
    std::string error;
    auto editor = vsthost::EditorSession::open (plugin, {}, error);
    if (editor == nullptr || ! editor->idleFrames (framesWithEditorOpen))
    {
        std::fprintf (stderr, "%s\n", editor == nullptr ? error.c_str() : editor->getLastError().c_str());
        return nullptr;
    }
    return editor;
}

/** One load, open, close and unload; false with a message on failure. */
bool runCycle (const std::string& path, bool closeWithEffClose)
{
    auto plugin = loadPlugin (path);
    if (plugin == nullptr)
        return false;

    auto editor = openWindow (*plugin);
    if (editor == nullptr)
        return false;

    if (closeWithEffClose)
    {
        editor->leaveEditorToUnload();
        plugin.reset();
        editor.reset();
    }
    else
    {
        editor->close();
        editor.reset();
        plugin.reset();
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    int cycles = 30;
    std::string path = LULLWICK_PLUGIN_PATH;
    bool closeWithEffClose = false, keepLoaded = false, defaultRenderer = false;
    std::vector<std::string> positional;

    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--close-with-effclose") == 0)
            closeWithEffClose = true;
        else if (std::strcmp (argv[i], "--keep-loaded") == 0)
            keepLoaded = true;
        else if (std::strcmp (argv[i], "--default-renderer") == 0)
            defaultRenderer = true;
        else
            positional.push_back (argv[i]);
    }
    if (! positional.empty())
        cycles = std::atoi (positional[0].c_str());
    if (positional.size() > 1)
        path = positional[1];

    if (std::getenv ("DISPLAY") == nullptr || cycles <= warmUpCycles)
    {
        std::fprintf (stderr, "EditorUnloadMemoryBench needs an X display (run it under xvfb-run) "
                              "and more than %d cycles\n", warmUpCycles);
        return 1;
    }

    const fs::path dataRoot = fs::temp_directory_path() / ("lullwick-bench-opt-" + std::to_string (::getpid()));
    struct RemovedAtExit
    {
        ~RemovedAtExit() { std::error_code ignored; fs::remove_all (path, ignored); }
        fs::path path;
    } removeDataRoot { dataRoot };

    if (! vsthost::bindPrivateOptWithArchive (dataRoot, LULLWICK_ARTWORK_ARCHIVE))
    {
        std::fprintf (stderr, "EditorUnloadMemoryBench needs a mount namespace of its own for the pictures\n");
        return 1;
    }

    // The window would draw in software on a software rasteriser; the
    // memory that stays is measured with OpenGL drawing it, unless asked.
    if (! defaultRenderer)
        setenv ("LULLWICK_RENDERER", "opengl", 1);

    std::unique_ptr<vsthost::Plugin> keptPlugin;
    if (keepLoaded && (keptPlugin = loadPlugin (path)) == nullptr)
        return 1;

    std::vector<double> resident { vsthost::residentMegabytes() };
    for (int cycle = 1; cycle <= cycles; ++cycle)
    {
        const bool ran = keptPlugin != nullptr ? openWindow (*keptPlugin) != nullptr
                                               : runCycle (path, closeWithEffClose);
        if (! ran)
            return 1;

        resident.push_back (vsthost::residentMegabytes());
        std::printf ("cycle %2d: %7.1f MB resident\n", cycle, resident.back());
        std::fflush (stdout);
    }

    const double perCycle = (resident[(size_t) cycles] - resident[warmUpCycles]) / (cycles - warmUpCycles);
    std::printf ("growth per cycle after the first %d: %.2f MB (%.1f MB after cycle 1, %.1f MB after cycle %d)\n",
                 warmUpCycles, perCycle, resident[1], resident[(size_t) cycles], cycles);
    return 0;
}
