/*
 * Plays notes on a synthesiser that holds one LulloVoice and compares the rendered samples, and
 * the state that inspect() reports, with expected values or with a second voice driven
 * differently. Most tests build an EmbeddedTine, start a note with play() and pull audio with
 * render(), which carries the same note on from call to call. The fixture prepares its voice
 * before the first note, because an unprepared voice renders silence. Most comparisons are exact,
 * so any change in the order of the arithmetic can fail them. The last test plays the same notes
 * through two synthesisers that differ only in how they walk their voices.
 */
#include "core/engine/LulloSound.h"
#include "core/engine/LulloSynth.h"
#include "core/engine/LulloVoice.h"
#include "core/engine/SampleMap.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <cstring>
#include <vector>

namespace
{
constexpr double rate = 44100.0;

// The stream reads the caller's bytes in place (the false argument), so they must outlive the
// reader. The true argument frees the stream if the data is no valid WAV, and the result is then
// null.
std::unique_ptr<juce::AudioFormatReader> readerFor (const void* bytes, size_t size)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (
        wav.createReaderFor (new juce::MemoryInputStream (bytes, size, false), true));
}

/** A synthesiser with one voice and one sound serving every note. */
struct OneVoice
{
    explicit OneVoice (juce::AudioFormatReader& reader, int rootNote = 60)
    {
        juce::BigInteger notes;
        // Start 0 and a count of 128 cover notes 0 to 127.
        notes.setRange (0, 128, true);
        const double seconds = (double) reader.lengthInSamples / reader.sampleRate;
        // The synth takes ownership of the sound and of the voice below. The raw pointers kept
        // here are for the tests to look through and stay valid while the synth holds both.
        sound = new LulloSound (reader, notes, rootNote, 0.0, seconds, seconds);
        synth.addSound (sound);
        synth.addVoice (voice = new LulloVoice (synth));
        synth.setCurrentPlaybackSampleRate (rate);
        // Setting the synth's rate does not size the voice's comb line. Without this call its
        // length stays 0 and the voice is silent.
        voice->prepare (rate);
    }

    // The two settings go in before noteOn, since the voice picks its direction and start position
    // as the note starts.
    void play (int note, float velocity, float amount = 0.0f, bool reverse = false)
    {
        voice->characterAmount = amount;
        voice->reversePlayback = reverse;
        synth.noteOn (1, note, velocity);
    }

    /** The voice's output, one channel per output channel. */
    juce::AudioBuffer<float> render (int numSamples, int numChannels = 1)
    {
        // A new AudioBuffer holds undefined samples and the voice adds to what is there, so the
        // buffer has to be cleared first.
        juce::AudioBuffer<float> output (numChannels, numSamples);
        output.clear();
        voice->renderNextBlock (output, 0, numSamples);
        return output;
    }

    LulloSynth synth;
    LulloVoice* voice = nullptr;
    LulloSound* sound = nullptr;
};

// The fixture most tests use: an embedded recording spread over the whole keyboard. It is played
// at its own pitch by note 74, where one output sample steps one frame.
struct EmbeddedTine : OneVoice
{
    static juce::AudioFormatReader& reader()
    {
        int size = 0;
        const char* bytes = BinaryData::getNamedResource (sampleMap[4].resourceName, size);
        // Opened on the first call and kept for the whole run, so every fixture shares one reader.
        static auto shared = readerFor (bytes, (size_t) size);
        return *shared;
    }

    EmbeddedTine() : OneVoice (reader(), sampleMap[4].rootNote) {}
};

/** A WAV of a few hundred frames of a constant level, kept in memory. */
juce::MemoryBlock shortWav (int frames)
{
    // The inner scope destroys the writer before the block is returned. Only then is the WAV
    // header final and the block trimmed to the bytes written.
    juce::MemoryBlock block;
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::MemoryOutputStream (block, false), rate, 1, 24, {}, 0));
        juce::AudioBuffer<float> data (1, frames);
        for (int i = 0; i < frames; ++i)
            data.setSample (0, i, 0.5f);
        writer->writeFromAudioSampleBuffer (data, 0, frames);
    }
    return block;
}

// Looks at channel 0 only, from index from to the end of a, so b must be at least as long. A
// result of 0.0 means the samples compare equal.
double maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
{
    double largest = 0.0;
    for (int i = from; i < a.getNumSamples(); ++i)
        largest = std::max (largest, (double) std::abs (a.getSample (0, i) - b.getSample (0, i)));
    return largest;
}
} // namespace

