// Calls that break the VST 2.4 rules, made as careless hosts make them. The
// plug-in answers each without processing or writing anything and plays on
// as if it had not been made: the render around it stays bit for bit.

#include "BuiltPlugin.h"
#include "VstHost.h"
#include "Watchdog.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Plays the same notes through separate instances of the built plug-in, one left alone and one
// given broken calls or broken event lists, and requires the outputs to match sample for sample.
// The reference render comes first and must contain sound, since two silent or two empty renders
// would also match. Calls and lists go in through the beforeEachBlock hook of the render settings,
// so they land between blocks of a running render. A call in the table can also carry its own
// expectation, reported under that call's name. One test renders nothing and only looks up the
// library's entry points.
constexpr int blockSize = 512;
// 12345 is exact in float and in double, so one constant serves both buffer types and untouched()
// can compare with != and no tolerance.
constexpr float canary = 12345.0f;

vsthost::RenderSettings shortRender()
{
    vsthost::RenderSettings settings;
    settings.blockSize = blockSize;
    settings.seconds = 0.5;
    return settings;
}

// The second note starts at 0.1 s, frame 4410 at 44100 Hz and so inside the ninth block of 512.
// Hostile calls therefore fall both before and after a note start in mid-render.
const std::vector<vsthost::Note> twoNotes { { 60, 100, 0.0, 0.2 }, { 72, 90, 0.1, 0.2 } };

// Loads a new instance for the render, so nothing played earlier can colour the result. A failed
// load gives an empty result, which hasSound() then turns into a test failure.
std::vector<std::vector<float>> renderFresh (const vsthost::RenderSettings& settings,
                                             const std::vector<vsthost::Note>& notes)
{
    auto plugin = loadPlugin();
    if (plugin == nullptr)
        return {};
    return vsthost::render (*plugin, settings, notes);
}

bool hasSound (const std::vector<std::vector<float>>& channels)
{
    for (const auto& channel : channels)
        for (const float sample : channel)
            if (sample != 0.0f)
                return true;
    return false;
}

/** Output buffers full of a value no render writes, to see that a call wrote nothing. */
struct CanaryBuffers
{
    explicit CanaryBuffers (int numChannels)
        : samples ((size_t) numChannels, std::vector<float> (blockSize, canary)),
          doubles ((size_t) numChannels, std::vector<double> (blockSize, canary))
    {
        // The initialisers have built the buffers at full size before their addresses are taken
        // here; growing a buffer later would leave its pointer dangling.
        for (size_t c = 0; c < samples.size(); ++c)
        {
            pointers.push_back (samples[c].data());
            doublePointers.push_back (doubles[c].data());
        }
    }

    bool untouched() const
    {
        for (size_t c = 0; c < samples.size(); ++c)
            for (int i = 0; i < blockSize; ++i)
                if (samples[c][(size_t) i] != canary || doubles[c][(size_t) i] != canary)
                    return false;
        return true;
    }

    std::vector<std::vector<float>> samples;
    std::vector<std::vector<double>> doubles;
    // Channel pointers in the array form the process calls take. A copy of the struct would still
    // point into the buffers of the original.
    std::vector<float*> pointers;
    std::vector<double*> doublePointers;
};

struct HostileCall
{
    const char* name;
    // Runs once before the render and again before each block, so a call builds what it needs
    // afresh and leaves nothing behind.
    std::function<void (vsthost::Plugin&)> make;
};

