#pragma once

#include <cstdint>

// The interface's effect record (declared by pluginterfaces/vst2.x/aeffect.h).
struct AEffect;

/** The host's callback, the interface's audioMasterCallback. */
using VstHostCallback = intptr_t (*) (AEffect*, int, int, intptr_t, void*, float);

/** Puts thin guards in front of the effect's dispatcher and processing
    calls, and returns the effect.

    The framework's VST2 wrapper trusts every host call. A call that breaks
    the interface's rules is answered here without reaching it: an event
    list that is null or has a negative count, a null entry or a
    system-exclusive event in it (the instrument reads none), a negative
    frame count, null buffer arrays, double-precision processing the effect
    does not offer, a parameter value or a parameter's text that is not a
    finite number, a call that would read or write through a pointer the
    host left null, a window scale that is not a sound factor. A block that
    comes while the host has the effect suspended plays silence, and a
    suspend waits for the block that is running. Null or repeated outputs
    get distinct arrays of the guards' own, so that a block longer than
    announced never writes past the wrapper's. Every other call reaches the
    wrapper unchanged. On the audio thread the guards take no lock, never
    wait and allocate nothing. */
AEffect* guardVstCalls (AEffect* effect);
