/*
 * Loads small WAV files, built in memory, into a ConvolutionRoom and reads its response back by
 * sending a unit impulse through it. wavFile() makes the data, impulseResponseOf() runs one block,
 * and expectResponse() compares the result with the file's samples times the expected gain. Each
 * test loads the response first, then prepares the room, then processes.
 */
#include "core/plugin/ConvolutionRoom.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The files and the prepare calls share this rate, so file samples and output samples can be
// compared one to one.
constexpr double sampleRate = 48000.0;

/** A 32-bit float WAV file of the given channels, in memory. */
juce::MemoryBlock wavFile (const std::vector<std::vector<float>>& channels)
{
    juce::MemoryBlock data;
    juce::WavAudioFormat wav;
    // The writer owns the stream, while the stream only refers to data, which must outlive both.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::MemoryOutputStream (data, false), sampleRate, (unsigned int) channels.size(), 32, {}, 0));

    juce::AudioBuffer<float> buffer ((int) channels.size(), (int) channels[0].size());

    // The buffer takes its length from the first channel, so all channels must be equally long;
    // callers pad the shorter one with zeros.
    for (size_t c = 0; c < channels.size(); ++c)
        buffer.copyFrom ((int) c, 0, channels[c].data(), (int) channels[c].size());

    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    writer.reset(); // completes the header
    return data;
}

/** The room's answer on each channel to a unit impulse, in one block. */
juce::AudioBuffer<float> impulseResponseOf (ConvolutionRoom& room, int numChannels, int length)
{
    juce::AudioBuffer<float> buffer (numChannels, length);
    buffer.clear();

    for (int c = 0; c < numChannels; ++c)
        buffer.setSample (c, 0, 1.0f);

    juce::dsp::AudioBlock<float> block (buffer);
    room.process (juce::dsp::ProcessContextReplacing<float> (block));
    return buffer;
}

void expectResponse (const juce::AudioBuffer<float>& actual, int channel, const std::vector<float>& expected)
{
    // Samples past the end of the expected list must be zero, so a response that rings on too long
    // fails as well.
    for (int i = 0; i < actual.getNumSamples(); ++i)
        EXPECT_NEAR (actual.getSample (channel, i), i < (int) expected.size() ? expected[(size_t) i] : 0.0f, 1.0e-6f)
            << "channel " << channel << ", sample " << i;
}
} // namespace

TEST (ConvolutionRoom, NormalisesTheLouderChannelToAFixedEnergyAndScalesBothAlike)
{
    // The right channel is the louder: its sum of squares is 4 + 1 = 5.
    const std::vector<float> left { 1.0f, 0.0f, 0.5f }, right { 2.0f, -1.0f };
    const auto file = wavFile ({ left, { right[0], right[1], 0.0f } });
    // The gain is 0.125 over the root of the larger energy, about 0.0559 here. The left channel
    // has an energy of only 1.25 but gets the same gain, which keeps the balance between the
    // sides.
    const float gain = 0.125f / std::sqrt (5.0f);

    ConvolutionRoom room;
    ASSERT_TRUE (room.loadImpulseResponse (file.getData(), file.getSize()));
    room.prepare ({ sampleRate, 64, 2 });

    const auto stereo = impulseResponseOf (room, 2, 64);
    expectResponse (stereo, 0, { left[0] * gain, 0.0f, left[2] * gain });
    expectResponse (stereo, 1, { right[0] * gain, right[1] * gain });

    // A mono block hears the left channel.
    room.reset();
    expectResponse (impulseResponseOf (room, 1, 64), 0, { left[0] * gain, 0.0f, left[2] * gain });
}

TEST (ConvolutionRoom, AMonoResponseServesBothChannels)
{
    const std::vector<float> response { 0.5f, 0.25f, -0.5f };
    const auto file = wavFile ({ response });
    // The squares 0.25, 0.0625 and 0.25 add up to 0.5625, whose root is 0.75, so the gain is one
    // sixth.
    const float gain = 0.125f / std::sqrt (0.5625f);

    ConvolutionRoom room;
    ASSERT_TRUE (room.loadImpulseResponse (file.getData(), file.getSize()));
    room.prepare ({ sampleRate, 64, 2 });

    const auto output = impulseResponseOf (room, 2, 64);

    for (int channel = 0; channel < 2; ++channel)
        expectResponse (output, channel, { response[0] * gain, response[1] * gain, response[2] * gain });
}

TEST (ConvolutionRoom, RefusesDataThatIsNoAudioFileAndKeepsItsResponse)
{
    const std::vector<float> response { 1.0f };
    const auto file = wavFile ({ response });
    const char notAudio[] = "not a wave file at all";

    ConvolutionRoom room;
    ASSERT_TRUE (room.loadImpulseResponse (file.getData(), file.getSize()));
    EXPECT_FALSE (room.loadImpulseResponse (notAudio, sizeof (notAudio)));
    room.prepare ({ sampleRate, 64, 2 });

    // The single sample of 1 has an energy of 1, so 0.125 shows that the first response is still
    // in place after the refused load.
    expectResponse (impulseResponseOf (room, 2, 64), 0, { 0.125f });
}
