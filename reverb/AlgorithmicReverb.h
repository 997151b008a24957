#pragma once

#include "core/kit/SmoothedValue4.h"
#include "reverb/AllpassLine.h"
#include "reverb/CrossfadeDelay.h"
#include "reverb/DampedCombLine.h"
#include "reverb/ModulatedCombLine.h"
#include "reverb/MultiTapDelay.h"
#include "reverb/PendingSetting.h"
#include "reverb/RoomTables.h"
#include "reverb/SmoothedBiquad.h"

/** The plug-in's own stereo algorithmic reverb, fully wet: a crossfading
    pre-delay, a pre-equaliser, early reflections of three room types, a
    diffuser, a bank of damped and modulated combs, an output allpass and a
    post-equaliser, all on four-lane vectors.

    Setters only write requests: the audio thread takes a room, pre-delay,
    equaliser type or bypass change at the next block start and ramps every
    other setting over 256 samples from the next sample on. Setters must not
    run while process runs.
*/
class AlgorithmicReverb
{
public:
    /** Frames times channels the work buffer holds; longer blocks are
        processed in pieces, which gives the same output, since no state
        depends on where a piece starts. */
    static constexpr int workBufferSize = 8192;
    static constexpr int maxCombPairs = 5;

    AlgorithmicReverb (float preDelayMs, float decaySeconds, float dampingHz, float spread, float modRateHz);
    ~AlgorithmicReverb();

    AlgorithmicReverb (const AlgorithmicReverb&) = delete;
    AlgorithmicReverb& operator= (const AlgorithmicReverb&) = delete;

    /** Sizes every line for the rate, rebuilds the rooms and clears the tail. */
    void prepare (float newSampleRate);

    /** Clears every line and filter; settings and ramps are kept. */
    void reset() noexcept;

    /** Replaces the channels' samples with the reverb's wet output. One
        channel takes the mono path; 2, 4, 5, 6 and 8 channels run the stereo
        chain through their layout. Any other count, an engine not prepared
        or one whose memory could not be allocated writes silence. */
    void process (float** channels, int numSamples, int numChannels) noexcept;

    /** The mono path: input and output may be the same buffer. */
    void processMono (const float* input, float* output, int numSamples) noexcept;

    /** True once prepare has given every line and table its memory. */
    bool isReady() const noexcept { return ready; }

    void setPreDelay (float ms) noexcept;
    void setDecayTime (float seconds) noexcept;
    void setDamping (float hz) noexcept;
    void setDiffusion (float amount) noexcept;
    void setSpread (float amount) noexcept;
    void setModulationRate (float hz) noexcept;
    void setModulationDepth (float amount) noexcept;
    void setEarlyLateMix (float mix) noexcept;
    /** A type outside the three rooms is ignored. */
    void setReverbType (RoomType type) noexcept;
    void setPreEq (bool bypassed, EqFilterType type, float frequency, float q, float gainDb) noexcept;
    void setPostEq (bool bypassed, EqFilterType type, float frequency, float q, float gainDb) noexcept;

    void applyDecay (Float4 seconds) noexcept;
    void applyDamping (Float4 hz) noexcept;
    void applyModulationRate (Float4 hz) noexcept;
    void applyModulationDepth (Float4 samples) noexcept;
    void applyAllSettings() noexcept;

    /** Puts a room's tables into the lines and clears the reverb; a room
        outside the three is ignored. */
    void selectRoom (int room) noexcept;
    void applySpreadToEarlyTaps (Float4 spreadAmount) noexcept;

    /** The rate of the last prepare; 0 before the first. The processor
        prepares again only when its own rate differs. */
    float sampleRate = 0.0f;

private:
    // The lines, ramps and requests are the engine's own; ReverbInspector
    // reads them for checks of what the settings reach.
    friend class ReverbInspector;

    Float4 sampleRateSplat;

    MultiTapDelay earlyLeft, earlyRight;
    CrossfadeDelay preDelay;
    AllpassLine diffuser;
    AllpassLine outputAllpass;
    unsigned int combPairCount = maxCombPairs;
    DampedCombLine combsLeft[maxCombPairs], combsRight[maxCombPairs];
    ModulatedCombLine modulatedLeft, modulatedRight;
    SmoothedBiquad preEq, postEq;

    SmoothedValue4 preDelayMs;
    SmoothedValue4 decayTime;
    SmoothedValue4 damping;
    SmoothedValue4 spread;
    SmoothedValue4 modulationRate;
    SmoothedValue4 modulationDepth { 0.25f };
    SmoothedValue4 diffusion { 1.0f };
    SmoothedValue4 earlyLateMix { 0.5f };

