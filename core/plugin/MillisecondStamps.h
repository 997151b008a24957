#pragma once

#include <cstdint>

/** The comb's notes are stamped with the system's 32-bit millisecond
    counter, which wraps after 49.7 days and passes the int sign change
    after 24.8. Every distance between stamps is taken modulo 2^32, so it
    stays right near the counter's start and across its wrap: the editor's
    purge and the audio thread's spread over a block use this one rule. */
inline int32_t millisecondsBetween (uint32_t earlier, uint32_t later) noexcept
{
    return (int32_t) (later - earlier);
}
