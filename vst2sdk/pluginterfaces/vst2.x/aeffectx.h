// The VST 2.4 interface comes from the system's fst headers.
#pragma once
#include <pluginterfaces/fst/aeffectx.h>
