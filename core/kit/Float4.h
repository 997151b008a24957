#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

/** Four single-precision lanes processed together: one lane per voice copy,
    stereo side, delay or tap.

    Every operation below is one SSE2 instruction or a short fixed sequence
    of them, so each lane gives exactly the result of the matching scalar
    single-precision operation. That matters: the signal path is meant to be
    reproducible to the bit, and the NaN, truncation and select rules follow
    directly from the instructions used (minps/maxps return their second
    operand for a NaN, cvttps2dq truncates toward zero).
*/
struct alignas (16) Float4
{
    Float4() noexcept : v (_mm_setzero_ps()) {}
    Float4 (__m128 value) noexcept : v (value) {}

    __m128 v;
};

static_assert (sizeof (Float4) == 16 && alignof (Float4) == 16, "a Float4 is one aligned SSE register");

//==============================================================================
inline Float4 zero() noexcept                           { return _mm_setzero_ps(); }
inline Float4 one() noexcept                            { return _mm_set1_ps (1.0f); }
inline Float4 splat (float s) noexcept                  { return _mm_set1_ps (s); }
inline Float4 make (float a, float b, float c, float d) noexcept { return _mm_setr_ps (a, b, c, d); }
inline float lane0 (const Float4& v) noexcept           { return _mm_cvtss_f32 (v.v); }

/** Splat constants shared by the reverb's weighting and mixing. 0.707 is the
    value the mixing stages were tuned with, deliberately not sqrt (0.5). */
inline Float4 quarter4() noexcept                       { return _mm_set1_ps (0.25f); }
inline Float4 half4() noexcept                          { return _mm_set1_ps (0.5f); }
inline Float4 point707x4() noexcept                     { return _mm_set1_ps (0.707f); }

//==============================================================================
inline Float4 operator+ (const Float4& a, const Float4& b) noexcept { return _mm_add_ps (a.v, b.v); }
inline Float4 operator- (const Float4& a, const Float4& b) noexcept { return _mm_sub_ps (a.v, b.v); }
inline Float4 operator* (const Float4& a, const Float4& b) noexcept { return _mm_mul_ps (a.v, b.v); }
inline Float4 operator/ (const Float4& a, const Float4& b) noexcept { return _mm_div_ps (a.v, b.v); }

inline Float4 operator+ (const Float4& a, float s) noexcept { return a + splat (s); }
inline Float4 operator- (const Float4& a, float s) noexcept { return a - splat (s); }
inline Float4 operator* (const Float4& a, float s) noexcept { return a * splat (s); }
inline Float4 operator/ (const Float4& a, float s) noexcept { return a / splat (s); }

inline Float4 operator+ (float s, const Float4& a) noexcept { return splat (s) + a; }
inline Float4 operator- (float s, const Float4& a) noexcept { return splat (s) - a; }
inline Float4 operator* (float s, const Float4& a) noexcept { return splat (s) * a; }
inline Float4 operator/ (float s, const Float4& a) noexcept { return splat (s) / a; }

/** 0 - a, so the negation of +0 stays +0. */
inline Float4 operator- (const Float4& a) noexcept { return _mm_sub_ps (_mm_setzero_ps(), a.v); }

inline Float4& operator+= (Float4& a, const Float4& b) noexcept { a = a + b; return a; }
inline Float4& operator*= (Float4& a, const Float4& b) noexcept { a = a * b; return a; }

/** a * b + c, rounded twice: never a fused multiply-add. */
inline Float4 multiplyAdd (const Float4& a, const Float4& b, const Float4& c) noexcept
{
    return _mm_add_ps (_mm_mul_ps (a.v, b.v), c.v);
}

inline Float4 sqrt4 (const Float4& a) noexcept { return _mm_sqrt_ps (a.v); }

/** Each lane through a 32-bit integer, toward zero. Lanes outside the
    integer range (and NaN) come back as -2147483648. */
inline Float4 truncate4 (const Float4& a) noexcept
{
    return _mm_cvtepi32_ps (_mm_cvttps_epi32 (a.v));
}

//==============================================================================
namespace Float4Detail
{
    /** mask ? value : original, lane by lane, with no branch. */
    inline __m128 blend (__m128 mask, __m128 value, __m128 original) noexcept
    {
        return _mm_or_ps (_mm_and_ps (mask, value), _mm_andnot_ps (mask, original));
    }

