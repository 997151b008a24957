#include "reverb/AlgorithmicReverb.h"

#include "reverb/ChannelLayouts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
constexpr int maxChannels = 8;

/** Every comb output is signed lane by lane before the sum, so the comb
    bank's sum does not build up a common colour. */
const Float4 combSigns = make (1.0f, -1.0f, 1.0f, -1.0f);

/** ceil (rate x seconds) frames, or 0 for a rate that gives no usable line. */
int lengthInFrames (float rate, float seconds) noexcept
{
    const float frames = std::ceil (rate * seconds);
    return (frames >= 1.0f && frames < 1.0e8f) ? (int) frames : 0;
}

void writeSilence (float* const* channels, int numSamples, int numChannels) noexcept
{
    if (channels == nullptr)
        return;

    for (int k = 0; k < numChannels; ++k)
        if (channels[k] != nullptr)
            std::fill (channels[k], channels[k] + numSamples, 0.0f);
}
} // namespace

AlgorithmicReverb::AlgorithmicReverb (float preDelayMsValue, float decaySeconds, float dampingHz,
                                      float spreadAmount, float modRateHz)
    : preDelayMs (preDelayMsValue),
      decayTime (decaySeconds),
      damping (dampingHz),
      spread (spreadAmount),
      modulationRate (modRateHz),
      workBuffer (allocateFloat4 (workBufferSize))
{
}

AlgorithmicReverb::~AlgorithmicReverb()
{
    if (workBuffer != nullptr)
        releaseAligned (workBuffer);

    roomTables.release();
}

//==============================================================================
void AlgorithmicReverb::setPreDelay (float ms) noexcept { preDelayMs.setTarget (ms); }
void AlgorithmicReverb::setDecayTime (float seconds) noexcept { decayTime.setTarget (seconds); }
void AlgorithmicReverb::setDamping (float hz) noexcept { damping.setTarget (hz); }
void AlgorithmicReverb::setDiffusion (float amount) noexcept { diffusion.setTarget (amount); }
void AlgorithmicReverb::setSpread (float amount) noexcept { spread.setTarget (amount); }
void AlgorithmicReverb::setModulationRate (float hz) noexcept { modulationRate.setTarget (hz); }
void AlgorithmicReverb::setModulationDepth (float amount) noexcept { modulationDepth.setTarget (amount); }
void AlgorithmicReverb::setEarlyLateMix (float mix) noexcept { earlyLateMix.setTarget (mix); }

void AlgorithmicReverb::setReverbType (RoomType type) noexcept
{
    if (type >= roomTypeOne && type < numRoomTypes)
        reverbType.value = type;
}

namespace
{
void requestEq (bool& bypassRequest, PendingSetting<int>& typeSetting, PendingSetting<float>& frequencySetting,
                PendingSetting<float>& qSetting, PendingSetting<float>& gainSetting,
                bool bypassed, EqFilterType type, float frequency, float q, float gainDb) noexcept
{
    bypassRequest = bypassed;
    typeSetting.value = type;
    frequencySetting.value = frequency;
    qSetting.value = q;
    gainSetting.value = gainDb;
}
} // namespace

void AlgorithmicReverb::setPreEq (bool bypassed, EqFilterType type, float frequency, float q, float gainDb) noexcept
{
    requestEq (preEqBypassed, preEqType, preEqFrequency, preEqQ, preEqGainDb, bypassed, type, frequency, q, gainDb);
}

void AlgorithmicReverb::setPostEq (bool bypassed, EqFilterType type, float frequency, float q, float gainDb) noexcept
{
    requestEq (postEqBypassed, postEqType, postEqFrequency, postEqQ, postEqGainDb, bypassed, type, frequency, q, gainDb);
}

