// The decoded samples and the reverb's LFO table are made once per process and
// read by every instance. Hosts create and destroy instances on threads of
// their own, several at once: every instance must then still get complete,
// unchanged data and play the same as any other.

#include "ProcessorTestHelpers.h"

#include "core/plugin/TineSounds.h"
#include "reverb/ReverbInspector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace processortest;

namespace
{
std::vector<float> playChord (LulloAudioProcessor& processor)
{
    const auto output = render (processor, 4096, 512, { noteOn (0, 31), noteOn (10, 64, 0.5f), noteOn (20, 96, 1.0f) });
    return { output.getReadPointer (0), output.getReadPointer (0) + output.getNumSamples() };
}
} // namespace

TEST (SharedTables, InstancesAliveTogetherShareOneDecodedSet)
{
    auto first = makePrepared();
    auto second = makePrepared();

    ASSERT_EQ (first->synth.getNumSounds(), 9);
    ASSERT_EQ (second->synth.getNumSounds(), 9);

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (first->synth.getSound (i).get(), second->synth.getSound (i).get()) << i;

    EXPECT_EQ (first->tineSounds, TineSounds::get());
    EXPECT_EQ (ReverbInspector (first->reverb).modulatedLeft().lfo.table,
               ReverbInspector (second->reverb).modulatedRight().lfo.table);
}

TEST (SharedTables, InstancesMadeAndDestroyedOnSeveralThreadsAtOncePlayAlike)
{
    std::vector<float> expected;
    {
        auto reference = makePrepared();
        expected = playChord (*reference);
    }

    // No instance is alive here, so the threads race to decode the set anew,
    // and keep dropping and remaking it.
    constexpr int numThreads = 6;
    constexpr int roundsPerThread = 4;
    std::atomic<int> mismatches { 0 }, incomplete { 0 };
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
    {
        threads.emplace_back ([&]
        {
            while (! go)
                std::this_thread::yield();

            for (int round = 0; round < roundsPerThread; ++round)
            {
                auto processor = makePrepared();

                if (processor->synth.getNumSounds() != 9 || ReverbInspector (processor->reverb).modulatedLeft().lfo.table == nullptr)
                    ++incomplete;
                else if (playChord (*processor) != expected)
                    ++mismatches;
            }
        });
    }

    go = true;

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (incomplete.load(), 0);
    EXPECT_EQ (mismatches.load(), 0);
}
