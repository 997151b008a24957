#pragma once

#include <vector>

// The interface's effect record (declared by pluginterfaces/vst2.x/aeffect.h).
struct AEffect;

/** Output channels of the guards' own, standing in for the host's outputs
    that are null or repeat an earlier one.

    Hosts hand over such outputs for channels they do not want. The
    framework's wrapper then makes channels of its own, sized for twice the
    block size the host announced, and a longer block (which hosts do send)
    writes past their end. Given a distinct array for every output, the
    wrapper writes into those and nothing else; the host's array then gets
    what the wrapper would have copied back, and a null output gets
    nothing. A block longer than the spare channels plays in pieces that
    fit them; such a block's MIDI all reaches the first piece. */
class SpareOutputs
{
public:
    /** The longest piece: a long host block, 32 KB a channel. */
    static constexpr int framesPerPiece = 8192;

    using Process = void (*) (AEffect*, float**, float**, int);

    /** Room for every output of an effect with these counts; allocates, so
        never on the audio thread. */
    SpareOutputs (int numInputs, int numOutputs);

    /** True when one of the first channelsInUse outputs (the ones the
        effect plays into: fewer than it has, once the host has asked for a
        mono layout) is null or the same array as an earlier one. */
    bool areNeeded (float* const* outputs, int channelsInUse) const noexcept;

    /** Calls wrapperProcess over the block, in pieces of at most framesPerPiece
        frames, with a distinct array for every output in use; at least once,
        so that an empty block still hands the wrapper its MIDI. Allocates
        nothing. */
    void process (AEffect* effect, Process wrapperProcess, float** inputs, float** outputs, int numFrames,
                  int channelsInUse) noexcept;

private:
    static bool isHostsOwn (float* const* outputs, int channel) noexcept;
    float* spareChannel (int channel) noexcept;

    int numInputs = 0, numOutputs = 0;
    std::vector<float> samples;
    std::vector<float*> pieceInputs, pieceOutputs;
};
