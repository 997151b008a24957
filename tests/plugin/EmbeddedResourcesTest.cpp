/*
 * Checks the data built into the plugin: that resources are found by name, that the preset has the
 * expected byte layout, that the sample map covers its notes once, and that the audio has the
 * expected format and sound. findResource() and openWav() give access to the embedded bytes, and
 * readAll() turns a reader into a buffer that the measuring helpers work on. The sample map tests
 * go through a whole LulloAudioProcessor, while the tine and room tests read the WAVs directly.
 */
#include "core/plugin/LulloAudioProcessor.h"
#include "core/engine/LulloSound.h"
#include "core/engine/SampleMap.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
    struct Resource
    {
        const char* data;
        int size;
    };

    Resource findResource (const char* name)
    {
        // Starting at -1 tells a lookup that sets the size to 0 from one that leaves it untouched.
        int size = -1;
        const char* data = BinaryData::getNamedResource (name, size);
        return { data, size };
    }

    std::unique_ptr<juce::AudioFormatReader> openWav (const char* resourceName)
    {
        const auto resource = findResource (resourceName);
        if (resource.data == nullptr)
            return {};

        juce::WavAudioFormat wav;
        // The stream reads the embedded bytes in place without copying them. The reader takes over
        // the stream, and the last argument has the stream deleted if opening fails.
        return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (
            new juce::MemoryInputStream (resource.data, (size_t) resource.size, false), true));
    }

    /** Every embedded WAV is 24-bit PCM at 44.1 kHz. */
    testing::AssertionResult hasFormat (const juce::AudioFormatReader& reader, unsigned int channels, juce::int64 frames)
    {
        // Returning a result instead of asserting here lets the caller stop its own test, with the
        // actual format in the message.
        if (reader.numChannels != channels || reader.bitsPerSample != 24 || reader.sampleRate != 44100.0
            || reader.lengthInSamples != frames)
            return testing::AssertionFailure() << reader.numChannels << " channels, " << reader.bitsPerSample << " bit, "
                                               << reader.sampleRate << " Hz, " << reader.lengthInSamples << " frames";
        return testing::AssertionSuccess();
    }

    juce::AudioBuffer<float> readAll (juce::AudioFormatReader& reader)
    {
        juce::AudioBuffer<float> buffer ((int) reader.numChannels, (int) reader.lengthInSamples);
        reader.read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        return buffer;
    }

    float readFloatLE (const char* bytes)
    {
        uint32_t bits = 0;
        // Byte 3 goes in first and ends up highest, whatever the byte order of the machine: 00 00
        // 80 3F becomes 0x3F800000, or 1.0. The cast to uint8_t keeps bytes above 0x7F from being
        // sign-extended over the others.
        for (int i = 3; i >= 0; --i)
            bits = (bits << 8) | (uint8_t) bytes[i];
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }
}

TEST (ResourceLookup, FindsResourcesByNameAndNothingForNullOrEmptyNames)
{
    EXPECT_EQ (findResource ("lullwick_roomvalepreset").size, 137);

    for (const char* missing : { (const char*) nullptr, "", "lullwick_roomvalepreset_", "no such resource" })
    {
        const auto resource = findResource (missing);
        EXPECT_EQ (resource.data, nullptr) << (missing != nullptr ? missing : "(null)");
        EXPECT_EQ (resource.size, 0);
    }
}

TEST (ResourceLookup, ImpulseResponseFileNamesNeedTheResourceNameRule)
{
    for (int room = 0; room < 2; ++room)
    {
        // The plain file name must not be found; only the name derived from it is a resource.
        EXPECT_EQ (findResource (impulseResponseNames[(size_t) room]).data, nullptr);
        EXPECT_NE (findResource (impulseResponseResourceName (room).toRawUTF8()).data, nullptr);
    }

    EXPECT_EQ (impulseResponseResourceName (0), "_03_Office_omni_qa_wav");
    // The # is dropped and the dot becomes an underscore. The name above starts with an underscore
    // because a C++ identifier cannot begin with a digit.
    EXPECT_EQ (resourceNameForFile ("C#1_tine.wav"), "C1_tine_wav");
}