    PendingSetting<float> preEqFrequency { 1000.0f, 1000.0f }, preEqQ { 0.1f, 0.1f }, preEqGainDb { 0.0f, 0.0f };
    PendingSetting<float> postEqFrequency { 1000.0f, 1000.0f }, postEqQ { 0.1f, 0.1f }, postEqGainDb { 0.0f, 0.0f };
    PendingSetting<int> preEqType { peakEq, peakEq }, postEqType { peakEq, peakEq };
    PendingSetting<int> reverbType { roomTypeOne, roomTypeOne };
    bool preEqBypassed = false, postEqBypassed = false;

    /** A piece's input, one element per sample and channel; null when its
        allocation failed. */
    Float4* workBuffer = nullptr;
    Float4 combOutputGain;
    RoomTables roomTables;

    /** Samples the chain runs stage by stage, each line through the whole
        run in turn; one sample while a ramp moves coefficients. */
    static constexpr int runLength = 256;

    /** The ramps' values for each sample of a run; mono has no width. */
    struct RunRamps
    {
        float mix[runLength], diffusion[runLength], width[runLength];
    };

    /** One side's signals between the stages of a run. */
    struct SideSignals
    {
        /** Sample i's comb input, with a sum that no comb has added to yet. */
        void startCombBank (int i, float input) noexcept
        {
            combInput[i] = input;
            combSum[i] = zero();
        }

        float front[runLength], early[runLength], combInput[runLength];
        Float4 combSum[runLength];
    };

    void applyBlockStartChanges() noexcept;
    void startPendingPreDelayFade() noexcept;
    Float4 preDelayInSamples() const noexcept;
    bool linesHaveMemory() const noexcept;

    /** The spread's next value; while it ramps the early taps follow it. */
    float advanceSpread() noexcept;

    /** Steps the ramps both paths share and records sample i's mix and
        diffusion; the coefficient ramps reach the combs and equalisers. */
    void advanceSharedRamps (RunRamps& ramps, int i) noexcept;
    void advanceEqualiserGlides() noexcept;

    /** The longest run that keeps every ramp step in its place: runLength
        while nothing moves the coefficients, else 1. The stereo chain also
        runs single samples while the spread moves the early taps. */
    int stereoRunLength() const noexcept;
    int monoRunLength() const noexcept;

    /** True while no ramp or equaliser request changes the combs' or the
        equalisers' coefficients from one sample to the next. */
    bool coefficientsHoldStill() const noexcept;

    /** True when no equaliser request would stay pending once applied (a NaN
        request is taken again on every sample). */
    bool equaliserRequestsSettle() const noexcept;

    void processStereoPiece (float* const* channels, int numSamples, int numChannels) noexcept;
    void processMonoPiece (const float* input, float* output, int numSamples) noexcept;

    /** numSamples samples from start on, stage by stage, with the piece's
        scratch for the signals between the stages. */
    void processStereoRun (float* const* channels, int start, int numSamples, int numChannels, RunRamps& ramps,
                           SideSignals& left, SideSignals& right) noexcept;
    void processMonoRun (float* output, int start, int numSamples, RunRamps& ramps, SideSignals& side) noexcept;

    /** The stereo pair of frame i of the work buffer. */
    void readInputPair (int i, int numChannels, Float4* pair) const noexcept;

    /** The chain's start: the pre-delay and the pre-equaliser, whose
        output's sides it returns. */
    void processStereoFront (const Float4& left, const Float4& right, float& frontLeft, float& frontRight) noexcept;

    /** The combs' input: the front signal crossfaded into the diffuser's. */
    static float combInput (float front, const Float4& diffused, float diffusionAmount) noexcept;

    /** One side's comb bank through a run: each sample's signed comb
        outputs are added to the sum that startCombBank began. */
    void processCombBank (DampedCombLine* combs, ModulatedCombLine& modulated, SideSignals& side, int numSamples) noexcept;

    /** The chain after the comb bank: the late pair through the output
        allpass and the post-equaliser, mixed with the early pair. */
    Float4 processStereoTail (const Float4& sumLeft, const Float4& sumRight, const Float4& early, const Float4& mix) noexcept;

    /** One output sample of a stereo piece from the wet pair. */
    void writeStereoOutput (float* const* channels, int i, int numChannels, const Float4& wet, const Float4& width) noexcept;

    template <typename CombLine>
    void forEachCombLine (CombLine&& apply) noexcept;

    bool ready = false;

    // The last block took the mono path, which sets the early taps for no
    // spread.
    bool lastBlockWasMono = false;
};
