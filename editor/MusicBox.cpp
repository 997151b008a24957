#include "editor/MusicBox.h"

#include "core/assets/AssetArchive.h"
#include "editor/ImageDrawing.h"

#include <cmath>

namespace
{
/** A tine's outline in the comb's pixels, and the x of the cell its picture
    stands in. Every outline reaches down to y 230, where the comb's foot
    is; the values are those of the artwork, rounded to single precision. */
struct TineGeometry
{
    float imageCellX, x, y, width, height;
};

constexpr TineGeometry tineGeometry[MusicBox::numTines] = {
    //  cell x  x          y          width      height        note
    { 0.0f,   0.0f,      41.8794f,  10.6682f,  188.121f  },   // 31
    { 12.0f,  12.6562f,  45.418f,   10.5704f,  184.582f  },   // 32
    { 25.0f,  25.3145f,  48.9085f,  10.4724f,  181.091f  },   // 33
    { 37.0f,  37.9707f,  52.3586f,  10.3746f,  177.641f  },   // 34
    { 50.0f,  50.6289f,  55.7569f,  10.2767f,  174.243f  },   // 35
    { 63.0f,  63.2852f,  59.1327f,  10.1788f,  170.867f  },   // 36
    { 75.0f,  75.9414f,  62.4459f,  10.081f,   167.554f  },   // 37
    { 88.0f,  88.5977f,  65.7254f,  9.9831f,   164.275f  },   // 38
    { 100.0f, 101.256f,  68.9611f,  9.885f,    161.039f  },   // 39
    { 113.0f, 113.91f,   72.1575f,  9.78799f,  157.842f  },   // 40
    { 126.0f, 126.568f,  75.3383f,  9.68999f,  154.662f  },   // 41
    { 138.0f, 139.225f,  78.4404f,  9.59099f,  151.56f   },   // 42
    { 151.0f, 151.885f,  81.5214f,  9.49301f,  148.479f  },   // 43
    { 163.0f, 164.539f,  84.5363f,  9.396f,    145.464f  },   // 44
    { 176.0f, 177.195f,  87.5281f,  9.29799f,  142.472f  },   // 45
    { 189.0f, 189.854f,  90.4823f,  9.2f,      139.518f  },   // 46
    { 201.0f, 202.51f,   93.3899f,  9.10201f,  136.61f   },   // 47
    { 214.0f, 215.166f,  96.2436f,  9.004f,    133.756f  },   // 48
    { 227.0f, 227.824f,  99.0469f,  8.907f,    130.953f  },   // 49
    { 239.0f, 240.48f,   101.794f,  8.80901f,  128.206f  },   // 50
    { 252.0f, 253.139f,  104.508f,  8.70999f,  125.492f  },   // 51
    { 264.0f, 265.795f,  107.179f,  8.61298f,  122.821f  },   // 52
    { 277.0f, 278.449f,  109.803f,  8.51498f,  120.197f  },   // 53
    { 290.0f, 291.109f,  112.35f,   8.41699f,  117.65f   },   // 54
    { 302.0f, 303.764f,  114.859f,  8.319f,    115.141f  },   // 55
    { 315.0f, 316.422f,  117.273f,  8.22101f,  112.727f  },   // 56
    { 327.0f, 329.078f,  119.67f,   8.12399f,  110.33f   },   // 57
    { 340.0f, 341.734f,  121.987f,  8.026f,    108.013f  },   // 58
    { 353.0f, 354.391f,  124.297f,  7.927f,    105.703f  },   // 59
    { 365.0f, 367.049f,  126.456f,  7.82999f,  103.544f  },   // 60
    { 378.0f, 379.705f,  128.615f,  7.73203f,  101.385f  },   // 61
    { 390.0f, 392.361f,  130.617f,  7.634f,    99.3833f  },   // 62
    { 403.0f, 405.018f,  132.603f,  7.53598f,  97.3975f  },   // 63
    { 416.0f, 417.676f,  134.514f,  7.43802f,  95.4856f  },   // 64
    { 428.0f, 430.332f,  136.405f,  7.341f,    93.5952f  },   // 65
    { 441.0f, 442.988f,  138.244f,  7.24298f,  91.7564f  },   // 66
    { 453.0f, 455.646f,  140.041f,  7.14499f,  89.9587f  },   // 67
    { 466.0f, 468.303f,  141.804f,  7.047f,    88.1962f  },   // 68
    { 479.0f, 480.961f,  143.51f,   6.94901f,  86.4897f  },   // 69
    { 491.0f, 493.617f,  145.2f,    6.85098f,  84.7996f  },   // 70
    { 504.0f, 506.275f,  146.848f,  6.754f,    83.152f   },   // 71
    { 517.0f, 518.93f,   148.478f,  6.65503f,  81.5225f  },   // 72
    { 529.0f, 531.588f,  150.039f,  6.55701f,  79.9608f  },   // 73
    { 542.0f, 544.244f,  151.584f,  6.45996f,  78.4164f  },   // 74
    { 554.0f, 556.9f,    153.061f,  6.362f,    76.9394f  },   // 75
    { 567.0f, 569.557f,  154.523f,  6.26398f,  75.4768f  },   // 76
    { 580.0f, 582.213f,  155.945f,  6.16602f,  74.0547f  },   // 77
    { 592.0f, 594.871f,  157.338f,  6.06805f,  72.6624f  },   // 78
    { 605.0f, 607.527f,  158.679f,  5.97101f,  71.3205f  },   // 79
    { 617.0f, 620.186f,  159.978f,  5.87201f,  70.0224f  },   // 80
    { 630.0f, 632.84f,   161.24f,   5.77399f,  68.7601f  },   // 81
    { 643.0f, 645.498f,  162.461f,  5.677f,    67.5394f  },   // 82
    { 655.0f, 658.154f,  163.662f,  5.57898f,  66.3381f  },   // 83
    { 668.0f, 670.812f,  164.797f,  5.48102f,  65.203f   },   // 84
    { 680.0f, 683.467f,  165.893f,  5.383f,    64.1075f  },   // 85
    { 693.0f, 696.127f,  166.952f,  5.28497f,  63.0479f  },   // 86
    { 706.0f, 708.783f,  167.962f,  5.18799f,  62.0384f  },   // 87
    { 718.0f, 721.441f,  168.932f,  5.09003f,  61.0681f  },   // 88
    { 731.0f, 734.096f,  169.856f,  4.99097f,  60.1444f  },   // 89
    { 743.0f, 746.754f,  170.717f,  4.89398f,  59.283f   },   // 90
    { 756.0f, 759.41f,   171.535f,  4.79602f,  58.4654f  },   // 91
    { 769.0f, 772.066f,  172.296f,  4.698f,    57.7036f  },   // 92
    { 781.0f, 784.723f,  172.991f,  4.59998f,  57.0094f  },   // 93
    { 794.0f, 797.379f,  173.621f,  4.50195f,  56.379f   },   // 94
    { 806.0f, 810.037f,  174.177f,  4.40399f,  55.8229f  },   // 95
    { 819.0f, 822.693f,  174.625f,  4.30701f,  55.3746f  },   // 96
};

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

/** The glow reaches full strength just above the picture, or this far below
    the top of a long tine. */
constexpr float glowRampLength = 100.0f;

juce::String tineImageName (int tineIndex)
{
    return "lw_spets_" + juce::String (tineIndex + 1) + ".png";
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

void MusicBox::loadTineImages (AssetArchive& archive)
{
    for (int i = 0; i < numTines; ++i)
    {
        auto& tine = tines[i];
        tine.image = archive.loadImage (tineImageName (i).toRawUTF8());
        tine.highlightImage = createSilhouette (tine.image, highlightColour);
        tine.vibration = vibrationTable.get();
        tine.vibrationSize = vibrationTableSize;

        // Low tines ring longer: 0.005 per tick (about 3.2 s) up to 0.015
        // (about 1.07 s) for the highest.
        tine.phaseStep = (float) i / 65.0f * 0.01f + 0.005f;
    }
}

void MusicBox::resized()
{
    for (int i = 0; i < numTines; ++i)
    {
        const auto& row = tineGeometry[i];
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
    bool anyMoved = false;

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

            anyMoved = true;
        }
        else
        {
            tine.phase = 0.0f;
        }
    }

    if (anyMoved)
        repaint();
}

void MusicBox::paint (juce::Graphics& g)
{
    g.setColour (tineColour);

    for (auto& tine : tines)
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
    const auto tineIndex = findTineAt (e.getPosition());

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

    const auto tineIndex = findTineAt (e.getPosition());

    if (tineIndex >= 0 && tineIndex != lastTine)
        strikeFromMouse (tineIndex);
}

void MusicBox::mouseUp (const juce::MouseEvent&)
{
    lastTine = -1;
}