TEST (ResourceLookup, PresetHoldsMagicVersionSizeValuesAndPadding)
{
    const auto preset = findResource ("lullwick_roomvalepreset");
    ASSERT_EQ (preset.size, 137);

    EXPECT_EQ (std::memcmp (preset.data, "nraTks1L", 8), 0);
    // The two fields differ in byte order: the version is 1 with its highest byte first, the size
    // is 0x89, or 137, with its lowest byte first. The explicit lengths matter because the
    // literals contain zero bytes.
    EXPECT_EQ (std::memcmp (preset.data + 8, "\x00\x00\x00\x01", 4), 0);
    EXPECT_EQ (std::memcmp (preset.data + 12, "\x89\x00\x00\x00", 4), 0);

    // Spot checks through the reverb table's scaling: (max - min) * x + min.
    EXPECT_FLOAT_EQ (readFloatLE (preset.data + 16) * 300.0f, 20.0f);                     // pre-delay ms
    EXPECT_FLOAT_EQ (readFloatLE (preset.data + 16 + 3 * 4) * 19980.0f + 20.0f, 242.19823f); // pre-EQ Hz
    EXPECT_FLOAT_EQ (readFloatLE (preset.data + 16 + 7 * 4) * 4.0f, 3.0f);                 // high shelf
    EXPECT_FLOAT_EQ (readFloatLE (preset.data + 16 + 11 * 4) * 25.0f, 12.088434f);         // decay s
    EXPECT_FLOAT_EQ (readFloatLE (preset.data + 16 + 18 * 4), 0.83124983f);                // early/late
    EXPECT_FLOAT_EQ (readFloatLE (preset.data + 16 + 25 * 4), 0.0f);                       // bypass

    // The 17 bytes from 120 up to the full size of 137 are padding.
    for (int i = 120; i < 137; ++i)
        EXPECT_EQ (preset.data[i], 0) << "byte " << i;
}

TEST (SampleMap, EveryNoteFrom31To96HasExactlyOneSoundAndNoOtherNoteHasAny)
{
    LulloAudioProcessor processor;
    ASSERT_EQ (processor.synth.getNumSounds(), 9);

    for (int note = 0; note < 128; ++note)
    {
        // Counting the sounds instead of stopping at the first one catches overlaps as well as
        // gaps.
        int covering = 0;
        for (int i = 0; i < processor.synth.getNumSounds(); ++i)
            covering += processor.synth.getSound (i)->appliesToNote (note) ? 1 : 0;

        EXPECT_EQ (covering, (note >= 31 && note <= 96) ? 1 : 0) << "note " << note;
    }
}

TEST (SampleMap, SoundsCarryTheRowsRootsAndWholeSamples)
{
    LulloAudioProcessor processor;
    ASSERT_EQ (processor.synth.getNumSounds(), (int) sampleMap.size());

    // Row and sound share an index, so the sounds must be added in the order of the map.
    for (size_t row = 0; row < sampleMap.size(); ++row)
    {
        auto* sound = dynamic_cast<LulloSound*> (processor.synth.getSound ((int) row).get());
        ASSERT_NE (sound, nullptr);
        auto reader = openWav (sampleMap[row].resourceName);
        ASSERT_NE (reader, nullptr);

        EXPECT_EQ (sound->rootNote, sampleMap[row].rootNote);
        EXPECT_EQ (sound->length, (int) reader->lengthInSamples);
        EXPECT_EQ (sound->params.attack, 0.0f);
        // The release lasts as long as the whole sample: 88200 frames would give 2 s.
        EXPECT_FLOAT_EQ (sound->params.release, (float) (reader->lengthInSamples / 44100.0));
    }
}

//==============================================================================
// The generated tines: format, length, pitch, level and decay.

namespace
{
    struct TineCase
    {
        const char* resourceName;
        int rootNote;
        int frames;
    };

