// Counts heap allocations made on the audio thread while the processor
// renders. Global operator new and delete are replaced for the whole test
// program, every form of them, so that nothing allocated by one allocator
// is freed by another; only allocations on a thread that has switched counting on are
// counted, so the framework's background threads (the convolution's loader)
// do not disturb the figure.

#include "ProcessorTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingOnThisThread = false;
std::atomic<int> allocationCount { 0 };

void* allocate (std::size_t size)
{
    if (countingOnThisThread)
        ++allocationCount;

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    std::abort();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (countingOnThisThread)
        ++allocationCount;

    void* p = nullptr;
    if (posix_memalign (&p, juce::jmax ((std::size_t) alignment, sizeof (void*)), size == 0 ? 1 : size) != 0)
        std::abort();
    return p;
}

/** Counts the allocations made on this thread while it lives. */
struct ScopedAllocationCount
{
    ScopedAllocationCount() { allocationCount = 0; countingOnThisThread = true; }
    ~ScopedAllocationCount() { countingOnThisThread = false; }
    int get() const { return allocationCount.load(); }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }

TEST (ProcessorAllocation, TheCounterSeesAllocationsOnItsOwnThread)
{
    ScopedAllocationCount count;
    auto* p = new int (3);
    delete p;
    EXPECT_EQ (count.get(), 1);
}

TEST (ProcessorAllocation, RenderingAllocatesNothingOnTheAudioThread)
{
    using namespace processortest;
    constexpr int blockSize = 512;
    auto processor = makePrepared (44100.0, blockSize);

    juce::AudioBuffer<float> block (2, blockSize * 3);
    juce::MidiBuffer midi;
    std::vector<juce::MidiMessage> chord;

    for (int note = 31; note <= 96; ++note)
        chord.push_back (juce::MidiMessage::noteOn (1 + note % 16, note, (juce::uint8) (40 + note / 2)));

    // Everything a block can meet: a full chord, the mod wheel, note-offs, a
    // comb note, Room, Character and every gain changing, a block longer than
    // the host announced and an empty one.
    const auto playBlock = [&] (int numSamples, int blockIndex)
    {
        block.setSize (2, numSamples, false, false, true);
        midi.clear();

        if (blockIndex == 0)
            for (size_t i = 0; i < chord.size(); ++i)
                midi.addEvent (chord[i], (int) i * 7);

        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (blockIndex * 13) % 128), 3);

        if (blockIndex == 5)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 100);

        if (blockIndex % 4 == 2)
        {
            const juce::ScopedLock lock (processor->pendingUiNotesLock);
            processor->pendingUiNotes.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 70),
                                                (int) juce::Time::getMillisecondCounter());
        }

        setParameter (*processor, roomParameter, (float) (blockIndex / 4 % 2));
        setParameter (*processor, characterParameter, (float) (blockIndex % 4) / 3.0f);
        setParameter (*processor, roomMixParameter, (float) (blockIndex % 3) / 2.0f);
        setParameter (*processor, volumeParameter, (float) (blockIndex % 5) / 4.0f);

        processor->processBlock (block, midi);
    };

    ScopedAllocationCount count;

    for (int i = 0; i < 40; ++i)
        playBlock (i == 20 ? blockSize * 3 : (i == 21 ? 0 : blockSize), i);

    EXPECT_EQ (count.get(), 0);
    EXPECT_GT (countActiveVoices (*processor), 60);
}
