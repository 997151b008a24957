#include "tools/artgen/GroundArt.h"

#include "tools/artgen/NoiseSource.h"

#include <cmath>
#include <vector>

namespace
{
const juce::Colour nightBlue { 0xff004488 };

/** A smooth random curve along one row: values at knots every `spacing`
    pixels, joined by smoothstep. */
class RowNoise
{
public:
    RowNoise (NoiseSource& noise, int length, int spacing) : knotSpacing (spacing)
    {
        for (int i = 0; i <= length / spacing + 1; ++i)
            knots.push_back (noise.nextFloat());
    }

    float at (int x) const
    {
        const int i = x / knotSpacing;
        const float t = (float) (x % knotSpacing) / (float) knotSpacing;
        const float s = t * t * (3.0f - 2.0f * t);
        return knots[(size_t) i] + (knots[(size_t) i + 1] - knots[(size_t) i]) * s;
    }

private:
    int knotSpacing;
    std::vector<float> knots;
};

void paintSkyGradient (juce::Graphics& g, float width, float height)
{
    juce::ColourGradient sky (juce::Colour (0xff0a5294), 0.0f, 0.0f, juce::Colour (0xff001f48), 0.0f, height, false);
    sky.addColour (0.32, nightBlue);
    sky.addColour (0.62, juce::Colour (0xff003270));
    g.setGradientFill (sky);
    g.fillAll();

    // Moonlight behind the comb and the controls.
    juce::ColourGradient glow (juce::Colour (0x3a4f9de0), width * 0.56f, height * 0.2f,
                               juce::Colour (0x004f9de0), width * 0.56f + width * 0.62f, height * 0.2f, true);
    g.setGradientFill (glow);
    g.fillAll();
}

/** Tiny, dim stars below the comb, where the notes' stars fall; they stay
    far fainter than those so that they read as distance. */
void paintDistantStars (juce::Graphics& g, float width, float height)
{
    NoiseSource noise (0x5eed0f0d);

    for (int i = 0; i < 150; ++i)
    {
        const float x = noise.nextFloat (0.0f, width);
        const float y = noise.nextFloat (height * 0.42f, height);
        const float radius = 0.7f + 1.3f * noise.nextFloat() * noise.nextFloat();
        const float alpha = 0.10f + 0.32f * noise.nextFloat() * noise.nextFloat();

        juce::ColourGradient dot (juce::Colour (0xffe8f0ff).withAlpha (alpha), x, y,
                                  juce::Colour (0xffe8f0ff).withAlpha (0.0f), x + radius * 1.8f, y, true);
        g.setGradientFill (dot);
        g.fillEllipse (x - radius * 1.8f, y - radius * 1.8f, radius * 3.6f, radius * 3.6f);
    }
}
} // namespace

void GroundArt::paintGround (juce::Image& image)
{
    juce::Graphics g (image);
    const auto width = (float) image.getWidth();
    const auto height = (float) image.getHeight();

    g.fillAll (nightBlue);
    paintSkyGradient (g, width, height);
    paintDistantStars (g, width, height);
}

void GroundArt::paintBrushedOverlay (juce::Image& image)
{
    const int width = image.getWidth();
    const int height = image.getHeight();
    const float centreX = (float) width * 0.5f;
    const float centreY = (float) height * 0.42f;
    const float reach = std::hypot (centreX, (float) height - centreY);

    NoiseSource noise (0xb7a5ed);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        // Each row is one brushing stroke: lighter or darker than its
        // neighbours, and stronger or weaker along its length.
        const float stroke = noise.nextFloat (-1.0f, 1.0f);
        const float strength = 0.012f + 0.05f * stroke * stroke;
        const RowNoise along (noise, width, 220);

        for (int x = 0; x < width; ++x)
        {
            const float s = strength * (0.25f + 0.75f * along.at (x));
            const float d = std::hypot ((float) x - centreX, ((float) y - centreY) * 1.3f) / reach;
            const float vignette = 0.32f * juce::jlimit (0.0f, 1.0f, (d - 0.45f) / 0.75f);

            // A light or dark streak over the darkening, composited here.
            const float alpha = s + vignette * (1.0f - s);
            const float light = stroke > 0.0f ? s : 0.0f;
            const auto level = (juce::uint8) juce::roundToInt (alpha > 0.0f ? 255.0f * light / alpha : 0.0f);
            pixels.setPixelColour (x, y, juce::Colour (level, level, (juce::uint8) juce::jmin (255, level + 8),
                                                       juce::jlimit (0.0f, 1.0f, alpha)));
        }
    }
}