    const TineCase tineCases[] = {
        { "D0_Lullwick_QX_TARNHM_442_ZP_V2_wav", 62, 190136 },
        { "G0_Lullwick_QX_TARNHM_442_ZP_V2_wav", 67, 209475 },
        { "B0_Lullwick_QX_TARNHM_442_ZP_V2_wav", 71, 176388 },
        { "C1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 73, 160735 },
        { "D1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 74, 147574 },
        { "A1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 81, 160511 },
        { "B1_Lullwick_QX_TARNHM_442_ZP_V2_wav", 83, 179136 },
        { "C2_Lullwick_QX_TARNHM_442_ZP_V2_wav", 85, 114175 },
        { "D2_Lullwick_QX_TARNHM_442_ZP_V2_wav", 86, 146021 },
    };

    /** Frequency of the strongest spectral peak, refined by a parabola
        through the log magnitudes around it. */
    double strongestFrequency (const float* samples, int numSamples, double sampleRate)
    {
        // 131072 points make a bin about 0.34 Hz wide at 44.1 kHz, roughly 2 cents at the lowest
        // root, note 62.
        constexpr int order = 17;
        constexpr int size = 1 << order;
        juce::dsp::FFT fft (order);
        // The transform works in place and needs twice its size in floats.
        std::vector<float> work (2 * size, 0.0f);

        // Longer samples are cut to the transform size, and shorter ones, such as the 114175
        // frames of C2, are followed by zeros. The Hann window spans just the frames used, so the
        // cut leaves no hard edge to smear the peak.
        const int frames = juce::jmin (numSamples, size);
        for (int i = 0; i < frames; ++i)
            work[(size_t) i] = samples[i] * (0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) frames));

        fft.performFrequencyOnlyForwardTransform (work.data(), true);

        // Starting at bin 2 keeps any constant offset out of the search, and both ends leave the
        // peak a neighbour on each side for the parabola.
        int best = 2;
        for (int k = 2; k < size / 2 - 1; ++k)
            if (work[(size_t) k] > work[(size_t) best])
                best = k;

        const double a = std::log (work[(size_t) best - 1]), b = std::log (work[(size_t) best]), c = std::log (work[(size_t) best + 1]);
        // This is the vertex of the parabola in bins from the peak. Logs of 1, 3 and 2 give 0.5 *
        // -1 / -3, about 0.17, towards the stronger neighbour.
        const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
        return (best + offset) * sampleRate / size;
    }

    float peakOf (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
    {
        float peak = 0.0f;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            peak = juce::jmax (peak, buffer.getMagnitude (c, start, numSamples));
        return peak;
    }
}

// Holds no state of its own; it lets each row of tineCases run as a separate test.
class GeneratedTine : public testing::TestWithParam<TineCase> {};

TEST_P (GeneratedTine, IsMono24BitAtItsLengthAndRootPitch)
{
    const auto& tine = GetParam();
    auto reader = openWav (tine.resourceName);
    ASSERT_NE (reader, nullptr);

    ASSERT_TRUE (hasFormat (*reader, 1, tine.frames));

    const auto audio = readAll (*reader);
    const double measured = strongestFrequency (audio.getReadPointer (0), audio.getNumSamples(), reader->sampleRate);
    // Equal temperament with note 69 at 440 Hz, so note 81 is expected at 880 Hz.
    const double expected = 440.0 * std::pow (2.0, (tine.rootNote - 69) / 12.0);
    // The error is taken in cents, 1200 to the octave, so the limit is equally strict for low and
    // high notes; 5 cents is about 0.3 percent.
    EXPECT_NEAR (1200.0 * std::log2 (measured / expected), 0.0, 5.0) << measured << " Hz";
}

TEST_P (GeneratedTine, PeaksNearMinus3dBWithoutOffsetAndDecaysToSilence)
{
    auto reader = openWav (GetParam().resourceName);
    ASSERT_NE (reader, nullptr);
    const auto audio = readAll (*reader);
    const int frames = audio.getNumSamples();

    const float peak = peakOf (audio, 0, frames);
    EXPECT_LE (juce::Decibels::gainToDecibels (peak), -2.9f);
    EXPECT_GE (juce::Decibels::gainToDecibels (peak), -6.0f);

    // A tenth of a second at 44.1 kHz, not a tenth of the sample.
    const int lastTenth = 4410;
    // Measured against the sample's own peak, so the tail must be a thousandth of it or less. Pure
    // zeros pass too, as the conversion stops at a finite floor.
    EXPECT_LE (juce::Decibels::gainToDecibels (peakOf (audio, frames - lastTenth, lastTenth) / peak), -60.0f);

    double sum = 0.0;
    for (int i = 0; i < frames; ++i)
        sum += audio.getSample (0, i);
    // The mean of all samples is the constant offset, again judged relative to the peak.
    EXPECT_LT (std::abs (sum / frames), 1.0e-4 * peak);
}

// The part before the first underscore, such as D0, names each test; it has to be unique within
// the suite.
INSTANTIATE_TEST_SUITE_P (EmbeddedSamples, GeneratedTine, testing::ValuesIn (tineCases),
                          [] (const auto& testCase) { return juce::String (testCase.param.resourceName).upToFirstOccurrenceOf ("_", false, false).toStdString(); });

//==============================================================================
// The generated rooms.

namespace
{
    // The result is 1 for identical sides, -1 for inverted ones and near 0 for unrelated ones,
    // whatever their levels. Both channels need some energy from start on, or the division has no
    // defined result.
    double correlation (const juce::AudioBuffer<float>& audio, int start)
    {
        double lr = 0.0, ll = 0.0, rr = 0.0;
        for (int i = start; i < audio.getNumSamples(); ++i)
        {
            const double l = audio.getSample (0, i), r = audio.getSample (1, i);
            lr += l * r;
            ll += l * l;
            rr += r * r;
        }
        return lr / std::sqrt (ll * rr);
    }

    /** Energy of channel 0 between two times, after a first difference,
        which tilts the spectrum towards the highs. */
    double energy (const juce::AudioBuffer<float>& audio, int start, int end, bool highs)
    {
        double sum = 0.0;
        // Each step also reads the sample before it, so the sum cannot begin at 0.
        for (int i = juce::jmax (1, start); i < end; ++i)
        {
            // The mean of two neighbours does the opposite of the difference. Alternating 1 and -1
            // gives a difference of 2 and a mean of 0, while a constant 1 gives 0 and 1.
            const double x = highs ? audio.getSample (0, i) - audio.getSample (0, i - 1)
                                   : 0.5 * (audio.getSample (0, i) + audio.getSample (0, i - 1));
            sum += x * x;
        }
        return sum;
    }
}

TEST (GeneratedRooms, AreStereo24BitWithDecorrelatedTailsWhoseHighsDieFirst)
{
    struct Case { int room; int frames; };
    for (const auto& c : { Case { 0, 12481 }, Case { 1, 61521 } })
    {
        SCOPED_TRACE (impulseResponseNames[(size_t) c.room]);
        auto reader = openWav (impulseResponseResourceName (c.room).toRawUTF8());
        ASSERT_NE (reader, nullptr);

        ASSERT_TRUE (hasFormat (*reader, 2, c.frames));

        const auto audio = readAll (*reader);
        EXPECT_LT (peakOf (audio, 0, c.frames), 1.0f);

        // Past the early reflections the two sides share nothing.
        EXPECT_LT (std::abs (correlation (audio, c.frames / 5)), 0.15);

        // From the second fifth of the response to the fourth, the highs
        // lose more of their energy than the lows.
        const int a = c.frames / 5, b = 2 * c.frames / 5, d = 3 * c.frames / 5, e = 4 * c.frames / 5;
        // Each loss is early energy over late energy, so a larger number means a faster decay. For
        // 12481 frames the stretches run from 2496 to 4992 and from 7488 to 9984.
        const double lowLoss = energy (audio, a, b, false) / energy (audio, d, e, false);
        const double highLoss = energy (audio, a, b, true) / energy (audio, d, e, true);
        // The factor of 2 asks for at least 3 dB more loss in the highs, so a response whose bands
        // decay alike fails.
        EXPECT_GT (highLoss, 2.0 * lowLoss);
    }
}
