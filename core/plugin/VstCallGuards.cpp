#include "core/plugin/VstCallGuards.h"
#include "core/plugin/GuardedEffects.h"
#include "core/plugin/HostIdleCalls.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

static_assert (std::is_same_v<VstHostCallback, audioMasterCallback>);

namespace
{
// The wrapper's own entry points: the same functions for every instance,
// kept the first time an effect is guarded.
std::atomic<AEffectDispatcherProc> wrapperDispatcher { nullptr };
std::atomic<AEffectProcessProc> wrapperProcessReplacing { nullptr };
std::atomic<AEffectProcessDoubleProc> wrapperProcessDoubleReplacing { nullptr };
std::atomic<AEffectSetParameterProc> wrapperSetParameter { nullptr };

//==============================================================================
// Events

// A list with entries the wrapper must not see reaches it in pieces of at
// most this many of the others, each in a list on the stack: the wrapper adds
// each piece to the block's events, so the pieces together are the whole
// list without them.
constexpr int eventsPerPiece = 64;

// The interface's list with room for one piece: its count and the
// host-reserved word, then the entries.
struct EventPiece
{
    VstInt32 numEvents = 0;
    VstIntPtr reserved = 0;
    VstEvent* events[eventsPerPiece] {};
};

/** False for a null entry and for every system-exclusive event. The
    instrument reads no system-exclusive data, and the framework keeps a
    message's size in 16 bits: one of 65,530 bytes or more wraps it, and
    the wrapper's copy then never ends or reads past the block's events. */
bool reachesWrapper (const VstEvent* event)
{
    return event != nullptr && event->type != kVstSysExType;
}

bool allReachWrapper (const VstEvents& list)
{
    for (int i = 0; i < list.numEvents; ++i)
        if (! reachesWrapper (list.events[i]))
            return false;
    return true;
}

VstIntPtr forwardEvents (AEffect* effect, VstEvents* list, AEffectDispatcherProc dispatcher)
{
    return dispatcher (effect, effProcessEvents, 0, 0, list, 0.0f);
}

VstIntPtr forwardEventsThatReachWrapper (AEffect* effect, const VstEvents& list, AEffectDispatcherProc dispatcher)
{
    EventPiece piece;
    VstIntPtr answer = 0;

    for (int i = 0; i < list.numEvents; ++i)
    {
        if (! reachesWrapper (list.events[i]))
            continue;

        piece.events[piece.numEvents++] = list.events[i];
        if (piece.numEvents == eventsPerPiece)
        {
            answer = forwardEvents (effect, reinterpret_cast<VstEvents*> (&piece), dispatcher);
            piece.numEvents = 0;
        }
    }

    if (piece.numEvents > 0)
        answer = forwardEvents (effect, reinterpret_cast<VstEvents*> (&piece), dispatcher);

    return answer;
}

VstIntPtr passEvents (AEffect* effect, VstEvents* list, AEffectDispatcherProc dispatcher)
{
    if (list == nullptr || list->numEvents < 0)
        return 0;

    if (allReachWrapper (*list))
        return forwardEvents (effect, list, dispatcher);

    return forwardEventsThatReachWrapper (effect, *list, dispatcher);
}

VstIntPtr guardedProcessEvents (AEffect* effect, VstEvents* list, AEffectDispatcherProc dispatcher)
{
    auto* guarded = GuardedEffects::find (effect);
    if (guarded == nullptr)
        return passEvents (effect, list, dispatcher);

    // The wrapper's event buffer is made anew when the host resumes the
    // effect: events for a block that will not play go nowhere meanwhile.
    const ProcessingGate::Block block (guarded->processing);
    return block.mayProcess() ? passEvents (effect, list, dispatcher) : 0;
}

//==============================================================================
// Other dispatcher calls

/** False for a text that the framework would read as a number that is not
    finite as a float ("nan", "inf", "1e39"): it would store that as the
    parameter's value, since its clamp lets NaN through. */
bool readsAsFiniteValue (const void* text)
{
    return text == nullptr || std::isfinite ((float) std::strtod (static_cast<const char*> (text), nullptr));
}

/** True for a call that the wrapper answers by reading or writing through a
    pointer the host left null. */
bool needsMissingPointer (int opcode, VstIntPtr value, const void* ptr)
{
    switch (opcode)
    {
        case effEditGetRect:
        case effGetChunk:
        case effGetInputProperties:
        case effGetOutputProperties:
        case effCanDo:
            return ptr == nullptr;

        case effGetSpeakerArrangement:
            return ptr == nullptr || value == 0;

        default:
            return false;
    }
}

constexpr VstInt32 fourCharacters (const char (&text)[5])
{
    return (VstInt32) (((uint32_t) (uint8_t) text[0] << 24) | ((uint32_t) (uint8_t) text[1] << 16)
                       | ((uint32_t) (uint8_t) text[2] << 8) | (uint32_t) (uint8_t) text[3]);
}

/** Hosts scale a window by 1 to 4; the wrapper takes any factor, and one far
    outside that makes a picture of the window's area times the factor, or
    a window of no size. */
constexpr float smallestContentScale = 0.25f;
constexpr float largestContentScale = 8.0f;

/** True for the vendor call by which a host sets the window's scale, with a
    factor that is not a number or lies outside any sound scale. */
bool setsUnusableContentScale (int index, VstIntPtr value, float factor)
{
    const bool setsContentScale = index == fourCharacters ("PreS") && value == fourCharacters ("AeCs");
    return setsContentScale && ! (factor >= smallestContentScale && factor <= largestContentScale);
}

VstIntPtr suspendOrResume (AEffect* effect, VstIntPtr value, AEffectDispatcherProc dispatcher)
{
    auto* guarded = GuardedEffects::find (effect);

    if (guarded == nullptr)
        return dispatcher (effect, effMainsChanged, 0, value, nullptr, 0.0f);

    // Blocks stop before the wrapper frees what they use, and start again
    // only once it has made it anew.
    if (value == 0)
    {
        guarded->processing.close();
        return dispatcher (effect, effMainsChanged, 0, value, nullptr, 0.0f);
    }

    const auto answer = dispatcher (effect, effMainsChanged, 0, value, nullptr, 0.0f);
    guarded->processing.open();
    return answer;
}

VstIntPtr setSpeakerArrangement (AEffect* effect, VstIntPtr value, void* ptr, AEffectDispatcherProc dispatcher)
{
    const auto accepted = dispatcher (effect, effSetSpeakerArrangement, 0, value, ptr, 0.0f);

    // An output layout the wrapper accepts has as many channels as it says,
    // and the wrapper then plays into that many outputs.
    if (auto* guarded = GuardedEffects::find (effect); guarded != nullptr && accepted != 0 && ptr != nullptr)
        guarded->outputsInUse.store (std::clamp ((int) static_cast<const VstSpeakerArrangement*> (ptr)->numChannels,
                                                 0, effect->numOutputs));
    return accepted;
}

VstIntPtr closeEffect (AEffect* effect, AEffectDispatcherProc dispatcher)
{
    if (auto* guarded = GuardedEffects::find (effect))
        guarded->processing.close();

    const auto answer = dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    GuardedEffects::remove (effect);
    return answer;
}

VstIntPtr guardedDispatcher (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    const auto dispatcher = wrapperDispatcher.load (std::memory_order_relaxed);

    switch (opcode)
    {
        case effProcessEvents:
            return guardedProcessEvents (effect, static_cast<VstEvents*> (ptr), dispatcher);

        case effMainsChanged:
            return suspendOrResume (effect, value, dispatcher);

        case effClose:
            return closeEffect (effect, dispatcher);

        case effSetSpeakerArrangement:
            return setSpeakerArrangement (effect, value, ptr, dispatcher);

        case effEditIdle:
        {
            const HostIdleCalls::Scope idleCall;
            return dispatcher (effect, opcode, index, value, ptr, opt);
        }

        default:
            break;
    }

    if (needsMissingPointer (opcode, value, ptr))
        return 0;

    if (opcode == effString2Parameter && ! readsAsFiniteValue (ptr))
        return 0;

    if (opcode == effVendorSpecific && setsUnusableContentScale (index, value, opt))
        return 0;

    return dispatcher (effect, opcode, index, value, ptr, opt);
}

//==============================================================================
// Processing

/** True when the wrapper can process these buffers: a frame count that is
    not negative and an array for every side that has channels. */
bool buffersAreUsable (const AEffect* effect, const void* inputs, const void* outputs, int numFrames)
{
    return numFrames >= 0
        && (inputs != nullptr || effect->numInputs == 0)
        && (outputs != nullptr || effect->numOutputs == 0);
}

void writeSilence (float** outputs, int numChannels, int numFrames)
{
    for (int c = 0; c < numChannels; ++c)
        if (outputs[c] != nullptr)
            std::memset (outputs[c], 0, (size_t) numFrames * sizeof (float));
}

void guardedProcessReplacing (AEffect* effect, float** inputs, float** outputs, int numFrames)
{
    if (! buffersAreUsable (effect, inputs, outputs, numFrames))
        return;

    const auto process = wrapperProcessReplacing.load (std::memory_order_relaxed);
    auto* guarded = GuardedEffects::find (effect);

    if (guarded == nullptr)
    {
        process (effect, inputs, outputs, numFrames);
        return;
    }

    const ProcessingGate::Block block (guarded->processing);
    const int outputsInUse = guarded->outputsInUse.load (std::memory_order_relaxed);

    if (! block.mayProcess())
        writeSilence (outputs, outputsInUse, numFrames);
    else if (guarded->spareOutputs.areNeeded (outputs, outputsInUse))
        guarded->spareOutputs.process (effect, process, inputs, outputs, numFrames, outputsInUse);
    else
        process (effect, inputs, outputs, numFrames);
}

void guardedProcessDoubleReplacing (AEffect* effect, double** inputs, double** outputs, int numFrames)
{
    // The wrapper offers a double-precision call to every host, but only a
    // processor that asks for double precision can take one.
    const bool offered = (effect->flags & effFlagsCanDoubleReplacing) != 0;

    if (offered && buffersAreUsable (effect, inputs, outputs, numFrames))
        wrapperProcessDoubleReplacing.load (std::memory_order_relaxed) (effect, inputs, outputs, numFrames);
}

/** A value that is not finite leaves the parameter as it was. */
void guardedSetParameter (AEffect* effect, int index, float value)
{
    if (std::isfinite (value))
        wrapperSetParameter.load (std::memory_order_relaxed) (effect, index, value);
}

template <typename Proc>
bool keepWrapperProc (std::atomic<Proc>& kept, Proc proc)
{
    Proc expected = nullptr;
    return kept.compare_exchange_strong (expected, proc) || expected == proc;
}
} // namespace

AEffect* guardVstCalls (AEffect* effect)
{
    if (effect == nullptr || effect->dispatcher == nullptr || effect->processReplacing == nullptr
        || effect->processDoubleReplacing == nullptr || effect->setParameter == nullptr)
        return effect;

    // Every instance has the same wrapper functions; one that did not would
    // be left as it is rather than sent to another's.
    if (! keepWrapperProc (wrapperDispatcher, effect->dispatcher)
        || ! keepWrapperProc (wrapperProcessReplacing, effect->processReplacing)
        || ! keepWrapperProc (wrapperProcessDoubleReplacing, effect->processDoubleReplacing)
        || ! keepWrapperProc (wrapperSetParameter, effect->setParameter))
        return effect;

    // Without its record the effect still has every guard that needs none.
    GuardedEffects::add (effect, effect->numInputs, effect->numOutputs);

    effect->dispatcher = guardedDispatcher;
    effect->processReplacing = guardedProcessReplacing;
    effect->processDoubleReplacing = guardedProcessDoubleReplacing;
    effect->setParameter = guardedSetParameter;
    return effect;
}
