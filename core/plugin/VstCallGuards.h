#pragma once

#include <cstdint>

// The interface's effect record (declared by pluginterfaces/vst2.x/aeffect.h).
struct AEffect;

/** The host's callback, the interface's audioMasterCallback. */
using VstHostCallback = intptr_t (*) (AEffect*, int, int, intptr_t, void*, float);

/** Puts thin guards in front of the effect's dispatcher and processing
    calls, and returns the effect.

    The framework's VST2 wrapper trusts every host call. A call that breaks
    the interface's rules (an event list that is null or has a negative
    count, a null or unreadable entry in it, a negative frame count, null
    buffer arrays, double-precision processing the effect does not offer, a
    parameter value or a parameter's text that is not a finite number)
    is answered here without processing and without writing anything; every
    other call reaches the wrapper unchanged. The guards keep no state of
    their own and allocate nothing, so they are safe on the audio thread. */
AEffect* guardVstCalls (AEffect* effect);