    inline __m128 signMask() noexcept { return _mm_castsi128_ps (_mm_set1_epi32 (INT32_MIN)); }
}

inline void selectIfNegative (Float4& dst, const Float4& p, const Float4& v) noexcept
{
    dst = Float4Detail::blend (_mm_cmplt_ps (p.v, _mm_setzero_ps()), v.v, dst.v);
}

inline void selectIfLessEqual (Float4& dst, const Float4& p, const Float4& q, const Float4& v) noexcept
{
    dst = Float4Detail::blend (_mm_cmple_ps (p.v, q.v), v.v, dst.v);
}

inline void selectIfLess (Float4& dst, const Float4& p, const Float4& q, const Float4& v) noexcept
{
    dst = Float4Detail::blend (_mm_cmplt_ps (p.v, q.v), v.v, dst.v);
}

inline void selectIfGreaterEqual (Float4& dst, const Float4& p, const Float4& q, const Float4& v) noexcept
{
    dst = Float4Detail::blend (_mm_cmple_ps (q.v, p.v), v.v, dst.v);
}

/** Adds n once where p is negative: positions at most one length below zero. */
inline void wrapBelowZero (Float4& p, const Float4& n) noexcept
{
    selectIfNegative (p, p, p + n);
}

/** Subtracts n once where p has reached n: positions at most one length over. */
inline void wrapAtLimit (Float4& p, const Float4& n) noexcept
{
    selectIfLessEqual (p, n, p, p - n);
}

/** True when every lane equals 0 (either sign); a NaN lane makes it false. */
inline bool isZero4 (const Float4& a) noexcept
{
    return _mm_movemask_ps (_mm_cmpeq_ps (a.v, _mm_setzero_ps())) == 0xf;
}

//==============================================================================
inline Float4 broadcastLane0 (const Float4& v) noexcept { return _mm_shuffle_ps (v.v, v.v, _MM_SHUFFLE (0, 0, 0, 0)); }
inline Float4 broadcastLane2 (const Float4& v) noexcept { return _mm_shuffle_ps (v.v, v.v, _MM_SHUFFLE (2, 2, 2, 2)); }

/** A stereo pair's sides, each in all four lanes. */
inline void splitStereo (const Float4& v, Float4& left, Float4& right) noexcept
{
    left = broadcastLane0 (v);
    right = broadcastLane2 (v);
}

/** (a[0], a[1], b[0], b[1]): the left pair from a, the right pair from b. */
inline Float4 joinStereo (const Float4& a, const Float4& b) noexcept { return _mm_movelh_ps (a.v, b.v); }

/** Two complex numbers in each register, interleaved as (re, im, re, im):
    their products, pair by pair, as (ar br - ai bi, ar bi + ai br), each
    part one product and one sum, unfused. */
inline Float4 multiplyComplexPairs (const Float4& a, const Float4& b) noexcept
{
    const __m128 aReal = _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (2, 2, 0, 0));
    const __m128 aImag = _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (3, 3, 1, 1));
    const __m128 bSwapped = _mm_shuffle_ps (b.v, b.v, _MM_SHUFFLE (2, 3, 0, 1));
    const __m128 signs = _mm_set_ps (1.0f, -1.0f, 1.0f, -1.0f);
    return _mm_add_ps (_mm_mul_ps (aReal, b.v), _mm_mul_ps (signs, _mm_mul_ps (aImag, bSwapped)));
}

/** (v[1], v[2], v[3], v[0]). */
inline Float4 rotateLanes (const Float4& v) noexcept { return _mm_shuffle_ps (v.v, v.v, _MM_SHUFFLE (0, 3, 2, 1)); }

/** (a[0], a[1], a[2], b[3]). */
inline Float4 replaceLane3 (const Float4& a, const Float4& b) noexcept
{
    const __m128 lane2AndLane3 = _mm_shuffle_ps (b.v, a.v, _MM_SHUFFLE (2, 2, 3, 3)); // b3 b3 a2 a2
    return _mm_shuffle_ps (a.v, lane2AndLane3, _MM_SHUFFLE (0, 2, 1, 0));
}

/** (previous[1], input[1], previous[3], input[3]): moves each side of a
    stereo cascade one stage on. */
