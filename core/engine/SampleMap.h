#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** One embedded note sample and the notes it plays. */
struct SampleMapEntry
{
    const char* resourceName;
    int rootNote;
    int lowestNote;
    int highestNote;
};

/** The nine tines, lowest first. Their ranges are contiguous and cover MIDI
    notes 31 to 96 exactly; notes outside them stay silent. */
extern const std::array<SampleMapEntry, 9> sampleMap;

/** File names of the two rooms' impulse responses, index = room index
    (0 small, 1 large). The embedded resource name is formed from them with
    impulseResponseResourceName. */
extern const std::array<const char*, 2> impulseResponseNames;

/** The name the binary-data table knows a file by: every "." becomes "_"
    and every "#" is dropped. */
juce::String resourceNameForFile (const juce::String& fileName);

/** The resource name of room r's impulse response. */
juce::String impulseResponseResourceName (int room);
