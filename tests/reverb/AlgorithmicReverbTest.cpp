/*
 * Exercises the reverb engine through its public calls and, by way of ReverbInspector, through its
 * internal lines, ramps and tables. Many tests take a settled engine from makeReverb, push noise,
 * an impulse or silence through processInBlocks and look at the samples left in the same buffers.
 * Where two engines are compared, they get equal input and must give equal samples, with no
 * tolerance. Blocks of no samples go straight to process, which separates what changes at a block
 * start from what changes with each sample. The tests at the end cover the mixing between channel
 * layouts and stereo.
 */
#include "reverb/AlgorithmicReverb.h"
#include "reverb/ChannelLayouts.h"
#include "reverb/ReverbInspector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace
{
// Reads one of the four values, k from 0 to 3, by storing the whole vector first.
float lane (const Float4& v, int k)
{
    // _mm_store_ps needs a 16-byte aligned address and may fault without the alignas.
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, v.v);
    return lanes[k];
}

using Channels = std::vector<std::vector<float>>;

// The fixed seed makes a repeated call return the same samples, so failures can be reproduced. One
// generator runs on through the channels, which therefore differ from each other.
Channels noise (int numChannels, int numSamples, unsigned seed = 1)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    Channels channels ((size_t) numChannels, std::vector<float> ((size_t) numSamples));

    for (auto& channel : channels)
        for (auto& sample : channel)
            sample = uniform (random);

    return channels;
}

/** Runs the block through the engine in pieces of at most blockSize frames. */
void processInBlocks (AlgorithmicReverb& reverb, Channels& channels, int blockSize)
{
    // Needs at least one channel, and the others must be as long as the first. With no samples the
    // loop never calls process, which is why tests of empty blocks call it themselves.
    const int numSamples = (int) channels[0].size();

    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The engine writes its output over the input, so the pointers lead into the caller's
        // channels at the current start.
        std::vector<float*> pointers;
        for (auto& channel : channels)
            pointers.push_back (channel.data() + start);

        // The last piece may be shorter: 1000 frames in blocks of 512 run as 512 and 488.
        reverb.process (pointers.data(), std::min (blockSize, numSamples - start), (int) channels.size());
    }
}

/** Flat equalisers, no pre-delay, settled settings: the engine of the tests. */
std::unique_ptr<AlgorithmicReverb> makeReverb (float mix, float spread, float diffusion = 1.0f, float rate = 44100.0f)
{
    // The settings are made before prepare, so the engine is prepared with the values the test
    // asked for.
    auto reverb = std::make_unique<AlgorithmicReverb> (0.0f, 1.3f, 5000.0f, spread, 0.2f);
    reverb->setEarlyLateMix (mix);
    reverb->setDiffusion (diffusion);
    reverb->prepare (rate);

    // Silence leaves the lines empty while the ramps and the pre-delay fade end.
    Channels silence (2, std::vector<float> (4096 + 256));
    // The 4352 frames cover the 4096 of a pre-delay fade and then the 256 of a setting's ramp.
    // Tests that count either from its start rely on none being under way here.
    processInBlocks (*reverb, silence, 512);
    return reverb;
}

// With a single 1 at the start, the output is the impulse response, and its sum is the sum of the
// gains along the path.
Channels impulse (int numChannels, int numSamples)
{
    Channels channels ((size_t) numChannels, std::vector<float> ((size_t) numSamples));
    for (auto& channel : channels)
        channel[0] = 1.0f;
    return channels;
}

// Covers from up to but not including to. The 0.0 start value makes the addition run in double, so
// rounding stays well below the tolerances used with it.
double sum (const std::vector<float>& v, int from, int to)
{
    return std::accumulate (v.begin() + from, v.begin() + to, 0.0);
}

/** Sum of the early tap gains of rooms one and two on one side. */
constexpr double largeRoomEarlyGainSum = 5.365;
} // namespace

