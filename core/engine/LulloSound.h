#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

/** One sampled music-box tine: its sample, a reversed copy for reverse
    playback, the notes it serves and its envelope settings.

    Both buffers carry four frames past `length` so that the voice's linear
    interpolation always has a next frame to read. A sound is immutable once
    built, so voices read it on the audio thread without a lock. */
class LulloSound : public juce::SynthesiserSound
{
public:
    /** Envelope settings of every note played from this sound, laid out as
        the framework's ADSR parameters. */
    struct EnvelopeParameters
    {
        float attack = 0.1f;
        float decay = 0.1f;
        float sustain = 1.0f;
        float release = 0.1f;
    };

    static constexpr int guardFrames = 4;
    static constexpr int reverseFadeInFrames = 120;

    LulloSound (juce::AudioFormatReader& source,
                const juce::BigInteger& notes,
                int rootNote,
                double attackSeconds,
                double releaseSeconds,
                double maxLengthSeconds);
    ~LulloSound() override;

    /** False for every note when the sound has nothing to play, so that the
        synthesiser never starts a voice on an empty sound. */
    bool appliesToNote (int midiNoteNumber) override;
    bool appliesToChannel (int midiChannel) override;

    juce::AudioBuffer<float> data;
    juce::AudioBuffer<float> reversedData;
    double sourceSampleRate = 0.0;
    juce::BigInteger midiNotes;
    int length = 0;
    int rootNote = 0;
    int reversedLength = 0;
    EnvelopeParameters params;

private:
    void readSample (juce::AudioFormatReader& source, int numChannels);
    void makeReversedCopy();

    JUCE_LEAK_DETECTOR (LulloSound)
};