// The resonator sits at about 1.342 times the note's frequency, and the comb's delay is two of its
// periods: note 69 gives 440 × 1.342 = 590.48 Hz and 2 × 44100 / 590.48 = 149.37 samples. The
// tolerance is 0.01 percent, or 0.059 Hz for that note.
TEST (LulloVoice, TunesTheResonatorAboveTheNote)
{
    struct Case { int note; float hz; float delay; };
    for (const auto& c : { Case { 69, 590.48f, 149.37f }, Case { 31, 65.76f, 1341.3f }, Case { 96, 2808.8f, 31.40f } })
    {
        EmbeddedTine tine;
        tine.play (c.note, 0.8f);
        EXPECT_NEAR (tine.voice->inspect().resonatorFrequency, c.hz, 0.01f * c.hz / 100.0f) << c.note;
        EXPECT_NEAR (tine.voice->inspect().combDelay, c.delay, 0.01f * c.delay / 100.0f) << c.note;
    }
}

TEST (LulloVoice, ANoteOffWithTailChangesNothingAndTheNoteEndsWithItsSample)
{
    EmbeddedTine held, released;
    held.play (74, 0.9f);
    released.play (74, 0.9f);

    const auto first = held.render (2000);
    EXPECT_EQ (maxDifference (first, released.render (2000)), 0.0);

    // The true argument allows a tail, which for this voice means the note simply plays on.
    released.synth.noteOff (1, 74, 0.5f, true);
    EXPECT_TRUE (released.voice->isVoiceActive());
    EXPECT_EQ (maxDifference (held.render (20000), released.render (20000)), 0.0);

    // At the recorded pitch the voice steps one frame per sample.
    released.render (released.sound->length - 22000 - 2);
    // 2000 + 20000 samples and then all but two of the rest have been rendered, so two frames
    // remain. The four samples below run past the end and must free the voice.
    EXPECT_TRUE (released.voice->isVoiceActive());
    released.render (4);
    EXPECT_FALSE (released.voice->isVoiceActive());
}

TEST (LulloVoice, ANoteOffDuringAReverseNotesAttackChangesNothing)
{
    // Velocity 0.5 gives an attack of 0.375 s, counted at the sample's rate.
    const int attackSamples = (int) (0.375 * EmbeddedTine::reader().sampleRate);

    EmbeddedTine untouched;
    untouched.play (62, 0.5f, 0.0f, true);
    const int length = attackSamples + 4000;
    const auto expected = untouched.render (length);

    // The offsets take in the first samples, the middle and both sides of the attack's last
    // sample, where a mistake of one would show. Offset 0 releases the note before anything is
    // rendered.
    for (const int offset : { 0, 1, 2000, attackSamples / 2, attackSamples - 1, attackSamples, attackSamples + 1 })
    {
        EmbeddedTine released;
        released.play (62, 0.5f, 0.0f, true);

        juce::AudioBuffer<float> output (1, length);
        // The parts before and after the note-off are joined into one buffer, so a jump at the
        // seam would count as a difference.
        output.copyFrom (0, 0, released.render (offset), 0, 0, offset);
        released.synth.noteOff (1, 62, 0.5f, true);
        output.copyFrom (0, offset, released.render (length - offset), 0, 0, length - offset);

        EXPECT_EQ (maxDifference (output, expected), 0.0) << "note-off after " << offset << " samples";
        EXPECT_TRUE (released.voice->isVoiceActive());
    }
}

TEST (LulloVoice, ReverseNotesLeadToTheOnsetAndSkipTheResonator)
{
    EmbeddedTine plain, character;
    plain.play (74, 1.0f, 0.0f, true);
    character.play (74, 1.0f, 1.0f, true);

    // Velocity 1 at note 74: the onset comes 0.8 × (0.66 × 4 + 0.7) s after
    // the key, and the filter stays open.
    const float span = (74.0f - 31.0f) / 65.0f;
    // Here span is 43 / 65 = 0.66, so the lead is 0.8 × (0.34 × 4 + 0.7), about 1.643 s. That is
    // 72459 whole frames at 44100 Hz, counted back from the end of the reversed sample.
    const float lead = 0.8f * ((1.0f - span) * 4.0f + 0.7f);
    const int total = character.sound->reversedLength;
    EXPECT_EQ (character.voice->inspect().playPosition, (double) (total - (int) ((double) lead * rate)));
    EXPECT_TRUE (character.voice->inspect().playingReverse);

    const auto open = Biquad4::makeLowPass (splat ((float) rate), splat (20000.0f));
    // One coefficient in the first of the four lanes is enough to compare, as splat gives every
    // lane the same cutoff.
    EXPECT_EQ (lane0 (character.voice->inspect().lowPass.b0), lane0 (open.b0));
    // The two notes differ only in characterAmount, 0 against 1. Equal output shows that a reverse
    // note ignores it.
    EXPECT_EQ (maxDifference (plain.render (30000), character.render (30000)), 0.0);
}

