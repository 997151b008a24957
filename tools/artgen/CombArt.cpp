#include "tools/artgen/CombArt.h"

#include "tools/artgen/NoiseSource.h"
#include "tools/artgen/SoftShadow.h"
#include "tools/artgen/TineGeometry.h"
#include "editor/WindowLayout.h"

#include <array>
#include <cmath>

namespace
{
using namespace TineGeometry;

constexpr float scale = WindowLayout::scale;

float tineCentre (int i) { return (bodyLeft (i) + bodyRight (i)) * 0.5f; }

/** A colour ramp given as (position, colour) stops over 0 .. 1. */
template <size_t N>
juce::Colour ramp (const std::array<std::pair<float, juce::uint32>, N>& stops, float t)
{
    t = juce::jlimit (0.0f, 1.0f, t);

    for (size_t i = 1; i < N; ++i)
    {
        if (t <= stops[i].first)
        {
            const float span = stops[i].first - stops[i - 1].first;
            const float local = span > 0.0f ? (t - stops[i - 1].first) / span : 0.0f;
            return juce::Colour (stops[i - 1].second).interpolatedWith (juce::Colour (stops[i].second), local);
        }
    }

    return juce::Colour (stops[N - 1].second);
}

/** Across a tine, left to right: a flat steel strip with bevelled edges,
    lit from the upper left. */
const std::array<std::pair<float, juce::uint32>, 7> tineRamp { {
    { 0.00f, 0xff3b4345 },
    { 0.07f, 0xffdde4e3 },
    { 0.16f, 0xff96a09f },
    { 0.50f, 0xffa2abaa },
    { 0.84f, 0xff86908f },
    { 0.92f, 0xff566062 },
    { 1.00f, 0xff2c3336 },
} };

/** A broad reflection that runs diagonally over the whole comb, as light
    from one window falls across a polished plate: a function of the content
    point alone, so that it continues from picture to picture. */
float sheen (float x, float y)
{
    const float band = (x * 0.55f + y * 1.2f - 330.0f) / 120.0f;
    const float wide = (x * 0.55f + y * 1.2f - 700.0f) / 260.0f;
    return 0.42f * std::exp (-band * band) + 0.14f * std::exp (-wide * wide);
}

/** Across the comb back, top to bottom: a rounded rail. */
const std::array<std::pair<float, juce::uint32>, 7> backRamp { {
    { 0.00f, 0xff5d6667 },
    { 0.10f, 0xffd3dbda },
    { 0.26f, 0xfff1f5f4 },
    { 0.50f, 0xffaeb8b7 },
    { 0.78f, 0xff858f8e },
    { 0.93f, 0xff5a6364 },
    { 1.00f, 0xff3d4547 },
} };

/** Fine grinding marks: a fixed random offset per line of pixels. */
class Grain
{
public:
    explicit Grain (uint64_t seed)
    {
        NoiseSource noise (seed);

        for (auto& v : values)
            v = noise.nextFloat (-1.0f, 1.0f);
    }

    float at (int i) const { return values[(size_t) (i & 1023)]; }

private:
    std::array<float, 1024> values {};
};

const Grain& tineGrain()
{
    static const Grain grain (0x7117e5);
    return grain;
}

const Grain& backGrain()
{
    static const Grain grain (0xbac4);
    return grain;
}

juce::Colour withGrain (juce::Colour c, float amount)
{
    return amount >= 0.0f ? c.interpolatedWith (juce::Colours::white, amount)
                          : c.interpolatedWith (juce::Colours::black, -amount);
}

/** The colour of tine i at content point (x, y). Both the comb picture and
    the tip pictures use it at the same content points, so a tip continues
    its body without a seam. */
juce::Colour tineColour (int i, float x, float y)
{
    const float across = (x - bodyLeft (i)) / outlines[(size_t) i].width;
    auto c = ramp (tineRamp, across);

    // Grinding marks run along the tine.
    const int column = (int) std::floor ((x - bodyLeft (i)) * scale);
    c = withGrain (c, 0.05f * tineGrain().at (column + 37 * i));

    // The sheen, a little shade under the comb back's lip, and a little
    // towards the free end.
    const float along = juce::jlimit (0.0f, 1.0f, (y - bodyTop (i)) / (tineEndY - bodyTop (i)));
    c = c.interpolatedWith (juce::Colours::white, sheen (x, y));
    c = c.interpolatedWith (juce::Colour (0xff1a2230), 0.35f * juce::jlimit (0.0f, 1.0f, 1.0f - (y - bodyTop (i)) / 3.0f));
    c = c.interpolatedWith (juce::Colour (0xff1a2230), 0.18f * along * along);
    return c;
}

/** Paints every pixel of image whose centre falls in the tine's columns with
    the tine's shading; the caller clips it to the tine's shape. origin is the
    content point of the image's top left. */
void shadeTine (juce::Image& image, int i, juce::Point<float> origin)
{
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int py = 0; py < pixels.height; ++py)
        for (int px = 0; px < pixels.width; ++px)
        {
            const float x = origin.x + ((float) px + 0.5f) / scale;
            const float y = origin.y + ((float) py + 0.5f) / scale;
            pixels.setPixelColour (px, py, tineColour (i, juce::jlimit (bodyLeft (i), bodyRight (i), x), y));
        }
}

