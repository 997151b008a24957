#pragma once

#include "core/params/ParameterDescriptor.h"

#include <cstddef>

class AlgorithmicReverb;

/** The reverb's settings as stored in a preset, one row per stored value.
    The engine uses rows 0 to 18; the rest describe values a preset carries
    that the engine has no use for. */
constexpr int numReverbParameters = 26;
extern const ParameterDescriptor reverbParameterTable[numReverbParameters];

/** Reads a reverb preset (26 normalised float32 values from byte 16 on, the
    rest of the format unread) and hands the scaled values to the engine's
    setters. Values missing from the data read as 0. */
void applyReverbPreset (AlgorithmicReverb& reverb, const void* data, size_t numBytes);
