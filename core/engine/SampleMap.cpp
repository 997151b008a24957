/*
 * Builds the note map at compile time from the tine table and turns file names into embedded
 * resource names.
 */
#include "core/engine/SampleMap.h"

#include "core/engine/TineTable.h"

namespace
{
constexpr std::array<SampleMapEntry, tineTable.size()> makeSampleMap()
{
    std::array<SampleMapEntry, tineTable.size()> map {};

    for (size_t i = 0; i < tineTable.size(); ++i)
        map[i] = { tineTable[i].resourceName, tineTable[i].rootNote, tineTable[i].lowestNote, tineTable[i].highestNote };

    return map;
}
} // namespace

// The extern declaration in the header gives this constexpr array external linkage; its size must
// equal the table's, or the initialiser won't compile.
constexpr std::array<SampleMapEntry, 9> sampleMap = makeSampleMap();

const std::array<const char*, 2> impulseResponseNames {{
    "_03_Office_omni_qa.wav",
    "_08_Corridor_njure_qe.wav",
}};

juce::String resourceNameForFile (const juce::String& fileName)
{
    return fileName.replaceCharacter ('.', '_').removeCharacters ("#");
}

juce::String impulseResponseResourceName (int room)
{
    // The index is unchecked, so room must be 0 or 1; 0 gives _03_Office_omni_qa_wav.
    return resourceNameForFile (impulseResponseNames[(size_t) room]);
}
