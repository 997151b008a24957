/*
 * Maps between the channels of a layout and the stereo pair, with fixed weights and no stored
 * state. Both mappings pick their case by channel count, layoutIndex + 1, and leave the output
 * array untouched for a count without a case, so isServedChannelCount tells beforehand whether
 * anything will be written.
 */
#include "reverb/ChannelLayouts.h"

bool isServedChannelCount (int numChannels) noexcept
{
    switch (numChannels)
    {
        case 1: case 2: case 4: case 5: case 6: case 8:
            return true;
        default:
            return false;
    }
}

// The two arrays must not overlap: the mono case reads c[0] again after writing pair[0], so in
// place it would weight the right side twice.
void downmixLayoutToStereo (const Float4* c, Float4* pair, int layoutIndex) noexcept
{
    const Float4 half = half4();
    const Float4 weight = point707x4();

    switch (layoutIndex + 1)
    {
        case 1:
            pair[0] = weight * c[0];
            pair[1] = weight * c[0];
            break;
        case 2:
            pair[0] = c[0];
            pair[1] = c[1];
            break;
        case 4:
            pair[0] = half * (c[0] + c[2]);
            pair[1] = half * (c[1] + c[3]);
            break;
        case 5:
            pair[0] = c[0] + weight * (c[2] + c[3]);
            pair[1] = c[1] + weight * (c[2] + c[4]);
            break;
        // c[3] reaches neither side here or with 8 channels, while with 5 it belongs to the left,
        // so the index sets are not interchangeable.
        case 6:
            pair[0] = c[0] + weight * (c[2] + c[4]);
            pair[1] = c[1] + weight * (c[2] + c[5]);
            break;
        case 8:
            pair[0] = c[0] + half * (c[2] + c[4] + c[6]);
            pair[1] = c[1] + half * (c[2] + c[5] + c[7]);
            break;
        default:
            break;
    }
}

void upmixStereoToLayout (const Float4* pair, Float4* u, int layoutIndex) noexcept
{
    const Float4 left = pair[0];
    const Float4 right = pair[1];
    const Float4 half = half4();
    const Float4 weight = point707x4();
    const Float4 centre = half * (left + right);

    switch (layoutIndex + 1)
    {
        // Writes two values even for one channel, so u needs room for both; right is not used.
        case 1:
            u[0] = weight * left;
            u[1] = weight * left;
            break;
        case 2:
            u[0] = left;
            u[1] = right;
            break;
        case 4:
            u[0] = half * left + quarter4() * (left + right);
            u[1] = half * right + quarter4() * (left + right);
            u[2] = left;
            u[3] = right;
            break;
        // With centre at half the sum, u[0] comes to 0.75 left + 0.25 right, the same front mix as
        // with 4 channels.
        case 5:
            u[0] = half * left + half * centre;
            u[1] = half * right + half * centre;
            u[2] = centre;
            u[3] = left;
            u[4] = right;
            break;
        case 6:
        case 8:
            u[0] = half * left + half * centre;
            u[1] = half * right + half * centre;
            u[2] = centre;
            u[3] = centre;
            u[4] = left;
            u[5] = right;

            if (layoutIndex + 1 == 8)
            {
                u[6] = weight * left;
                u[7] = weight * right;
            }
            break;
        default:
            break;
    }
}
