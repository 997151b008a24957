// Feeds arbitrary chunks to the processor's state restore, as a host or a
// damaged project file might: it must never crash, and what it saves
// afterwards must be a well-formed state of five values in [0, 1].

#include "core/plugin/LulloAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
LulloAudioProcessor* processor = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Built once and kept for the whole run: the framework's message
    // machinery and one plug-in instance, as inside a host.
    static juce::ScopedJuceInitialiser_GUI framework;
    static LulloAudioProcessor instance;
    processor = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    processor->setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);

    if (saved.getSize() != 24)
        __builtin_trap();

    juce::MemoryInputStream stream (saved, false);
    stream.readInt();

    for (int i = 0; i < 5; ++i)
    {
        const auto value = stream.readFloat();

        if (! (value >= 0.0f && value <= 1.0f))
            __builtin_trap();
    }

    return 0;
}
