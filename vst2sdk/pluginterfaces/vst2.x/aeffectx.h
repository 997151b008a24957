// The VST 2.4 interface comes from the system's fst headers, with the values
// fst lacks filled in: see aeffect.h, which declares the whole interface.
#pragma once
#include "aeffect.h"
