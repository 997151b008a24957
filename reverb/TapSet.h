#pragma once

#include "core/kit/Float4.h"

#include <cstdint>

/** One table of a room: rows of four-lane delays in samples, with the gains
    and spread offsets of early taps or the coefficients of an allpass, and
    an output gain. Which arrays a set uses depends on its role. */
struct TapSet
{
    TapSet() noexcept = default;
    ~TapSet();

    TapSet (const TapSet&) = delete;
    TapSet& operator= (const TapSet&) = delete;

    /** Replaces the arrays with rows cleared entries each and sets the scale
        to 1. False, with no rows, when an allocation failed. */
    bool allocate (uint64_t numRows) noexcept;
    void release() noexcept;

    uint64_t rows = 0;
    Float4* delays = nullptr;
    Float4* gains = nullptr;
    Float4* coefs = nullptr;
    Float4 scale = one();
    Float4* spreadDb = nullptr;
};
