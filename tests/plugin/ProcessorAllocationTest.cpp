// Counts heap operations made on the audio thread while the processor
// renders. The C allocator's entry points (malloc, calloc, realloc, free and
// the aligned forms) are replaced for the whole test program by versions that
// count and then call glibc's own allocator; operator new and delete reach
// them through the standard library. Only calls on a thread that has switched
// counting on are counted, so the framework's background threads and the
// host-side work of the test do not disturb the figure.
//
// AddressSanitizer and ThreadSanitizer bring their own allocator, which a
// program must not replace: in the sanitiser builds the scenarios still run,
// under their checks, but the counts are skipped.

#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define LULLWICK_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define LULLWICK_COUNTS_ALLOCATIONS 0
 #endif
#endif

#ifndef LULLWICK_COUNTS_ALLOCATIONS
 #define LULLWICK_COUNTS_ALLOCATIONS 1
#endif

namespace
{
thread_local bool countingOnThisThread = false;
std::atomic<int> allocatorCalls { 0 };

inline void noteAllocatorCall() noexcept
{
    if (countingOnThisThread)
        allocatorCalls.fetch_add (1, std::memory_order_relaxed);
}

constexpr const char* noCountingReason =
    "the sanitiser supplies its own malloc and free, which this program must not replace; "
    "the plain build counts the allocations";

/** Counts the allocator calls made on this thread, over any number of
    scopes opened with count(). */
class AllocationCounter
{
public:
    struct Scope
    {
        Scope() { countingOnThisThread = true; }
        ~Scope() { countingOnThisThread = false; }
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };

    AllocationCounter() { allocatorCalls = 0; }

    static bool isAvailable() { return LULLWICK_COUNTS_ALLOCATIONS != 0; }
    int get() const { return allocatorCalls.load(); }
};
} // namespace

#if LULLWICK_COUNTS_ALLOCATIONS
extern "C"
{
void* __libc_malloc (size_t size);
void* __libc_calloc (size_t count, size_t size);
void* __libc_realloc (void* block, size_t size);
void __libc_free (void* block);
void* __libc_memalign (size_t alignment, size_t size);

void* malloc (size_t size) noexcept
{
    noteAllocatorCall();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    noteAllocatorCall();
    return __libc_calloc (count, size);
}

void* realloc (void* block, size_t size) noexcept
{
    noteAllocatorCall();
    return __libc_realloc (block, size);
}

void free (void* block) noexcept
{
    // free (nullptr) does nothing, and the framework calls it freely.
    if (block != nullptr)
        noteAllocatorCall();

    __libc_free (block);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    noteAllocatorCall();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    noteAllocatorCall();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    noteAllocatorCall();

    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    void* block = __libc_memalign (alignment, size);

    if (block == nullptr)
        return ENOMEM;

    *result = block;
    return 0;
}
}
#endif

namespace
{
// Kept where the compiler must assume they are read, so that it cannot drop
// an allocation and its release as a pair.
void* volatile heldBlock = nullptr;
int* volatile heldObject = nullptr;

/** MIDI a host might send in one block, with the comb notes the editor has
    waiting for it. */
struct ScenarioBlock
{
    int numSamples = 0;
    juce::MidiBuffer midi;
    std::vector<juce::MidiMessage> combNotes;
};

juce::MidiMessage sysex (int numDataBytes)
{
    std::vector<juce::uint8> data ((size_t) numDataBytes, 0x42);
    return juce::MidiMessage::createSysExMessage (data.data(), numDataBytes);
}

/** Renders the blocks as a host does, with the parameters changing from
    block to block, and counts the allocator calls made inside processBlock
    alone: building the MIDI, resizing the host's buffer and adding the comb
    notes (the editor's side) are not counted. */
int renderCounted (LulloAudioProcessor& processor, std::vector<ScenarioBlock>& blocks)
{
    using namespace processortest;
    int largest = 0;
    for (const auto& b : blocks)
        largest = juce::jmax (largest, b.numSamples);

    juce::AudioBuffer<float> buffer (2, largest);
    AllocationCounter counter;

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        auto& b = blocks[i];
        const int index = (int) i;
        buffer.setSize (2, b.numSamples, false, false, true);

        if (! b.combNotes.empty())
        {
            const juce::ScopedLock lock (processor.pendingUiNotesLock);
            for (const auto& note : b.combNotes)
                processor.pendingUiNotes.addEvent (note, (int) juce::Time::getMillisecondCounter());
        }

        setParameter (processor, roomParameter, (float) (index / 4 % 2));
        setParameter (processor, characterParameter, (float) (index % 4) / 3.0f);
        setParameter (processor, roomMixParameter, (float) (index % 3) / 2.0f);
        setParameter (processor, spaceParameter, (float) (index % 7) / 6.0f);
        setParameter (processor, volumeParameter, (float) (index % 5) / 4.0f);

        const AllocationCounter::Scope counting;
        processor.processBlock (buffer, b.midi);
    }

