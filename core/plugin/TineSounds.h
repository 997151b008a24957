#pragma once

#include "core/engine/LulloSound.h"

#include <memory>

/** The nine sampled tines of the sample map, decoded with their reversed
    copies once per process and shared by every instance: each instance
    holds the set while it lives and adds its sounds to its synthesiser. The
    sounds are immutable once built, so voices of any instance read them
    without a lock.

    The set lives while any instance holds it; an instance made after the
    last one has gone decodes it again. */
class TineSounds
{
public:
    /** The process's set, decoded by the first caller while the others wait:
        safe to call from several threads at once. Never on the audio thread. */
    static std::shared_ptr<const TineSounds> get();

    /** One sound per sample map row that decoded, lowest tine first. A row
        whose resource is missing or does not read as a WAV has none, and its
        notes stay silent. */
    juce::ReferenceCountedArray<LulloSound> sounds;

private:
    TineSounds();
};