// Each call ends in an expectation of its own where it can see more than
// survival: an answer of 0, or buffers left as they were.
const HostileCall hostileCalls[] = {
    { "effProcessEvents with a null list",
      [] (vsthost::Plugin& p) { EXPECT_EQ (p.sendNullEventList(), 0); } },
    { "effProcessEvents with a count of -1",
      [] (vsthost::Plugin& p) { EXPECT_EQ (p.sendEventListClaiming (-1), 0); } },
    { "effProcessEvents with the lowest count",
      [] (vsthost::Plugin& p) { EXPECT_EQ (p.sendEventListClaiming (INT_MIN), 0); } },
    { "processReplacing (null, null, 0)",
      [] (vsthost::Plugin& p) { p.processReplacing (nullptr, nullptr, 0); } },
    { "processReplacing with null buffers and a whole block",
      [] (vsthost::Plugin& p) { p.processReplacing (nullptr, nullptr, blockSize); } },
    { "processReplacing with -1 frames",
      [] (vsthost::Plugin& p)
      {
          CanaryBuffers buffers (p.getNumOutputs());
          // The pointers are valid and only the count is broken, so a write shows as a changed
          // canary instead of a crash on a bad address.
          p.processReplacing (buffers.pointers.data(), buffers.pointers.data(), -1);
          EXPECT_TRUE (buffers.untouched());
      } },
    { "processReplacing with the lowest frame count",
      [] (vsthost::Plugin& p)
      {
          CanaryBuffers buffers (p.getNumOutputs());
          // INT_MIN is a case apart from -1: it has no positive counterpart in int, so negating it
          // overflows.
          p.processReplacing (buffers.pointers.data(), buffers.pointers.data(), INT_MIN);
          EXPECT_TRUE (buffers.untouched());
      } },
    { "processDoubleReplacing (null, null, 0)",
      [] (vsthost::Plugin& p) { p.processDoubleReplacing (nullptr, nullptr, 0); } },
    { "effEditGetRect with a null pointer",
      [] (vsthost::Plugin& p) { EXPECT_EQ (p.dispatch (effEditGetRect), 0); } },
    { "effGetChunk with a null pointer",
      [] (vsthost::Plugin& p) { EXPECT_EQ (p.dispatch (effGetChunk), 0); } },
    { "effGetInputProperties with a null pointer",
      [] (vsthost::Plugin& p) { EXPECT_EQ (p.dispatch (effGetInputProperties), 0); } },
    { "effGetOutputProperties with a null pointer",
      [] (vsthost::Plugin& p) { EXPECT_EQ (p.dispatch (effGetOutputProperties), 0); } },
    { "effCanDo with a null pointer",
      [] (vsthost::Plugin& p) { EXPECT_EQ (p.dispatch (effCanDo), 0); } },
    { "effGetSpeakerArrangement with null pointers",
      [] (vsthost::Plugin& p) { EXPECT_EQ (p.dispatch (effGetSpeakerArrangement), 0); } },
    { "effGetSpeakerArrangement with a null output pointer",
      [] (vsthost::Plugin& p)
      {
          // The opcode takes two addresses: the input one travels in the integer value argument,
          // the output one in the pointer argument. Here just the first is given.
          VstSpeakerArrangement* input = nullptr;
          EXPECT_EQ (p.dispatch (effGetSpeakerArrangement, 0, (intptr_t) &input, nullptr), 0);
      } },
    { "effGetSpeakerArrangement with a null input pointer",
      [] (vsthost::Plugin& p)
      {
          VstSpeakerArrangement* output = nullptr;
          EXPECT_EQ (p.dispatch (effGetSpeakerArrangement, 0, 0, &output), 0);
      } },
    { "processDoubleReplacing, which the plug-in does not offer",
      [] (vsthost::Plugin& p)
      {
          // A failed ASSERT returns from this lambda only; the render around it goes on.
          ASSERT_FALSE (p.offersDoubleReplacing());
          CanaryBuffers buffers (p.getNumOutputs());
          p.processDoubleReplacing (buffers.doublePointers.data(), buffers.doublePointers.data(), blockSize);
          EXPECT_TRUE (buffers.untouched());
      } },
};
} // namespace

TEST (HostileCallsInHost, RuleBreakingCallsBetweenBlocksChangeNothing)
{
    const auto settings = shortRender();
    const auto reference = renderFresh (settings, twoNotes);
    ASSERT_TRUE (hasSound (reference));

    for (const auto& call : hostileCalls)
    {
        SCOPED_TRACE (call.name);
        // A new instance per call, so state upset by one call cannot cause a failure under the
        // name of the next.
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);

        // Before the first block, as a host that has not resumed yet, and
        // between every two blocks after it.
        call.make (*plugin);
        auto hostile = settings;
        hostile.beforeEachBlock = [&call] (vsthost::Plugin& p, int64_t) { call.make (p); };

        // Vector equality covers the number of channels, their length and each sample with ==, so
        // a single sample off by the smallest step fails, and so does a NaN.
        EXPECT_EQ (vsthost::render (*plugin, hostile, twoNotes), reference);
    }
}