TEST (LulloVoice, AReverseNoteLongerThanItsSampleStartsAtTheBeginning)
{
    // 400 frames last about 9 ms, far less than the lead such a note asks for. Counting back from
    // the end would give a negative position, so the note starts at 0 instead.
    const auto wav = shortWav (400);
    auto reader = readerFor (wav.getData(), wav.getSize());
    OneVoice tiny (*reader);
    tiny.play (60, 0.5f, 0.0f, true);

    EXPECT_EQ (tiny.voice->inspect().playPosition, 0.0);
    // Note 60 is the root, so the sample is used up after 400 of these 600 samples and the voice
    // frees itself.
    const auto output = tiny.render (600);
    EXPECT_FALSE (tiny.voice->isVoiceActive());
    EXPECT_GT (output.getMagnitude (0, 0, 400), 0.0f);
}

TEST (LulloVoice, TheModWheelDrivesAVibratoThatFadesIn)
{
    struct Case { double wheel; double lowestRatio; double highestRatio; };
    // Half a semitone up is a ratio of about 1.0293. A quarter turn of the wheel reaches the same
    // depth as a full one, and the pitch never drops below the plain note.
    const double fullDepth = std::pow (2.0, 0.5 / 12.0);

    for (const auto& c : { Case { 0.0, 1.0, 1.0 }, Case { 0.25, 1.0, fullDepth }, Case { 1.0, 1.0, fullDepth } })
    {
        EmbeddedTine tine;
        tine.synth.modWheel = c.wheel;
        tine.play (74, 0.8f);

        // Steps relative to the plain note's: 1 at the start, while the
        // fade-in is at 0, and up to half a semitone higher once it is full.
        double previous = tine.voice->inspect().playPosition, lowest = 10.0, highest = 0.0, firstStep = 0.0;
        const int faded = tine.voice->inspect().fadeLength;

        for (int i = 0; i < faded + 44100; ++i)
        {
            // One sample at a time, so that the change in playPosition is exactly the step the
            // voice took for it.
            tine.render (1);
            const double step = tine.voice->inspect().playPosition - previous;
            previous = tine.voice->inspect().playPosition;

            if (i == 0)
                firstStep = step;
            if (i >= faded)
            {
                lowest = std::min (lowest, step);
                highest = std::max (highest, step);
            }
        }

        EXPECT_EQ (firstStep, 1.0) << c.wheel;
        EXPECT_NEAR (lowest, c.lowestRatio, 1e-6) << c.wheel;
        EXPECT_NEAR (highest, c.highestRatio, 1e-6) << c.wheel;
    }
}

TEST (LulloVoice, AddsItsOutputOnceToEveryChannel)
{
    EmbeddedTine mono, stereo;
    mono.play (80, 0.7f);
    stereo.play (80, 0.7f);

    const auto one = mono.render (5000, 1);
    const auto two = stereo.render (5000, 2);
    // Two silent voices would also match, so the note must first be shown to sound.
    EXPECT_GT (one.getMagnitude (0, 0, 5000), 0.01f);

    for (int i = 0; i < 5000; ++i)
    {
        // Stereo equals mono sample for sample only if the voice advances once per frame and not
        // once per channel.
        ASSERT_EQ (two.getSample (0, i), one.getSample (0, i));
        ASSERT_EQ (two.getSample (1, i), one.getSample (0, i));
    }
}

TEST (LulloVoice, AReusedVoiceKeepsItsFilterAndCombStateUntilPrepared)
{
    // Antique mixes the comb in, so its contents reach the output, and long
    // after the low-pass has forgotten its own memory.
    constexpr int lowPassMemory = 500;
    EmbeddedTine reused, fresh;
    reused.play (60, 1.0f, 1.0f);
    reused.render (3000);
    // Channel 0 stands for all channels, and false stops the note without a tail, so the one voice
    // is free at once.
    reused.synth.allNotesOff (0, false);

    fresh.play (62, 1.0f, 1.0f);
    const auto expected = fresh.render (3000);

    reused.play (62, 1.0f, 1.0f);
    EXPECT_GT (maxDifference (reused.render (3000), expected, lowPassMemory), 1e-6);

    // Preparing clears the band-pass and the comb, and leaves the low-pass.
    reused.synth.allNotesOff (0, false);
    reused.render (3000);
    reused.voice->prepare (rate);
    const auto prepared = reused.voice->inspect();
    EXPECT_TRUE (isZero4 (prepared.bandPass.z1) && isZero4 (prepared.bandPass.z2));
    EXPECT_FALSE (isZero4 (prepared.lowPass.z1));

    reused.play (62, 1.0f, 1.0f);
    const auto output = reused.render (3000);
    // The low-pass still holds what it kept, so the start of the note differs. From sample 500 on
    // the match is exact, which it could not be with anything left in the comb.
    EXPECT_GT (maxDifference (output, expected), 0.0);
    EXPECT_EQ (maxDifference (output, expected, lowPassMemory), 0.0);
}

