// Notes played through the built plug-in, from the host's side.

#include "AudioAnalysis.h"
#include "BuiltPlugin.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Plays short note lists through a new instance each time and measures the rendered channels:
// pitch by the strongest frequency, loudness by the largest sample, and sameness by the largest
// gap between two signals. The tests check the channel count first, because a failed load comes
// back as an empty result and indexing it would be out of bounds. Where two renders must agree,
// the gap has to be exactly 0, which relies on a new instance rendering the same notes the same
// way.
constexpr double rate = 44100.0;

std::vector<std::vector<float>> play (const std::vector<vsthost::Note>& notes, double seconds,
                                      std::vector<vsthost::ParameterValue> parameters = {}, int numOutputs = 2)
{
    auto plugin = loadPlugin();
    if (plugin == nullptr)
        return {};

    // The layout is set before the render starts, to agree with numOutputs. EXPECT is used because
    // ASSERT cannot return from a function with a result.
    if (numOutputs == 1)
        EXPECT_TRUE (plugin->setSpeakerArrangement (0, 1));

    vsthost::RenderSettings settings;
    settings.sampleRate = rate;
    settings.seconds = seconds;
    settings.numOutputs = numOutputs;
    settings.parameters = std::move (parameters);
    return vsthost::render (*plugin, settings, notes);
}

double peak (const std::vector<float>& channel, size_t from = 0)
{
    double largest = 0.0;
    for (size_t i = from; i < channel.size(); ++i)
        largest = std::max (largest, (double) std::abs (channel[i]));
    return largest;
}

// Compares only the length both signals share, so an empty one gives 0, the same answer as a
// perfect match.
double difference (const std::vector<float>& a, const std::vector<float>& b)
{
    double largest = 0.0;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        largest = std::max (largest, (double) std::abs (a[i] - b[i]));
    return largest;
}

/** The strongest frequency within a major third of expectedHz, from 0.1 s on. */
double strongestFrequencyNear (const std::vector<float>& signal, double expectedHz)
{
    return audiocheck::strongestFrequencyNear (signal, expectedHz, rate, 4410, 22050);
}
} // namespace

TEST (VoiceChainInHost, Note72SoundsAtItsPitchOnBothChannels)
{
    const auto output = play ({ { 72, 100, 0.0, 1.0 } }, 1.0);
    ASSERT_EQ (output.size(), 2u);

    EXPECT_NEAR (strongestFrequencyNear (output[0], 523.2511), 523.2511, 1.5);
    EXPECT_EQ (difference (output[0], output[1]), 0.0);
}

TEST (VoiceChainInHost, EverySampleSoundsAtThePitchOfItsNotes)
{
    // One note from each of the nine samples, the ends of the range among
    // them, some played at the root and some transposed.
    for (const int note : { 31, 62, 65, 69, 72, 74, 80, 83, 85, 96 })
    {
        // Equal temperament from A at 440 Hz, note 69: note 72 gives 440 * 2^(3/12), about 523.25
        // Hz, and 12 notes more double the frequency.
        const double expectedHz = 440.0 * std::pow (2.0, (note - 69) / 12.0);
        const auto output = play ({ { note, 100, 0.0, 1.0 } }, 1.0);
        ASSERT_EQ (output.size(), 2u);

        const double measuredHz = strongestFrequencyNear (output[0], expectedHz);
        // There are 1200 cents to an octave, so the limit of 5 allows the same relative error at
        // any pitch: about 1.5 Hz at 523 Hz.
        const double cents = 1200.0 * std::log2 (measuredHz / expectedHz);
        EXPECT_NEAR (cents, 0.0, 5.0) << "note " << note << " sounds at " << measuredHz << " Hz";
    }
}

TEST (VoiceChainInHost, OnlyTheSampledRangeSounds)
{
    struct Case { int note; bool sounds; };
    // Each end of the range is tested from both sides: 30 and 97 must stay silent, 31 and 96 must
    // sound.
    for (const auto& c : { Case { 30, false }, Case { 31, true }, Case { 96, true }, Case { 97, false } })
    {
        const auto output = play ({ { c.note, 100, 0.0, 0.5 } }, 0.5);
        ASSERT_EQ (output.size(), 2u);
        EXPECT_EQ (peak (output[0]) > 1e-3, c.sounds) << c.note;
    }
}

TEST (VoiceChainInHost, ANoteOffDoesNotShortenTheNote)
{
    const auto held = play ({ { 64, 90, 0.0, 3.0 } }, 3.0);
    const auto tapped = play ({ { 64, 90, 0.0, 0.05 } }, 3.0);
    ASSERT_EQ (held.size(), 2u);
    ASSERT_EQ (tapped.size(), 2u);

    // Looks from frame 88200 on, long after the tapped note's note-off. Sound there shows that the
    // equality below is not one of two notes that had already died away.
    EXPECT_GT (peak (tapped[0], (size_t) (2.0 * rate)), 1e-4);
    EXPECT_EQ (difference (held[0], tapped[0]), 0.0);
}

TEST (VoiceChainInHost, VolumeZeroIsSilent)
{
    // The first block ramps from the construction value, so the note comes
    // after it.
    const auto output = play ({ { 72, 127, 0.05, 0.5 } }, 1.0, { { 4, 0.0f } });
    ASSERT_EQ (output.size(), 2u);
    EXPECT_EQ (peak (output[0]), 0.0);
    EXPECT_EQ (peak (output[1]), 0.0);
}

TEST (VoiceChainInHost, RoomMixBringsInEitherRoom)
{
    const auto dry = play ({ { 60, 100, 0.0, 0.5 } }, 1.5);
    ASSERT_EQ (dry.size(), 2u);

    for (const float room : { 0.0f, 1.0f })
    {
        // Parameter 0 picks the room and parameter 1 is its mix, turned fully up.
        const auto wet = play ({ { 60, 100, 0.0, 0.5 } }, 1.5, { { 0, room }, { 1, 1.0f } });
        ASSERT_EQ (wet.size(), 2u);

        // The room adds a response of its own, different on the two sides.
        EXPECT_GT (difference (wet[0], dry[0]), 0.1 * peak (dry[0])) << room;
        EXPECT_GT (difference (wet[0], wet[1]), 0.0) << room;
        EXPECT_TRUE (std::isfinite (peak (wet[0])));
    }
}

TEST (VoiceChainInHost, TheMonoLayoutPlaysTheStereoLeftChannel)
{
    const auto stereo = play ({ { 72, 100, 0.0, 0.5 }, { 40, 80, 0.1, 0.5 } }, 1.0);
    const auto mono = play ({ { 72, 100, 0.0, 0.5 }, { 40, 80, 0.1, 0.5 } }, 1.0, {}, 1);
    ASSERT_EQ (stereo.size(), 2u);
    ASSERT_EQ (mono.size(), 1u);

    // Without this, two silent renders would satisfy the equality below.
    EXPECT_GT (peak (mono[0]), 1e-3);
    EXPECT_EQ (difference (mono[0], stereo[0]), 0.0);
}
