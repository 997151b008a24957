#pragma once

#include <memory>

/** Convolves one mono input with a response of one or two channels, each
    into an output of its own, with no latency.

    The response is cut into partitions that grow along it: a head of
    partitions the size of the largest block (rounded up to a power of two),
    then pieces four times larger, up to largestPartition. The head is
    transformed on every call, as far as its current block is filled; a later
    stage starts no earlier in the response than its own partition size, so
    it has a whole block of input in hand before its output is due. The long
    tail is thus transformed in few large pieces instead of many small ones.
    The input is transformed once per partition and serves every channel.

    The transforms are single-precision real ones out of place, planned once
    per process and size (the planner is guarded by one lock); every buffer is
    made in prepare. process neither allocates nor waits.
*/
class PartitionedConvolver
{
public:
    static constexpr int maxChannels = 2;

    /** The longest partition of the tail, in samples. */
    static constexpr int largestPartition = 8192;

    PartitionedConvolver() noexcept;
    ~PartitionedConvolver();

    PartitionedConvolver (const PartitionedConvolver&) = delete;
    PartitionedConvolver& operator= (const PartitionedConvolver&) = delete;

    /** Takes a response of numChannels (1 or 2) channels of `length` samples
        and makes everything needed for blocks of up to maxBlockSize samples;
        the state starts from silence. Plans and allocates: never on the audio
        thread. Returns false, and leaves the convolver unprepared (it then
        writes silence), when an argument is unusable or memory ran out. */
    bool prepare (const float* const* response, int numChannels, int length, int maxBlockSize);

    /** Forgets all input heard so far. */
    void reset() noexcept;

    /** Convolves numSamples of input (any count: longer calls are taken in
        pieces of the head's size) with response channel c into outputs[c], for c below numOutputs (and below
        the response's channel count). The input may be outputs[0]. A channel
        that is not written in one call misses that input in later calls:
        keep numOutputs the same between resets. */
    void process (const float* input, float* const* outputs, int numOutputs, int numSamples) noexcept;

    bool isPrepared() const noexcept { return prepared; }

private:
    struct Stage;
    struct Buffers;

    bool buildStages (int length, int headSize);
    void convolveHead (float* const* outputs, int numOutputs, int start, int numSamples) noexcept;
    void completeHeadBlock (int numOutputs) noexcept;
    void completeTailBlock (Stage& stage, int numOutputs) noexcept;
    void addTailOutput (float* const* outputs, int numOutputs, int numSamples) noexcept;

    std::unique_ptr<Stage[]> stages;
    int numStages = 0;
    int numChannels = 0;
    std::unique_ptr<Buffers> buffers;
    int ringMask = 0;
    int ringRead = 0;
    bool prepared = false;
};