TEST (LulloVoice, ACombLineSizedForTheRateReadsWhatTheLongestLineReads)
{
    // The line only holds the longest delay a MIDI note can ask for; it must
    // read what the longest line of all reads, through the comb's feedback,
    // for the lowest and the highest notes, at the lowest rate and at a high
    // one, and for a note that follows another in the same line.
    struct Case { int note; int nextNote; };

    for (const double sampleRate : { 44100.0, 192000.0 })
    {
        const int length = LulloVoice::combLengthFor (sampleRate);
        EXPECT_LT (length, LulloVoice::combFrames) << sampleRate;

        for (const auto& c : { Case { 0, 127 }, Case { 31, 0 }, Case { 96, 0 }, Case { 127, 0 } })
        {
            EmbeddedTine tine;
            tine.synth.setCurrentPlaybackSampleRate (sampleRate);
            tine.voice->prepare (sampleRate);
            EXPECT_EQ (tine.voice->inspect().combLength, length);

            const auto delayOf = [&tine] (int note)
            {
                tine.play (note, 1.0f, 1.0f);
                return tine.voice->inspect().combDelay;
            };
            // Braced initialisers run from left to right, so the voice plays note first and
            // nextNote after it.
            const float delays[] = { delayOf (c.note), delayOf (c.nextNote) };

            MonoDelayLine sized, longest;
            sized.setSize (length);
            longest.setSize (LulloVoice::combFrames);
            float input = 1.0f;

            // Neither line is cleared between the delays, so the second one first reads what was
            // written under the first.
            for (const float delay : delays)
            {
                sized.setDelay (delay);
                longest.setDelay (delay);

                // Long enough for the line to wrap twice.
                for (int step = 0; step < 2 * length + 100; ++step)
                {
                    const float read = sized.readInterpolated();
                    ASSERT_EQ (read, longest.readInterpolated()) << sampleRate << " " << c.note << " step " << step;

                    // The input flips sign every 97 steps, so a read from the wrong place meets a
                    // different value sooner or later, which a constant input would hide.
                    input = step % 97 == 0 ? -input : input;
                    sized.write (input + 0.6878f * read);
                    longest.write (input + 0.6878f * read);
                    sized.advance();
                    longest.advance();
                }
            }
        }
    }

    // Past the rates any host runs at, the line stops growing.
    EXPECT_EQ (LulloVoice::combLengthFor (2.0e6), LulloVoice::combFrames);
}

TEST (LulloVoice, AVoiceRendersNothingBeforeItIsPrepared)
{
    LulloSynth synth;
    int size = 0;
    const char* bytes = BinaryData::getNamedResource (sampleMap[4].resourceName, size);
    auto reader = readerFor (bytes, (size_t) size);
    juce::BigInteger notes;
    notes.setRange (0, 128, true);
    synth.addSound (new LulloSound (*reader, notes, 74, 0.0, 1.0, 1.0));
    auto* voice = new LulloVoice (synth);
    synth.addVoice (voice);
    synth.setCurrentPlaybackSampleRate (rate);
    synth.noteOn (1, 74, 1.0f);

    juce::AudioBuffer<float> output (2, 512);
    output.clear();
    // prepare was never called, though the synth knows its rate and a note is on. The voice must
    // leave the cleared buffer as it is.
    voice->renderNextBlock (output, 0, 512);

    EXPECT_EQ (voice->inspect().combLength, 0);
    EXPECT_EQ (output.getMagnitude (0, 512), 0.0f);
}

TEST (LulloVoice, AllVoicesOfASynthesiserReadOneFadeTable)
{
    EmbeddedTine tine;
    auto* second = new LulloVoice (tine.synth);
    tine.synth.addVoice (second);
    second->prepare (rate);

    EXPECT_EQ (tine.voice->inspect().fadeTable, tine.synth.vibratoFade.values);
    EXPECT_EQ (second->inspect().fadeTable, tine.synth.vibratoFade.values);
    // About 1.3 s at 44100 Hz.
    EXPECT_EQ (second->inspect().fadeLength, 57329);
}

