#pragma once

#include <array>

/** One of the comb's nine sampled tines: its file, the name the embedded
    data knows it by, the MIDI note it was tuned to, the notes it plays and
    the length of its file in frames. Plain C++, so the tool that makes the
    samples shares this table with the plug-in that plays them. */
struct TineRecord
{
    const char* fileName;
    const char* resourceName;
    int rootNote;
    int lowestNote;
    int highestNote;
    int frames;
};

/** Lowest tine first; the ranges are contiguous and cover MIDI notes 31 to
    96 exactly. */
inline constexpr std::array<TineRecord, 9> tineTable {{
    { "D0_Lullwick_QX_TARNHM_442_ZP_V2.wav", "D0_Lullwick_QX_TARNHM_442_ZP_V2_wav", 62, 31, 64, 190136 },
    { "G0_Lullwick_QX_TARNHM_442_ZP_V2.wav", "G0_Lullwick_QX_TARNHM_442_ZP_V2_wav", 67, 65, 68, 209475 },
    { "B0_Lullwick_QX_TARNHM_442_ZP_V2.wav", "B0_Lullwick_QX_TARNHM_442_ZP_V2_wav", 71, 69, 71, 176388 },
    { "C1_Lullwick_QX_TARNHM_442_ZP_V2.wav", "C1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 73, 72, 73, 160735 },
    { "D1_Lullwick_QX_TARNHM_442_ZP_V2.wav", "D1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 74, 74, 79, 147574 },
    { "A1_Lullwick_QX_TARNHM_442_ZP_V2.wav", "A1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 81, 80, 81, 160511 },
    { "B1_Lullwick_QX_TARNHM_442_ZP_V2.wav", "B1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 83, 82, 83, 179136 },
    { "C2_Lullwick_QX_TARNHM_442_ZP_V2.wav", "C2_Lullwick_QX_TARNHM_442_ZP_V2_wav", 85, 84, 85, 114175 },
    { "D2_Lullwick_QX_TARNHM_442_ZP_V2.wav", "D2_Lullwick_QX_TARNHM_442_ZP_V2_wav", 86, 86, 96, 146021 },
}};
