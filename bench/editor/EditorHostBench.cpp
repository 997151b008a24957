// The editor as a host runs it, with the host calling effEditIdle at 60 Hz:
// the frames a second its window shows and the share of one core the whole
// host process uses (audio included) while tines ring under a sky of
// stars, while one tine rings and at rest, and the time from effEditOpen to
// the first frame. Frames are counted from what reaches the X server, not
// from paint calls. Then a flood of notes, up to three random ones in every
// audio block: the longest and the 99th-percentile effEditIdle with one
// window whose audio renders unpaced, as an offline export renders it, and
// with eight windows in one host.
//
//     taskset -c 5,7 EditorHostBench [--plugin PATH] [--baseline PATH]
//                                    [--rounds N] [--xvfb-core N]
//
// The 60-frames rows run on the first core given; the flood's audio
// threads run beside the window, on every core given.
//
// Every figure comes from a fresh process on a fresh Xvfb, once on a display
// with GLX (Mesa's llvmpipe under Xvfb) and once without; rounds alternate
// between the plug-in and the baseline build it is compared with, and the
// table shows medians. The process sees the built artwork archive in a
// private /opt of its own, as the editor tests do.

#include "EditorGroup.h"
#include "EditorSession.h"
#include "PrivateOpt.h"
#include "VstHost.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
//==============================================================================
// One measuring process.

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

struct Stretch
{
    double coreShare = 0.0;
    double framesPerSecond = 0.0;
};

/** Idles the window for the time given, calling strike every strikeMs. */
template <typename Strike>
Stretch measure (vsthost::EditorSession& editor, int milliseconds, int strikeMs, Strike&& strike)
{
    const int framesBefore = editor.getFramesShown();
    const double cpuBefore = processCpuSeconds();
    const auto started = std::chrono::steady_clock::now();

    for (int elapsed = 0; elapsed < milliseconds; elapsed += strikeMs)
    {
        strike();
        editor.idle (std::min (strikeMs, milliseconds - elapsed));
    }

    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    return { (processCpuSeconds() - cpuBefore) / seconds, (editor.getFramesShown() - framesBefore) / seconds };
}

// Twenty tines spread over the comb, each struck every 0.8 s.
constexpr int ringingTines = 20;
constexpr int strikeEveryMs = 800;
int ringingNote (int i) { return 31 + (i * 65) / (ringingTines - 1); }

void strikeTwenty (vsthost::EditorSession& editor)
{
    for (int i = 0; i < ringingTines; ++i)
        editor.playNote (ringingNote (i), 40 + (i * 37) % 80, 0.1);
}

std::unique_ptr<vsthost::EditorSession> openCounting (vsthost::Plugin& plugin, bool audio)
{
    vsthost::EditorOptions options;
    options.countFrames = true;
    options.renderAudio = audio;
    std::string error;
    auto editor = vsthost::EditorSession::open (plugin, options, error);
    if (editor == nullptr)
        std::fprintf (stderr, "%s\n", error.c_str());
    return editor;
}

/** Prints one "key value" line per figure, for the parent to collect. */
int runChild (const std::string& path)
{
    std::string error;
    auto plugin = vsthost::Plugin::load (path, error);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "%s\n", error.c_str());
        return 1;
    }

    std::vector<double> firstFrames;
    for (int i = 0; i < 3; ++i)
    {
        auto editor = openCounting (*plugin, false);
        if (editor == nullptr)
            return 1;
        for (int frame = 0; frame < 120 && editor->getFirstFrameMilliseconds() < 0.0; ++frame)
            editor->idleFrames (1);
        firstFrames.push_back (editor->getFirstFrameMilliseconds());
        editor->close();
    }
    std::printf ("open %f\n", median (firstFrames));

    {
        auto editor = openCounting (*plugin, false);
        if (editor == nullptr)
            return 1;
        editor->idle (1000);
        std::printf ("rest %f\n", 100.0 * measure (*editor, 3000, 3000, [] {}).coreShare);
        editor->close();
    }

    auto editor = openCounting (*plugin, true);
    if (editor == nullptr)
        return 1;

    measure (*editor, 800, 800, [&] { editor->playNote (72, 100, 0.1); });
    const auto oneTine = measure (*editor, 4000, strikeEveryMs, [&] { editor->playNote (72, 100, 0.1); });
    std::printf ("one-cpu %f\none-fps %f\n", 100.0 * oneTine.coreShare, oneTine.framesPerSecond);
    editor->idle (3500);

    // The sky fills first: about 160 stars within two seconds, on the same
    // tines, then the measured stretch adds some 25 a second while the
    // first ones are still falling, so about 200 are alive on average.
    int next = 0;
    measure (*editor, 2000, 100, [&]
    {
        for (int i = 0; i < 8; ++i, ++next)
            editor->playNote (ringingNote (next % ringingTines), 70, 0.05);
    });
    const auto busy = measure (*editor, 4000, strikeEveryMs, [&] { strikeTwenty (*editor); });
    std::printf ("busy-cpu %f\nbusy-fps %f\n", 100.0 * busy.coreShare, busy.framesPerSecond);
    editor->close();
    return 0;
}

