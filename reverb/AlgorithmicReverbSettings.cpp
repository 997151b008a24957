/*
 * Turns the reverb's settings into tap delays, gains and oscillator steps, and decides when a
 * change may reach the lines. Setters only leave a target in a ramp or a value in a request; the
 * block start picks up some of these, and the per-sample ramps in process call the apply functions
 * for the rest. Nothing sounds until prepare has set the rate, built the room tables and sized the
 * lines, in that order, and then chosen a room and applied the settings. The two tests at the end
 * tell process whether it may work in long runs.
 */
#include "reverb/AlgorithmicReverb.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

// The settings half of the engine: construction and preparation, the
// setters, the operations that turn settings into line coefficients, the
// rooms, and how requests reach the lines at a block start.

namespace
{
/** ceil (rate x seconds) frames, or 0 for a rate that gives no usable line. */
int lengthInFrames (float rate, float seconds) noexcept
{
    // Rounded up so that the line holds at least the time asked for: 44100 x 0.196 is 8643.6,
    // which gives 8644 frames.
    const float frames = std::ceil (rate * seconds);
    // A NaN fails the comparisons and gives 0 as well; the upper bound keeps the cast to int in
    // range.
    return (frames >= 1.0f && frames < 1.0e8f) ? (int) frames : 0;
}
} // namespace

// The work buffer's size does not depend on the rate, so it is allocated once here. A failed
// allocation shows up only in prepare, where linesHaveMemory finds the null pointer and ready
// stays false.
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
    // A rejected type leaves the earlier request standing.
    if (type >= roomTypeOne && type < numRoomTypes)
        reverbType.value = type;
}

namespace
{
// Type and bypass wait for applyBlockStartChanges, while frequency, Q and gain are picked up by
// advanceEqualiserGlides on the next sample. The bypass is a plain flag, compared with the
// filter's own to see whether it changed.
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
    // Set before anything else, since preDelayInSamples reads it below.
    sampleRate = newSampleRate;
    sampleRateSplat = splat (newSampleRate);

    roomTables.buildAll (sampleRateSplat);

    preDelay.setSize (lengthInFrames (newSampleRate, 0.31f));
    const Float4 delay = preDelayInSamples();
    preDelay.zeroDelay = isZero4 (delay);
    // Both taps get the same delay and the active one the whole gain, so the line starts at the
    // requested delay with no fade from an older one.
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
    // Lanes 0 and 1 match lanes 2 and 3, so the left and right halves of the stereo chain pass
    // through equal delays. At 48000 Hz they are about 450.24 and 528 samples.
    outputAllpass.line.setDelay (sampleRateSplat * make (0.00938f, 0.011f, 0.00938f, 0.011f));
    outputAllpass.coefficients = make (-0.6f, 0.6f, -0.6f, 0.6f);

    preEq.sampleRate = sampleRateSplat;
    postEq.sampleRate = sampleRateSplat;

    // Judged only after every allocation has been tried. When it is false, the room and settings
    // are left alone and process writes silence.
    ready = roomTables.built && linesHaveMemory();

    if (! ready)
        return;

    // The room comes first because it sets the delays and clears the lines; applyAllSettings then
    // adds the damping and modulation, which selectRoom does not set.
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
        // The filter's memory is zeroed along with the delay line, or a remnant of the old tail
        // would be fed into the cleared comb.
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
    // Decay times below a millisecond are raised to it, lane by lane. The argument is a copy, so
    // the caller's ramp value stays as it was.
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
    // The increment is in table steps per sample, one pass through the table being one cycle. For
    // 1 Hz the left lanes run at 0.98, 0.99, 1.00 and 1.01 Hz. The lines' sampleRate must already
    // be set, as it is the divisor.
    modulatedLeft.lfo.increment = (hz + make (-0.02f, -0.01f, 0.0f, 0.01f)) * tableLength / modulatedLeft.sampleRate;
    modulatedRight.lfo.increment = (hz + make (0.01f, 0.0f, -0.01f, -0.02f)) * tableLength / modulatedRight.sampleRate;
}

