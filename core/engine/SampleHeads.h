#pragma once

#include "core/kit/Float4.h"

/** Read positions in recorded samples, each stepping on by its own pitch
    step and reading between two frames by linear interpolation: one voice's
    (lanes = 1, in double and single-precision scalars) or four voices' as
    the lanes of vectors (lanes = 4). Every lane computes what the one
    voice's scalars compute, bit for bit. */
template <int lanes>
class SampleHeads;

template <>
class SampleHeads<1>
{
public:
    using Value = float;
    using Step = double;

    SampleHeads (const float* sampleSource, double startPosition, double sampleEnd) noexcept
        : source (sampleSource), position (startPosition), end (sampleEnd)
    {
    }

    float read() const noexcept
    {
        const int index = (int) position;
        const float fraction = (float) (position - index);
        return (1.0f - fraction) * source[index] + fraction * source[index + 1];
    }

    static void store (float* dry, float value) noexcept { *dry = value; }

    void advance (double step) noexcept { position += step; }

    /** The position has passed the sample's end. */
    bool hasEnded() const noexcept { return position > end; }

    double getPosition() const noexcept { return position; }

private:
    const float* source;
    double position;
    double end;
};

template <>
class SampleHeads<4>
{
public:
    using Value = Float4;

    /** The steps of lanes 0 and 1, and of lanes 2 and 3. */
    struct Step
    {
        __m128d low, high;
    };

    /** Lanes past numLanes read silence and never end. */
    SampleHeads (const float* const* sources, const double* positions, const double* ends, int numLanes) noexcept
    {
        alignas (16) double start[4] = {}, last[4] = { 1.0e300, 1.0e300, 1.0e300, 1.0e300 };

        for (int l = 0; l < 4; ++l)
            source[l] = silence;

        for (int l = 0; l < numLanes; ++l)
        {
            source[l] = sources[l];
            start[l] = positions[l];
            last[l] = ends[l];
        }

        low = _mm_load_pd (start);
        high = _mm_load_pd (start + 2);
        endLow = _mm_load_pd (last);
        endHigh = _mm_load_pd (last + 2);
    }

    static Step stepsOf (const double* steps, int numLanes) noexcept
    {
        alignas (16) double all[4] = {};

        for (int l = 0; l < numLanes; ++l)
            all[l] = steps[l];

        return { _mm_load_pd (all), _mm_load_pd (all + 2) };
    }

    Float4 read() const noexcept
    {
        const __m128i indexLow = _mm_cvttpd_epi32 (low);
        const __m128i indexHigh = _mm_cvttpd_epi32 (high);
        const __m128 fractionLow = _mm_cvtpd_ps (_mm_sub_pd (low, _mm_cvtepi32_pd (indexLow)));
        const __m128 fractionHigh = _mm_cvtpd_ps (_mm_sub_pd (high, _mm_cvtepi32_pd (indexHigh)));
        const Float4 fraction = _mm_movelh_ps (fractionLow, fractionHigh);

        const int i0 = _mm_cvtsi128_si32 (indexLow);
        const int i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (indexLow, 1));
        const int i2 = _mm_cvtsi128_si32 (indexHigh);
        const int i3 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (indexHigh, 1));

        const Float4 here = make (source[0][i0], source[1][i1], source[2][i2], source[3][i3]);
        const Float4 next = make (source[0][i0 + 1], source[1][i1 + 1], source[2][i2 + 1], source[3][i3 + 1]);
        return (one() - fraction) * here + fraction * next;
    }

    static void store (float* dry, const Float4& value) noexcept { _mm_store_ps (dry, value.v); }

    void advance (const Step& step) noexcept
    {
        low = _mm_add_pd (low, step.low);
        high = _mm_add_pd (high, step.high);
    }

    /** Some lane's position has passed its sample's end. */
    bool hasEnded() const noexcept
    {
        return (_mm_movemask_pd (_mm_cmpgt_pd (low, endLow)) | _mm_movemask_pd (_mm_cmpgt_pd (high, endHigh))) != 0;
    }

    void getPositions (double* positions) const noexcept
    {
        _mm_storeu_pd (positions, low);
        _mm_storeu_pd (positions + 2, high);
    }

private:
    static constexpr float silence[2] = { 0.0f, 0.0f };

    const float* source[4];
    __m128d low, high, endLow, endHigh;
};

/** Nothing to do alongside the reading. */
struct NothingAlongside
{
    void operator() (int) const noexcept {}
};

/** Reads up to count samples into dry[0], dry[stride], ..., each the frame
    read times gainAt (k), stepping on by stepAt (k); stops after the sample
    whose step passes the end. afterStep (k) runs after each sample's step,
    for state that steps along with the reading. Returns the samples read. */
template <int lanes, typename GainAt, typename StepAt, typename AfterStep = NothingAlongside>
int readSamples (SampleHeads<lanes>& heads, float* dry, int stride, int count, GainAt&& gainAt, StepAt&& stepAt,
                 AfterStep&& afterStep = {}) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        const typename SampleHeads<lanes>::Value gain = gainAt (k);
        SampleHeads<lanes>::store (dry + k * stride, gain * heads.read());
        heads.advance (stepAt (k));
        afterStep (k);

        if (heads.hasEnded())
            return k + 1;
    }

    return count;
}
