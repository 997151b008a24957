#pragma once

#include "core/plugin/ProcessingGate.h"
#include "core/plugin/SpareOutputs.h"

#include <atomic>
#include <memory>

/** What the guards keep for one effect: whether it may process now, the
    spare outputs that stand in for a host's null or repeated ones, and how
    many of its outputs it plays into. */
struct GuardedEffect
{
    GuardedEffect (int numInputs, int numOutputs)
        : spareOutputs (numInputs, numOutputs), outputsInUse (numOutputs) {}

    ProcessingGate processing;
    SpareOutputs spareOutputs;

    /** The outputs the effect plays into: all it has, or the channels of
        the output layout the host last had accepted. */
    std::atomic<int> outputsInUse;
};

/** Every effect the guards look after in this process, each found by its
    record's address from any thread, without a lock or an allocation.

    Records are made as effects are created and reused once their effect has
    closed, so the list grows only to the most effects alive at once; they go
    when the library unloads. */
class GuardedEffects
{
public:
    /** Starts looking after an effect with these channel counts; the host's
        thread that creates it. Null when there was no memory for it. */
    static GuardedEffect* add (const AEffect* effect, int numInputs, int numOutputs);

    /** The record of an effect, or null for one that is not looked after. */
    static GuardedEffect* find (const AEffect* effect) noexcept;

    /** Stops looking after an effect once the host has closed it. */
    static void remove (const AEffect* effect) noexcept;
};