/** Draws shading (an image the size of g's target) inside path (content
    pixels), with antialiased edges. */
void drawShadedShape (juce::Graphics& g, const juce::Image& shading, const juce::Path& path,
                      const juce::AffineTransform& toPixels)
{
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (path, toPixels);
    g.setOpacity (1.0f); // images take the current colour's alpha
    g.drawImageAt (shading, 0, 0);
}

/** The tip of tine i: its body from above the picture down to a rounded
    end on y 230. */
juce::Path tipPath (int i)
{
    const float left = bodyLeft (i);
    const float width = outlines[(size_t) i].width;
    const float endRadius = juce::jmin (width * 0.5f, 3.2f);
    const float top = tipTopY - 2.0f;

    juce::Path path;
    path.addRoundedRectangle (left, top, width, tineEndY - top, width * 0.5f, endRadius,
                              false, false, true, true);
    return path;
}

juce::Path backPath()
{
    juce::Path path;
    const float step = 1.0f;

    path.startNewSubPath (CombArt::backLeft, CombArt::backLowerEdge (CombArt::backLeft) - CombArt::backThickness);

    for (float x = CombArt::backLeft + step; x <= CombArt::backRight; x += step)
        path.lineTo (x, CombArt::backLowerEdge (x) - CombArt::backThickness);

    for (float x = CombArt::backRight; x >= CombArt::backLeft; x -= step)
        path.lineTo (x, CombArt::backLowerEdge (x));

    path.closeSubPath();
    return path.createPathWithRoundedCorners (CombArt::backThickness * 0.5f);
}

/** Pixel shading of the comb back: the rail's profile across its
    thickness, with grinding marks along it. */
juce::Image shadeBack (int width, int height)
{
    juce::Image shading (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Image::BitmapData pixels (shading, juce::Image::BitmapData::readWrite);

    for (int px = 0; px < width; ++px)
    {
        const float x = ((float) px + 0.5f) / scale;

        if (x < CombArt::backLeft - 1.0f || x > CombArt::backRight + 1.0f)
            continue;

        const float lower = CombArt::backLowerEdge (juce::jlimit (CombArt::backLeft, CombArt::backRight, x));
        const float upper = lower - CombArt::backThickness;

        for (int py = juce::jmax (0, (int) (upper * scale) - 2); py < juce::jmin (height, (int) (lower * scale) + 3); ++py)
        {
            const float y = ((float) py + 0.5f) / scale;
            const float across = (y - upper) / CombArt::backThickness;
            const int line = (int) std::floor (across * CombArt::backThickness * scale);
            auto c = ramp (backRamp, across).interpolatedWith (juce::Colours::white, 0.6f * sheen (x, y));
            c = withGrain (c, 0.045f * backGrain().at (line * 7 + (px / 190) * 3));
            pixels.setPixelColour (px, py, c);
        }
    }

    return shading;
}

void paintShadow (juce::Graphics& g, const juce::Image& image)
{
    // The comb stands a little above the ground: its shadow falls down and to
    // the right and fades out before the tips, which cast none.
    juce::Path shape = backPath();

    for (int i = 0; i < numTines; ++i)
        shape.addRectangle (bodyLeft (i), bodyTop (i), outlines[(size_t) i].width,
                            juce::jmax (0.0f, 194.0f - bodyTop (i)));

    shape.applyTransform (juce::AffineTransform::scale (scale));
    SoftShadow::draw (g, shape, juce::Colour (0x7a000814), 5, { 3.0f, 6.0f }, image.getBounds());
}

void paintScrew (juce::Graphics& g, float x)
{
    const float y = CombArt::backLowerEdge (x) - CombArt::backThickness * 0.5f;
    const float r = 3.4f;

    g.setColour (juce::Colour (0x90000000));
    g.fillEllipse (x - r - 0.4f, y - r + 0.1f, 2.0f * r + 0.8f, 2.0f * r + 0.8f);

    juce::ColourGradient dome (juce::Colour (0xfff4f7f6), x - r * 0.5f, y - r * 0.6f,
                               juce::Colour (0xff59626a), x + r * 0.9f, y + r * 0.9f, true);
    g.setGradientFill (dome);
    g.fillEllipse (x - r, y - r, 2.0f * r, 2.0f * r);

    // The slot, turned a little off square as real screws end up.
    juce::Path slot;
    slot.addRoundedRectangle (-r * 0.82f, -0.42f, r * 1.64f, 0.84f, 0.3f);
    slot.applyTransform (juce::AffineTransform::rotation (0.5f).translated (x, y));
    g.setColour (juce::Colour (0xd0262d33));
    g.fillPath (slot);
}

void paintBackEdges (juce::Graphics& g)
{
    juce::Path top, bottom;
    top.startNewSubPath (CombArt::backLeft + 4.0f, CombArt::backLowerEdge (CombArt::backLeft + 4.0f) - CombArt::backThickness + 0.6f);
    bottom.startNewSubPath (CombArt::backLeft + 5.0f, CombArt::backLowerEdge (CombArt::backLeft + 5.0f) + 0.2f);

    for (float x = CombArt::backLeft + 5.0f; x <= CombArt::backRight - 4.0f; x += 1.0f)
    {
        top.lineTo (x, CombArt::backLowerEdge (x) - CombArt::backThickness + 0.6f);
        bottom.lineTo (x, CombArt::backLowerEdge (x) + 0.2f);
    }

    g.setColour (juce::Colour (0x66ffffff));
    g.strokePath (top, juce::PathStrokeType (0.7f));

    // The lip's shadow across the tines' roots.
    g.setColour (juce::Colour (0x5a0b1218));
    g.strokePath (bottom, juce::PathStrokeType (1.1f));
}
} // namespace

