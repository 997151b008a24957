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
      samples every stride-th float;
    - lines = 4: up to four voices as the lanes, lane k voice k, the dry
      samples interleaved four to a sample. The lanes' outputs are added to
      the mix in lane order, which is the sum the voices make one after
      another, bit for bit.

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
        for (int l = 0; l < numVoices; ++l)
            lanes[l] = voices[l];

        bandPass = lanesOf ([] (const VoiceChainLane& v) { return *v.bandPass; });
        lowPass = lanesOf ([] (const VoiceChainLane& v) { return *v.lowPass; });
        feedback = valuesOf ([] (const VoiceChainLane& v) { return v.combFeedback; });
        combGain = valuesOf ([] (const VoiceChainLane& v) { return v.combGain; });
        wetShare = valuesOf ([] (const VoiceChainLane& v) { return v.resonatorMix; });
        dryShare = valuesOf ([] (const VoiceChainLane& v) { return 1.0f - v.resonatorMix; });
        newer = valuesOf ([] (const VoiceChainLane& v) { return v.comb->getRun().newer; });
        older = valuesOf ([] (const VoiceChainLane& v) { return v.comb->getRun().older; });
        previousRead = valuesOf ([] (const VoiceChainLane& v) { return v.comb->getRun().previousRead; });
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
    /** One value per voice as the lanes of a vector: the one voice's in
        every lane, or 0 in lanes without a voice. */
    template <typename Field>
    Float4 valuesOf (Field&& field) const noexcept
    {
        if constexpr (lines == 1)
            return splat (field (lanes[0]));

        alignas (16) float values[4] = {};

        for (int l = 0; l < numVoices; ++l)
            values[l] = field (lanes[l]);

        return _mm_load_ps (values);
    }

    /** The voices' filters as the lanes of one: lane 0 of each voice's. */
    template <typename Filter>
    Biquad4 lanesOf (Filter&& filter) const noexcept
    {
        const auto laneOf = [&] (Float4 Biquad4::* field)
        {
            return valuesOf ([&] (const VoiceChainLane& v) { return lane0 (filter (v).*field); });
        };

        Biquad4 combined;
        combined.setCoefficients ({ laneOf (&Biquad4::b0), laneOf (&Biquad4::b1), laneOf (&Biquad4::b2),
                                    laneOf (&Biquad4::a1), laneOf (&Biquad4::a2) });
        combined.z1 = laneOf (&Biquad4::z1);
        combined.z2 = laneOf (&Biquad4::z2);
        return combined;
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
