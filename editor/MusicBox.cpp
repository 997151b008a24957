#include "editor/MusicBox.h"

#include "core/assets/AssetArchive.h"
#include "editor/ImageDrawing.h"
#include "editor/TineOutlines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace
{

constexpr float outlineBottom = 230.0f;
constexpr float imageCellTop = 193.0f;
constexpr float imageCellWidth = 13.0f;
constexpr float imageCellHeight = 20.0f;

/** Hit areas sit 17 pixels above the outline, and one pixel to its right. */
constexpr float hitAreaRise = 17.0f;
constexpr float hitAreaShift = 1.0f;

/** The tine pictures' colour, at full opacity. */
const juce::Colour tineColour (0xff9fa8a7);
const juce::Colour highlightColour (0xcce3e3e3);
const juce::Colour glowTopColour (0x00e3e3e3);

/** How far the foot of a tine's picture is pulled up at full displacement. */
constexpr float maxShortening = 3.0f;

/** Pixels around a tine's drawing that its smoothed edges may touch. */
constexpr int paintMargin = 2;

/** The glow reaches full strength just above the picture, or this far below
    the top of a long tine. */
constexpr float glowRampLength = 100.0f;

/** One end of the stretch of a segment's parameter t (0 at its start, 1 at
    its end) that lies inside a hit area; open when that t itself lies on an
    excluded edge. */
struct SegmentBound
{
    double t;
    bool open;
};

/** Narrows [enter, leave] to the t at which start + t * delta lies in
    [low, high) on one axis; false when a segment that does not move on this
    axis lies outside it. */
bool clipToAxis (double start, double delta, double low, double high, SegmentBound& enter, SegmentBound& leave)
{
    if (delta == 0.0)
        return start >= low && start < high;

    const SegmentBound first = delta > 0.0 ? SegmentBound { (low - start) / delta, false }
                                           : SegmentBound { (high - start) / delta, true };
    const SegmentBound last = delta > 0.0 ? SegmentBound { (high - start) / delta, true }
                                          : SegmentBound { (low - start) / delta, false };

    if (first.t > enter.t || (first.t == enter.t && first.open))
        enter = first;

    if (last.t < leave.t || (last.t == leave.t && last.open))
        leave = last;

    return true;
}

/** Where the segment from `from` to `to` first lies inside the area, as the
    segment's parameter t from 0 to 1; empty when it never does. The area
    holds its left and top edges but not its right and bottom ones, as a
    press's hit test does, so a segment of no length gives that test. */
std::optional<double> findSegmentEntry (const juce::Rectangle<float>& area, juce::Point<int> from, juce::Point<int> to)
{
    SegmentBound enter { 0.0, false };
    SegmentBound leave { 1.0, false };

    const bool inside = clipToAxis (from.x, to.x - from.x, area.getX(), area.getRight(), enter, leave)
                     && clipToAxis (from.y, to.y - from.y, area.getY(), area.getBottom(), enter, leave);

    if (! inside)
        return std::nullopt;

    const bool crosses = enter.t < leave.t || (enter.t == leave.t && ! enter.open && ! leave.open);
    return crosses ? std::optional<double> (enter.t) : std::nullopt;
}

/** The picture's silhouette, following its own transparency, filled in the
    highlight colour; a null image for a missing picture, since no image of
    zero size can exist. */
juce::Image createSilhouette (const juce::Image& picture, juce::Colour colour)
{
    if (! picture.isValid())
        return {};

    juce::Image silhouette (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true,
                            juce::NativeImageType());
    juce::Graphics g (silhouette);
    g.reduceClipRegion (picture, juce::AffineTransform());
    g.fillAll (colour);
    return silhouette;
}
} // namespace

MusicBox::Tine::~Tine() = default;

void MusicBox::Tine::strike() noexcept
{
    struck = true;
    phase = 0.0f;
}

juce::Point<float> MusicBox::Tine::getAnchorPoint() const noexcept
{
    return { glowX + glowWidth / 2.0f, imageCell.getY() + imageCell.getHeight() };
}

