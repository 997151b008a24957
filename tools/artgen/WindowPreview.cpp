/*
 * Composes a still picture of the window from the artwork, which is looked up by file name. Layers
 * go from back to front: ground, overlays, lettering, falling stars, tines, controls and the
 * version label. A picture that is absent from the map becomes an invalid image, which
 * drawStretched skips, so an incomplete set still gives a preview. Control values, ringing tines
 * and stars are constants, so the scene is the same on every run. Many pictures hold two pixels
 * per content pixel, hence the halved widths and heights.
 */
#include "tools/artgen/WindowPreview.h"

#include "tools/artgen/TineGeometry.h"
#include "editor/WindowLayout.h"

#include <cmath>

namespace
{
using namespace WindowLayout;

/** Preview values of the controls, normalised. */
constexpr float roomMixValue = 0.55f;
constexpr float spaceValue = 0.4f;
constexpr float volumeValue = 0.5f;
const char* const characterPicture = "lw_btn_character_modern.png";

const juce::Image& find (const std::map<std::string, juce::Image>& pictures, const std::string& name)
{
    // Static, so that the returned reference outlives the call. Otherwise the reference points
    // into the map, which must stay alive while it is used.
    static const juce::Image none;
    const auto it = pictures.find (name);
    return it != pictures.end() ? it->second : none;
}

/** Images take the current colour's alpha: each is drawn at the opacity
    its component gives it, fully opaque unless said otherwise. */
void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float opacity = 1.0f)
{
    if (image.isValid())
    {
        g.setOpacity (opacity);
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
    }
}

/** A star some steps after its note, falling as with every character but
    Eternal: at 0.9 pixels per step below its tine, its line hanging from
    3 pixels above the tine's end. */
void drawFallingStar (juce::Graphics& g, const juce::Image& image, int tine, float stepsSinceNote)
{
    const auto& outline = TineGeometry::outlines[(size_t) tine];
    const float anchorX = outline.x + 1.0f + outline.width * 0.5f + TineGeometry::combX;
    const float anchorY = TineGeometry::tineEndY;
    const float y = anchorY + 0.9f * stepsSinceNote;

    const float c = juce::jlimit (0.0f, 1.0f, (float) tine / 65.0f);
    // The full line is 276 pixels long at tine 0 and shortens to 128 at tine 65.
    const float trail = std::pow (1.0f - c, 2.0f) * 148.0f + 128.0f;
    float t = trail;

    // Cuts the line so that it starts at 227, 3 pixels above the tine's end. After 40 steps at
    // tine 3, y is 266 and the line is 39 long instead of about 263.
    if (anchorY - 3.0f > y - trail)
        t = juce::jmax (trail - ((anchorY - 3.0f) - (y - trail)), 0.0f);

    // The gradient spans the full trail even when the line is cut, so a short line shows only the
    // faint part next to the star.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xb39fa8a7), 0.0f, y - trail,
                                             juce::Colour (0x009fa8a7), 0.0f, y, false));
    g.fillRect (anchorX - 0.5f, y - t, 1.0f, t);

    const float w = (float) image.getWidth(), h = (float) image.getHeight();
    drawStretched (g, image, { anchorX - w / 4.0f, y - h / 4.0f, w / 2.0f, h / 2.0f });
}

