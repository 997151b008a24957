#include "reverb/AlgorithmicReverb.h"

#include "reverb/ChannelLayouts.h"

// The signal flow of the engine: the block, its pieces and runs, and the
// stages of the stereo chain and the mono path.

#include <algorithm>

namespace
{
constexpr int maxChannels = 8;

/** Every comb output is signed lane by lane before the sum, so the comb
    bank's sum does not build up a common colour. */
const Float4 combSigns = make (1.0f, -1.0f, 1.0f, -1.0f);

void writeSilence (float* const* channels, int numSamples, int numChannels) noexcept
{
    if (channels == nullptr)
        return;

    for (int k = 0; k < numChannels; ++k)
        if (channels[k] != nullptr)
            std::fill (channels[k], channels[k] + numSamples, 0.0f);
}
} // namespace

void AlgorithmicReverb::process (float** channels, int numSamples, int numChannels) noexcept
{
    numSamples = std::max (numSamples, 0);

    if (! ready || channels == nullptr || ! isServedChannelCount (numChannels))
    {
        writeSilence (channels, numSamples, numChannels);
        return;
    }

    applyBlockStartChanges();

    if (numChannels == 1)
    {
        lastBlockWasMono = true;
        processMono (channels[0], channels[0], numSamples);
        return;
    }

    // The mono path left the early taps at spread 0; the stereo chain only
    // recomputes them while the spread ramps, so it puts them back itself.
    if (lastBlockWasMono)
    {
        lastBlockWasMono = false;
        applySpreadToEarlyTaps (splat (spread.current));
    }

    const int framesPerPiece = workBufferSize / numChannels;
    float* piece[maxChannels];

    for (int start = 0; start < numSamples; start += framesPerPiece)
    {
        for (int k = 0; k < numChannels; ++k)
            piece[k] = channels[k] + start;

        processStereoPiece (piece, std::min (framesPerPiece, numSamples - start), numChannels);
    }
}

//==============================================================================
// The per-sample ramps, stepped here beside the stages that read them so that
// they inline into the runs.
void AlgorithmicReverb::advanceSharedRamps (RunRamps& ramps, int i) noexcept
{
    ramps.mix[i] = earlyLateMix.getNextValue();
    ramps.diffusion[i] = diffusion.getNextValue();

    if (decayTime.isSmoothing())
        applyDecay (decayTime.getNextValue4());

    if (damping.isSmoothing())
        applyDamping (damping.getNextValue4());

    if (modulationRate.isSmoothing())
        applyModulationRate (modulationRate.getNextValue4());

    if (modulationDepth.isSmoothing())
        applyModulationDepth (splat (sampleRate * 0.015f) * modulationDepth.getNextValue4());

    advanceEqualiserGlides();
}

namespace
{
/** Starts the equaliser's glide to each request that differs from the
    copy it was last handed: frequency, then Q, then gain. */
void startRequestedGlides (SmoothedBiquad& eq, PendingSetting<float>& frequency, PendingSetting<float>& q,
                           PendingSetting<float>& gainDb) noexcept
{
    if (frequency.isPending())
        eq.setFrequency (frequency.apply());

    if (q.isPending())
        eq.setQ (q.apply());

    if (gainDb.isPending())
        eq.setGainDb (gainDb.apply());
}
} // namespace

void AlgorithmicReverb::advanceEqualiserGlides() noexcept
{
    startRequestedGlides (preEq, preEqFrequency, preEqQ, preEqGainDb);
    startRequestedGlides (postEq, postEqFrequency, postEqQ, postEqGainDb);
}

float AlgorithmicReverb::advanceSpread() noexcept
{
    const bool ramping = spread.isSmoothing();
    const float width = spread.getNextValue();

    if (ramping)
        applySpreadToEarlyTaps (splat (width));

    return width;
}

