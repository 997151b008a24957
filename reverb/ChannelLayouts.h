#pragma once

#include "core/kit/Float4.h"

/** The channel counts the reverb serves: 1 (its mono path), 2, 4, 5, 6 and 8.
    3 and 7 have no layout. */
bool isServedChannelCount (int numChannels) noexcept;

/** Folds one frame of channel values (layoutIndex = channels - 1) into the
    stereo pair the reverb runs on: pair[0] left, pair[1] right. */
void downmixLayoutToStereo (const Float4* frame, Float4* pair, int layoutIndex) noexcept;

/** Spreads the wet pair back over the channels of the layout, one value per
    channel. */
void upmixStereoToLayout (const Float4* pair, Float4* values, int layoutIndex) noexcept;