/** The comb's tines, some ringing: squeezed tips and the glow along them. */
void drawTines (juce::Graphics& g, const std::map<std::string, juce::Image>& pictures)
{
    // Tine index to phase; a tine not listed is at rest with phase 0. These four also have stars
    // only a few steps old in compose.
    const std::map<int, float> ringing { { 22, 0.08f }, { 29, 0.05f }, { 34, 0.12f }, { 41, 0.03f } };

    for (int i = 0; i < TineGeometry::numTines; ++i)
    {
        const auto& image = find (pictures, "lw_spets_" + std::to_string (i + 1) + ".png");
        const auto it = ringing.find (i);
        const float phase = it != ringing.end() ? it->second : 0.0f;
        // Rounds the phase down to a step of 1/2048, so 0.08 becomes 163/2048, about 0.0796.
        const float x = (float) (int) (2048.0f * phase) / 2048.0f; // the comb's vibration table entry
        const float a = 0.8f * x + 3.2f;
        const float vibration = std::abs (std::sin ((float) (2.0 * x * juce::MathConstants<double>::pi * a)));
        // The swing shrinks as the phase grows. Phase 0.08 gives a vibration of about 0.998 and a
        // displacement of about 0.92; phase 0 gives none, so a resting tip keeps its full height.
        const float displacement = (1.0f - phase) * vibration;

        const float w = (float) image.getWidth(), h = (float) image.getHeight();
        // The top edge stays put and only the height shrinks, so the tip keeps its join with the
        // comb while its free end rises by up to 3 pixels, about 2.8 at phase 0.08.
        const juce::Rectangle<float> area (TineGeometry::cellLeft (i), TineGeometry::tineEndY - h / 2.0f, w / 2.0f,
                                           h / 2.0f - 3.0f * displacement);
        drawStretched (g, image, area);

        if (phase <= 0.0f || ! image.isValid())
            continue;

        juce::Image silhouette (juce::Image::ARGB, image.getWidth(), image.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics s (silhouette);
            // Clipping to the picture's own alpha makes the flat fill take the tip's shape.
            s.reduceClipRegion (image, {});
            s.fillAll (juce::Colour (0xcce3e3e3));
        }

        const float top = TineGeometry::bodyTop (i);
        // The silhouette and the strip above it are faded together as one layer, so both weaken at
        // the same rate.
        g.beginTransparencyLayer ((1.0f - phase) * displacement);
        drawStretched (g, silhouette, area);
        // The glow rises from clear at the tine's top to full strength after 100 pixels, or 2
        // pixels inside the tip on a shorter tine.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x00e3e3e3), 0.0f, top, juce::Colour (0xcce3e3e3), 0.0f,
                                                 juce::jmin (area.getY() + 2.0f, top + 100.0f), false));
        // Ends at the tip's top edge, so the strip does not double the silhouette's glow.
        g.fillRect (TineGeometry::bodyLeft (i), top, TineGeometry::outlines[(size_t) i].width, area.getY() - top);
        g.endTransparencyLayer();
    }
}

/** The volume knob's lit arc, dot and glow, as the knob paints them. */
void drawVolumeKnob (juce::Graphics& g, float value)
{
    const auto centre = knobCentre();
    // Measured clockwise from the top: value 0 gives -knobSweep, 0.5 points straight up and 1
    // gives +knobSweep.
    const float angle = 2.0f * knobSweep * value - knobSweep;
    const juce::Point<float> dot (centre.x + knobRadius * std::sin (angle), centre.y - knobRadius * std::cos (angle));

    juce::Path arc, stroke;
    // Half a pixel less than knobRadius, so the outer edge of the one pixel stroke lies on
    // knobRadius.
    const float r = (2.0f * knobRadius - 1.0f) / 2.0f;
    arc.addCentredArc (centre.x, centre.y, r, r, 0.0f, -knobSweep, angle, true);
    juce::PathStrokeType (1.0f).createStrokedPath (stroke, arc);

    // The ring brightens clockwise from the lower right; over the arc's
    // course that is a gentle rise towards the value.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (stroke);
        // The arc is painted as 64 flat wedges, and the clip leaves only the thin ring of each.
        // Every wedge runs 0.01 radians past its end so that no gap shows between neighbours.
        for (int k = 0; k < 64; ++k)
        {
            const float a0 = -knobSweep + (angle + knobSweep) * (float) k / 64.0f;
            float turn = (a0 + juce::MathConstants<float>::pi - juce::MathConstants<float>::pi * 0.25f)
                         / juce::MathConstants<float>::twoPi;
            // Wraps the turn into 0 to 1, also for negative angles. Straight up gives 0.375 and so
            // an alpha of 176.
            turn -= std::floor (turn);
            const auto alpha = (juce::uint8) juce::roundToInt (128.0f + 127.0f * turn);
            // The grey falls with the square of alpha, so the faint end is darker as well as more
            // transparent: alpha 128 gives 64 and 255 gives 254.
            const auto grey = (juce::uint8) ((alpha * alpha + 127) >> 8);
            g.setColour (juce::Colour (grey, grey, grey, alpha));
            juce::Path wedge;
            wedge.addPieSegment (centre.x - 44.0f, centre.y - 44.0f, 88.0f, 88.0f, a0,
                                 a0 + (angle + knobSweep) / 64.0f + 0.01f, 0.0f);
            g.fillPath (wedge);
        }
    }

    g.setColour (juce::Colours::white);
    g.fillEllipse (dot.x - 5.0f, dot.y - 5.0f, 10.0f, 10.0f);
    // The glow's radius runs from 5, where it just matches the dot, to 16 at full value.
    const float glow = value * 11.0f + 5.0f;
    g.setColour (juce::Colour (0x4dffffff));
    g.fillEllipse (dot.x - glow, dot.y - glow, 2.0f * glow, 2.0f * glow);
}