//==============================================================================
void AlgorithmicReverb::processStereoPiece (float* const* channels, int numSamples, int numChannels) noexcept
{
    // The whole input is copied before the first output is written, so the
    // caller's buffers can be processed in place.
    interleaveChannels (channels, workBuffer, numChannels, numSamples);

    // Made once per piece, as a Float4 array is zeroed where it is made.
    RunRamps ramps;
    SideSignals left, right;

    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (stereoRunLength(), numSamples - start);
        processStereoRun (channels, start, length, numChannels, ramps, left, right);
        start += length;
    }
}

int AlgorithmicReverb::stereoRunLength() const noexcept
{
    // While the spread ramps, the early taps' gains move on every sample.
    return ! spread.isSmoothing() && coefficientsHoldStill() ? runLength : 1;
}

int AlgorithmicReverb::monoRunLength() const noexcept
{
    // Mono does not advance the spread.
    return coefficientsHoldStill() ? runLength : 1;
}

void AlgorithmicReverb::readInputPair (int i, int numChannels, Float4* pair) const noexcept
{
    const Float4* frame = workBuffer + (size_t) i * (size_t) numChannels;

    if (numChannels == 2)
    {
        pair[0] = frame[0];
        pair[1] = frame[1];
    }
    else
    {
        downmixLayoutToStereo (frame, pair, numChannels - 1);
    }
}

void AlgorithmicReverb::processStereoRun (float* const* channels, int start, int numSamples, int numChannels,
                                          RunRamps& ramps, SideSignals& left, SideSignals& right) noexcept
{
    // Each sample's ramps are taken before its pre-delay. In a run of more
    // than one sample no ramp moves a coefficient, so the later samples'
    // steps, taken before the earlier samples reach the combs, change
    // nothing there.
    for (int i = 0; i < numSamples; ++i)
    {
        ramps.width[i] = advanceSpread();
        advanceSharedRamps (ramps, i);

        Float4 pair[2];
        readInputPair (start + i, numChannels, pair);
        processStereoFront (pair[0], pair[1], left.front[i], right.front[i]);
    }

    earlyLeft.processBlock (left.front, left.early, numSamples);
    earlyRight.processBlock (right.front, right.early, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const Float4 early = joinStereo (splat (left.early[i]), splat (right.early[i]));
        Float4 diffusedLeft, diffusedRight;
        splitStereo (diffuser.process (cascadeStereo (early, diffuser.lastOutput)), diffusedLeft, diffusedRight);

        left.startCombBank (i, combInput (left.front[i], diffusedLeft, ramps.diffusion[i]));
        right.startCombBank (i, combInput (right.front[i], diffusedRight, ramps.diffusion[i]));
    }

    processCombBank (combsLeft, modulatedLeft, left, numSamples);
    processCombBank (combsRight, modulatedRight, right, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const Float4 early = joinStereo (splat (left.early[i]), splat (right.early[i]));
        const Float4 wet = processStereoTail (left.combSum[i], right.combSum[i], early, splat (ramps.mix[i]));
        writeStereoOutput (channels, start + i, numChannels, wet, splat (ramps.width[i]));
    }
}

float AlgorithmicReverb::combInput (float front, const Float4& diffused, float diffusionAmount) noexcept
{
    const Float4 amount = splat (diffusionAmount);
    return lane0 ((one() - amount) * splat (front) + amount * diffused);
}

void AlgorithmicReverb::processCombBank (DampedCombLine* combs, ModulatedCombLine& modulated, SideSignals& side,
                                         int numSamples) noexcept
{
    // A comb depends only on its input, so each line runs through the whole
    // run on its own; every sample's sum still takes the combs in order.
    for (unsigned int j = 0; j < combPairCount; ++j)
        combs[j].processBlock (side.combInput, side.combSum, combOutputGain, combSigns, numSamples);

    modulated.processBlock (side.combInput, side.combSum, combOutputGain, combSigns, numSamples);
}

