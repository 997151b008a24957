// What a block full of MIDI costs, through the raw VST2 interface as a host
// sends it: one block of 512 frames carrying n note events in time order,
// handed over with effProcessEvents (the framework's wrapper copies them into
// its buffer, one sorted insert each) and played with processReplacing (the
// plug-in copies them for its voices and its window, and plays them). Each
// half is timed on its own, as the median of several blocks; rounds
// alternate between this build and a baseline build when one is given.
//
//     taskset -c 7 HostMidiBench [--plugin PATH] [--baseline PATH] [--rounds N]

#include <VstHost.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr int blocksPerRound = 9;
const int eventCounts[] = { 10, 1000, 5000, 10000, 20000 };

using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

/** n note-ons and note-offs over the sampled range, at frames in time order. */
std::vector<vsthost::MidiEvent> crowdedBlock (int n, std::mt19937& random)
{
    std::uniform_int_distribution<int> frame (0, blockSize - 1), note (31, 96);
    std::vector<int> frames ((size_t) n);
    for (auto& f : frames)
        f = frame (random);
    std::sort (frames.begin(), frames.end());

    std::vector<vsthost::MidiEvent> events;
    events.reserve ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const auto status = (uint8_t) (i % 2 == 0 ? 0x90 : 0x80);
        events.push_back ({ frames[(size_t) i], { status, (uint8_t) note (random), (uint8_t) (i % 2 == 0 ? 90 : 0) } });
    }
    return events;
}

struct Halves
{
    double handOver = 0.0, play = 0.0;
};

/** The median time of each half over a few blocks of n events. */
Halves measure (vsthost::Plugin& plugin, int n)
{
    std::mt19937 random ((unsigned) n);
    std::vector<float> left (blockSize), right (blockSize);
    float* outputs[] = { left.data(), right.data() };
    float* noInputs[] = { nullptr };

    std::vector<double> handOver, play;
    for (int block = 0; block < blocksPerRound; ++block)
    {
        const auto events = crowdedBlock (n, random);
        std::vector<vsthost::EventEntry> entries;
        entries.reserve (events.size());
        for (const auto& e : events)
            entries.push_back ({ vsthost::EventEntry::Kind::midi, e, {} });

        auto start = Clock::now();
        plugin.sendEvents (entries);
        handOver.push_back (millisecondsSince (start));

        start = Clock::now();
        plugin.processReplacing (noInputs, outputs, blockSize);
        play.push_back (millisecondsSince (start));
    }
    return { median (handOver), median (play) };
}

std::unique_ptr<vsthost::Plugin> load (const std::string& path)
{
    std::string error;
    auto plugin = vsthost::Plugin::load (path, error);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "%s\n", error.c_str());
        return nullptr;
    }
    plugin->setBlockSize (blockSize);
    plugin->resume();
    return plugin;
}
} // namespace

int main (int argc, char** argv)
{
    std::string pluginPath = LULLWICK_PLUGIN_PATH, baselinePath;
    int rounds = 5;

    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--plugin") == 0)
            pluginPath = argv[i + 1];
        else if (std::strcmp (argv[i], "--baseline") == 0)
            baselinePath = argv[i + 1];
        else if (std::strcmp (argv[i], "--rounds") == 0)
            rounds = std::max (1, std::atoi (argv[i + 1]));
    }

    std::vector<std::string> builds { pluginPath };
    if (! baselinePath.empty())
        builds.push_back (baselinePath);

    // [build][count] -> the rounds' medians
    std::vector<std::vector<std::vector<Halves>>> results (builds.size(),
                                                           std::vector<std::vector<Halves>> (std::size (eventCounts)));

    for (int round = 0; round < rounds; ++round)
        for (size_t b = 0; b < builds.size(); ++b)
        {
            auto plugin = load (builds[b]);
            if (plugin == nullptr)
                return 1;
            for (size_t c = 0; c < std::size (eventCounts); ++c)
                results[b][c].push_back (measure (*plugin, eventCounts[c]));
        }

    std::printf ("One block of %d frames (%.1f ms at 48 kHz), median of %d rounds of %d blocks, ms\n\n", blockSize,
                 1000.0 * blockSize / 48000.0, rounds, blocksPerRound);
    std::printf ("| events |");
    for (size_t b = 0; b < builds.size(); ++b)
        std::printf (" %s effProcessEvents | %s processReplacing |", b == 0 ? "this" : "baseline",
                     b == 0 ? "this" : "baseline");
    std::printf ("\n|---|");
    for (size_t b = 0; b < builds.size(); ++b)
        std::printf ("---|---|");
    std::printf ("\n");

    for (size_t c = 0; c < std::size (eventCounts); ++c)
    {
        std::printf ("| %d |", eventCounts[c]);
        for (size_t b = 0; b < builds.size(); ++b)
        {
            std::vector<double> handOver, play;
            for (const auto& h : results[b][c])
            {
                handOver.push_back (h.handOver);
                play.push_back (h.play);
            }
            std::printf (" %.2f | %.2f |", median (handOver), median (play));
        }
        std::printf ("\n");
    }
    return 0;
}