//==============================================================================
void AlgorithmicReverb::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    sampleRateSplat = splat (newSampleRate);

    roomTables.buildAll (sampleRateSplat);

    preDelay.setSize (lengthInFrames (newSampleRate, 0.31f));
    const Float4 delay = preDelayInSamples();
    preDelay.zeroDelay = isZero4 (delay);
    preDelay.tapDelays[0] = delay;
    preDelay.tapDelays[1] = delay;
    preDelay.tapGains[preDelay.activeTap] = one();
    preDelay.tapGains[1 - preDelay.activeTap] = zero();

    earlyLeft.setSize (lengthInFrames (newSampleRate, 0.08f));
    earlyRight.setSize (lengthInFrames (newSampleRate, 0.08f));
    diffuser.line.setSize (lengthInFrames (newSampleRate, 0.1f));

    for (int j = 0; j < maxCombPairs; ++j)
    {
        for (auto* comb : { &combsLeft[j], &combsRight[j] })
        {
            comb->setSize (lengthInFrames (newSampleRate, 0.196f));
            comb->sampleRate = sampleRateSplat;
        }
    }

    for (auto* comb : { &modulatedLeft, &modulatedRight })
    {
        comb->setSize (lengthInFrames (newSampleRate, 0.5f));
        comb->sampleRate = sampleRateSplat;
    }

    applyModulationDepth (splat (newSampleRate * 0.015f));
    applyModulationRate (modulationRate.getNextValue4());

    outputAllpass.line.setSize (lengthInFrames (newSampleRate, 0.1f));
    outputAllpass.line.setDelay (sampleRateSplat * make (0.00938f, 0.011f, 0.00938f, 0.011f));
    outputAllpass.coefficients = make (-0.6f, 0.6f, -0.6f, 0.6f);

    preEq.sampleRate = sampleRateSplat;
    postEq.sampleRate = sampleRateSplat;

    ready = roomTables.built && linesHaveMemory();

    if (! ready)
        return;

    selectRoom (reverbType.value);
    applyAllSettings();
}

bool AlgorithmicReverb::linesHaveMemory() const noexcept
{
    if (workBuffer == nullptr || preDelay.buffer == nullptr || earlyLeft.buffer == nullptr
        || earlyRight.buffer == nullptr || diffuser.line.buffer == nullptr
        || outputAllpass.line.buffer == nullptr)
        return false;

    for (int j = 0; j < maxCombPairs; ++j)
        if (combsLeft[j].buffer == nullptr || combsRight[j].buffer == nullptr)
            return false;

    for (auto* comb : { &modulatedLeft, &modulatedRight })
        if (comb->buffer == nullptr || comb->lfo.table == nullptr)
            return false;

    return true;
}

void AlgorithmicReverb::reset() noexcept
{
    preDelay.clear();
    earlyLeft.clear();
    earlyRight.clear();
    diffuser.clear();

    forEachCombLine ([] (DampedCombLine& comb)
    {
        comb.lowpassState = zero();
        comb.clear();
    });

    outputAllpass.clear();
    preEq.reset();
    postEq.reset();
}

template <typename Apply>
void AlgorithmicReverb::forEachCombLine (Apply&& apply) noexcept
{
    // All five pairs, whatever the room uses, so a pair that comes back into
    // use after a room change has settings that match the others.
    for (int j = 0; j < maxCombPairs; ++j)
    {
        apply (combsLeft[j]);
        apply (combsRight[j]);
    }

    apply (modulatedLeft);
    apply (modulatedRight);
}

//==============================================================================
void AlgorithmicReverb::applyDecay (Float4 seconds) noexcept
{
    const Float4 shortest = splat (0.001f);
    selectIfLess (seconds, seconds, shortest, shortest);
    forEachCombLine ([&seconds] (DampedCombLine& comb) { comb.setDecayTime (seconds); });
}

void AlgorithmicReverb::applyDamping (Float4 hz) noexcept
{
    forEachCombLine ([&hz] (DampedCombLine& comb) { comb.setDampingFrequency (hz); });
}

void AlgorithmicReverb::applyModulationRate (Float4 hz) noexcept
{
    // Slightly different rates per lane and side keep the eight taps from
    // moving together.
    const Float4 tableLength = splat ((float) SineTableLfo::tableLength);
    modulatedLeft.lfo.increment = (hz + make (-0.02f, -0.01f, 0.0f, 0.01f)) * tableLength / modulatedLeft.sampleRate;
    modulatedRight.lfo.increment = (hz + make (0.01f, 0.0f, -0.01f, -0.02f)) * tableLength / modulatedRight.sampleRate;
}

