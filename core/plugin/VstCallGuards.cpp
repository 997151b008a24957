#include "core/plugin/VstCallGuards.h"
#include "core/plugin/HostIdleCalls.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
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

// A list with bad entries reaches the wrapper in pieces of at most this many
// good ones, each in a list on the stack: the wrapper adds each piece to the
// block's events, so the pieces together are the whole list without them.
constexpr int eventsPerPiece = 64;

// The interface's list with room for one piece: its count and the
// host-reserved word, then the entries.
struct EventPiece
{
    VstInt32 numEvents = 0;
    VstIntPtr reserved = 0;
    VstEvent* events[eventsPerPiece] {};
};

/** False for a null entry, and for a SysEx event whose data cannot be read. */
bool isReadable (const VstEvent* event)
{
    if (event == nullptr)
        return false;

    if (event->type != kVstSysExType)
        return true;

    const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*> (event);
    return sysex->dumpBytes > 0 && sysex->sysexDump != nullptr;
}

bool allReadable (const VstEvents& list)
{
    for (int i = 0; i < list.numEvents; ++i)
        if (! isReadable (list.events[i]))
            return false;
    return true;
}

VstIntPtr forwardEvents (AEffect* effect, VstEvents* list, AEffectDispatcherProc dispatcher)
{
    return dispatcher (effect, effProcessEvents, 0, 0, list, 0.0f);
}

VstIntPtr forwardReadableEvents (AEffect* effect, const VstEvents& list, AEffectDispatcherProc dispatcher)
{
    EventPiece piece;
    VstIntPtr answer = 0;

    for (int i = 0; i < list.numEvents; ++i)
    {
        if (! isReadable (list.events[i]))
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

VstIntPtr guardedProcessEvents (AEffect* effect, VstEvents* list, AEffectDispatcherProc dispatcher)
{
    if (list == nullptr || list->numEvents < 0)
        return 0;

    if (allReadable (*list))
        return forwardEvents (effect, list, dispatcher);

    return forwardReadableEvents (effect, *list, dispatcher);
}

/** False for a text that the framework would read as a number that is not
    finite as a float ("nan", "inf", "1e39"): it would store that as the
    parameter's value, since its clamp lets NaN through. */
bool readsAsFiniteValue (const void* text)
{
    return text == nullptr || std::isfinite ((float) std::strtod (static_cast<const char*> (text), nullptr));
}

VstIntPtr guardedDispatcher (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    const auto dispatcher = wrapperDispatcher.load (std::memory_order_relaxed);

    if (opcode == effProcessEvents)
        return guardedProcessEvents (effect, static_cast<VstEvents*> (ptr), dispatcher);

    if (opcode == effString2Parameter && ! readsAsFiniteValue (ptr))
        return 0;

    if (opcode == effEditIdle)
    {
        const HostIdleCalls::Scope idleCall;
        return dispatcher (effect, opcode, index, value, ptr, opt);
    }

    return dispatcher (effect, opcode, index, value, ptr, opt);
}

/** True when the wrapper can process these buffers: a frame count that is
    not negative and an array for every side that has channels. */
bool buffersAreUsable (const AEffect* effect, const void* inputs, const void* outputs, int numFrames)
{
    return numFrames >= 0
        && (inputs != nullptr || effect->numInputs == 0)
        && (outputs != nullptr || effect->numOutputs == 0);
}

void guardedProcessReplacing (AEffect* effect, float** inputs, float** outputs, int numFrames)
{
    if (buffersAreUsable (effect, inputs, outputs, numFrames))
        wrapperProcessReplacing.load (std::memory_order_relaxed) (effect, inputs, outputs, numFrames);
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

    effect->dispatcher = guardedDispatcher;
    effect->processReplacing = guardedProcessReplacing;
    effect->processDoubleReplacing = guardedProcessDoubleReplacing;
    effect->setParameter = guardedSetParameter;
    return effect;
}