TEST (AlgorithmicReverb, LineLengthsFollowTheSampleRate)
{
    struct Case { float rate; int preDelay, early, allpass, comb, modulated; };
    // The lengths are times in samples: 0.31 s for the pre-delay, 0.08 s for the early taps, 0.1 s
    // for the allpasses, 0.196 s for the combs and 0.5 s for the modulated combs. At 44100 Hz the
    // comb's 8643.6 samples become 8644. The 0.31 s leave room for the longest pre-delay a preset
    // fraction of 1 can ask for, 300 ms.
    const Case cases[] = { { 44100.0f, 13671, 3528, 4410, 8644, 22050 },
                           { 48000.0f, 14880, 3840, 4800, 9408, 24000 } };

    for (const auto& c : cases)
    {
        AlgorithmicReverb reverb (0.01f, 1.3f, 0.8f, 0.7f, 0.2f);
        // Made before prepare, yet it reports the sizes prepare sets, because it reads the live
        // engine.
        const ReverbInspector parts (reverb);
        reverb.prepare (c.rate);
        ASSERT_TRUE (reverb.isReady());

        EXPECT_EQ (parts.preDelay().size, c.preDelay);
        EXPECT_EQ (parts.earlyLeft().size, c.early);
        EXPECT_EQ (parts.earlyRight().size, c.early);
        EXPECT_EQ (parts.diffuser().line.size, c.allpass);
        EXPECT_EQ (parts.outputAllpass().line.size, c.allpass);
        EXPECT_EQ (parts.modulatedLeft().size, c.modulated);

        // Room three runs just four pairs, but a room change does not prepare the engine again, so
        // each pair needs its line from the start.
        for (int j = 0; j < AlgorithmicReverb::maxCombPairs; ++j)
            EXPECT_EQ (parts.combRight (j).size, c.comb);
    }
}

TEST (AlgorithmicReverb, WritesSilenceWhenItCannotProcess)
{
    AlgorithmicReverb unprepared (0.01f, 1.3f, 0.8f, 0.7f, 0.2f);
    // The block starts as noise, so zeros afterwards show that the engine wrote silence and did
    // not merely leave the buffer alone.
    auto input = noise (2, 256);
    processInBlocks (unprepared, input, 256);
    EXPECT_EQ (sum (input[0], 0, 256), 0.0);
    EXPECT_EQ (sum (input[1], 0, 256), 0.0);

    auto reverb = makeReverb (0.5f, 1.0f);

    // These counts match no served layout. The engine is prepared, so the channel count is the
    // sole reason for silence here.
    for (const int numChannels : { 3, 7, 9 })
    {
        auto block = noise (numChannels, 300);
        processInBlocks (*reverb, block, 300);

        // Counting exact zeros is stricter than a sum, in which samples of opposite sign could
        // cancel.
        for (auto& channel : block)
            EXPECT_EQ (std::count (channel.begin(), channel.end(), 0.0f), 300) << numChannels << " channels";
    }

    AlgorithmicReverb badRate (0.01f, 1.3f, 0.8f, 0.7f, 0.2f);
    badRate.prepare (0.0f);
    EXPECT_FALSE (badRate.isReady());
}

TEST (AlgorithmicReverb, SettingsAtConstructionAndRampStarts)
{
    AlgorithmicReverb reverb (0.01f, 1.3f, 0.8f, 0.7f, 0.2f);
    const ReverbInspector parts (reverb);
    EXPECT_EQ (reverb.sampleRate, 0.0f);
    EXPECT_EQ (parts.modulationDepth().target, 0.25f);
    EXPECT_EQ (parts.diffusion().target, 1.0f);
    EXPECT_EQ (parts.earlyLateMix().target, 0.5f);
    EXPECT_FALSE (parts.preEqFrequency().isPending());

    // 0.7 was the fourth constructor argument, so this call changes nothing and starts no ramp,
    // while 0.2 starts one of 256 steps.
    reverb.setSpread (0.7f);
    EXPECT_FALSE (parts.spread().isSmoothing()) << "the value already targeted";
    reverb.setSpread (0.2f);
    EXPECT_EQ (parts.spread().countdown, 256);

    reverb.setReverbType ((RoomType) 3);
    reverb.setReverbType ((RoomType) -1);
    EXPECT_FALSE (parts.reverbType().isPending()) << "a room outside the three is ignored";
}

