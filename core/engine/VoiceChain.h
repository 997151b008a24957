#pragma once

#include "core/kit/Biquad4.h"
#include "core/kit/Float4.h"
#include "core/kit/MonoDelayLine.h"

#include <algorithm>
#include <cstddef>

/** What one voice's resonator, comb and low-pass hold: the filters, all
    four lanes alike, the comb's line (which must have a buffer) and the
    gains. */
struct VoiceChainLane
{
    Biquad4* bandPass;
    Biquad4* lowPass;
    MonoDelayLine* comb;
    float combFeedback;
    float combGain;
    float resonatorMix;
};

/** The voice's resonator (band-pass into a comb), the mix of the comb with
    the dry signal, and the low-pass, over one of two shapes of lanes:

    - lines = 1: one voice in all four lanes, its output in lane 0, its dry
      samples one float every stride floats;
    - lines = 4: up to four voices as the lanes, lane k voice k, the dry
      samples four interleaved floats every stride floats (aligned, stride
      a multiple of 4). The lanes' outputs are added to the mix in lane
      order, which is the sum the voices make one after another, bit for
      bit.

    Each lane computes exactly what the voice alone computes. The chain
    works on copies of the voices' filters; storeState hands each voice its
    lane back. */
template <int lines>
class VoiceChain
{
    static_assert (lines == 1 || lines == 4, "one voice in every lane, or four voices as lanes");
    static constexpr std::size_t numLines = (std::size_t) lines;

public:
    /** Lanes without a voice (numVoices < lines) run on zeros. */
    VoiceChain (const VoiceChainLane* voices, int count) noexcept : numVoices (count)
    {
        // Every value the lanes need, one row a value and one column a voice,
        // gathered in one pass.
        enum ChainRow { loopGain, outGain, wet, dry, newerWeight, olderWeight, lastRead, numChainRows };
        alignas (16) float band[filterRows][4] = {}, low[filterRows][4] = {}, chain[numChainRows][4] = {};

        for (int l = 0; l < numVoices; ++l)
        {
            const auto& voice = lanes[l] = voices[l];
            const auto run = voice.comb->getRun();
            const float chainValues[numChainRows] = { voice.combFeedback, voice.combGain, voice.resonatorMix,
                                                      1.0f - voice.resonatorMix, run.newer, run.older, run.previousRead };

            for (int r = 0; r < numChainRows; ++r)
                chain[r][l] = chainValues[r];

            gatherLane (*voice.bandPass, band, l);
            gatherLane (*voice.lowPass, low, l);
        }

        bandPass = filterOf (band);
        lowPass = filterOf (low);
        feedback = rowOf (chain[loopGain]);
        combGain = rowOf (chain[outGain]);
        wetShare = rowOf (chain[wet]);
        dryShare = rowOf (chain[dry]);
        newer = rowOf (chain[newerWeight]);
        older = rowOf (chain[olderWeight]);
        previousRead = rowOf (chain[lastRead]);
    }

    /** count dry samples through the chain, adding to left and, if not
        null, right. lanesInUse is the number of voices (1 for lines = 1). */
    template <int lanesInUse>
    void process (const float* dry, int stride, int count, float* left, float* right) noexcept
    {
        // Local copies: the output and comb writes could otherwise alias the
        // members, which would then be stored and reloaded on every sample.
        Biquad4 band = bandPass, low = lowPass;
        const Float4 loopGain = feedback, outGain = combGain, wet = wetShare, dryPart = dryShare;
        const Float4 newerWeight = newer, olderWeight = older;
        Float4 previous = previousRead;

        for (int k = 0; k < count;)
        {
            // A run of samples in which no line's read or write wraps, so
            // the loop below needs no index arithmetic of its own.
            const float* read[numLines];
            float* write[numLines];
            const int run = beginRun (read, write, count - k);

            for (int j = 0; j < run; ++j, ++k)
            {
                const Float4 x = dryAt (dry + k * stride);
                const Float4 resonated = band.processSample (x);

                const Float4 current = frameAt (read, j);
                const Float4 combbed = newerWeight * current + olderWeight * previous;
                previous = current;
                writeFrame (write, j, combbed * loopGain + resonated);

                const Float4 mixed = combbed * outGain * wet + dryPart * x;
                addOutput<lanesInUse> (low.processSample (mixed), left, right, k);
            }

            endRun (run, previous);
        }

        bandPass = band;
        lowPass = low;
        previousRead = previous;
    }

    /** process<numVoices>. */
    void process (const float* dry, int stride, int count, float* left, float* right) noexcept
    {
        if constexpr (lines == 1)
        {
            process<1> (dry, stride, count, left, right);
        }
        else
        {
            switch (numVoices)
            {
                case 1: process<1> (dry, stride, count, left, right); break;
                case 2: process<2> (dry, stride, count, left, right); break;
                case 3: process<3> (dry, stride, count, left, right); break;
                default: process<4> (dry, stride, count, left, right); break;
            }
        }
    }

