#include "core/plugin/MidiMessageFifo.h"

MidiMessageFifo::MidiMessageFifo()
    : slots (new juce::MidiMessage[(size_t) capacity])
{
}

MidiMessageFifo::~MidiMessageFifo() = default;

void MidiMessageFifo::push (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        int start1, size1, start2, size2;
        fifo.prepareToWrite (1, start1, size1, start2, size2);

        if (size1 + size2 == 0)
            continue;

        const int slot = size1 > 0 ? start1 : start2;

        // Copy-assign rather than move: the framework's move assignment drops
        // the slot's own heap bytes (a long system-exclusive message) without
        // freeing them, while the copy reuses or releases them.
        const juce::MidiMessage message (metadata.data, metadata.numBytes, (double) metadata.samplePosition);
        slots[(size_t) slot] = message;

        fifo.finishedWrite (1);
    }
}

int MidiMessageFifo::getNumReady() const noexcept
{
    return fifo.getNumReady();
}

int MidiMessageFifo::read (juce::MidiMessage* destination, int maxMessages)
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead (juce::jmax (0, maxMessages), start1, size1, start2, size2);

    int copied = 0;
    for (int i = 0; i < size1; ++i)
        destination[copied++] = slots[(size_t) (start1 + i)];
    for (int i = 0; i < size2; ++i)
        destination[copied++] = slots[(size_t) (start2 + i)];

    // A slot may be overwritten once it is handed back, so only after the copy.
    fifo.finishedRead (copied);
    return copied;
}

void MidiMessageFifo::discardReady() noexcept
{
    fifo.finishedRead (fifo.getNumReady());
}
