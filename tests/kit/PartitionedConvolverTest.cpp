/*
 * Checks a PartitionedConvolver against a plain double-precision convolution of the same signals.
 * Seeded noise supplies the input and the responses, convolve() feeds the input through in calls
 * of chosen lengths, and relativeError() reduces each comparison to one number held against
 * floatRounding. A convolver keeps its input history between calls, so a test that uses one twice
 * calls reset() in between. The last test covers arguments that prepare() refuses and the zeros
 * that process() then writes.
 */
#include "core/kit/PartitionedConvolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
std::vector<float> noise (int length, unsigned seed)
{
    // A fixed seed gives the same samples on every run, and different seeds keep the signals
    // unrelated, so a mixed-up channel cannot pass as the right one.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> samples ((size_t) length);

    for (auto& sample : samples)
        sample = uniform (random);

    return samples;
}

/** A decaying response, as a room's is. */
std::vector<float> decayingNoise (int length, unsigned seed)
{
    auto samples = noise (length, seed);

    // The gain falls from 1 at the start to about e^-3, or 0.05, at the end, so the late
    // partitions still carry enough to show an error.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] *= std::exp (-3.0f * (float) i / (float) length);

    return samples;
}

/** The convolution in double precision, sample by sample. */
std::vector<double> directConvolution (const std::vector<float>& input, const std::vector<float>& response)
{
    std::vector<double> output (input.size(), 0.0);

    // Taps beyond the input length cannot reach an output sample. The output is as long as the
    // input, so the tail that would ring on after it is not compared.
    for (size_t k = 0; k < response.size() && k < input.size(); ++k)
    {
        const double tap = response[k];

        for (size_t n = k; n < input.size(); ++n)
            output[n] += tap * (double) input[n - k];
    }

    return output;
}

/** The largest difference against the reference, relative to its peak. */
double relativeError (const std::vector<float>& actual, const std::vector<double>& expected)
{
    double peak = 0.0, largest = 0.0;

    for (size_t i = 0; i < expected.size(); ++i)
    {
        peak = std::max (peak, std::abs (expected[i]));
        largest = std::max (largest, std::abs ((double) actual[i] - expected[i]));
    }

    // Needs a reference with at least one sample other than zero, and an actual signal no shorter
    // than the reference.
    return largest / peak;
}

/** Runs the input through in calls whose lengths cycle through callLengths;
    the first output is the input's own buffer when inPlace. */
std::vector<std::vector<float>> convolve (PartitionedConvolver& convolver, const std::vector<float>& input,
                                          int numOutputs, const std::vector<int>& callLengths, bool inPlace = false)
{
    // The fill value lies far outside the expected output, so a sample the convolver fails to
    // write shows up as a large error.
    std::vector<std::vector<float>> outputs ((size_t) numOutputs, std::vector<float> (input.size(), 123.0f));

    if (inPlace)
        outputs[0] = input;

    size_t call = 0;

    for (size_t start = 0; start < input.size(); ++call)
    {
        // The last call is cut to what is left. With 12000 samples and lengths 256 and 100, 33
        // pairs cover 11748, and the next call takes 252 instead of 256.
        const auto length = std::min ((size_t) callLengths[call % callLengths.size()], input.size() - start);
        // The pointers move on with start, so each call sees only its own stretch; the second is
        // null when there is one output.
        float* channels[2] = { outputs[0].data() + start, numOutputs > 1 ? outputs[1].data() + start : nullptr };
        const float* source = inPlace ? channels[0] : input.data() + start;
        convolver.process (source, channels, numOutputs, (int) length);
        start += length;
    }

    return outputs;
}

/** Far below anything audible, far above what a wrong partition would give. */
constexpr double floatRounding = 1.0e-5;

// responseLength and blockSize go to prepare(), while callLengths may be shorter or longer than
// the block.
struct Case
{
    const char* name;
    int responseLength;
    int blockSize;
    std::vector<int> callLengths;
};
} // namespace

