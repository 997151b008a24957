/*
 * Builds sampler sounds from small generated recordings and checks the forward copy, the reversed
 * copy, the envelope settings and the choice of notes. BufferReader stands in for a file reader,
 * and makeRampReader fills it with values that identify each frame and channel. makeSound passes
 * that reader to the LulloSound constructor, which has done all its reading by the time it
 * returns, so the tests simply inspect the finished buffers. One last test looks at a newly made
 * synth.
 */
#include "core/engine/LulloSound.h"
#include "core/engine/LulloSynth.h"

#include <gtest/gtest.h>

namespace
{
    /** Serves a buffer as a reader does: any rate, any length, zeros past
        the end of the data. */
    class BufferReader : public juce::AudioFormatReader
    {
    public:
        // The buffer is moved into the member before the body runs, so the body has to take its
        // counts from the member and not from source.
        BufferReader (juce::AudioBuffer<float> source, double rate)
            : juce::AudioFormatReader (nullptr, "test"), buffer (std::move (source))
        {
            sampleRate = rate;
            lengthInSamples = buffer.getNumSamples();
            numChannels = (unsigned int) buffer.getNumChannels();
            bitsPerSample = 32;
            // Tells the base class that the samples are already floats. Otherwise its float
            // reading would treat their bits as integers and scale them.
            usesFloatingPointData = true;
        }

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override
        {
            for (int c = 0; c < numDestChannels; ++c)
            {
                // JUCE allows null entries for channels the caller does not want.
                if (destChannels[c] == nullptr)
                    continue;

                // The interface passes int pointers even for float data, so the floats are written
                // through a cast.
                auto* dest = reinterpret_cast<float*> (destChannels[c]) + startOffsetInDestBuffer;

                for (int i = 0; i < numSamples; ++i)
                {
                    const auto frame = startSampleInFile + i;
                    // Channels the buffer lacks and frames before or after it read as zero. The
                    // range test must come first, as it also makes the cast of frame to int
                    // harmless.
                    const bool inside = c < buffer.getNumChannels() && frame >= 0 && frame < lengthInSamples;
                    dest[i] = inside ? buffer.getSample (c, (int) frame) : 0.0f;
                }
            }

            return true;
        }

        juce::AudioBuffer<float> buffer;
    };