juce::Rectangle<int> MusicBox::Tine::getPaintedArea() const noexcept
{
    // At rest the picture stands at its full height; a vibration only
    // shortens it.
    const auto pictureHeight = (float) image.getHeight() / 2.0f;
    const juce::Rectangle<float> picture (imageCell.getX(), imageCell.getBottom() - pictureHeight,
                                          (float) image.getWidth() / 2.0f, pictureHeight);
    const juce::Rectangle<float> glow (glowX, hitArea.getY(), glowWidth, hitArea.getHeight() - pictureHeight);
    return picture.getUnion (glow).getSmallestIntegerContainer().expanded (paintMargin);
}

MusicBox::MusicBox()
{
    buildVibrationTable();
}

MusicBox::~MusicBox() = default;

void MusicBox::buildVibrationTable()
{
    // A chirp of |sin| lobes that starts at rest and runs through eight
    // half-waves, their rhythm quickening as the tine settles.
    vibrationTable = std::make_unique<float[]> ((size_t) vibrationTableSize);

    for (int j = 0; j < vibrationTableSize; ++j)
    {
        const float x = (float) j / 2048.0f;
        const float a = 0.8f * x + 3.2f;
        const auto argument = (float) (2.0 * (double) x * juce::MathConstants<double>::pi * (double) a);
        vibrationTable[(size_t) j] = std::abs (std::sin (argument));
    }
}

juce::StringArray MusicBox::getPictureNames()
{
    juce::StringArray names;
    for (int i = 0; i < numTines; ++i)
        names.add ("lw_spets_" + juce::String (i + 1) + ".png");
    return names;
}

void MusicBox::loadTineImages (AssetArchive& archive)
{
    const auto names = getPictureNames();

    for (int i = 0; i < numTines; ++i)
    {
        auto& tine = tines[i];
        tine.image = archive.loadImage (names[i].toRawUTF8());
        tine.highlightImage = createSilhouette (tine.image, highlightColour);
        tine.vibration = vibrationTable.get();
        tine.vibrationSize = vibrationTableSize;

        // Low tines ring longer: 0.005 per tick (about 3.2 s) up to 0.015
        // (about 1.07 s) for the highest.
        tine.phaseStep = (float) i / (float) (numTines - 1) * 0.01f + 0.005f;
    }
}

void MusicBox::resized()
{
    for (int i = 0; i < numTines; ++i)
    {
        const auto& row = tineOutlines[i];
        auto& tine = tines[i];

        tine.imageCell = { row.imageCellX, imageCellTop, imageCellWidth, imageCellHeight };

        // The table's heights are rounded, so y + height misses 230 by up to
        // half a thousandth of a pixel, which would shift the foot of the hit
        // area onto or off the pixel row 213. The outline's height is taken
        // from its top down to the foot instead, so every hit area ends
        // exactly at 213.
        const float height = outlineBottom - row.y;
        tine.hitArea = { row.x + hitAreaShift, row.y - hitAreaRise, row.width, height };
        tine.glowX = row.x + hitAreaShift;
        tine.glowWidth = row.width;
    }
}

void MusicBox::advanceAnimation()
{
    for (auto& tine : tines)
    {
        if (tine.struck && tine.phase < 1.0f + tine.phaseStep)
        {
            tine.phase += tine.phaseStep;

            if (tine.phase > 1.0f)
            {
                tine.phase = 0.0f;
                tine.struck = false;
            }

            // Only the tines that moved: the rest of the comb, and all that
            // lies under and over it, stays as it was drawn.
            repaint (tine.getPaintedArea());
        }
        else
        {
            tine.phase = 0.0f;
        }
    }
}

void MusicBox::paint (juce::Graphics& g)
{
    g.setColour (tineColour);

    for (auto& tine : tines)
        if (g.clipRegionIntersects (tine.getPaintedArea()))
            paintTine (g, tine);
}