void drawSpaceSlider (juce::Graphics& g, float value)
{
    // The dot's centre travels from 15 pixels above the slider's bottom at value 0 to 26 below its
    // top at value 1.
    const float y = spaceSlider.getY() + (spaceSlider.getHeight() - 41.0f) * (1.0f - value) + 26.0f;
    const float x = spaceSlider.getCentreX();
    g.setColour (juce::Colours::white);
    g.fillEllipse (x - 5.0f, y - 5.0f, 10.0f, 10.0f);
    const float glow = value * 11.0f + 5.0f;
    g.setColour (juce::Colour (0x4dffffff));
    g.fillEllipse (x - glow, y - glow, 2.0f * glow, 2.0f * glow);
}

void drawControls (juce::Graphics& g, const std::map<std::string, juce::Image>& pictures)
{
    drawStretched (g, find (pictures, characterPicture), characterSwitch);

    // smallBox is relative to the room switch, so it is moved to content coordinates first. The
    // opacity follows the room mix: 0.55 gives 0.365.
    drawStretched (g, find (pictures, "lw_btn_smallbox_active.png"), smallBox.translated (roomSwitch.getX(), roomSwitch.getY()),
                   0.2f + 0.3f * roomMixValue);

    const auto& cap = find (pictures, "lw_btn_level_fadercap.png");
    // Keeps 10 pixels free at both ends: the cap's top is 10 below the slider's top at value 1,
    // and its lower edge 10 above the bottom at value 0.
    drawStretched (g, cap, { roomSlider.getX() + faderCapInset,
                             roomSlider.getY() + (1.0f - roomMixValue) * (roomSlider.getHeight() - (float) cap.getHeight() / 2.0f - 20.0f) + 10.0f,
                             (float) cap.getWidth() / 2.0f, (float) cap.getHeight() / 2.0f });

    drawSpaceSlider (g, spaceValue);
    drawVolumeKnob (g, volumeValue);

    const auto zoomArea = zoomButton.withSizeKeepingCentre (zoomImageSize, zoomImageSize);
    drawStretched (g, find (pictures, "lw_btn_zoom.png"), zoomArea);
}
} // namespace

juce::Image WindowPreview::compose (const std::map<std::string, juce::Image>& pictures, const ArtFonts& fonts)
{
    juce::Image window (juce::Image::RGB, contentWidth, contentHeight, true, juce::SoftwareImageType());
    juce::Graphics g (window);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const juce::Rectangle<float> whole (0.0f, 0.0f, (float) contentWidth, (float) contentHeight);
    // This colour shows wherever the ground pictures are missing or translucent.
    g.fillAll (juce::Colour (0xff004488));
    drawStretched (g, find (pictures, "lw_bg_fondNEW.png"), whole);
    drawStretched (g, find (pictures, "lw_bg_brus_overlay.png"), whole);
    drawStretched (g, find (pictures, "lw_bg_rundad_metalcomb.png"), combOverlay);

    const auto& logo = find (pictures, "lw_bg_logo_labels_tracks.png");
    drawStretched (g, logo, { logoOrigin.x, logoOrigin.y, (float) logo.getWidth() / 2.0f, (float) logo.getHeight() / 2.0f });

    // Tine index and steps since the note. The last star, at 300 steps, has fallen 270 pixels to y
    // 500.
    const std::pair<int, float> stars[] { { 3, 40.0f }, { 10, 150.0f }, { 17, 75.0f }, { 22, 8.0f }, { 29, 5.0f },
                                          { 34, 12.0f }, { 41, 2.0f }, { 47, 230.0f }, { 52, 110.0f }, { 60, 300.0f } };
    // Runs parallel to stars and must have as many entries; the values count from 0, so 2 selects
    // "lw_star_3.png".
    const int starPictures[] { 2, 3, 1, 4, 5, 3, 2, 0, 4, 2 };

    for (size_t s = 0; s < std::size (stars); ++s)
        drawFallingStar (g, find (pictures, "lw_star_" + std::to_string (starPictures[s] + 1) + ".png"), stars[s].first,
                         stars[s].second);

    // Tines come after the stars, so a star that has just left its tine is still partly behind the
    // tip.
    drawTines (g, pictures);
    drawControls (g, pictures);

    // The editor's version label, as it draws it.
    g.setColour (juce::Colour (0xc8ffffff));
    g.setFont (fonts.regular (12.0f));
    // The box starts 150 pixels from the right edge and is 134 wide, so the text ends 16 pixels
    // short of the edge.
    g.drawText ("v" LULLWICK_VERSION_STRING, juce::Rectangle<float> ((float) contentWidth - 150.0f, (float) contentHeight - 30.0f, 134.0f, 30.0f),
                juce::Justification::centredRight, true);
    return window;
}