TEST (AlgorithmicReverb, DecayAndModulationReachTheCombs)
{
    auto reverb = makeReverb (0.5f, 1.0f);
    const ReverbInspector parts (*reverb);

    // The apply calls take effect at once, with no ramp and no block to process, so the feedback
    // can be read right after each.
    reverb->applyDecay (zero());
    const float shortestFeedback = lane0 (parts.combLeft (0).feedback);
    reverb->applyDecay (splat (0.001f));
    EXPECT_EQ (lane0 (parts.combLeft (0).feedback), shortestFeedback) << "0 s acts as 1 ms";

    reverb->applyModulationDepth (zero());
    // A depth of 0 does not bring the lanes to 0: each is left at an offset of its own, and the
    // right side has the left side's four in reverse order.
    const float left[] = { -0.05f, -0.03f, 0.0f, -0.02f }, right[] = { -0.02f, 0.0f, -0.03f, -0.05f };
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ (lane (parts.modulatedLeft().depth, k), left[k]);
        EXPECT_FLOAT_EQ (lane (parts.modulatedRight().depth, k), right[k]);
    }
}

TEST (AlgorithmicReverb, RoomTablesSpreadOffsets)
{
    auto reverb = makeReverb (0.5f, 1.0f);
    const auto& rooms = ReverbInspector (*reverb).roomTables().rooms;

    struct Case { int room; uint64_t rows; float firstRightRow[4]; float largest; };
    // Magnitudes climb evenly over a side's taps while the signs alternate. Room 0 goes from 2.9
    // to 3.6 dB over the 20 right taps, so the step is 0.7 / 19 = 0.0368421 and the second tap has
    // 2.9368422. Room 2 has 8 right taps and a step of 0.2 / 7.
    const Case cases[] = { { 0, 10, { -2.9f, 2.9368422f, -2.9736843f, 3.0105264f }, 3.6f },
                           { 1, 10, { -2.8f, 2.8263156f, -2.8526316f, 2.8789473f }, 3.3f },
                           { 2, 4, { -2.9f, 2.9285715f, -2.9571428f, 2.9857142f }, 3.1f } };

    for (const auto& c : cases)
    {
        const auto& early = rooms[c.room].early;
        ASSERT_EQ (early.rows, c.rows);

        // The first half of the rows belongs to the left side and the second half to the right, so
        // the right side starts at row 5 of 10 or row 2 of 4.
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ (lane (early.spreadDb[c.rows / 2], k), c.firstRightRow[k]) << "room " << c.room;

        // The last tap of the right side has an odd index, 19 or 7, so its sign is positive and it
        // holds the top of the climb.
        EXPECT_NEAR (lane (early.spreadDb[c.rows - 1], c.room == 2 ? 3 : 3), c.largest, 1.0e-5f) << "room " << c.room;
    }
}

TEST (AlgorithmicReverb, RoomsOneAndTwoShareEarlyTapsAndDiffuser)
{
    auto reverb = makeReverb (0.5f, 1.0f);
    const ReverbInspector parts (*reverb);
    const auto& one = parts.roomTables().rooms[0];
    const auto& two = parts.roomTables().rooms[1];

    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ (lane (one.early.delays[r], k), lane (two.early.delays[r], k));
            EXPECT_EQ (lane (one.early.gains[r], k), lane (two.early.gains[r], k));
        }

    // Row 4 is the last left row. The left side has 18 taps, four full rows and two lanes, and the
    // spare lanes need a gain of 0 to add nothing to the sum.
    for (int k = 2; k < 4; ++k)
    {
        EXPECT_EQ (lane (one.early.delays[4], k), 0.0f) << "unused taps";
        EXPECT_EQ (lane (one.early.gains[4], k), 0.0f);
    }

    EXPECT_EQ (lane0 (one.diffuser.delays[0]), lane0 (two.diffuser.delays[0]));
    // The table holds delays in samples at the prepared rate, with fractions: 0.00043 s times
    // 44100 is 18.963 samples.
    EXPECT_NEAR (lane (two.combs.delays[5], 0) - lane (two.combs.delays[0], 0), 0.00043f * 44100.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (lane0 (one.combs.scale), 0.1f);
    EXPECT_FLOAT_EQ (lane0 (parts.roomTables().rooms[2].combs.scale), 0.125f);
}