inline Float4 cascadeStereo (const Float4& input, const Float4& previous) noexcept
{
    const __m128 odd = _mm_shuffle_ps (previous.v, input.v, _MM_SHUFFLE (3, 1, 3, 1)); // p1 p3 i1 i3
    return _mm_shuffle_ps (odd, odd, _MM_SHUFFLE (3, 1, 2, 0));
}

/** The in-place form: takes a pointer so that it can never be picked by
    overload resolution in place of the returning form. */
inline void cascadeStereo (const Float4& input, Float4* previous) noexcept
{
    *previous = cascadeStereo (input, *previous);
}

/** previous = (previous[1], previous[2], previous[3], input[3]). */
inline void shiftIn (const Float4& input, Float4& previous) noexcept
{
    const __m128 lastLanes = _mm_shuffle_ps (previous.v, input.v, _MM_SHUFFLE (3, 3, 3, 3)); // p3 p3 i3 i3
    previous = _mm_shuffle_ps (previous.v, lastLanes, _MM_SHUFFLE (2, 0, 2, 1));
}

/** (v[0] + v[1]) + (v[2] + v[3]) in all four lanes, always in this order. */
inline Float4 hsum4 (const Float4& v) noexcept
{
    const __m128 pairs = _mm_add_ps (v.v, _mm_shuffle_ps (v.v, v.v, _MM_SHUFFLE (2, 3, 0, 1)));
    return _mm_add_ps (pairs, _mm_shuffle_ps (pairs, pairs, _MM_SHUFFLE (1, 0, 3, 2)));
}

/** Lane k of table[trunc (index[k])]: each lane reads its own lane of its
    own element. The caller keeps every index inside the table. */
inline Float4 gather4 (const Float4* table, const Float4& index) noexcept
{
    alignas (16) int32_t element[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (element), _mm_cvttps_epi32 (index.v));

    return _mm_setr_ps (table[element[0]].v[0],
                        table[element[1]].v[1],
                        table[element[2]].v[2],
                        table[element[3]].v[3]);
}

//==============================================================================
/** out[i] = splat (values[i]) for i < count. */
void toSplats (const float* values, Float4* out, int count) noexcept;

/** Sample-major splats: out[i * numChannels + j] = splat (channels[j][i]). */
void interleaveChannels (const float* const* channels, Float4* out, int numChannels, int numSamples) noexcept;

/** 16-byte aligned memory, or null when it cannot be had (never throws).
    allocateFloat4 returns count zeroed elements; both are freed with
    releaseAligned, which accepts null. */
Float4* allocateFloat4 (size_t count) noexcept;
void* allocateAligned (size_t bytes) noexcept;
void releaseAligned (void* memory) noexcept;

//==============================================================================
namespace Float4Detail
{
    /** The shared range reduction of the sine family: |x| brought into
        [-pi/4, pi/4] by an even multiple j of pi/4 subtracted in three parts. */
    struct ReducedAngle
    {
        __m128 r, z;      // reduced argument and its square
        __m128i quadrant; // j
        __m128 sign;      // sign bit of x
    };

    inline ReducedAngle reduceAngle (__m128 x) noexcept
    {
        ReducedAngle reduced;
        reduced.sign = _mm_and_ps (x, signMask());
        const __m128 a = _mm_andnot_ps (signMask(), x);

        __m128i j = _mm_cvttps_epi32 (_mm_mul_ps (a, _mm_set1_ps (1.2732395f)));
        j = _mm_and_si128 (_mm_add_epi32 (j, _mm_set1_epi32 (1)), _mm_set1_epi32 (~1));
        const __m128 y = _mm_cvtepi32_ps (j);

        __m128 r = _mm_add_ps (a, _mm_mul_ps (y, _mm_set1_ps (-0.78515625f)));
        r = _mm_add_ps (r, _mm_mul_ps (y, _mm_set1_ps (-0.00024187565f)));
        r = _mm_add_ps (r, _mm_mul_ps (y, _mm_set1_ps (-3.774895e-08f)));

        reduced.r = r;
        reduced.z = _mm_mul_ps (r, r);
        reduced.quadrant = j;
        return reduced;
    }