    /** Hands each voice its lane of the filter state. */
    void storeState() const noexcept
    {
        alignas (16) float state[4][4];
        _mm_store_ps (state[0], bandPass.z1.v);
        _mm_store_ps (state[1], bandPass.z2.v);
        _mm_store_ps (state[2], lowPass.z1.v);
        _mm_store_ps (state[3], lowPass.z2.v);

        for (int l = 0; l < numVoices; ++l)
        {
            lanes[l].bandPass->z1 = splat (state[0][l]);
            lanes[l].bandPass->z2 = splat (state[1][l]);
            lanes[l].lowPass->z1 = splat (state[2][l]);
            lanes[l].lowPass->z2 = splat (state[3][l]);
        }
    }

private:
    /** A row of values, one per voice, as the lanes of a vector: the one
        voice's in every lane, or 0 in lanes without a voice. */
    static Float4 rowOf (const float* row) noexcept
    {
        if constexpr (lines == 1)
            return splat (row[0]);
        else
            return _mm_load_ps (row);
    }

    /** A filter's coefficients and state, in Biquad4's order. */
    static constexpr int filterRows = 7;

    /** Lane 0 of a voice's filter, into column l of the rows. */
    static void gatherLane (const Biquad4& filter, float (&rows)[filterRows][4], int l) noexcept
    {
        const Float4* fields[] = { &filter.b0, &filter.b1, &filter.b2, &filter.a1, &filter.a2, &filter.z1, &filter.z2 };

        for (int r = 0; r < filterRows; ++r)
            rows[r][l] = lane0 (*fields[r]);
    }

    static Biquad4 filterOf (const float (&rows)[filterRows][4]) noexcept
    {
        Biquad4 filter;
        filter.setCoefficients ({ rowOf (rows[0]), rowOf (rows[1]), rowOf (rows[2]), rowOf (rows[3]), rowOf (rows[4]) });
        filter.z1 = rowOf (rows[5]);
        filter.z2 = rowOf (rows[6]);
        return filter;
    }

    static Float4 dryAt (const float* sample) noexcept
    {
        if constexpr (lines == 1)
            return splat (*sample);
        else
            return _mm_load_ps (sample);
    }

    static Float4 frameAt (const float* const* read, int j) noexcept
    {
        if constexpr (lines == 1)
            return splat (read[0][j]);
        else
            return make (read[0][j], read[1][j], read[2][j], read[3][j]);
    }

    static void writeFrame (float* const* write, int j, const Float4& value) noexcept
    {
        if constexpr (lines == 1)
        {
            write[0][j] = lane0 (value);
        }
        else
        {
            alignas (16) float written[numLines];
            _mm_store_ps (written, value.v);

            for (int l = 0; l < lines; ++l)
                write[l][j] = written[l];
        }
    }

    template <int lanesInUse>
    static void addOutput (const Float4& output, float* left, float* right, int k) noexcept
    {
        alignas (16) float out[4];
        _mm_store_ps (out, output.v);

        float sum = left[k];
        for (int l = 0; l < lanesInUse; ++l)
            sum += out[l];
        left[k] = sum;

        if (right != nullptr)
        {
            sum = right[k];
            for (int l = 0; l < lanesInUse; ++l)
                sum += out[l];
            right[k] = sum;
        }
    }

    /** Where every line's run reads and writes; returns the steps all can
        take together, at most `wanted`. */
    int beginRun (const float** read, float** write, int wanted) noexcept
    {
        int steps = wanted;

        for (int l = 0; l < lines; ++l)
        {
            if (l < numVoices)
            {
                const auto run = lanes[l].comb->getRun();
                read[l] = run.read;
                write[l] = run.write;
                steps = std::min (steps, run.steps);
            }
            else
            {
                // A lane without a voice reads and writes zeros, at the same
                // frames in every run.
                read[l] = spareLine;
                write[l] = spareLine;
                steps = std::min (steps, spareLength);
            }
        }

        return steps;
    }

    void endRun (int steps, const Float4& lastRead) noexcept
    {
        alignas (16) float last[4];
        _mm_store_ps (last, lastRead.v);

        for (int l = 0; l < numVoices; ++l)
            lanes[l].comb->endRun (steps, last[l]);
    }

    static constexpr int spareLength = lines == 1 ? 1 : 128;
    static constexpr std::size_t spareFrames = (std::size_t) spareLength;

    VoiceChainLane lanes[numLines] = {};
    int numVoices = 0;

    Biquad4 bandPass, lowPass;
    Float4 feedback, combGain, wetShare, dryShare;
    Float4 newer, older, previousRead;

    float spareLine[spareFrames] = {};
};