TEST (PartitionedConvolver, MatchesTheDirectConvolutionOfEachChannel)
{
    const Case cases[] = {
        { "one sample", 1, 64, { 64 } },
        { "shorter than a block", 40, 64, { 64 } },
        { "exactly the head", 64, 64, { 64 } },
        { "every stage, whole blocks", 20000, 64, { 64 } },
        { "every stage, ragged calls", 20000, 64, { 1, 63, 17, 64, 30, 2 } },
        { "calls longer than the block", 9000, 100, { 333, 1000, 7 } },
        { "block of one", 3000, 1, { 1 } },
        { "a head as large as the largest partition", 20000, 8192, { 8192, 5000 } },
    };

    for (const auto& test : cases)
    {
        const auto left = decayingNoise (test.responseLength, 1);
        const auto right = decayingNoise (test.responseLength, 2);
        // The input outlasts the response by three blocks and 2000 samples, so every tap
        // contributes. A response of 20000 with blocks of 64 gets 22192 samples.
        const auto input = noise (test.responseLength + 3 * test.blockSize + 2000, 3);
        const float* response[] = { left.data(), right.data() };

        PartitionedConvolver convolver;
        ASSERT_TRUE (convolver.prepare (response, 2, test.responseLength, test.blockSize)) << test.name;
        const auto outputs = convolve (convolver, input, 2, test.callLengths);

        EXPECT_LT (relativeError (outputs[0], directConvolution (input, left)), floatRounding) << test.name;
        EXPECT_LT (relativeError (outputs[1], directConvolution (input, right)), floatRounding) << test.name;
    }
}

TEST (PartitionedConvolver, ConvolvesInPlaceAndIntoOneOutputAlone)
{
    const auto left = decayingNoise (5000, 4);
    const auto right = decayingNoise (5000, 5);
    const auto input = noise (12000, 6);
    const float* response[] = { left.data(), right.data() };
    const auto expected = directConvolution (input, left);

    PartitionedConvolver convolver;
    ASSERT_TRUE (convolver.prepare (response, 2, 5000, 256));
    EXPECT_LT (relativeError (convolve (convolver, input, 2, { 256, 100 }, true)[0], expected), floatRounding);

    convolver.reset();
    // The convolver still holds two response channels; a single output must get the left one.
    EXPECT_LT (relativeError (convolve (convolver, input, 1, { 256 })[0], expected), floatRounding);
}

TEST (PartitionedConvolver, ResetForgetsEarlierInput)
{
    const auto left = decayingNoise (10000, 7);
    const auto input = noise (12000, 8);
    const float* response[] = { left.data() };

    PartitionedConvolver convolver;
    ASSERT_TRUE (convolver.prepare (response, 1, 10000, 128));
    convolve (convolver, noise (5000, 9), 1, { 100 }); // leaves a tail and a half-filled block
    // The 5000 samples end 8 into a block of 128, so both the partial block and the tail have to
    // go, or they would leak into the next output.
    convolver.reset();

    EXPECT_LT (relativeError (convolve (convolver, input, 1, { 128 })[0], directConvolution (input, left)), floatRounding);
}

TEST (PartitionedConvolver, RefusesUnusableArgumentsAndThenWritesSilence)
{
    const std::vector<float> left (100, 0.5f);
    const float* response[] = { left.data(), left.data(), left.data() };

    struct Arguments
    {
        const float* const* response;
        int numChannels, length, blockSize;
    };

    // In turn: no response, no channels, three channels, no length, and a block size of zero.
    const Arguments unusable[] = {
        { nullptr, 1, 100, 64 }, { response, 0, 100, 64 }, { response, 3, 100, 64 },
        { response, 1, 0, 64 },  { response, 1, 100, 0 },
    };

    for (const auto& arguments : unusable)
    {
        PartitionedConvolver convolver;
        EXPECT_FALSE (convolver.prepare (arguments.response, arguments.numChannels, arguments.length, arguments.blockSize));
        EXPECT_FALSE (convolver.isPrepared());

        // The buffer is input and output at once and starts at 1, so neither leaving it untouched
        // nor passing the input through would count as silence.
        std::vector<float> output (64, 1.0f);
        float* outputs[] = { output.data() };
        convolver.process (output.data(), outputs, 1, 64);
        EXPECT_EQ (std::count (output.begin(), output.end(), 0.0f), 64);
    }
}