//==============================================================================
// A flood of notes: how long the host's idle calls take.

double percentile (std::vector<double> values, double share)
{
    if (values.empty())
        return -1.0;
    std::sort (values.begin(), values.end());
    return values[std::min (values.size() - 1, (size_t) (share * (double) values.size()))];
}

/** Opens windows editors, each on an instance of its own with a flood of
    notes, idles them together for warmMs, and prints the longest and the
    99th-percentile effEditIdle over the next measureMs, under key. */
bool measureFlood (const std::string& path, int windows, bool unpaced, int warmMs, int measureMs, const std::string& key)
{
    vsthost::EditorOptions options;
    options.audioUnpaced = unpaced;
    options.noteFlood = { 3, 31, 96 };
    options.maxRecordedSeconds = 0.5;

    vsthost::EditorGroup group;
    std::string error;
    if (! group.open (path, windows, options, error))
    {
        std::fprintf (stderr, "%s\n", error.c_str());
        return false;
    }

    group.idle (warmMs);
    for (auto* session : group.getSessions())
        session->takeIdleCallMilliseconds();

    group.idle (measureMs);
    std::vector<double> calls;
    for (auto* session : group.getSessions())
    {
        const auto taken = session->takeIdleCallMilliseconds();
        calls.insert (calls.end(), taken.begin(), taken.end());
    }

    // The share of the host's thread, which makes every window's idle calls, that they took.
    double inIdleCalls = 0.0;
    for (const auto call : calls)
        inIdleCalls += call;
    const double share = 100.0 * inIdleCalls / measureMs;

    std::printf ("%s-max %f\n%s-p99 %f\n%s-share %f\n", key.c_str(), percentile (calls, 1.0), key.c_str(),
                 percentile (calls, 0.99), key.c_str(), share);
    std::fflush (stdout);
    return group.close();
}

/** One window with its notes rendered unpaced, as an offline export renders
    them; then eight, each on an instance of its own, with their floods at
    the pace of real time (eight unpaced audio threads would only measure
    how the scheduler shares the cores), after long enough for every sky to
    be full. */
int runFloodChild (const std::string& path)
{
    return measureFlood (path, 1, true, 1000, 5000, "flood1") && measureFlood (path, 8, false, 8000, 5000, "flood8")
         ? 0 : 1;
}

//==============================================================================
// The parent: private /opt, the rounds and the table.

int hostCore()
{
    cpu_set_t set;
    CPU_ZERO (&set);
    if (sched_getaffinity (0, sizeof (set), &set) != 0)
        return -1;
    for (size_t core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET (core, &set))
            return (int) core;
    return -1;
}

using Figures = std::map<std::string, double>;

/** The cores this process may run on, as taskset reads them ("5,7"). */
std::string hostCores()
{
    cpu_set_t set;
    CPU_ZERO (&set);
    if (sched_getaffinity (0, sizeof (set), &set) != 0)
        return {};

    std::string cores;
    for (size_t core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET (core, &set))
            cores += (cores.empty() ? "" : ",") + std::to_string (core);
    return cores;
}

/** The rows of the 60-frames measure run on the host's first core; the
    flood's, whose audio threads run beside the window, on all its cores. */
Figures runOnFreshDisplay (const std::string& self, const std::string& plugin, bool glx, int xvfbCore, bool flood)
{
    const int core = hostCore();
    const auto cores = flood ? hostCores() : (core >= 0 ? std::to_string (core) : std::string());
    std::string command;
    if (xvfbCore >= 0)
        command += "taskset -c " + std::to_string (xvfbCore) + " ";
    command += std::string ("xvfb-run -a -s '-screen 0 1920x1080x24 ") + (glx ? "+" : "-") + "extension GLX' ";
    if (! cores.empty())
        command += "taskset -c " + cores + " ";
    command += "'" + self + "' " + (flood ? "--child-flood" : "--child") + " --plugin '" + plugin + "'";

    Figures figures;
    FILE* pipe = ::popen (command.c_str(), "r");
    if (pipe == nullptr)
        return figures;

    char key[64] {};
    double value = 0.0;
    while (std::fscanf (pipe, "%63s %lf", key, &value) == 2)
        figures[key] = value;
    ::pclose (pipe);
    return figures;
}