void AlgorithmicReverb::applyModulationDepth (Float4 samples) noexcept
{
    modulatedLeft.depth = samples + make (-0.05f, -0.03f, 0.0f, -0.02f);
    modulatedRight.depth = samples + make (-0.02f, 0.0f, -0.03f, -0.05f);
}

void AlgorithmicReverb::applyAllSettings() noexcept
{
    preDelay.startCrossfade (preDelayInSamples());
    applyDecay (decayTime.getNextValue4());
    applyDamping (damping.getNextValue4());
    applyModulationRate (modulationRate.getNextValue4());
    applyModulationDepth (modulationDepth.getNextValue4() * sampleRateSplat * splat (0.015f));
}

Float4 AlgorithmicReverb::preDelayInSamples() const noexcept
{
    return splat (preDelayMs.target / 1000.0f * sampleRate);
}

//==============================================================================
void AlgorithmicReverb::selectRoom (int room) noexcept
{
    if (room < roomTypeOne || room >= numRoomTypes || ! roomTables.built)
        return;

    roomTables.currentRoom = room;
    const auto& tables = roomTables.rooms[room];

    const int n = (int) std::min<uint64_t> (tables.early.rows / 2, MultiTapDelay::maxTapRows);
    earlyLeft.tapRows = n;
    earlyRight.tapRows = n;

    for (int i = 0; i < n; ++i)
    {
        earlyLeft.tapDelays[i] = tables.early.delays[i];
        earlyRight.tapDelays[i] = tables.early.delays[i];
        earlyLeft.tapGains[i] = tables.early.gains[i];
        earlyRight.tapGains[i] = tables.early.gains[n + i];
    }

    applySpreadToEarlyTaps (splat (spread.current));

    diffuser.line.setDelay (tables.diffuser.delays[0]);
    diffuser.coefficients = tables.diffuser.coefs[0];

    combPairCount = (unsigned int) std::min<uint64_t> (tables.combs.rows / 2, maxCombPairs);

    for (unsigned int i = 0; i < combPairCount; ++i)
    {
        combsLeft[i].setDelay (tables.combs.delays[i]);
        combsRight[i].setDelay (tables.combs.delays[combPairCount + i]);
    }

    combOutputGain = tables.combs.scale;
    modulatedLeft.setDelay (tables.modulated.delays[0]);
    modulatedRight.setDelay (tables.modulated.delays[0]);

    applyDecay (splat (decayTime.current));
    reset();
}

void AlgorithmicReverb::applySpreadToEarlyTaps (Float4 spreadAmount) noexcept
{
    if (! roomTables.built)
        return;

    const auto& early = roomTables.rooms[roomTables.currentRoom].early;
    const int n = (int) std::min<uint64_t> (early.rows / 2, MultiTapDelay::maxTapRows);
    const Float4 unspread = one() - spreadAmount;

    for (int i = 0; i < n; ++i)
    {
        const Float4 decibels = early.spreadDb[n + i] * spreadAmount + unspread;
        earlyLeft.tapGains[i] = early.gains[n + i] * decibelsToGain4 (decibels);
    }
}

//==============================================================================
void AlgorithmicReverb::applyBlockStartChanges() noexcept
{
    if (reverbType.isPending())
        selectRoom (reverbType.apply());

    startPendingPreDelayFade();

    if (preEqType.isPending())
        preEq.setType (preEqType.apply());

    if (postEqType.isPending())
        postEq.setType (postEqType.apply());

    if (preEqBypassed != preEq.bypassed)
        preEq.setBypassed (preEqBypassed);

    if (postEqBypassed != postEq.bypassed)
        postEq.setBypassed (postEqBypassed);
}

void AlgorithmicReverb::startPendingPreDelayFade() noexcept
{
    // A change that arrives during a crossfade waits for it to end, so the
    // gains never jump.
    if (! preDelayMs.isSmoothing() || preDelay.fadeRemaining > 0)
        return;

    preDelayMs.snapToTarget();
    preDelay.startCrossfade (preDelayInSamples());
}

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