void AlgorithmicReverb::applyModulationDepth (Float4 samples) noexcept
{
    // The offsets are fractions of a sample. A depth setting of 0.25 at 48000 Hz arrives as 180
    // samples, so the left lanes get 179.95, 179.97, 180 and 179.98.
    modulatedLeft.depth = samples + make (-0.05f, -0.03f, 0.0f, -0.02f);
    modulatedRight.depth = samples + make (-0.02f, 0.0f, -0.03f, -0.05f);
}

// Takes one step of each ramp it reads; process takes the remaining steps. Spread is missing
// because selectRoom applies it, and diffusion and mix because they are read as plain values for
// each sample and set no coefficient.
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
    // Uses the target, not the ramp's current value, because the pre-delay crossfades to a new
    // time and does not glide. 20 ms at 48000 Hz is 960 samples.
    return splat (preDelayMs.target / 1000.0f * sampleRate);
}

//==============================================================================
void AlgorithmicReverb::selectRoom (int room) noexcept
{
    if (room < roomTypeOne || room >= numRoomTypes || ! roomTables.built)
        return;

    // Must be set before applySpreadToEarlyTaps below, which looks up its table through it.
    roomTables.currentRoom = room;
    const auto& tables = roomTables.rooms[room];

    // The table's first half of rows belongs to the left side and the second half to the right,
    // hence the gains at n + i. Both sides share the delays of the first half.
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

    // With 8 rows there are 4 pairs: rows 0 to 3 go to the left combs and 4 to 7 to the right.
    // processCombBank runs only this many pairs.
    combPairCount = (unsigned int) std::min<uint64_t> (tables.combs.rows / 2, maxCombPairs);

    for (unsigned int i = 0; i < combPairCount; ++i)
    {
        combsLeft[i].setDelay (tables.combs.delays[i]);
        combsRight[i].setDelay (tables.combs.delays[combPairCount + i]);
    }

    combOutputGain = tables.combs.scale;
    // Both sides share one base delay; their differing modulation rates and depths keep them
    // apart.
    modulatedLeft.setDelay (tables.modulated.delays[0]);
    modulatedRight.setDelay (tables.modulated.delays[0]);

    // Applied again because the feedback gain for a given decay time depends on the loop's length,
    // which has just changed. Reading current leaves the ramp where it is.
    applyDecay (splat (decayTime.current));
    reset();
}

// Only the left taps move; the right ones keep the gains selectRoom gave them. Each call starts
// from the table's right-hand gains, not from the last result, so repeated calls while the spread
// ramps do not compound.
void AlgorithmicReverb::applySpreadToEarlyTaps (Float4 spreadAmount) noexcept
{
    if (! roomTables.built)
        return;

    const auto& early = roomTables.rooms[roomTables.currentRoom].early;
    const int n = (int) std::min<uint64_t> (early.rows / 2, MultiTapDelay::maxTapRows);
    const Float4 unspread = one() - spreadAmount;

    for (int i = 0; i < n; ++i)
    {
        // A blend in decibels: a table value of -6 at spread 0.5 gives -3 + 0.5 = -2.5.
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

    // The ramp is never stepped; its smoothing state only marks a change as waiting, and snapping
    // clears that mark. If 20 ms and then 50 ms are asked for during a fade, only 50 gets a fade
    // of its own.
    preDelayMs.snapToTarget();
    preDelay.startCrossfade (preDelayInSamples());
}

// Diffusion and mix are not tested, since RunRamps records them for each sample; the spread is
// tested by stereoRunLength, as mono does not use it.
bool AlgorithmicReverb::coefficientsHoldStill() const noexcept
{
    return ! decayTime.isSmoothing() && ! damping.isSmoothing() && ! modulationRate.isSmoothing()
        && ! modulationDepth.isSmoothing() && equaliserRequestsSettle();
}

// An ordinary request is taken on a run's first sample, before either equaliser processes it, so
// it needs no short run. A NaN, the one value unequal to itself, would be taken again on each
// sample, and in a long run the post-equaliser would receive all those calls before its first
// sample.
bool AlgorithmicReverb::equaliserRequestsSettle() const noexcept
{
    for (const auto* setting : { &preEqFrequency, &preEqQ, &preEqGainDb, &postEqFrequency, &postEqQ, &postEqGainDb })
        if (setting->value != setting->value)
            return false;

    return true;
}
