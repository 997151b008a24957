#include "core/LulloSynth.h"

LulloSynth::LulloSynth() = default;
LulloSynth::~LulloSynth() = default;
