// The Space send heard through the built plug-in, as a host hears it.

#include "VstHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Isolates the reverb by rendering the same note with Space at 0 and at 1 and subtracting the
// first render from the second. The direct sound is expected to be the same in both, so what
// remains is the tail. Its energy is then weighed against the dry signal, and in stereo its two
// sides are compared with each other.
constexpr int spaceParameterIndex = 2;

using Channels = std::vector<std::vector<float>>;

Channels renderNote (float space, int numOutputs)
{
    std::string error;
    auto plugin = vsthost::Plugin::load (LULLWICK_PLUGIN_PATH, error);
    EXPECT_NE (plugin, nullptr) << error;

    if (plugin == nullptr)
        return {};

    vsthost::RenderSettings settings;
    settings.numOutputs = numOutputs;
    settings.seconds = 2.0;
    settings.parameters = { { spaceParameterIndex, space } };
    return vsthost::render (*plugin, settings, { { 72, 100, 0.05, 0.3 } });
}

double energy (const std::vector<float>& signal)
{
    double sum = 0.0;
    for (const float sample : signal)
        sum += (double) sample * sample;
    return sum;
}

std::vector<float> difference (const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> result (a.size());
    for (size_t i = 0; i < a.size(); ++i)
        result[i] = a[i] - b[i];
    return result;
}

// Gives 1 for signals that differ only by a positive gain and 0 for unrelated ones. If either is
// silent it divides 0 by 0, and the resulting NaN fails the EXPECT_LT. The second signal must be
// at least as long as the first.
double correlation (const std::vector<float>& a, const std::vector<float>& b)
{
    double ab = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        ab += (double) a[i] * b[i];
    return ab / std::sqrt (energy (a) * energy (b));
}
} // namespace

TEST (ReverbInHost, SpaceAddsADecorrelatedStereoTail)
{
    const auto dry = renderNote (0.0f, 2);
    const auto wet = renderNote (1.0f, 2);
    ASSERT_EQ (dry.size(), 2u);
    ASSERT_EQ (wet.size(), 2u);

    ASSERT_GT (energy (dry[0]), 0.0);
    EXPECT_EQ (dry[0], dry[1]) << "the music box alone is the same on both sides";

    const auto tailLeft = difference (wet[0], dry[0]);
    const auto tailRight = difference (wet[1], dry[1]);
    // A hundredth of the dry energy is 20 dB below it.
    EXPECT_GT (energy (tailLeft), 0.01 * energy (dry[0]));
    EXPECT_GT (energy (tailRight), 0.01 * energy (dry[0]));
    EXPECT_LT (correlation (tailLeft, tailRight), 0.9) << "the two sides of the tail differ";
}

TEST (ReverbInHost, MonoOutputGetsTheMonoTail)
{
    const auto dry = renderNote (0.0f, 1);
    const auto wet = renderNote (1.0f, 1);
    ASSERT_EQ (dry.size(), 1u);
    ASSERT_EQ (wet.size(), 1u);

    const auto tail = difference (wet[0], dry[0]);
    EXPECT_GT (energy (tail), 0.01 * energy (dry[0]));

    for (const float sample : wet[0])
        ASSERT_TRUE (std::isfinite (sample));
}