namespace
{
/** The synthesiser as it was before voices rendered in groups: every voice
    on its own, in order. */
struct OneVoiceAtATime : LulloSynth
{
    using juce::Synthesiser::renderVoices;

    // The using-declaration keeps the base class's double overload visible, which this override
    // would otherwise hide. Adding voices in list order matters too, as float sums depend on their
    // order.
    void renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples) override
    {
        for (auto* voice : voices)
            voice->renderNextBlock (output, startSample, numSamples);
    }
};
} // namespace

TEST (LulloVoice, VoicesRenderedInGroupsAddUpToTheVoicesRenderedOneByOne)
{
    // Short tines of different lengths, so that voices end at different
    // points of a block, several in one chunk, and groups lose lanes; two
    // rounds of notes, so that voices are reused with the state they kept.
    std::vector<juce::MemoryBlock> wavs;
    for (const int frames : { 300, 301, 700, 1000, 1333, 2500, 4000 })
        wavs.push_back (shortWav (frames));

    const auto build = [&] (LulloSynth& synth)
    {
        for (size_t i = 0; i < wavs.size(); ++i)
        {
            // The reader is gone at the end of each pass, so LulloSound has to take what it needs
            // while it is constructed.
            auto reader = readerFor (wavs[i].getData(), wavs[i].getSize());
            juce::BigInteger notes;
            // Six notes per sound, from 40 to 45 for the first up to 76 to 81 for the last, with
            // the root on the fourth. The notes played below, 40 to 81, all find a sound.
            notes.setRange (40 + 6 * (int) i, 6, true);
            const double seconds = (double) reader->lengthInSamples / reader->sampleRate;
            synth.addSound (new LulloSound (*reader, notes, 43 + 6 * (int) i, 0.0, seconds, seconds));
        }

        for (int v = 0; v < 11; ++v)
            synth.addVoice (new LulloVoice (synth));

        synth.setCurrentPlaybackSampleRate (rate);

        for (int v = 0; v < synth.getNumVoices(); ++v)
        {
            auto* voice = static_cast<LulloVoice*> (synth.getVoice (v));
            voice->prepare (rate);
            // Voices 0, 3, 6 and 9 go without character and the others have it in full, so both
            // kinds are rendered side by side.
            voice->characterAmount = v % 3 == 0 ? 0.0f : 1.0f;
            voice->characterDetune = 0.05f * (float) (v - 5);
        }
    };

    LulloSynth grouped;
    OneVoiceAtATime alone;
    build (grouped);
    build (alone);

    // Both synths are kept for the mono pass, which therefore starts from the state the stereo
    // pass left in their voices.
    for (const int channels : { 2, 1 })
    {
        for (int round = 0; round < 2; ++round)
        {
            juce::MidiBuffer midi;
            // The eleven notes start 37 samples apart, the last at 370, so all begin inside the
            // first block of 450 and at different points of it.
            for (int n = 0; n < 11; ++n)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + n * 4 + round, 0.4f + 0.05f * (float) n), n * 37);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 0);

            // First every voice forward without vibrato, the case whose lanes
            // read their samples together; then some reversed, with vibrato.
            for (auto* synth : { static_cast<LulloSynth*> (&grouped), static_cast<LulloSynth*> (&alone) })
            {
                synth->modWheel = round == 0 ? 0.0 : 0.7;

                for (int v = 0; v < synth->getNumVoices(); ++v)
                    static_cast<LulloVoice*> (synth->getVoice (v))->reversePlayback = round == 1 && v % 4 == 1;
            }

            // Twelve blocks make 5400 samples, more than the 4000 frames of the longest tine, so
            // notes also run out within a round.
            for (int block = 0; block < 12; ++block)
            {
                // Late in the first round the wheel comes up, and the vibrato's
                // silently stepped phase is heard.
                if (round == 0 && block == 8)
                    for (auto* synth : { static_cast<LulloSynth*> (&grouped), static_cast<LulloSynth*> (&alone) })
                        synth->modWheel = 0.5;

                juce::AudioBuffer<float> a (channels, 450), b (channels, 450);
                a.clear();
                b.clear();
                grouped.renderNextBlock (a, midi, 0, 450);
                alone.renderNextBlock (b, midi, 0, 450);
                // Both synths have had the same events by now. Left in place, they would start the
                // notes again in every block.
                midi.clear();

                // Comparing bytes is stricter than comparing floats: even 0.0 against -0.0 fails.
                for (int c = 0; c < channels; ++c)
                    ASSERT_EQ (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), 450 * sizeof (float)), 0)
                        << channels << " channels, round " << round << ", block " << block;
            }
        }
    }
}