void AlgorithmicReverb::advanceEqualiserGlides() noexcept
{
    if (preEqFrequency.isPending())
        preEq.setFrequency (preEqFrequency.apply());

    if (preEqQ.isPending())
        preEq.setQ (preEqQ.apply());

    if (preEqGainDb.isPending())
        preEq.setGainDb (preEqGainDb.apply());

    if (postEqFrequency.isPending())
        postEq.setFrequency (postEqFrequency.apply());

    if (postEqQ.isPending())
        postEq.setQ (postEqQ.apply());

    if (postEqGainDb.isPending())
        postEq.setGainDb (postEqGainDb.apply());
}

//==============================================================================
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

void AlgorithmicReverb::processStereoPiece (float* const* channels, int numSamples, int numChannels) noexcept
{
    // The whole input is copied before the first output is written, so the
    // caller's buffers can be processed in place.
    interleaveChannels (channels, workBuffer, numChannels, numSamples);

    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (stereoRunLength(), numSamples - start);
        processStereoRun (channels, start, length, numChannels);
        start += length;
    }
}

int AlgorithmicReverb::stereoRunLength() const noexcept
{
    // While the spread ramps, the early taps' gains move on every sample.
    return spread.isSmoothing() ? 1 : sharedRunLength();
}

int AlgorithmicReverb::sharedRunLength() const noexcept
{
    // While the decay, damping or modulation ramp, the combs' coefficients
    // move on every sample, and a NaN equaliser request restarts a glide on
    // every sample: runs of one sample then keep each step in its place.
    const bool coefficientsHoldStill = ! decayTime.isSmoothing() && ! damping.isSmoothing()
                                    && ! modulationRate.isSmoothing() && ! modulationDepth.isSmoothing()
                                    && equaliserRequestsSettle();
    return coefficientsHoldStill ? runLength : 1;
}

bool AlgorithmicReverb::equaliserRequestsSettle() const noexcept
{
    for (const auto* setting : { &preEqFrequency, &preEqQ, &preEqGainDb, &postEqFrequency, &postEqQ, &postEqGainDb })
        if (setting->value != setting->value)
            return false;

    return true;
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

void AlgorithmicReverb::processStereoRun (float* const* channels, int start, int numSamples, int numChannels) noexcept
{
    RunRamps ramps;
    SideSignals left, right;
    float width[runLength];

    // Each sample's ramps are taken before its pre-delay. In a run of more
    // than one sample no ramp moves a coefficient, so the later samples'
    // steps, taken before the earlier samples reach the combs, change
    // nothing there.
    for (int i = 0; i < numSamples; ++i)
    {
        width[i] = advanceSpread();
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

        left.combInput[i] = combInput (left.front[i], diffusedLeft, ramps.diffusion[i]);
        right.combInput[i] = combInput (right.front[i], diffusedRight, ramps.diffusion[i]);
    }

    processCombBank (combsLeft, modulatedLeft, left, numSamples);
    processCombBank (combsRight, modulatedRight, right, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const Float4 early = joinStereo (splat (left.early[i]), splat (right.early[i]));
        const Float4 wet = processStereoTail (left.combSum[i], right.combSum[i], early, splat (ramps.mix[i]));
        writeStereoOutput (channels, start + i, numChannels, wet, splat (width[i]));
    }
}

float AlgorithmicReverb::advanceSpread() noexcept
{
    const bool ramping = spread.isSmoothing();
    const float width = spread.getNextValue();

    if (ramping)
        applySpreadToEarlyTaps (splat (width));

    return width;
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
    std::fill (side.combSum, side.combSum + numSamples, zero());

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

    // Mono does not advance the spread, so only the shared ramps cut runs.
    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (sharedRunLength(), numSamples - start);
        processMonoRun (output, start, length);
        start += length;
    }
}

void AlgorithmicReverb::processMonoRun (float* output, int start, int numSamples) noexcept
{
    RunRamps ramps;
    SideSignals side;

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
        side.combInput[i] = combInput (side.front[i], broadcastLane0 (diffuser.process (cascade)), ramps.diffusion[i]);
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
