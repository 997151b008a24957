// Writes the plug-in's embedded sounds: nine music-box tines, two room
// impulse responses and the reverb preset. Usage:
//
//     lullwick-samplegen <resources folder>
//
// It fills <folder>/samples, <folder>/rooms and <folder>/presets. The output
// depends on nothing but this program, so a rerun rewrites the committed
// files byte for byte.

#include "Dsp.h"
#include "PresetBlob.h"
#include "RoomSynth.h"
#include "TineSynth.h"
#include "WavWriter.h"

#include "core/engine/TineTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace samplegen;

namespace
{
    constexpr double peakDb = -3.0;

    constexpr std::array<TineSpec, tineTable.size()> makeTineSpecs()
    {
        std::array<TineSpec, tineTable.size()> specs {};

        for (size_t i = 0; i < tineTable.size(); ++i)
            specs[i] = { tineTable[i].fileName, tineTable[i].rootNote, tineTable[i].frames };

        return specs;
    }

    const std::array<TineSpec, tineTable.size()> tines = makeTineSpecs();

    // A small office with hard walls: quick, dense, bright.
    const RoomSpec office {
        "_03_Office_omni_qa.wav", 12481,
        { 3.8, 4.6, 2.7 }, { 1.3, 1.2, 1.2 }, { 2.3, 2.6, 1.3 }, 0.25,
        0.8, 4, 0.05, 15000.0,
        0.27, 18000.0, 0.1, 1.0, 0.008 };

    // A long, narrow corridor: flutter between the near walls, late echoes
    // from the far end, and a darker tail that outlasts the office's.
    const RoomSpec corridor {
        "_08_Corridor_njure_qe.wav", 61521,
        { 2.1, 28.0, 2.9 }, { 0.8, 6.0, 1.4 }, { 1.25, 9.5, 1.5 }, 0.3,
        0.84, 9, 0.16, 9000.0,
        1.3, 12000.0, 0.25, -4.0, 0.03 };

    bool writeTines (const std::filesystem::path& folder)
    {
        std::array<std::vector<double>, tines.size()> signals;

        // Match the tines by the loudness of their attacks, then give the
        // loudest peak the target level; the others fall close below it.
        double highestPeak = 0.0;
        for (size_t i = 0; i < tines.size(); ++i)
        {
            signals[i] = synthesiseTine (tines[i], (unsigned) (1000 + tines[i].rootNote));
            scale (signals[i], 1.0 / attackLoudness (signals[i]));
            highestPeak = std::max (highestPeak, peakOf (signals[i]));
        }

        const double gain = decibelsToGain (peakDb) / highestPeak;
        bool ok = true;

        for (size_t i = 0; i < tines.size(); ++i)
        {
            scale (signals[i], gain);
            std::printf ("%-40s root %d  peak %6.2f dBFS  attack loudness %6.2f dB\n", tines[i].fileName, tines[i].rootNote,
                         20.0 * std::log10 (peakOf (signals[i])), 20.0 * std::log10 (attackLoudness (signals[i])));
            ok = writeWav24 ((folder / tines[i].fileName).string(), { signals[i] }) && ok;
        }

        return ok;
    }

    bool writeRoom (const std::filesystem::path& folder, const RoomSpec& spec, unsigned seed)
    {
        auto channels = synthesiseRoom (spec, seed);
        const double peak = std::max (peakOf (channels[0]), peakOf (channels[1]));

        for (auto& channel : channels)
            scale (channel, decibelsToGain (peakDb) / peak);

        const auto afterEarly = (size_t) (spec.earlySeconds * sampleRate);
        std::printf ("%-40s tail L/R correlation %.3f\n", spec.fileName, correlation (channels[0], channels[1], afterEarly));
        return writeWav24 ((folder / spec.fileName).string(), { channels[0], channels[1] });
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }

    const std::filesystem::path root (argv[1]);
    std::error_code error;

    for (const char* sub : { "samples", "rooms", "presets" })
        std::filesystem::create_directories (root / sub, error);

    bool ok = writeTines (root / "samples");
    ok = writeRoom (root / "rooms", office, 3) && ok;
    ok = writeRoom (root / "rooms", corridor, 8) && ok;
    ok = writeBytes ((root / "presets" / "lullwick_roomvalepreset").string(), makeReverbPreset()) && ok;

    if (! ok)
    {
        std::fprintf (stderr, "could not write every file below %s\n", root.string().c_str());
        return 1;
    }

    return 0;
}