TEST (AlgorithmicReverb, SelectingARoomFillsTheLinesAndClearsTheTail)
{
    auto reverb = makeReverb (0.5f, 1.0f);
    const ReverbInspector parts (*reverb);
    // Fills the lines with a tail first, since otherwise the silence checked at the end would
    // prove nothing.
    auto block = noise (2, 2048);
    processInBlocks (*reverb, block, 512);

    // A copy taken before the change, to compare with the live comb afterwards.
    const Float4 fifthLeftComb = parts.combLeft (4).delay;
    reverb->setReverbType (roomTypeThree);

    Channels empty (2, std::vector<float> (0));
    std::vector<float*> none { nullptr, nullptr };
    // Null channel pointers will do here, because a block of no samples has nothing to read or
    // write.
    reverb->process (none.data(), 0, 2);
    EXPECT_EQ (parts.roomTables().currentRoom, 2) << "taken at a block start of no samples";
    EXPECT_EQ (parts.combPairCount(), 4u);
    EXPECT_FLOAT_EQ (lane0 (parts.combOutputGain()), 0.125f);
    EXPECT_EQ (lane0 (parts.combLeft (4).delay), lane0 (fifthLeftComb)) << "the unused pair keeps its delays";
    // Room three has four early rows, two for each side.
    EXPECT_EQ (parts.earlyLeft().tapRows, 2);

    // The right side's rows follow the left's two in the table, hence 2 + i. At spread 1 the right
    // gains are the table's own, without a spread offset.
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (lane (parts.earlyRight().tapGains[i], k), lane (parts.roomTables().rooms[2].early.gains[2 + i], k));

    Channels silence (2, std::vector<float> (4096));
    processInBlocks (*reverb, silence, 512);
    EXPECT_EQ (std::count (silence[0].begin(), silence[0].end(), 0.0f), 4096) << "the tail was cleared";
}

TEST (AlgorithmicReverb, EarlyOnlyMixGivesTheTapsTimesTheWeights)
{
    // Spread 1 leaves each side its own taps; the right side's gains are the table's.
    auto reverb = makeReverb (0.0f, 1.0f);
    auto block = impulse (2, 4096);
    processInBlocks (*reverb, block, 512);

    // The expected sum is 1.1 times 0.707 times 5.365, about 4.1724. The flat equalisers and the
    // mix of 0 leave nothing else to add to it.
    EXPECT_NEAR (sum (block[1], 0, 4096), 1.1 * 0.707 * largeRoomEarlyGainSum, 1.0e-4);
    EXPECT_NE (block[0], block[1]);
    // No early tap has a delay of 0, so nothing comes out together with the impulse.
    EXPECT_EQ (block[1][0], 0.0f);
    EXPECT_EQ (block[1][500], 0.0f) << "between the first two taps";
}

TEST (AlgorithmicReverb, LateOnlyMixHasNothingBeforeTheFirstComb)
{
    // A mix of 1 removes the early taps, which would otherwise sound before the combs.
    auto reverb = makeReverb (1.0f, 1.0f, 0.0f);
    auto block = impulse (2, 8192);
    processInBlocks (*reverb, block, 512);

    // The modulated combs are the shortest; their tap only moves further back.
    const int firstComb = (int) (0.0223f * 44100.0f);
    for (auto& channel : block)
    {
        // 0.0223 s is 983.43 samples, cut to 983, so the first 982 samples must be exactly 0. The
        // sum below starts at the next one and shows that something does arrive.
        EXPECT_EQ (std::count (channel.begin(), channel.begin() + firstComb - 1, 0.0f), firstComb - 1);
        EXPECT_GT (std::abs (sum (channel, firstComb - 1, 8192)), 0.0);
    }
}

TEST (AlgorithmicReverb, NoSpreadMakesBothChannelsEqual)
{
    auto reverb = makeReverb (0.5f, 0.0f);
    // The two input channels differ, so equal outputs come from the engine and not from equal
    // inputs.
    auto block = noise (2, 4096);
    processInBlocks (*reverb, block, 512);
    EXPECT_EQ (block[0], block[1]);

}