    /** Frame i of every channel holds (i + 1) * 0.001 * (channel + 1), so
        each frame is recognisable and none is zero. */
    BufferReader makeRampReader (int frames, int channels = 1, double rate = 44100.0)
    {
        juce::AudioBuffer<float> source (channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                source.setSample (c, i, (float) (i + 1) * 0.001f * (float) (c + 1));
        // Returned as a temporary, so it is built directly in the caller's variable. The base
        // class cannot be copied.
        return BufferReader (std::move (source), rate);
    }

    juce::BigInteger notesFrom (int lowest, int highest)
    {
        juce::BigInteger notes;
        // setRange takes a count, not an end, hence the + 1: 60 to 64 sets five bits, including
        // both ends.
        notes.setRange (lowest, highest - lowest + 1, true);
        return notes;
    }

    LulloSound makeSound (juce::AudioFormatReader& reader, double maxLengthSeconds = 100.0)
    {
        // Root note 62, attack 0 and release 2.5 seconds. The default limit of 100 seconds is far
        // longer than any sample here, so nothing is cut unless a test asks for it.
        return LulloSound (reader, notesFrom (60, 64), 62, 0.0, 2.5, maxLengthSeconds);
    }
}

TEST (LulloSound, ReaderWithoutRateOrFramesGivesAnEmptySoundThatPlaysNoNote)
{
    struct Case { int frames; double rate; };
    // No frames, a rate of zero and a negative rate. The last two come with 500 good frames, so
    // the rate alone must be enough to refuse the data.
    for (const auto& c : { Case { 0, 44100.0 }, Case { 500, 0.0 }, Case { 500, -1.0 } })
    {
        auto reader = makeRampReader (c.frames, 1, c.rate);
        auto sound = makeSound (reader);
        SCOPED_TRACE (juce::String (c.frames) + " frames at " + juce::String (c.rate));

        EXPECT_EQ (sound.length, 0);
        EXPECT_EQ (sound.reversedLength, 0);
        EXPECT_EQ (sound.data.getNumChannels(), 0);
        EXPECT_EQ (sound.reversedData.getNumChannels(), 0);
        // 62 is among the notes given, so it is the missing audio that makes the sound decline it.
        EXPECT_FALSE (sound.appliesToNote (62));
    }
}

TEST (LulloSound, MaximumLengthOfZeroLeavesNothingToPlay)
{
    auto reader = makeRampReader (500);
    // The reader is good this time, so only the limit leaves the sound empty.
    auto sound = makeSound (reader, 0.0);
    EXPECT_EQ (sound.length, 0);
    EXPECT_FALSE (sound.appliesToNote (62));
}

TEST (LulloSound, ReadsWholeSampleWithFourZeroFramesPastTheEnd)
{
    auto reader = makeRampReader (1000);
    auto sound = makeSound (reader);

    ASSERT_EQ (sound.length, 1000);
    EXPECT_EQ (sound.reversedLength, 1000);
    // The buffer holds four guard frames more than length reports, so code that uses the buffer
    // size as the sample's length would run too far.
    EXPECT_EQ (sound.data.getNumSamples(), 1004);
    EXPECT_EQ (sound.sourceSampleRate, 44100.0);
    EXPECT_FLOAT_EQ (sound.data.getSample (0, 0), 0.001f);
    EXPECT_FLOAT_EQ (sound.data.getSample (0, 999), 1.0f);

    for (int i = 1000; i < 1004; ++i)
        EXPECT_EQ (sound.data.getSample (0, i), 0.0f) << "frame " << i;
}

TEST (LulloSound, ShortMaximumLengthCutsTheSampleAndKeepsRealFramesAsGuard)
{
    auto reader = makeRampReader (1000);
    // The extra half frame keeps rounding in the product of seconds and rate from falling just
    // below 500, and shows that the fraction is dropped.
    auto sound = makeSound (reader, 500.5 / 44100.0);

    ASSERT_EQ (sound.length, 500);
    // After a cut the guard frames continue the recording: frame 500 holds 0.501, not zero.
    for (int i = 500; i < 504; ++i)
        EXPECT_FLOAT_EQ (sound.data.getSample (0, i), (float) (i + 1) * 0.001f) << "frame " << i;
}

TEST (LulloSound, ReversedCopyRunsBackwardsAndFadesInOverItsFirst120Frames)
{
    auto reader = makeRampReader (1000);
    auto sound = makeSound (reader);
    const auto& reversed = sound.reversedData;
    ASSERT_EQ (reversed.getNumSamples(), 1004);

    // The four zero frames from past the end come first.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (reversed.getSample (0, i), 0.0f) << "frame " << i;

    // Adds up the gain step by step instead of computing i / 120, because the comparison below is
    // exact and the two differ in their last bits.
    float gain = 0.0f;
    for (int i = 0; i < 1004; ++i)
    {
        // The mirror covers the guard frames too, so index 0 pairs with 1003 and not with 999.
        const float original = sound.data.getSample (0, 1003 - i);
        const float expected = i < 120 ? original * gain : original;
        EXPECT_EQ (reversed.getSample (0, i), expected) << "frame " << i;
        gain += 1.0f / 120.0f;
    }

    // An independent check of the last faded frame, with a tolerance: 1003 - 119 = 884, and 0.885
    // * 119 / 120 is about 0.8776.
    EXPECT_NEAR (reversed.getSample (0, 119), sound.data.getSample (0, 884) * 119.0f / 120.0f, 1.0e-5f);
    EXPECT_EQ (reversed.getSample (0, 1003), sound.data.getSample (0, 0));
}

TEST (LulloSound, SamplesShorterThanTheFadeStayInsideTheirBuffers)
{
    // With four guard frames, 116 gives a buffer of exactly 120, the length of the fade, and its
    // neighbours fall one short and one over. For 117 the extra frame at index 120 has a gain of
    // 1, so the same formula still holds.
    for (int frames : { 1, 10, 115, 116, 117 })
    {
        auto reader = makeRampReader (frames);
        auto sound = makeSound (reader);
        SCOPED_TRACE (juce::String (frames) + " frames");

        ASSERT_EQ (sound.reversedData.getNumSamples(), frames + 4);
        EXPECT_EQ (sound.reversedData.getSample (0, 0), 0.0f);

        // Within the fade every frame is the original times i/120.
        for (int i = 0; i < frames + 4; ++i)
            EXPECT_NEAR (sound.reversedData.getSample (0, i),
                         sound.data.getSample (0, frames + 3 - i) * (float) i / 120.0f, 1.0e-6f);
    }
}

TEST (LulloSound, KeepsAtMostTwoChannels)
{
    struct Case { int readerChannels; int expected; };
    for (const auto& c : { Case { 1, 1 }, Case { 2, 2 }, Case { 3, 2 } })
    {
        auto reader = makeRampReader (300, c.readerChannels);
        auto sound = makeSound (reader);
        EXPECT_EQ (sound.data.getNumChannels(), c.expected);
        EXPECT_EQ (sound.reversedData.getNumChannels(), c.expected);
        // Reads the last channel kept: with three in the reader it must be the second, starting at
        // 0.002, and not the third.
        EXPECT_FLOAT_EQ (sound.data.getSample (c.expected - 1, 0), 0.001f * (float) c.expected);
    }
}

TEST (LulloSound, EnvelopeTakesAttackAndReleaseAndKeepsDecayAndSustain)
{
    auto reader = makeRampReader (300);
    LulloSound sound (reader, notesFrom (60, 64), 62, 0.0, 2.5, 100.0);

    EXPECT_EQ (sound.params.attack, 0.0f);
    // 0.1 and 1 are the defaults of juce::ADSR::Parameters, which the constructor leaves in place.
    EXPECT_EQ (sound.params.decay, 0.1f);
    EXPECT_EQ (sound.params.sustain, 1.0f);
    EXPECT_EQ (sound.params.release, 2.5f);
    EXPECT_EQ (sound.rootNote, 62);
}

TEST (LulloSound, AppliesToItsNotesOnlyAndToEveryChannel)
{
    auto reader = makeRampReader (300);
    auto sound = makeSound (reader);

    struct Case { int note; bool applies; };
    // 59 and 65 are the neighbours of the range's ends. -1 and 100000 are not MIDI notes at all
    // and must be refused like any other note outside the set.
    for (const auto& c : { Case { -1, false }, Case { 0, false }, Case { 59, false }, Case { 60, true },
                           Case { 64, true }, Case { 65, false }, Case { 127, false }, Case { 100000, false } })
        EXPECT_EQ (sound.appliesToNote (c.note), c.applies) << "note " << c.note;

    for (int channel : { 1, 10, 16 })
        EXPECT_TRUE (sound.appliesToChannel (channel));
}

TEST (LulloSynth, StartsWithModWheelAtZero)
{
    LulloSynth synth;
    EXPECT_EQ (synth.modWheel, 0.0);
    // Voices have to be added by whoever owns the synth, as the constructor makes none.
    EXPECT_EQ (synth.getNumVoices(), 0);
}