    return counter.get();
}

bool someVoicePlays (LulloAudioProcessor& processor, int note, int channel)
{
    for (int i = 0; i < processor.synth.getNumVoices(); ++i)
    {
        auto* voice = processor.synth.getVoice (i);
        if (voice->getCurrentlyPlayingNote() == note && voice->isPlayingChannel (channel))
            return true;
    }
    return false;
}
} // namespace

TEST (ProcessorAllocation, TheCounterSeesEveryAllocatorEntryPointOnItsOwnThread)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << noCountingReason;

    struct Case { const char* what; void (*call)(); int expected; };
    const Case cases[] = {
        { "malloc and free", [] { heldBlock = std::malloc (24); std::free (heldBlock); }, 2 },
        { "calloc and free", [] { heldBlock = std::calloc (3, 8); std::free (heldBlock); }, 2 },
        { "malloc, realloc and free", [] { heldBlock = std::malloc (8); heldBlock = std::realloc (heldBlock, 4096); std::free (heldBlock); }, 3 },
        { "aligned_alloc and free", [] { heldBlock = aligned_alloc (64, 128); std::free (heldBlock); }, 2 },
        { "posix_memalign and free", [] { void* p = nullptr; if (posix_memalign (&p, 32, 100) == 0) heldBlock = p; std::free (heldBlock); }, 2 },
        { "new and delete", [] { heldObject = new int (3); delete heldObject; }, 2 },
        { "new[] and delete[]", [] { heldObject = new int[7]; delete[] heldObject; }, 2 },
        { "free of nothing", [] { std::free (nullptr); }, 0 },
    };

    for (const auto& c : cases)
    {
        AllocationCounter counter;
        {
            const AllocationCounter::Scope counting;
            c.call();
        }
        EXPECT_EQ (counter.get(), c.expected) << c.what;
    }

    // Another thread's allocations are not counted.
    std::atomic<int> stage { 0 };
    std::thread other ([&stage]
    {
        while (stage.load() != 1)
            std::this_thread::yield();

        heldBlock = std::malloc (100);
        std::free (heldBlock);
        stage = 2;
    });

    AllocationCounter counter;
    {
        const AllocationCounter::Scope counting;
        stage = 1;

        while (stage.load() != 2)
            std::this_thread::yield();
    }

    other.join();
    EXPECT_EQ (counter.get(), 0);
}

