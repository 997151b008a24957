#include "core/engine/LulloSound.h"

#include <algorithm>
#include <limits>

LulloSound::LulloSound (juce::AudioFormatReader& source,
                        const juce::BigInteger& notes,
                        int rootNoteToUse,
                        double attackSeconds,
                        double releaseSeconds,
                        double maxLengthSeconds)
    : sourceSampleRate (source.sampleRate),
      midiNotes (notes),
      rootNote (rootNoteToUse)
{
    params.attack = (float) attackSeconds;
    params.release = (float) releaseSeconds;

    if (sourceSampleRate <= 0.0 || source.lengthInSamples <= 0 || source.numChannels < 1)
        return;

    // Both buffers are sized length + guard frames, so the frame count has
    // to leave room for them in an int.
    const auto maxFrames = (juce::int64) std::numeric_limits<int>::max() - guardFrames;
    const auto sourceFrames = (int) juce::jmin (source.lengthInSamples, maxFrames);
    const auto limitFrames = juce::jlimit (0.0, (double) maxFrames, sourceSampleRate * maxLengthSeconds);
    const auto frames = juce::jmin (sourceFrames, (int) limitFrames);

    if (frames <= 0)
        return;

    length = frames;
    reversedLength = frames;

    readSample (source, juce::jmin (2, (int) source.numChannels));
    makeReversedCopy();
}

LulloSound::~LulloSound() = default;

void LulloSound::readSample (juce::AudioFormatReader& source, int numChannels)
{
    // Reading past the end of the source yields zeros, and a shortened
    // sample gets its real following frames: either way the guard frames
    // continue the waveform the voice interpolates.
    data.setSize (numChannels, length + guardFrames);
    data.clear();
    source.read (&data, 0, length + guardFrames, 0, true, true);
}

void LulloSound::makeReversedCopy()
{
    const auto frames = reversedLength + guardFrames;
    reversedData.makeCopyOf (data);

    for (int channel = 0; channel < reversedData.getNumChannels(); ++channel)
    {
        auto* samples = reversedData.getWritePointer (channel);
        std::reverse (samples, samples + frames);

        // The reversed sample starts where the original fades out; a short
        // ramp keeps whatever is left there from clicking. A sample shorter
        // than the ramp is faded over its whole length only.
        const auto fadeFrames = juce::jmin (reverseFadeInFrames, frames);
        float gain = 0.0f;

        for (int i = 0; i < fadeFrames; ++i)
        {
            samples[i] *= gain;
            gain += 1.0f / (float) reverseFadeInFrames;
        }
    }
}

bool LulloSound::appliesToNote (int midiNoteNumber)
{
    return length > 0 && midiNoteNumber >= 0 && midiNotes[midiNoteNumber];
}

bool LulloSound::appliesToChannel (int)
{
    return true;
}