    inline __m128 cosinePolynomial (const ReducedAngle& a) noexcept
    {
        __m128 p = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (2.4433157e-05f), a.z), _mm_set1_ps (-0.0013887316f));
        p = _mm_add_ps (_mm_mul_ps (p, a.z), _mm_set1_ps (0.041666646f));
        p = _mm_mul_ps (_mm_mul_ps (p, a.z), a.z);
        p = _mm_sub_ps (p, _mm_mul_ps (_mm_set1_ps (0.5f), a.z));
        return _mm_add_ps (p, _mm_set1_ps (1.0f));
    }

    inline __m128 sinePolynomial (const ReducedAngle& a) noexcept
    {
        __m128 p = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (-0.00019515296f), a.z), _mm_set1_ps (0.008332161f));
        p = _mm_add_ps (_mm_mul_ps (p, a.z), _mm_set1_ps (-0.16666655f));
        p = _mm_mul_ps (_mm_mul_ps (p, a.z), a.r);
        return _mm_add_ps (p, a.r);
    }

    /** Picks the sine polynomial where bit 1 of the quadrant is clear, the
        cosine one where it is set, and flips the sign by signBits. */
    inline __m128 pickBranch (__m128i quadrant, __m128 sinePart, __m128 cosinePart, __m128 signBits) noexcept
    {
        const __m128 useCosine = _mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_and_si128 (quadrant, _mm_set1_epi32 (2)),
                                                                    _mm_set1_epi32 (2)));
        return _mm_xor_ps (blend (useCosine, cosinePart, sinePart), signBits);
    }

    inline __m128 sineOf (const ReducedAngle& a, __m128 sinePart, __m128 cosinePart) noexcept
    {
        const __m128 bit2 = _mm_castsi128_ps (_mm_slli_epi32 (_mm_and_si128 (a.quadrant, _mm_set1_epi32 (4)), 29));
        return pickBranch (a.quadrant, sinePart, cosinePart, _mm_xor_ps (a.sign, bit2));
    }

    inline __m128 cosineOf (const ReducedAngle& a, __m128 sinePart, __m128 cosinePart) noexcept
    {
        const __m128i k = _mm_sub_epi32 (a.quadrant, _mm_set1_epi32 (2));
        const __m128 bit2Clear = _mm_castsi128_ps (_mm_slli_epi32 (_mm_andnot_si128 (k, _mm_set1_epi32 (4)), 29));
        return pickBranch (k, sinePart, cosinePart, bit2Clear);
    }
}

inline Float4 sin4 (const Float4& x) noexcept
{
    const auto a = Float4Detail::reduceAngle (x.v);
    return Float4Detail::sineOf (a, Float4Detail::sinePolynomial (a), Float4Detail::cosinePolynomial (a));
}

inline Float4 cos4 (const Float4& x) noexcept
{
    const auto a = Float4Detail::reduceAngle (x.v);
    return Float4Detail::cosineOf (a, Float4Detail::sinePolynomial (a), Float4Detail::cosinePolynomial (a));
}

/** Both from one reduction; bit for bit the values of sin4 and cos4. */
inline void sincos4 (const Float4& x, Float4& sinOut, Float4& cosOut) noexcept
{
    const auto a = Float4Detail::reduceAngle (x.v);
    const auto ps = Float4Detail::sinePolynomial (a);
    const auto pc = Float4Detail::cosinePolynomial (a);
    sinOut = Float4Detail::sineOf (a, ps, pc);
    cosOut = Float4Detail::cosineOf (a, ps, pc);
}

/** sin / cos, unguarded: near an odd multiple of pi/2 this is huge or infinite. */
inline Float4 tan4 (const Float4& x) noexcept
{
    Float4 s, c;
    sincos4 (x, s, c);
    return s / c;
}

/** Natural logarithm. Lanes at or below 0 give a NaN with every bit set;
    subnormals are read as the smallest normal number. */
