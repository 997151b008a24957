#pragma once

#include "editor/TineOutlines.h"

#include <juce_graphics/juce_graphics.h>

/** The window's layout in content pixels (the 880 x 600 area that holds every
    component): where the editor places its controls and where the artwork
    generator draws them, so the pictures line up with the controls. The
    pictures are made at twice these sizes; a picture's pixel (px, py) lands
    on content (origin + (px, py) / 2). */
namespace WindowLayout
{
inline constexpr float scale = 2.0f;

inline constexpr int contentWidth = 880;
inline constexpr int contentHeight = 600;

/** The comb overlay's area and the logo picture's top left, drawn inside it
    at half its pixel size. */
inline const juce::Rectangle<float> combOverlay { 0.0f, 0.0f, 880.0f, 210.0f };
inline const juce::Point<float> logoOrigin { 60.0f, 10.0f };

inline const juce::Rectangle<float> characterSwitch { 374.0f, 12.0f, 140.0f, 116.0f };
inline const juce::Rectangle<float> roomSwitch { 537.0f, 21.0f, 97.0f, 96.0f };
inline const juce::Rectangle<float> roomSlider { 635.0f, 6.0f, 55.0f, 113.0f };
inline const juce::Rectangle<float> spaceSlider { 693.0f, -5.0f, 50.0f, 124.0f };
inline const juce::Rectangle<float> volumeKnob { 741.0f, 14.0f, 120.0f, 110.0f };
inline const juce::Rectangle<float> zoomButton { 23.0f, 8.0f, 18.0f, 18.0f };

/** The comb, and the star canvas below the comb's top, to the content's
    bottom. */
inline const juce::Rectangle<float> musicBox { combOriginX, combOriginY, 828.0f, 230.0f };
inline constexpr float starCanvasTop = 17.0f;
inline constexpr float zoomImageSize = 16.0f;

/** The room switch's two boxes, in the switch's own pixels: the small box is
    in front where they overlap. */
inline const juce::Rectangle<float> smallBox { 0.8f, 38.5f, 57.0f, 57.0f };
inline const juce::Rectangle<float> largeBox { 23.1f, 0.5f, 73.5f, 73.0f };

/** The character switch's rows, from the bottom: each band is a quarter of
    its height; a click selects only right of x 88. */
inline constexpr int characterPositions = 4;
inline constexpr float characterClickLeft = 89.0f;

/** The Room Mix fader draws its cap 20 x 20, 12 pixels into the slider, with
    its top 10 pixels from the top at the highest value and its bottom 10
    pixels from the bottom at the lowest. */
inline constexpr float faderCapSize = 20.0f;
inline constexpr float faderCapInset = 12.0f;
inline constexpr float faderCapMargin = 10.0f;

/** The Space slider's dot runs 26 pixels from the top to 15 from the bottom. */
inline constexpr float spaceDotTop = 26.0f;
inline constexpr float spaceDotBottomMargin = 15.0f;

/** The volume knob's arc: radius 42 around its centre, 135 degrees either
    side of straight up. */
inline constexpr float knobRadius = 42.0f;
inline constexpr float knobSweep = 2.3561945f;

/** Where the Room Mix cap's centre travels, in content pixels. */
inline juce::Line<float> faderTravel()
{
    const float x = roomSlider.getX() + faderCapInset + faderCapSize * 0.5f;
    const float top = roomSlider.getY() + faderCapMargin + faderCapSize * 0.5f;
    const float bottom = roomSlider.getBottom() - faderCapMargin - faderCapSize * 0.5f;
    return { x, top, x, bottom };
}

/** Where the Space dot's centre travels, in content pixels. */
inline juce::Line<float> spaceTravel()
{
    const float x = spaceSlider.getCentreX();
    return { x, spaceSlider.getY() + spaceDotTop, x, spaceSlider.getBottom() - spaceDotBottomMargin };
}

inline juce::Point<float> knobCentre() { return volumeKnob.getCentre(); }
} // namespace WindowLayout