struct Column
{
    std::string title;
    std::string plugin;
    bool glx = false;
    std::vector<Figures> rounds;

    double get (const std::string& key) const
    {
        std::vector<double> values;
        for (const auto& round : rounds)
            if (auto found = round.find (key); found != round.end())
                values.push_back (found->second);
        return values.empty() ? -1.0 : median (values);
    }
};

void printTable (const std::vector<Column>& columns)
{
    std::printf ("\n%-44s", "host idle at 60 Hz, audio running");
    for (const auto& column : columns)
        std::printf (" | %-22s", column.title.c_str());
    std::printf ("\n");

    const auto row = [&] (const char* name, const char* cpuKey, const char* fpsKey)
    {
        std::printf ("%-44s", name);
        for (const auto& column : columns)
        {
            char cell[64];
            if (fpsKey != nullptr)
                std::snprintf (cell, sizeof (cell), "%5.1f %%, %4.1f frames/s", column.get (cpuKey), column.get (fpsKey));
            else
                std::snprintf (cell, sizeof (cell), "%5.1f", column.get (cpuKey));
            std::printf (" | %-22s", cell);
        }
        std::printf ("\n");
    };

    row ("20 tines ringing, ~200 stars", "busy-cpu", "busy-fps");
    row ("1 tine ringing", "one-cpu", "one-fps");
    row ("at rest, no audio (% of a core)", "rest", nullptr);
    row ("effEditOpen to first frame (ms)", "open", nullptr);

    const auto idleRow = [&] (const char* name, const std::string& key)
    {
        std::printf ("%-44s", name);
        for (const auto& column : columns)
        {
            char cell[64];
            std::snprintf (cell, sizeof (cell), "%5.0f, %5.0f, %3.0f %%", column.get (key + "-max"),
                           column.get (key + "-p99"), column.get (key + "-share"));
            std::printf (" | %-22s", cell);
        }
        std::printf ("\n");
    };

    std::printf ("\n%-44s\n", "flood of notes, effEditIdle: longest (ms), 99th percentile (ms), share of the host's thread");
    idleRow ("1 window, audio unpaced", "flood1");
    idleRow ("8 windows, audio at real time", "flood8");
}
} // namespace

int main (int argc, char** argv)
{
    std::string plugin = LULLWICK_PLUGIN_PATH, baseline;
    int rounds = 3, xvfbCore = -1;
    bool child = false, floodChild = false;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--child")                        child = true;
        else if (arg == "--child-flood")             floodChild = true;
        else if (arg == "--plugin" && hasValue)      plugin = argv[++i];
        else if (arg == "--baseline" && hasValue)    baseline = argv[++i];
        else if (arg == "--rounds" && hasValue)      rounds = std::max (1, std::atoi (argv[++i]));
        else if (arg == "--xvfb-core" && hasValue)   xvfbCore = std::atoi (argv[++i]);
        else
        {
            std::fprintf (stderr, "usage: EditorHostBench [--plugin PATH] [--baseline PATH] [--rounds N] [--xvfb-core N]\n");
            return 1;
        }
    }

    if (child)
        return runChild (plugin);
    if (floodChild)
        return runFloodChild (plugin);

    const auto dataRoot = fs::temp_directory_path() / ("lullwick-bench-opt-" + std::to_string (::getpid()));
    if (! vsthost::bindPrivateOptWithArchive (dataRoot, LULLWICK_ARTWORK_ARCHIVE))
        std::fprintf (stderr, "no private /opt here: the window runs without its artwork\n");

    const auto self = fs::canonical ("/proc/self/exe").string();
    std::vector<Column> columns;
    for (const auto& [name, path] : std::vector<std::pair<std::string, std::string>> { { "baseline", baseline }, { "plug-in", plugin } })
    {
        if (path.empty())
            continue;
        columns.push_back ({ name + ", Xvfb+GLX", path, true, {} });
        columns.push_back ({ name + ", no GLX", path, false, {} });
    }

    for (int round = 0; round < rounds; ++round)
        for (auto& column : columns)
        {
            auto figures = runOnFreshDisplay (self, column.plugin, column.glx, xvfbCore, false);
            figures.merge (runOnFreshDisplay (self, column.plugin, column.glx, xvfbCore, true));
            column.rounds.push_back (std::move (figures));
            std::fprintf (stderr, "round %d of %d: %s done\n", round + 1, rounds, column.title.c_str());
        }

    printTable (columns);
    return 0;
}