inline Float4 log4 (const Float4& x) noexcept
{
    const __m128 notPositive = _mm_cmple_ps (x.v, _mm_setzero_ps());
    __m128 m = _mm_max_ps (x.v, _mm_set1_ps (1.1754944e-38f));

    __m128i exponent = _mm_srli_epi32 (_mm_castps_si128 (m), 23);
    exponent = _mm_sub_epi32 (exponent, _mm_set1_epi32 (127));
    __m128 e = _mm_add_ps (_mm_cvtepi32_ps (exponent), _mm_set1_ps (1.0f));

    m = _mm_andnot_ps (_mm_castsi128_ps (_mm_set1_epi32 (0x7f800000)), m);
    m = _mm_or_ps (m, _mm_set1_ps (0.5f));

    const __m128 belowRootHalf = _mm_cmplt_ps (m, _mm_set1_ps (0.70710677f));
    e = Float4Detail::blend (belowRootHalf, _mm_sub_ps (e, _mm_set1_ps (1.0f)), e);
    m = Float4Detail::blend (belowRootHalf,
                             _mm_sub_ps (_mm_add_ps (m, m), _mm_set1_ps (1.0f)),
                             _mm_sub_ps (m, _mm_set1_ps (1.0f)));

    const __m128 z = _mm_mul_ps (m, m);

    static constexpr float coefficients[] = { 0.070376836f, -0.1151461f, 0.116769984f, -0.12420141f, 0.14249323f,
                                              -0.16668057f, 0.20000714f, -0.24999994f, 0.3333333f };
    __m128 y = _mm_set1_ps (coefficients[0]);
    for (size_t i = 1; i < sizeof (coefficients) / sizeof (coefficients[0]); ++i)
        y = _mm_add_ps (_mm_mul_ps (y, m), _mm_set1_ps (coefficients[i]));

    y = _mm_mul_ps (_mm_mul_ps (y, m), z);
    y = _mm_add_ps (y, _mm_mul_ps (e, _mm_set1_ps (-0.00021219444f)));
    y = _mm_sub_ps (y, _mm_mul_ps (_mm_set1_ps (0.5f), z));

    const __m128 result = _mm_add_ps (_mm_add_ps (m, y), _mm_mul_ps (e, _mm_set1_ps (0.6933594f)));
    return _mm_or_ps (result, notPositive);
}

/** e^x with the argument clamped to +-88.37626 first (a NaN lane counts as
    the upper end); arguments below about -87.7 give exactly 0. */
inline Float4 exp4 (const Float4& x) noexcept
{
    __m128 a = _mm_min_ps (x.v, _mm_set1_ps (88.37626f));
    a = _mm_max_ps (a, _mm_set1_ps (-88.37626f));

    const __m128 f = _mm_add_ps (_mm_mul_ps (a, _mm_set1_ps (1.442695f)), _mm_set1_ps (0.5f));
    const __m128 truncated = _mm_cvtepi32_ps (_mm_cvttps_epi32 (f));
    const __m128 n = _mm_sub_ps (truncated, _mm_and_ps (_mm_cmpgt_ps (truncated, f), _mm_set1_ps (1.0f)));

    __m128 r = _mm_sub_ps (a, _mm_mul_ps (n, _mm_set1_ps (0.6933594f)));
    r = _mm_sub_ps (r, _mm_mul_ps (n, _mm_set1_ps (-0.00021219444f)));
    const __m128 r2 = _mm_mul_ps (r, r);

    static constexpr float coefficients[] = { 0.00019875691f, 0.0013981999f, 0.008333452f,
                                              0.041665796f, 0.16666666f, 0.5f };
    __m128 y = _mm_set1_ps (coefficients[0]);
    for (size_t i = 1; i < sizeof (coefficients) / sizeof (coefficients[0]); ++i)
        y = _mm_add_ps (_mm_mul_ps (y, r), _mm_set1_ps (coefficients[i]));

    y = _mm_add_ps (_mm_add_ps (_mm_mul_ps (y, r2), r), _mm_set1_ps (1.0f));

    const __m128i biased = _mm_add_epi32 (_mm_cvttps_epi32 (n), _mm_set1_epi32 (127));
    return _mm_mul_ps (y, _mm_castsi128_ps (_mm_slli_epi32 (biased, 23)));
}

/** a^b as exp (b * log a); a lane with a <= 0 ends at the clamp, e^88.37626. */
inline Float4 pow4 (const Float4& a, const Float4& b) noexcept
{
    return exp4 (b * log4 (a));
}

inline Float4 exp10x4 (const Float4& x) noexcept
{
    static const Float4 ten = splat (10.0f);
    return exp4 (x * log4 (ten));
}

/** Linear gain of a level in decibels: exp (dB * ln 10 / 20). */
inline Float4 decibelsToGain4 (const Float4& decibels) noexcept
{
    return exp4 (splat (0.115129255f) * decibels);
}
