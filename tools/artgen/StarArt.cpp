/*
 * Paints a star in layers on a square picture: a radial halo, a blurred copy of the sparkle, the
 * sparkle itself and a bright heart. Lengths follow the picture's width and opacities follow the
 * brightness table, so one routine serves all steps. Both public methods clamp k to the tables'
 * range.
 */
#include "tools/artgen/StarArt.h"

#include "tools/artgen/SoftShadow.h"

#include <array>
#include <cmath>

namespace
{
constexpr std::array<int, StarArt::numStars> sizes { 40, 48, 56, 66, 76, StarArt::maxSize };
constexpr std::array<float, StarArt::numStars> brightness { 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };

const juce::Colour halo { 0xffa9d2ff };
const juce::Colour core { 0xfffffdf4 };
const juce::Colour rayTip { 0xfff3dc9a };

/** Eight points around the centre, the four upright ones long: joined by
    curves that pass close to the centre, so the rays are slim and pointed. */
juce::Path sparkle (juce::Point<float> centre, float longRay, float shortRay, float waist)
{
    juce::Path path;
    const float quarter = juce::MathConstants<float>::pi * 0.25f;

    for (int j = 0; j < 8; ++j)
    {
        // Angle 0 points straight up and grows clockwise, because y runs downwards.
        const float angle = (float) j * quarter;
        const float reach = (j % 2 == 0) ? longRay : shortRay;
        const auto tip = centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * reach;
        const float between = angle + quarter * 0.5f;
        const auto control = centre + juce::Point<float> (std::sin (between), -std::cos (between)) * waist;
        const float next = angle + quarter;
        const float nextReach = (j % 2 == 0) ? shortRay : longRay;
        const auto nextTip = centre + juce::Point<float> (std::sin (next), -std::cos (next)) * nextReach;

        // Only the first tip opens the path; each curve ends where the next begins, and the eighth
        // returns to the first tip.
        if (j == 0)
            path.startNewSubPath (tip);

        path.quadraticTo (control, nextTip);
    }

    path.closeSubPath();
    return path;
}
} // namespace

int StarArt::size (int k)
{
    return sizes[(size_t) juce::jlimit (0, numStars - 1, k)];
}

void StarArt::paintStar (juce::Image& image, int k)
{
    const float side = (float) image.getWidth();
    const float light = brightness[(size_t) juce::jlimit (0, numStars - 1, k)];
    const juce::Point<float> centre (side * 0.5f, side * 0.5f);
    const float radius = side * 0.5f;

    juce::Graphics g (image);

    juce::ColourGradient glow (halo.withAlpha (0.42f * light), centre.x, centre.y,
                               halo.withAlpha (0.0f), centre.x + radius, centre.y, true);
    // A straight fade would still have 0.294 here; 0.13 makes the halo drop quickly and then trail
    // off.
    glow.addColour (0.3, halo.withAlpha (0.13f * light));
    g.setGradientFill (glow);
    g.fillEllipse (0.0f, 0.0f, side, side);

    const auto rays = sparkle (centre, radius * 0.97f, radius * 0.42f, side * 0.035f);
    // The blur radius is 1 for a 40 pixel star and 2 for an 88 pixel one. It is kept at 1 or more
    // because blur does nothing at 0.
    SoftShadow::draw (g, rays, rayTip.withAlpha (0.5f * light), juce::jmax (1, (int) (side / 30.0f)), {}, image.getBounds());

    juce::ColourGradient fill (core.withAlpha (light), centre.x, centre.y,
                               rayTip.withAlpha (0.55f * light), centre.x + radius * 0.9f, centre.y, true);
    g.setGradientFill (fill);
    g.fillPath (rays);

    // The heart fades out exactly at its ellipse's edge, 2.2 * dot from the centre: 14.52 pixels
    // for the largest star.
    const float dot = side * (0.05f + 0.025f * light);
    juce::ColourGradient heart (juce::Colours::white, centre.x, centre.y,
                                core.withAlpha (0.0f), centre.x + dot * 2.2f, centre.y, true);
    g.setGradientFill (heart);
    g.fillEllipse (centre.x - dot * 2.2f, centre.y - dot * 2.2f, dot * 4.4f, dot * 4.4f);
}
