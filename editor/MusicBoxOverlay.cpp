#include "editor/MusicBoxOverlay.h"

#include "editor/ImageDrawing.h"

namespace
{
/** Where the logo's top-left corner sits. */
constexpr float logoX = 60.0f;
constexpr float logoY = 10.0f;
} // namespace

MusicBoxOverlay::MusicBoxOverlay() = default;

MusicBoxOverlay::~MusicBoxOverlay() = default;

void MusicBoxOverlay::paintPicture (juce::Graphics& g)
{
    ImageOverlay::paintPicture (g);

    // Double-resolution artwork, at half its pixel size.
    drawImageStretched (g, logoImage,
                        { logoX, logoY, (float) logoImage.getWidth() / 2.0f, (float) logoImage.getHeight() / 2.0f });
}
