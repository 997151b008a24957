// The editor as a host runs it: how long the window takes to open, and how
// much of one core the whole process uses while it is open, at rest and
// while every tine vibrates under a sky of stars. Needs an X display: run
// it under xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX".
//
//     EditorHostBench [PLUGIN]

#include "EditorSession.h"
#include "VstHost.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + 1e-6 * (double) usage.ru_utime.tv_usec
         + (double) usage.ru_stime.tv_sec + 1e-6 * (double) usage.ru_stime.tv_usec;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

/** The share of one core the process used over a stretch of idling. */
double coreShareWhileIdling (vsthost::EditorSession& editor, int milliseconds)
{
    const double before = processCpuSeconds();
    editor.idle (milliseconds);
    return (processCpuSeconds() - before) / (milliseconds / 1000.0);
}
} // namespace

int main (int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : LULLWICK_PLUGIN_PATH;
    if (std::getenv ("DISPLAY") == nullptr)
    {
        std::fprintf (stderr, "EditorHostBench needs an X display; run it under xvfb-run\n");
        return 1;
    }

    std::string error;
    auto plugin = vsthost::Plugin::load (path, error);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "%s\n", error.c_str());
        return 1;
    }

    std::vector<double> openTimes;
    for (int i = 0; i < 5; ++i)
    {
        auto editor = vsthost::EditorSession::open (*plugin, {}, error);
        if (editor == nullptr)
        {
            std::fprintf (stderr, "%s\n", error.c_str());
            return 1;
        }
        openTimes.push_back (editor->getOpenMilliseconds());
        editor->idleFrames (10);
        editor->close();
    }
    std::printf ("editor open, median of 5:                     %8.1f ms\n", median (openTimes));

    // At rest: no audio, no notes; only the window's own timer runs.
    {
        vsthost::EditorOptions quiet;
        quiet.renderAudio = false;
        auto editor = vsthost::EditorSession::open (*plugin, quiet, error);
        editor->idle (1000);
        std::printf ("window at rest, no audio:                      %8.1f %% of a core\n",
                     100.0 * coreShareWhileIdling (*editor, 4000));
        editor->close();
    }

    // Busy: audio running, every tine struck again every half second and
    // 200 more stars on their way, so all 66 vibrate with ~200 stars alive.
    {
        auto editor = vsthost::EditorSession::open (*plugin, {}, error);
        editor->idle (1000);
        std::printf ("window at rest, audio running:                 %8.1f %% of a core\n",
                     100.0 * coreShareWhileIdling (*editor, 3000));

        double busy = 0.0;
        const int rounds = 8;
        for (int round = 0; round < rounds; ++round)
        {
            for (int note = 31; note <= 96; ++note)
                editor->playNote (note, 40 + (note * 7) % 80, 0.2);
            for (int star = 0; star < 134; ++star)
                editor->playNote (31 + (star * 13) % 66, 30 + (star * 11) % 97, 0.05);
            busy += coreShareWhileIdling (*editor, 500);
        }
        std::printf ("66 tines vibrating, ~200 stars, audio running: %8.1f %% of a core\n", 100.0 * busy / rounds);
        editor->close();
    }
    return 0;
}
