// Blocks as hosts really send them: while the effect is suspended, from an
// audio thread while the host's own thread suspends it, and longer than the
// host announced with outputs it does not want (null, or one array for both
// channels). None may reach freed memory or write outside the host's
// buffers; the sanitizer build checks what the markers around the buffers
// cannot see.

#include "BuiltPlugin.h"
#include "VstHost.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
constexpr float canary = 12345.0f;

/** A host's output channel with marker-filled room on either side, to see
    that nothing is written outside it. */
class GuardedChannel
{
public:
    explicit GuardedChannel (int numFrames)
        : samples ((size_t) (numFrames + 2 * margin), canary), frames (numFrames) {}

    float* data() { return samples.data() + margin; }
    const float* begin() const { return samples.data() + margin; }
    const float* end() const { return begin() + frames; }

    bool marginsUntouched() const
    {
        const auto isCanary = [] (float sample) { return sample == canary; };
        return std::all_of (samples.begin(), samples.begin() + margin, isCanary)
            && std::all_of (samples.end() - margin, samples.end(), isCanary);
    }

    bool isSilent() const { return std::all_of (begin(), end(), [] (float s) { return s == 0.0f; }); }

    /** True when some sample sounds and every sample is a finite number. */
    bool sounds() const
    {
        return std::all_of (begin(), end(), [] (float s) { return std::isfinite (s); })
            && std::any_of (begin(), end(), [] (float s) { return s != 0.0f; });
    }

    std::vector<float> samplesWritten() const { return { begin(), end() }; }

private:
    static constexpr int margin = 1024;
    std::vector<float> samples;
    int frames;
};

/** A note from the block's start, then the block. */
void playBlock (vsthost::Plugin& plugin, float** outputs, int numFrames)
{
    float* noInputs[] = { nullptr };
    plugin.sendMidi ({ { 0, { 0x90, 72, 110 } } });
    plugin.processReplacing (noInputs, outputs, numFrames);
}

void suspendBehindTheHostsBack (vsthost::Plugin& plugin) { plugin.dispatch (effMainsChanged, 0, 0); }
} // namespace

TEST (BlocksAroundSuspend, ABlockWhileSuspendedPlaysSilenceAndTouchesNothingElse)
{
    struct Case
    {
        const char* name;
        int blocksPlayedFirst; ///< -1: never resumed
        int suspends;
    };

    for (const auto& c : { Case { "never resumed", -1, 0 }, Case { "suspended after playing", 4, 1 },
                           Case { "suspended twice", 4, 2 } })
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);

        if (c.blocksPlayedFirst >= 0)
        {
            plugin->resume();
            GuardedChannel left (512), right (512);
            float* outputs[] = { left.data(), right.data() };
            for (int i = 0; i < c.blocksPlayedFirst; ++i)
                playBlock (*plugin, outputs, 512);
            EXPECT_TRUE (left.sounds());

            plugin->suspend();
            for (int i = 1; i < c.suspends; ++i)
                suspendBehindTheHostsBack (*plugin);
        }

        GuardedChannel left (512), right (512);
        float* outputs[] = { left.data(), right.data() };
        playBlock (*plugin, outputs, 512);

        EXPECT_TRUE (left.isSilent() && right.isSilent());
        EXPECT_TRUE (left.marginsUntouched() && right.marginsUntouched());

        // Resumed again, it plays.
        plugin->resume();
        playBlock (*plugin, outputs, 512);
        EXPECT_TRUE (left.sounds() && right.sounds());
    }
}

TEST (BlocksAroundSuspend, SuspendingProcessingAndResumingInTurnPlaysEveryResumedBlock)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE (round);
        GuardedChannel left (256), right (256);
        float* outputs[] = { left.data(), right.data() };

        plugin->suspend();
        playBlock (*plugin, outputs, 256);
        EXPECT_TRUE (left.isSilent() && right.isSilent());

        plugin->resume();
        playBlock (*plugin, outputs, 256);
        EXPECT_TRUE (left.sounds() && right.sounds());
        EXPECT_TRUE (left.marginsUntouched() && right.marginsUntouched());
    }
}

TEST (BlocksAroundSuspend, ASuspendFromTheHostsThreadWaitsForTheBlockThatIsRunning)
{
    // An audio thread plays blocks without pause while the host's own thread
    // suspends and resumes the effect, as hosts do from their GUI thread. The
    // sanitizer build, and ThreadSanitizer by hand, see what a crash would
    // not.
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    plugin->resume();

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        std::vector<float> left (512), right (512);
        float* outputs[] = { left.data(), right.data() };
        while (! stop.load())
        {
            playBlock (*plugin, outputs, 512);
            blocks.fetch_add (1);
        }
    });

    for (int round = 0; round < 100; ++round)
    {
        // Every suspend meets blocks running: the audio thread never stops.
        const int before = blocks.load();
        while (blocks.load() < before + 2)
            std::this_thread::yield();

        suspendBehindTheHostsBack (*plugin);
        std::this_thread::sleep_for (std::chrono::microseconds (200));
        plugin->dispatch (effMainsChanged, 0, 1);
    }

    stop.store (true);
    audio.join();
    EXPECT_GT (blocks.load(), 200);
}

TEST (BlocksAroundSuspend, BlocksLongerThanAnnouncedWithOutputsTheHostDoesNotWantStayInItsBuffers)
{
    enum class Outputs { distinct, secondNull, oneArray };

    struct Case
    {
        int announced, frames;
    };

    const Case cases[] = { { 512, 4096 }, { 64, 8192 }, { 0, 512 }, { 512, 512 }, { 4096, 8192 }, { 64, 20000 } };

    for (const int layoutChannels : { 2, 1 })
        for (const auto& c : cases)
        {
            // What the host gets with an array for each channel.
            std::vector<float> distinctLeft, distinctRight;

            for (const auto shape : { Outputs::distinct, Outputs::secondNull, Outputs::oneArray })
            {
                SCOPED_TRACE (testing::Message() << layoutChannels << " channels, announced " << c.announced << ", "
                                                 << c.frames << " frames, outputs " << (int) shape);
                auto plugin = loadPlugin();
                ASSERT_NE (plugin, nullptr);
                ASSERT_TRUE (plugin->setSpeakerArrangement (0, layoutChannels));
                plugin->setBlockSize (c.announced);
                plugin->resume();

                GuardedChannel left (c.frames), right (c.frames);
                float* outputs[] = { left.data(), shape == Outputs::distinct ? right.data()
                                                  : shape == Outputs::oneArray ? left.data()
                                                                               : nullptr };
                for (int block = 0; block < 3; ++block)
                    playBlock (*plugin, outputs, c.frames);

                EXPECT_TRUE (left.marginsUntouched() && right.marginsUntouched());
                EXPECT_TRUE (left.sounds());

                // Blocks that fit the stand-in channels play as with two
                // arrays: a single array gets the last channel played into
                // it, as the wrapper's own copy leaves it.
                if (shape == Outputs::distinct)
                {
                    distinctLeft = left.samplesWritten();
                    distinctRight = right.samplesWritten();
                }
                else if (c.frames <= 8192)
                {
                    const bool getsSecond = shape == Outputs::oneArray && layoutChannels == 2;
                    EXPECT_EQ (left.samplesWritten(), getsSecond ? distinctRight : distinctLeft);
                }
            }
        }
}
