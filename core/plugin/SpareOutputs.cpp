/*
 * Plays a host block through the wrapper in pieces, with spare arrays in place of outputs that are
 * null or repeated. The constructor allocates all the storage, and process only refills the
 * pointer lists for each piece. isHostsOwn makes the choice for areNeeded, for the pointers and
 * for the copy back, so the three always agree.
 */
#include "core/plugin/SpareOutputs.h"

#include <algorithm>

SpareOutputs::SpareOutputs (int inputs, int outputs)
    : numInputs (std::max (inputs, 0)),
      numOutputs (std::max (outputs, 0)),
      samples ((size_t) numOutputs * framesPerPiece),
      pieceInputs ((size_t) numInputs),
      pieceOutputs ((size_t) numOutputs)
{
}

bool SpareOutputs::isHostsOwn (float* const* outputs, int channel) noexcept
{
    const float* array = outputs[channel];
    // Only the first use of an array counts: for outputs A, A, null, channel 0 is the host's own
    // and channels 1 and 2 are not.
    return array != nullptr && std::find (outputs, outputs + channel, array) == outputs + channel;
}

bool SpareOutputs::areNeeded (float* const* outputs, int channelsInUse) const noexcept
{
    const int channels = std::min (channelsInUse, numOutputs);
    for (int channel = 0; channel < channels; ++channel)
        if (! isHostsOwn (outputs, channel))
            return true;
    return false;
}

float* SpareOutputs::spareChannel (int channel) noexcept
{
    // Channels lie end to end, so channel 2 starts at sample 16384.
    return samples.data() + (size_t) channel * framesPerPiece;
}

void SpareOutputs::process (AEffect* effect, Process wrapperProcess, float** inputs, float** outputs, int numFrames,
                            int channelsInUse) noexcept
{
    // The wrapper never reads the outputs past those in use: they go to it
    // as the host gave them.
    const int channels = std::clamp (channelsInUse, 0, numOutputs);
    int offset = 0;

    do
    {
        // A block of 20000 frames runs as 8192, 8192 and 3616.
        const int length = std::min (framesPerPiece, numFrames - offset);

        for (int i = 0; i < numInputs; ++i)
            pieceInputs[(size_t) i] = inputs[i] != nullptr ? inputs[i] + offset : nullptr;

        for (int c = 0; c < numOutputs; ++c)
            pieceOutputs[(size_t) c] = c >= channels ? outputs[c]
                                     : isHostsOwn (outputs, c) ? outputs[c] + offset
                                                               : spareChannel (c);

        // Each piece writes the same spare channels from their start, so they must be copied out
        // before the next call.
        wrapperProcess (effect, pieceInputs.data(), pieceOutputs.data(), length);

        // A repeated array ends with the last of its channels, as the
        // wrapper's own copies would have left it.
        for (int c = 0; c < channels; ++c)
            if (outputs[c] != nullptr && ! isHostsOwn (outputs, c))
                std::copy_n (spareChannel (c), length, outputs[c] + offset);

        offset += length;
    }
    while (offset < numFrames);
}