TEST (AlgorithmicReverb, ChunkedBlocksEqualOneBlock)
{
    // 140,000 stereo frames is more than the work buffer holds at once.
    for (const int numSamples : { 4096, 140000 })
    {
        // Two engines built alike start from the same state, so a difference can come only from
        // how the frames are divided.
        auto whole = makeReverb (0.6f, 0.8f);
        auto chunked = makeReverb (0.6f, 0.8f);
        auto a = noise (2, numSamples);
        auto b = a;

        // The block size equals the length, so this is a single call, and with 140000 frames the
        // engine itself has to split the work.
        processInBlocks (*whole, a, numSamples);
        processInBlocks (*chunked, b, 100);
        EXPECT_EQ (a, b) << numSamples;
    }
}

TEST (AlgorithmicReverb, ARampMidStreamSoundsTheSameInLongBlocksAsOneSampleAtATime)
{
    // One-sample blocks take every ramp step just before its sample; a long
    // block runs its stages over many samples at once and must take each
    // step in the same place, for every ramp that moves coefficients.
    using Change = void (*) (AlgorithmicReverb&);
    // The changes capture nothing, so each lambda converts to a plain function pointer, and a new
    // ramp is covered by adding a row.
    struct Case { const char* name; Change change; };
    const Case cases[] = {
        { "spread", [] (AlgorithmicReverb& r) { r.setSpread (0.2f); } },
        { "decay", [] (AlgorithmicReverb& r) { r.setDecayTime (0.4f); } },
        { "damping", [] (AlgorithmicReverb& r) { r.setDamping (900.0f); } },
        { "modulation rate", [] (AlgorithmicReverb& r) { r.setModulationRate (3.0f); } },
        { "modulation depth", [] (AlgorithmicReverb& r) { r.setModulationDepth (0.9f); } },
        { "mix and diffusion", [] (AlgorithmicReverb& r) { r.setEarlyLateMix (0.1f); r.setDiffusion (0.3f); } },
        { "equalisers", [] (AlgorithmicReverb& r) { r.setPreEq (false, peakEq, 400.0f, 0.7f, 9.0f);
                                                   r.setPostEq (false, lowShelfEq, 2000.0f, 0.7f, -9.0f); } },
    };

    for (const int numChannels : { 1, 2 })
        for (const auto& c : cases)
        {
            auto whole = makeReverb (0.6f, 0.8f);
            auto single = makeReverb (0.6f, 0.8f);
            auto a = noise (numChannels, 1000, 5);
            auto b = a;
            // Running noise first puts a signal in the lines, so the ramp acts on a sounding tail.
            processInBlocks (*whole, a, 1000);
            processInBlocks (*single, b, 1);

            // Both changes fall between calls after 1000 samples, so the two ramps start at the
            // same place in the stream.
            c.change (*whole);
            c.change (*single);
            // 3000 samples run past the 256 steps of the ramp, so the settled coefficients are
            // compared as well.
            a = noise (numChannels, 3000, 6);
            b = a;
            processInBlocks (*whole, a, 3000);
            processInBlocks (*single, b, 1);
            EXPECT_EQ (a, b) << c.name << ", " << numChannels << " channels";
        }
}

TEST (AlgorithmicReverb, PreDelayChangedDuringACrossfadeWaitsForItsEnd)
{
    auto reverb = makeReverb (0.5f, 1.0f);
    const ReverbInspector parts (*reverb);
    reverb->setPreDelay (10.0f);
    Channels block (2, std::vector<float> (512));
    processInBlocks (*reverb, block, 512);
    // The fade started with this block and has used 512 of its 4096 samples.
    EXPECT_EQ (parts.preDelay().fadeRemaining, 4096 - 512);

    // Neither call can take effect while the fade runs. The later one replaces the earlier, so 20
    // ms is never reached and the final tap is at 30 ms.
    reverb->setPreDelay (20.0f);
    reverb->setPreDelay (30.0f);
    processInBlocks (*reverb, block, 512);
    EXPECT_TRUE (parts.preDelayMs().isSmoothing()) << "still waiting";

    // Two blocks of 512 have run since the fade began, so 3072 samples finish it exactly, and the
    // next block is free to start the waiting change.
    Channels rest (2, std::vector<float> (4096 - 1024));
    processInBlocks (*reverb, rest, 4096 - 1024);
    processInBlocks (*reverb, block, 512);
    EXPECT_FALSE (parts.preDelayMs().isSmoothing());
    EXPECT_EQ (parts.preDelay().fadeRemaining, 4096 - 512);
    // The newly active tap holds the delay in samples: 30 ms at 44100 Hz is 1323.
    EXPECT_FLOAT_EQ (lane0 (parts.preDelay().tapDelays[parts.preDelay().activeTap]), 30.0f / 1000.0f * 44100.0f);
}