float CombArt::backLowerEdge (float x)
{
    // Straight through the tops of neighbouring tines' centres, and on with
    // the outer pairs' slope beyond them.
    int i = 0;

    while (i < numTines - 2 && tineCentre (i + 1) < x)
        ++i;

    const float x0 = tineCentre (i), x1 = tineCentre (i + 1);
    const float y0 = bodyTop (i), y1 = bodyTop (i + 1);
    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
}

void CombArt::paintComb (juce::Image& image)
{
    juce::Graphics g (image);
    const auto toPixels = juce::AffineTransform::scale (scale);

    paintShadow (g, image);

    for (int i = 0; i < numTines; ++i)
    {
        juce::Image shading (juce::Image::ARGB, image.getWidth(), image.getHeight(), true, juce::SoftwareImageType());
        const int left = (int) std::floor (bodyLeft (i) * scale) - 1;
        const int right = (int) std::ceil (bodyRight (i) * scale) + 1;
        auto strip = shading.getClippedImage ({ left, 0, right - left, image.getHeight() });
        shadeTine (strip, i, { (float) left / scale, 0.0f });

        juce::Path body;
        body.addRectangle (bodyLeft (i), bodyTop (i) - 6.0f, outlines[(size_t) i].width, tineEndY - bodyTop (i) + 6.0f);
        drawShadedShape (g, shading, body, toPixels);
    }

    drawShadedShape (g, shadeBack (image.getWidth(), image.getHeight()), backPath(), toPixels);

    g.addTransform (toPixels);
    paintBackEdges (g);

    for (float x : { 96.0f, 318.0f, 598.0f, 842.0f })
        paintScrew (g, x);
}

void CombArt::paintTip (juce::Image& image, int tine)
{
    const juce::Point<float> origin { cellLeft (tine), tipTopY };
    juce::Image shading (juce::Image::ARGB, image.getWidth(), image.getHeight(), true, juce::SoftwareImageType());
    shadeTine (shading, tine, origin);

    juce::Graphics g (image);
    const auto toPixels = juce::AffineTransform::translation (-origin.x, -origin.y).scaled (scale);
    drawShadedShape (g, shading, tipPath (tine), toPixels);

    // A glint on the rounded end.
    g.addTransform (toPixels);
    const float width = outlines[(size_t) tine].width;
    const float cx = bodyLeft (tine) + width * 0.36f;
    juce::ColourGradient glint (juce::Colour (0x70ffffff), cx, tineEndY - 2.4f,
                                juce::Colour (0x00ffffff), cx + width * 0.3f, tineEndY - 2.4f, true);
    g.setGradientFill (glint);
    g.reduceClipRegion (tipPath (tine));
    g.fillRect (bodyLeft (tine), tineEndY - 6.0f, width, 6.0f);
}