void MusicBox::paintTine (juce::Graphics& g, Tine& tine)
{
    const auto imageWidth = (float) tine.image.getWidth();
    const auto imageHeight = (float) tine.image.getHeight();

    float displacement = 0.0f;

    if (tine.vibration != nullptr && tine.vibrationSize > 0)
    {
        const auto k = juce::jlimit (0, tine.vibrationSize - 1, (int) ((float) tine.vibrationSize * tine.phase));
        displacement = (1.0f - tine.phase) * tine.vibration[k];
    }

    // The double-resolution picture at half size, standing on the cell's
    // bottom edge, its foot pulled up by the displacement.
    const juce::Rectangle<float> drawArea (tine.imageCell.getX(),
                                           tine.imageCell.getBottom() - imageHeight / 2.0f,
                                           imageWidth / 2.0f,
                                           imageHeight / 2.0f - maxShortening * displacement);

    drawImageStretched (g, tine.image, drawArea);

    if (tine.phase <= 0.0f)
        return;

    const auto glowTop = tine.hitArea.getY();
    const juce::Rectangle<float> glowArea (tine.glowX, glowTop, tine.glowWidth,
                                           tine.hitArea.getHeight() - imageHeight / 2.0f);

    // The layer covers only what the tine draws into it: a layer of the
    // whole clip would be allocated and blended for every vibrating tine.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (drawArea.getUnion (glowArea).getSmallestIntegerContainer());
    g.beginTransparencyLayer ((1.0f - tine.phase) * displacement);

    drawImageStretched (g, tine.highlightImage, drawArea);

    const auto glowFull = juce::jmin (drawArea.getY() + 2.0f, glowTop + glowRampLength);
    g.setGradientFill (juce::ColourGradient (glowTopColour, 0.0f, glowTop, highlightColour, 0.0f, glowFull, false));

    if (glowArea.getHeight() > 0.0f)
        g.fillRect (glowArea);

    g.endTransparencyLayer();
}

int MusicBox::findTineAt (juce::Point<int> position) const noexcept
{
    const auto point = position.toFloat();

    for (int i = 0; i < numTines; ++i)
        if (tines[i].hitArea.contains (point))
            return i;

    return -1;
}

void MusicBox::strikeFromMouse (int tineIndex)
{
    lastTine = tineIndex;
    auto& tine = tines[tineIndex];
    tine.strike();

    if (onNote)
        onNote (tineIndex + lowestNote, tine.getAnchorPoint());
}

void MusicBox::mouseDown (const juce::MouseEvent& e)
{
    lastDragPosition = e.getPosition();
    const auto tineIndex = findTineAt (lastDragPosition);

    if (tineIndex >= 0)
        strikeFromMouse (tineIndex);
}

void MusicBox::mouseDrag (const juce::MouseEvent& e)
{
    // A gesture that began off the tines plays nothing; one that began on a
    // tine strikes each new tine it crosses, like a glissando, but not the
    // same tine twice in a row.
    if (lastTine == -1)
        return;

    // A quick flick moves the pointer past several tines between two events:
    // every tine on the way sounds, not only the one under the new position.
    const auto from = lastDragPosition;
    lastDragPosition = e.getPosition();
    strikeTinesAlong (from, lastDragPosition);
}

void MusicBox::strikeTinesAlong (juce::Point<int> from, juce::Point<int> to)
{
    std::array<std::pair<double, int>, numTines> crossed;
    size_t count = 0;

    for (int i = 0; i < numTines; ++i)
        if (const auto entry = findSegmentEntry (tines[i].hitArea, from, to))
            crossed[count++] = { *entry, i };

    std::sort (crossed.begin(), crossed.begin() + (std::ptrdiff_t) count);

    for (size_t k = 0; k < count; ++k)
        if (crossed[k].second != lastTine)
            strikeFromMouse (crossed[k].second);
}

void MusicBox::mouseUp (const juce::MouseEvent&)
{
    lastTine = -1;
}