TEST (AlgorithmicReverb, EqualiserTypeAndBypassSwitchAtTheBlockStart)
{
    auto reverb = makeReverb (0.5f, 1.0f);
    const ReverbInspector parts (*reverb);
    // The first argument is the bypass flag, so the pre equaliser stays in and the post equaliser
    // is switched out.
    reverb->setPreEq (false, lowPassEq, 3000.0f, 0.7f, 0.0f);
    reverb->setPostEq (true, highShelfEq, 3000.0f, 0.7f, -6.0f);

    std::vector<float*> none { nullptr, nullptr };
    reverb->process (none.data(), 0, 2);
    EXPECT_EQ (parts.preEq().type, lowPassEq);
    EXPECT_EQ (parts.postEq().type, highShelfEq);
    EXPECT_TRUE (parts.postEq().bypassed);
    EXPECT_FALSE (parts.preEq().frequency.isGliding()) << "glides start with the first sample";

    Channels block (2, std::vector<float> (1));
    processInBlocks (*reverb, block, 1);
    // One sample takes one of the 256 glide steps, which leaves 255.
    EXPECT_EQ (parts.preEq().frequency.countdown, 255);
}

TEST (AlgorithmicReverb, MonoPathIsTheLeftEarlyTapsAtNoSpread)
{
    // Spread 0 raises every left tap by 1 dB; mono has no stereo weights.
    auto reverb = makeReverb (0.0f, 1.0f);
    // The engine was built with spread 1, so the 1 dB in the expected sum also shows that mono
    // ignores that setting: 5.365 times 1.12202 is about 6.0196.
    auto block = impulse (1, 4096);
    processInBlocks (*reverb, block, 512);

    EXPECT_NEAR (sum (block[0], 0, 4096), largeRoomEarlyGainSum * std::pow (10.0, 1.0 / 20.0), 1.0e-4);
}

TEST (AlgorithmicReverb, MonoInPlaceEqualsSeparateBuffers)
{
    auto inPlace = makeReverb (0.7f, 1.0f);
    auto separate = makeReverb (0.7f, 1.0f);
    auto block = noise (1, 5000);
    std::vector<float> output (5000);

    // This has to run first, because the in-place call overwrites the input that both engines
    // share.
    separate->processMono (block[0].data(), output.data(), 5000);
    inPlace->processMono (block[0].data(), block[0].data(), 5000);
    EXPECT_EQ (block[0], output);
}

TEST (AlgorithmicReverb, MonoBlockOfNoSamplesStillSetsTheEarlyGains)
{
    auto reverb = makeReverb (0.5f, 1.0f);
    const ReverbInspector parts (*reverb);
    // A copy of the gain at spread 1, since the mono call below rewrites the live one.
    const Float4 wideGain = parts.earlyLeft().tapGains[0];

    std::vector<float*> none { nullptr };
    reverb->process (none.data(), 0, 1);
    EXPECT_NE (lane0 (parts.earlyLeft().tapGains[0]), lane0 (wideGain));
    // The first left tap has a gain of 0.741 in the table, and the 1 dB for no spread makes it
    // about 0.8314.
    EXPECT_NEAR (lane0 (parts.earlyLeft().tapGains[0]), 0.741f * std::pow (10.0f, 1.0f / 20.0f), 1.0e-5f);
}

