#include "core/SampleMap.h"

const std::array<SampleMapEntry, 9> sampleMap {{
    { "D0_Lullwick_QX_TARNHM_442_ZP_V2_wav", 62, 31, 64 },
    { "G0_Lullwick_QX_TARNHM_442_ZP_V2_wav", 67, 65, 68 },
    { "B0_Lullwick_QX_TARNHM_442_ZP_V2_wav", 71, 69, 71 },
    { "C1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 73, 72, 73 },
    { "D1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 74, 74, 79 },
    { "A1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 81, 80, 81 },
    { "B1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 83, 82, 83 },
    { "C2_Lullwick_QX_TARNHM_442_ZP_V2_wav", 85, 84, 85 },
    { "D2_Lullwick_QX_TARNHM_442_ZP_V2_wav", 86, 86, 96 },
}};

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
    return resourceNameForFile (impulseResponseNames[(size_t) room]);
}