TEST (ProcessorAllocation, RenderingAllocatesNothingOnTheAudioThread)
{
    using namespace processortest;
    constexpr int blockSize = 512;
    auto processor = makePrepared (44100.0, blockSize);

    // Everything a block can meet: a full chord, then more notes than there
    // are voices (every one a steal, since every tine rings for seconds), the
    // mod wheel and the sustain pedal, system-exclusive messages short and
    // long, note-offs, comb notes, Room, Character
    // and every gain changing, a block longer than the host announced and an
    // empty one.
    std::vector<ScenarioBlock> blocks (40);

    for (int i = 0; i < (int) blocks.size(); ++i)
    {
        auto& b = blocks[(size_t) i];
        b.numSamples = i == 20 ? blockSize * 3 : (i == 21 ? 0 : blockSize);

        if (i == 0)
            for (int note = 31; note <= 96; ++note)
                b.midi.addEvent (juce::MidiMessage::noteOn (1 + note % 16, note, (juce::uint8) (40 + note / 2)), (note - 31) * 7);

        if (i >= 1 && b.numSamples > 0)
            for (int k = 0; k < 5; ++k)
                b.midi.addEvent (juce::MidiMessage::noteOn (2 + k, 31 + (i * 11 + k * 13) % 66, (juce::uint8) 90), 40 + k * 90);

        b.midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (i * 13) % 128), 3);

        if (i == 8)
            b.midi.addEvent (juce::MidiMessage::controllerEvent (2, 64, 127), 10);
        if (i == 12)
            b.midi.addEvent (juce::MidiMessage::controllerEvent (2, 64, 0), 10);
        if (i == 5)
            b.midi.addEvent (juce::MidiMessage::noteOff (1, 60), 100);
        if (i == 30)
            b.midi.addEvent (juce::MidiMessage::allNotesOff (3), 200);
        if (i % 6 == 3)
            b.midi.addEvent (juce::MidiMessage::pitchWheel (4, 9000), 60);

        if (i % 3 == 1)
        {
            b.midi.addEvent (sysex (200), 5);
            b.midi.addEvent (sysex (12), 7);
            b.midi.addEvent (sysex (2), 300);
        }

        if (i % 4 == 2)
            b.combNotes.push_back (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 70));
    }

    blocks.back().midi.addEvent (juce::MidiMessage::noteOn (9, 40, (juce::uint8) 100), 0);

    const int calls = renderCounted (*processor, blocks);
    EXPECT_GT (countActiveVoices (*processor), 60);
    EXPECT_TRUE (someVoicePlays (*processor, 40, 9)) << "the last note found a voice";

    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << noCountingReason;

    EXPECT_EQ (calls, 0);
}

TEST (ProcessorAllocation, LongRunsInEachRoomAllocateNothingOnTheAudioThread)
{
    // A room's largest partitions come due only every few thousand samples,
    // and a Room switch starts them over: each room plays uninterrupted here,
    // long enough for every partition of its response to be transformed, at
    // both rates and in ragged blocks.
    for (const double sampleRate : { 44100.0, 96000.0 })
    {
        for (int room = 0; room < 2; ++room)
        {
            auto processor = processortest::makePrepared (sampleRate, 512);
            processortest::setParameter (*processor, roomParameter, (float) room);
            processortest::setParameter (*processor, roomMixParameter, 0.5f);

            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            AllocationCounter counter;

            for (int i = 0; i < 120; ++i)
            {
                midi.clear();

                if (i == 0)
                    for (int note = 31; note <= 96; ++note)
                        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 90), note);

                buffer.setSize (2, i % 5 == 4 ? 129 : 512, false, false, true);
                const AllocationCounter::Scope counting;
                processor->processBlock (buffer, midi);
            }

            EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f);

            if (AllocationCounter::isAvailable())
            {
                EXPECT_EQ (counter.get(), 0) << sampleRate << " Hz, room " << room;
            }
        }
    }

    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << noCountingReason;
}

TEST (ProcessorAllocation, CombNotesAreAddedUnderTheLockWithoutAllocating)
{
    // The audio thread skips the comb's notes while the editor holds the
    // lock, so the editor's appends keep it short: half a second of fast
    // dragging fits in the buffer reserved at construction.
    auto processor = processortest::makePrepared();
    AllocationCounter counter;

    for (int round = 0; round < 3; ++round)
    {
        {
            const AllocationCounter::Scope counting;
            const juce::ScopedLock lock (processor->pendingUiNotesLock);

            for (int i = 0; i < 200; ++i)
            {
                const juce::uint8 note[] = { 0x90, (juce::uint8) (31 + i % 66), 70 };
                processor->pendingUiNotes.addEvent (note, 3, 1000 + i);
            }
        }

        processortest::render (*processor, 512, 512);
        EXPECT_TRUE (processor->pendingUiNotes.isEmpty());
    }

    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << noCountingReason;

    EXPECT_EQ (counter.get(), 0);
}
