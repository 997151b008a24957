/*
 * Hands out const references to the engine's private members, so a check can drive an engine
 * through its public calls and then look at what arrived inside. This works only while the engine
 * names this class a friend. The object holds one reference and no state of its own, so what the
 * returned references show moves on as the engine runs, and nothing here locks against that.
 */
#pragma once

#include "reverb/AlgorithmicReverb.h"

/** Read-only access to an engine's lines, rooms, ramps and requests, which
    it keeps private: for checks of what its settings reach. Nothing on the
    audio path uses it. */
class ReverbInspector
{
public:
    // Keeps a reference, not a copy: the engine must outlive the inspector and the references
    // taken from it. A temporary engine would bind here too and be gone by the next statement.
    explicit ReverbInspector (const AlgorithmicReverb& engine) noexcept : reverb (engine) {}

    // The lines and equalisers.
    const CrossfadeDelay& preDelay() const noexcept { return reverb.preDelay; }
    const MultiTapDelay& earlyLeft() const noexcept { return reverb.earlyLeft; }
    const MultiTapDelay& earlyRight() const noexcept { return reverb.earlyRight; }
    const AllpassLine& diffuser() const noexcept { return reverb.diffuser; }
    const AllpassLine& outputAllpass() const noexcept { return reverb.outputAllpass; }
    // pair counts from 0 and goes straight into the engine's array without a range check, so the
    // caller keeps it in range.
    const DampedCombLine& combLeft (int pair) const noexcept { return reverb.combsLeft[pair]; }
    const DampedCombLine& combRight (int pair) const noexcept { return reverb.combsRight[pair]; }
    const ModulatedCombLine& modulatedLeft() const noexcept { return reverb.modulatedLeft; }
    const ModulatedCombLine& modulatedRight() const noexcept { return reverb.modulatedRight; }
    const SmoothedBiquad& preEq() const noexcept { return reverb.preEq; }
    const SmoothedBiquad& postEq() const noexcept { return reverb.postEq; }

    // The rooms and the one in use.
    const RoomTables& roomTables() const noexcept { return reverb.roomTables; }
    unsigned int combPairCount() const noexcept { return reverb.combPairCount; }
    // Returned by value, like the pair count and the bypass flags: a snapshot that does not follow
    // later changes.
    Float4 combOutputGain() const noexcept { return reverb.combOutputGain; }

    // The ramps and the requests that wait.
    const SmoothedValue4& preDelayMs() const noexcept { return reverb.preDelayMs; }
    const SmoothedValue4& decayTime() const noexcept { return reverb.decayTime; }
    const SmoothedValue4& damping() const noexcept { return reverb.damping; }
    const SmoothedValue4& spread() const noexcept { return reverb.spread; }
    const SmoothedValue4& modulationRate() const noexcept { return reverb.modulationRate; }
    const SmoothedValue4& modulationDepth() const noexcept { return reverb.modulationDepth; }
    const SmoothedValue4& diffusion() const noexcept { return reverb.diffusion; }
    const SmoothedValue4& earlyLateMix() const noexcept { return reverb.earlyLateMix; }
    // isPending on one of these tells whether the latest request still differs from the value last
    // applied. A check can't apply the request from here, as apply is not const.
    const PendingSetting<float>& preEqFrequency() const noexcept { return reverb.preEqFrequency; }
    const PendingSetting<float>& preEqQ() const noexcept { return reverb.preEqQ; }
    const PendingSetting<float>& preEqGainDb() const noexcept { return reverb.preEqGainDb; }
    const PendingSetting<float>& postEqFrequency() const noexcept { return reverb.postEqFrequency; }
    const PendingSetting<float>& postEqQ() const noexcept { return reverb.postEqQ; }
    const PendingSetting<float>& postEqGainDb() const noexcept { return reverb.postEqGainDb; }
    const PendingSetting<int>& preEqType() const noexcept { return reverb.preEqType; }
    const PendingSetting<int>& postEqType() const noexcept { return reverb.postEqType; }
    const PendingSetting<int>& reverbType() const noexcept { return reverb.reverbType; }
    bool preEqBypassed() const noexcept { return reverb.preEqBypassed; }
    bool postEqBypassed() const noexcept { return reverb.postEqBypassed; }

private:
    // A reference member rules out assigning one inspector to another; make a new one for another
    // engine.
    const AlgorithmicReverb& reverb;
};