TEST (HostileCallsInHost, NullAndUnreadableEntriesAreSkippedAndTheRestOfTheListPlays)
{
    using Kind = vsthost::EventEntry::Kind;

    // More events than the plug-in passes on at once, with holes early,
    // late and in a row.
    std::vector<vsthost::EventEntry> wellFormed, withHoles;
    for (int i = 0; i < 40; ++i)
    {
        // Gives notes 40 to 79, inside the range 31 to 96 in which the plug-in sounds, so a lost
        // note-on would change the render.
        const auto note = (uint8_t) (40 + i);
        const vsthost::EventEntry on { Kind::midi, { i * 10, { 0x90, note, 80 } } };
        const vsthost::EventEntry off { Kind::midi, { i * 10 + 200, { 0x80, note, 0 } } };
        wellFormed.push_back (on);
        wellFormed.push_back (off);

        // Nulls go in before the pairs 0, 7, 14, 21, 28 and 35, events without data before 4, 13,
        // 22 and 31. The very first entry is therefore a hole, and a reader that stopped at it
        // would lose the whole list. With the two at the end, 12 holes join the 80 real events.
        if (i % 7 == 0)
            withHoles.push_back ({ Kind::null, {} });
        if (i % 9 == 4)
            withHoles.push_back ({ Kind::sysexWithoutData, { i * 10, {} } });
        withHoles.push_back (on);
        withHoles.push_back (off);
    }
    withHoles.push_back ({ Kind::null, {} });
    withHoles.push_back ({ Kind::null, {} });

    auto renderList = [] (const std::vector<vsthost::EventEntry>& entries)
    {
        auto settings = shortRender();
        settings.beforeEachBlock = [&entries] (vsthost::Plugin& p, int64_t firstFrame)
        {
            if (firstFrame == 0)
                p.sendEvents (entries);
        };

        auto plugin = loadPlugin();
        return plugin != nullptr ? vsthost::render (*plugin, settings, {}) : std::vector<std::vector<float>> {};
    };

    const auto reference = renderList (wellFormed);
    ASSERT_TRUE (hasSound (reference));
    EXPECT_EQ (renderList (withHoles), reference);
}

TEST (HostileCallsInHost, TheOlderEntryNameGivesTheSameGuardedEntry)
{
    // Hosts that look for "main" get the same entry point, guards and all.
    void* library = dlopen (LULLWICK_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (library, nullptr) << dlerror();
    // Needed besides the equality below: if both names were missing, both lookups would give null
    // and compare equal.
    EXPECT_NE (dlsym (library, "VSTPluginMain"), nullptr);
    EXPECT_EQ (dlsym (library, "main"), dlsym (library, "VSTPluginMain"));
    dlclose (library);
}

TEST (HostileCallsInHost, SystemExclusiveEventsOfEverySizeAreDroppedAndTheNotesAfterThemPlay)
{
    // The framework keeps a message's size in 16 bits: from 65,530 bytes on
    // it wrapped, and the block's copy never ended or read past its end.
    using Kind = vsthost::EventEntry::Kind;
    const vsthost::EventEntry noteOn { Kind::midi, { 10, { 0x90, 72, 100 } } };
    const vsthost::EventEntry noteOff { Kind::midi, { 400, { 0x80, 72, 0 } } };

    auto renderFirstBlock = [] (const std::vector<vsthost::EventEntry>& entries)
    {
        // Declared before the plug-in, which is handed its address, and so destroyed after it.
        vsthost::Watchdog watchdog;
        auto plugin = loadPlugin();
        if (plugin == nullptr)
            return std::vector<std::vector<float>> {};

        plugin->setWatchdog (&watchdog, 20000);
        auto settings = shortRender();
        settings.beforeEachBlock = [&entries] (vsthost::Plugin& p, int64_t firstFrame)
        {
            if (firstFrame == 0)
                p.sendEvents (entries);
        };
        return vsthost::render (*plugin, settings, {});
    };

    const auto reference = renderFirstBlock ({ noteOn, noteOff });
    ASSERT_TRUE (hasSound (reference));

    // The sizes sit on both sides of 65,530 and of 65,536. Kept in 16 bits, 65,536 would read as
    // 0, 65,537 as 1 and 200,000 as 3,392. The smallest is 2 because the first and last bytes set
    // below must not be the same one.
    for (const int size : { 2, 300, 65529, 65530, 65531, 65535, 65536, 65537, 200000 })
    {
        SCOPED_TRACE (testing::Message() << size << " bytes");
        vsthost::EventEntry sysex { Kind::sysex, { 5, {} } };
        sysex.sysexBytes.assign ((size_t) size, 0x11);
        sysex.sysexBytes.front() = 0xf0;
        sysex.sysexBytes.back() = 0xf7;

        // The message stands once before the note-on and once between it and the note-off, so
        // dropping it must not take a neighbour along on either side.
        EXPECT_EQ (renderFirstBlock ({ sysex, noteOn, sysex, noteOff }), reference);
    }
}