TEST (AlgorithmicReverb, StereoAfterAMonoBlockRendersAsIfTheMonoBlockNeverCame)
{
    // A host that switches to mono and back: the mono block of no samples
    // sets the early taps for no spread, and the stereo blocks after it must
    // sound as those of an engine that never ran mono.
    auto fresh = makeReverb (0.5f, 0.7f);
    // A spread other than 0 matters here: at 0 the taps would be the same for mono and stereo, and
    // gains left behind by mono would go unnoticed.
    auto switched = makeReverb (0.5f, 0.7f);

    auto before = noise (2, 2000, 3);
    auto beforeAgain = before;
    processInBlocks (*fresh, before, 512);
    processInBlocks (*switched, beforeAgain, 512);

    std::vector<float*> none { nullptr };
    // With no samples the lines do not advance, so a later difference can come only from settings
    // the mono call left behind.
    switched->process (none.data(), 0, 1);

    auto expected = noise (2, 8000, 4);
    auto output = expected;
    processInBlocks (*fresh, expected, 512);
    processInBlocks (*switched, output, 512);

    EXPECT_EQ (output[0], expected[0]) << "left";
    EXPECT_EQ (output[1], expected[1]) << "right";
}

TEST (ChannelLayouts, FrontPairIsThreeQuartersOwnSide)
{
    // With 1 on the left and 0 on the right, each result is directly the left side's weight in
    // that front channel.
    const Float4 pair[2] = { splat (1.0f), splat (0.0f) };

    for (const int numChannels : { 4, 5, 6, 8 })
    {
        Float4 values[8];
        // The last argument is the highest channel index, one less than the number of channels.
        upmixStereoToLayout (pair, values, numChannels - 1);
        EXPECT_FLOAT_EQ (lane0 (values[0]), 0.75f) << numChannels;
        EXPECT_FLOAT_EQ (lane0 (values[1]), 0.25f) << numChannels;
    }
}

TEST (ChannelLayouts, DownmixWeights)
{
    struct Case { int numChannels; int channel; float left, right; };
    // Each case feeds 1 into one channel and reads its weights. Channel 2 is a left rear at 0.5 in
    // the four-channel layout but goes to both sides at 0.707 in the five-channel one, and channel
    // 3 is dropped for six and eight channels, so the index alone does not fix the weight.
    const Case cases[] = { { 4, 2, 0.5f, 0.0f }, { 4, 3, 0.0f, 0.5f }, { 5, 2, 0.707f, 0.707f },
                           { 6, 3, 0.0f, 0.0f }, { 8, 3, 0.0f, 0.0f }, { 8, 6, 0.5f, 0.0f },
                           { 2, 1, 0.0f, 1.0f }, { 1, 0, 0.707f, 0.707f } };

    for (const auto& c : cases)
    {
        Float4 frame[8];
        frame[c.channel] = splat (1.0f);
        Float4 pair[2];
        downmixLayoutToStereo (frame, pair, c.numChannels - 1);
        EXPECT_FLOAT_EQ (lane0 (pair[0]), c.left) << c.numChannels << " channels, channel " << c.channel;
        EXPECT_FLOAT_EQ (lane0 (pair[1]), c.right) << c.numChannels << " channels, channel " << c.channel;
    }

    Float4 values[8];
    const Float4 wet[2] = { splat (0.3f), splat (-0.2f) };
    // Going up to four channels, the second pair takes the wet left and right unchanged, without
    // the 0.75 and 0.25 blend of the front pair.
    upmixStereoToLayout (wet, values, 3);
    EXPECT_FLOAT_EQ (lane0 (values[2]), 0.3f);
    EXPECT_FLOAT_EQ (lane0 (values[3]), -0.2f);
}

TEST (ChannelLayouts, EveryServedCountProcessesWithoutSilence)
{
    for (const int numChannels : { 4, 5, 6, 8 })
    {
        // A new engine for each count keeps one layout's tail from making the next one pass.
        auto reverb = makeReverb (0.5f, 1.0f);
        auto block = noise (numChannels, 4096);
        processInBlocks (*reverb, block, 512);

        for (auto& channel : block)
            EXPECT_GT (sum (channel, 0, 4096) * sum (channel, 0, 4096) + std::abs (channel[4000]), 0.0) << numChannels;
    }
}
