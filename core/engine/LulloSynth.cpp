#include "core/engine/LulloSynth.h"

LulloSynth::LulloSynth() = default;
LulloSynth::~LulloSynth() = default;
