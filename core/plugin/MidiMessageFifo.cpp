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