Float4 AlgorithmicReverb::processStereoTail (const Float4& sumLeft, const Float4& sumRight, const Float4& early,
                                             const Float4& mix) noexcept
{
    const Float4 late = joinStereo (hsum4 (sumLeft), hsum4 (sumRight));
    Float4 allpassLeft, allpassRight;
    splitStereo (outputAllpass.process (cascadeStereo (late, outputAllpass.lastOutput)), allpassLeft, allpassRight);

    const Float4 equalisedLate = postEq.process (joinStereo (allpassLeft, allpassRight));
    return splat (1.1f) * (equalisedLate * mix + early * point707x4() * (one() - mix));
}

void AlgorithmicReverb::writeStereoOutput (float* const* channels, int i, int numChannels,
                                           const Float4& wet, const Float4& width) noexcept
{
    const Float4 wetLeft = broadcastLane0 (wet);
    const Float4 wetRight = broadcastLane2 (wet);
    const Float4 mono = (wetLeft + wetRight) * point707x4() * (one() - width);

    if (numChannels == 2)
    {
        const Float4 out = wet * width + mono;
        channels[0][i] = lane0 (out);
        channels[1][i] = lane0 (broadcastLane2 (out));
        return;
    }

    const Float4 wetPair[2] = { wetLeft, wetRight };
    Float4 values[maxChannels];
    upmixStereoToLayout (wetPair, values, numChannels - 1);

    for (int k = 0; k < numChannels; ++k)
        channels[k][i] = lane0 (values[k] * width + mono);
}

void AlgorithmicReverb::processStereoFront (const Float4& left, const Float4& right,
                                            float& frontLeft, float& frontRight) noexcept
{
    const Float4 delayed = preDelay.process (joinStereo (left, right));
    const Float4 equalised = preEq.process (delayed);
    frontLeft = lane0 (equalised);
    frontRight = lane0 (broadcastLane2 (equalised));
}

//==============================================================================
void AlgorithmicReverb::processMono (const float* input, float* output, int numSamples) noexcept
{
    numSamples = std::max (numSamples, 0);

    if (! ready)
    {
        if (output != nullptr)
            std::fill (output, output + numSamples, 0.0f);

        return;
    }

    // The mono path has no width: its early taps are those of spread 0.
    applySpreadToEarlyTaps (zero());

    if (input == nullptr || output == nullptr)
        return;

    for (int start = 0; start < numSamples; start += workBufferSize)
        processMonoPiece (input + start, output + start, std::min (workBufferSize, numSamples - start));
}

void AlgorithmicReverb::processMonoPiece (const float* input, float* output, int numSamples) noexcept
{
    toSplats (input, workBuffer, numSamples);

    RunRamps ramps;
    SideSignals side;

    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (monoRunLength(), numSamples - start);
        processMonoRun (output, start, length, ramps, side);
        start += length;
    }
}

void AlgorithmicReverb::processMonoRun (float* output, int start, int numSamples, RunRamps& ramps,
                                        SideSignals& side) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        advanceSharedRamps (ramps, i);
        side.front[i] = lane0 (preEq.process (preDelay.process (workBuffer[start + i])));
    }

    earlyLeft.processBlock (side.front, side.early, numSamples);

    // Mono runs each allpass as one four-stage cascade: the signal enters
    // lane 3 and leaves lane 0 three samples later.
    for (int i = 0; i < numSamples; ++i)
    {
        Float4 cascade = diffuser.lastOutput;
        shiftIn (splat (side.early[i]), cascade);
        side.startCombBank (i, combInput (side.front[i], broadcastLane0 (diffuser.process (cascade)), ramps.diffusion[i]));
    }

    processCombBank (combsLeft, modulatedLeft, side, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        Float4 lateCascade = outputAllpass.lastOutput;
        shiftIn (hsum4 (side.combSum[i]), lateCascade);
        const Float4 late = broadcastLane0 (outputAllpass.process (lateCascade));
        const Float4 mix = splat (ramps.mix[i]);
        output[start + i] = lane0 ((one() - mix) * splat (side.early[i]) + mix * postEq.process (late));
    }
}
