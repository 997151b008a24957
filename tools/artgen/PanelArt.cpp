/*
 * Paints the window's logo, lettering and control artwork into pictures at double resolution.
 * paintLogoLabelsTracks draws the resting state of the panel, while the other painters fill small
 * pictures of a single control or state. Unlit and lit rooms share RoomGlyph and the same boxes,
 * so a lit picture falls exactly on the drawing beneath it. Shapes for SoftShadow::draw are
 * converted to picture pixels by hand and drawn before the graphics context gets its content
 * transform; what follows is drawn in content pixels. Swapping that order would scale the shadows
 * twice.
 */
#include "tools/artgen/PanelArt.h"

#include "tools/artgen/SoftShadow.h"
#include "editor/WindowLayout.h"

#include <cmath>

namespace
{
using namespace WindowLayout;

/** The window's lettering colour: the zoom list's pale blue. */
const juce::Colour ink { 0xffcce2f4 };
// Shared by the lit room's back wall and the character lamp, so both glow in the same tone.
const juce::Colour warmLight { 0xfffff0c4 };

// Also sets the size of the turned "Character" heading; the character names are half a pixel
// larger.
constexpr float labelHeight = 12.5f;
constexpr float labelTop = 113.0f;

/** A transform that draws content pixels into a picture whose top left lies
    at content origin, at the artwork's double resolution. */
juce::AffineTransform contentToPicture (juce::Point<float> origin)
{
    // The shift comes before the scaling, so origin is given in content pixels: with origin (100,
    // 20) and scale 2, content point (110, 25) lands on picture pixel (20, 10).
    return juce::AffineTransform::translation (-origin.x, -origin.y).scaled (scale);
}

void drawLabel (juce::Graphics& g, const ArtFonts& fonts, const juce::String& text, float centreX)
{
    g.setFont (fonts.medium (labelHeight));
    g.setColour (ink.withAlpha (0.74f));
    // The box reaches 50 either side of centreX, so the text is centred on the control whatever
    // its length.
    g.drawText (text, juce::Rectangle<float> (centreX - 50.0f, labelTop, 100.0f, 14.0f), juce::Justification::centred, false);
}

/** A point at the framework's arc angle (0 straight up, clockwise). */
juce::Point<float> onArc (juce::Point<float> centre, float radius, float angle)
{
    // Cosine is subtracted because y grows downwards: angle 0 gives the point above the centre,
    // and a quarter turn gives the point to its right.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

/** The word "Lullwick" as outlines, in content pixels, its top left at
    (64, 8). */
juce::Path logoLetters (const ArtFonts& fonts)
{
    juce::Path letters;
    juce::GlyphArrangement glyphs;
    // Fitted into one line of at most 140 by 27. The halo and the solid word both take their
    // outlines from here, so they stay in register when the size or place changes.
    glyphs.addFittedText (fonts.medium (27.0f), "Lullwick", 64.0f, 8.0f, 140.0f, 27.0f,
                          juce::Justification::centredLeft, 1);
    glyphs.createPath (letters);
    return letters;
}

/** A soft blue halo behind the word, drawn straight in picture pixels. */
void paintLogoHalo (juce::Graphics& g, const ArtFonts& fonts, const juce::AffineTransform& toPixels,
                    juce::Rectangle<int> canvas)
{
    auto letters = logoLetters (fonts);
    // The letters are scaled here because g still has no transform when this runs.
    letters.applyTransform (toPixels);
    SoftShadow::draw (g, letters, juce::Colour (0x664fa8ff), 6, {}, canvas);
}

/** The word and the maker's name beside it, in content pixels. */
void paintLogo (juce::Graphics& g, const ArtFonts& fonts)
{
    g.setColour (juce::Colour (0xffeaf4ff));
    g.fillPath (logoLetters (fonts));

    // Large and light enough to read at 1x: its small letters stand about
    // 7 pixels high.
    g.setFont (fonts.medium (13.5f).withExtraKerningFactor (0.08f));
    g.setColour (ink.withAlpha (0.86f));
    g.drawText ("Tarnholm", juce::Rectangle<float> (168.0f, 17.0f, 100.0f, 16.0f), juce::Justification::centredLeft, false);
}

void paintCharacterHeading (juce::Graphics& g, const ArtFonts& fonts)
{
    // The heading's centre, close to the switch's left edge and slightly above its middle.
    const auto centre = juce::Point<float> (characterSwitch.getX() + 11.0f, characterSwitch.getCentreY() - 4.0f);
    juce::Graphics::ScopedSaveState state (g);
    // Turns the text a quarter anticlockwise about its own centre, so it reads upwards and the 100
    // by 14 box stands 100 tall. The saved state undoes the turn on return; without it the labels
    // drawn next would be turned too.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
    g.setFont (fonts.medium (labelHeight));
    g.setColour (ink.withAlpha (0.74f));
    g.drawText ("Character", juce::Rectangle<float> (centre.x - 50.0f, centre.y - 7.0f, 100.0f, 14.0f),
                juce::Justification::centred, false);
}

void paintFaderTrack (juce::Graphics& g)
{
    const auto travel = faderTravel();
    const float x = travel.getStartX();

    // The slot runs 7 past both ends of the travel, and a corner radius of half its width makes
    // the ends round.
    juce::Rectangle<float> slot (x - 1.75f, travel.getStartY() - 7.0f, 3.5f, travel.getLength() + 14.0f);
    g.setColour (juce::Colour (0xb3001024));
    g.fillRoundedRectangle (slot, 1.75f);
    g.setColour (juce::Colour (0x40ffffff));
    // A thin light line just outside the slot's right edge makes it look sunk into the panel.
    g.drawLine (slot.getRight() + 0.3f, slot.getY() + 1.5f, slot.getRight() + 0.3f, slot.getBottom() - 1.5f, 0.6f);

    // Eleven marks divide the travel into tenths, counted from its lower end; k = 0, 5 and 10 are
    // the long, brighter ones.
    for (int k = 0; k <= 10; ++k)
    {
        const float y = travel.getEndY() - travel.getLength() * (float) k / 10.0f;
        const bool major = k % 5 == 0;
        const float reach = major ? 6.0f : 3.5f;
        g.setColour (ink.withAlpha (major ? 0.55f : 0.32f));
        // Marks start 11 from the centre line, clear of the fader cap's 16-wide body, which
        // reaches 8 to either side.
        g.drawLine (x - 11.0f - reach, y, x - 11.0f, y, 0.8f);
        g.drawLine (x + 11.0f, y, x + 11.0f + reach, y, 0.8f);
    }
}

void paintSpaceTrack (juce::Graphics& g)
{
    const auto travel = spaceTravel();
    const float x = travel.getStartX();

    g.setColour (ink.withAlpha (0.26f));
    g.drawLine (x, travel.getStartY(), x, travel.getEndY(), 1.0f);

    // A dot marks both ends of the travel, and a short cross line below marks its middle.
    for (float y : { travel.getStartY(), travel.getEndY() })
    {
        g.setColour (ink.withAlpha (0.45f));
        g.fillEllipse (x - 1.6f, y - 1.6f, 3.2f, 3.2f);
    }

    g.setColour (ink.withAlpha (0.32f));
    const float middle = (travel.getStartY() + travel.getEndY()) * 0.5f;
    g.drawLine (x - 4.0f, middle, x + 4.0f, middle, 0.8f);
}

void paintKnobScale (juce::Graphics& g)
{
    const auto centre = knobCentre();
    // Drawn just inside knobRadius; the dots below sit 6.5 outside this arc.
    const float radius = knobRadius - 0.5f;

    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, -knobSweep, knobSweep, true);
    g.setColour (ink.withAlpha (0.2f));
    g.strokePath (arc, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    for (int k = 0; k <= 10; ++k)
    {
        // Spreads eleven dots evenly over the sweep: k = 0 gives -knobSweep, k = 5 gives 0,
        // straight up, and k = 10 gives +knobSweep. The arc above uses the same angles, so its
        // ends meet the first and last dots.
        const float angle = -knobSweep + 2.0f * knobSweep * (float) k / 10.0f;
        const bool major = k % 5 == 0;
        const auto p = onArc (centre, radius + 6.5f, angle);
        const float r = major ? 1.3f : 0.75f;
        g.setColour (ink.withAlpha (major ? 0.6f : 0.36f));
        g.fillEllipse (p.x - r, p.y - r, 2.0f * r, 2.0f * r);
    }
}

/** A room seen through its open front: the front edge, the back wall and
    the four edges that run between them. The large room is deeper. */
struct RoomGlyph
{
    juce::Rectangle<float> front;
    juce::Rectangle<float> back;

    RoomGlyph (juce::Rectangle<float> box, bool large)
    {
        // The back wall is the front shrunk about its centre, then raised by a twentieth of the
        // front's height so that more floor than ceiling shows. For a box 50 square the front is
        // 42; the small room's back is 23.52 and the large room's 16.8, and the smaller wall looks
        // farther away. Both are raised by 2.1.
        front = box.reduced (4.0f);
        const float depth = large ? 0.40f : 0.56f;
        back = front.withSizeKeepingCentre (front.getWidth() * depth, front.getHeight() * depth)
                   .translated (0.0f, -front.getHeight() * 0.05f);
    }

    juce::Path floor() const
    {
        // The corners go round the outline in order; swapping the two back corners would make the
        // sides cross.
        juce::Path p;
        p.startNewSubPath (front.getBottomLeft());
        p.lineTo (front.getBottomRight());
        p.lineTo (back.getBottomRight());
        p.lineTo (back.getBottomLeft());
        p.closeSubPath();
        return p;
    }
};

// Joins the matching corners of front and back in the colour the caller has set.
void strokeEdges (juce::Graphics& g, const RoomGlyph& room, float width)
{
    g.drawLine ({ room.front.getTopLeft(), room.back.getTopLeft() }, width);
    g.drawLine ({ room.front.getTopRight(), room.back.getTopRight() }, width);
    g.drawLine ({ room.front.getBottomLeft(), room.back.getBottomLeft() }, width);
    g.drawLine ({ room.front.getBottomRight(), room.back.getBottomRight() }, width);
}

void paintUnlitRoom (juce::Graphics& g, juce::Rectangle<float> box, bool large)
{
    const RoomGlyph room (box, large);

    // The translucent fills go down first and the lines last, so the fills don't dim the edges.
    g.setColour (juce::Colour (0x33001028));
    g.fillRoundedRectangle (room.front, 3.0f);
    g.setColour (ink.withAlpha (0.07f));
    g.fillPath (room.floor());
    g.setColour (juce::Colour (0x26001028));
    g.fillRect (room.back);

    g.setColour (ink.withAlpha (0.3f));
    strokeEdges (g, room, 0.8f);
    g.setColour (ink.withAlpha (0.42f));
    g.drawRect (room.back, 0.9f);
    g.setColour (ink.withAlpha (0.55f));
    g.drawRoundedRectangle (room.front, 3.0f, 1.2f);
}

void paintLitRoom (juce::Graphics& g, juce::Rectangle<float> box, bool large, const juce::AffineTransform& toPixels,
                   juce::Rectangle<int> canvas)
{
    const RoomGlyph room (box, large);

    // Light spilling out of the open front.
    juce::Path front;
    // The glow is made from a 3-wide band along the front's outline instead of the filled shape,
    // so the light gathers round the frame.
    front.addRoundedRectangle (room.front, 3.0f);
    juce::Path glow;
    juce::PathStrokeType (3.0f).createStrokedPath (glow, front);
    // Converted to picture pixels while g is still untransformed; the room itself is drawn under
    // the transform added below.
    glow.applyTransform (toPixels);
    SoftShadow::draw (g, glow, juce::Colour (0xccbfe0ff), 5, {}, canvas);

    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (toPixels);

    g.setColour (juce::Colour (0x66d8ecff));
    g.fillRoundedRectangle (room.front, 3.0f);

    // Full strength at the wall's centre, falling to 0.55 at the radius that passes through its
    // corners.
    juce::ColourGradient wall (warmLight, room.back.getCentreX(), room.back.getCentreY(),
                               warmLight.withAlpha (0.55f), room.back.getX(), room.back.getY(), true);
    g.setGradientFill (wall);
    g.fillRect (room.back);
    g.setColour (juce::Colour (0xb3ffffff));
    g.fillPath (room.floor());

    g.setColour (juce::Colours::white);
    strokeEdges (g, room, 1.1f);
    g.drawRect (room.back, 1.2f);
    g.drawRoundedRectangle (room.front, 3.0f, 1.8f);
}

/** The small room stands in front of the large one: the large room's
    drawing leaves out what the small one covers. */
juce::Rectangle<float> smallRoomFootprint() { return smallBox.reduced (2.5f); }

/** The centres of the highest and the lowest row's name and lamp, in the
    switch's pixels: the highest a little above the middle of its quarter,
    the lowest higher still, so that "Eternal" stands clear of the comb
    back's upper edge, which runs just under the switch and rises to the
    left. Each stays inside the quarter that selects it. */
constexpr float highestRowCentre = 12.0f;
constexpr float lowestRowCentre = 94.0f;

// Row 0 is the lowest and the last row the highest. Dividing by one less than the number of
// positions puts both end rows exactly on their constants: with four positions the spacing is 82 /
// 3, about 27.3, and the rows lie at 94, 66.7, 39.3 and 12.
float characterRowCentre (int k)
{
    const float spacing = (lowestRowCentre - highestRowCentre) / (float) (characterPositions - 1);
    return lowestRowCentre - spacing * (float) k;
}

/** The selector's column, right of the click line. */
constexpr float selectorX = characterClickLeft + 19.0f;

// The lamp's radius of 4.5 equals the notch's 4 plus half its 1-wide ring, so the lit lamp covers
// the notch completely. The halo is made from the same shape.
juce::Path characterLamp (int lit)
{
    const float y = characterRowCentre (lit);
    juce::Path lamp;
    lamp.addEllipse (selectorX - 4.5f, y - 4.5f, 9.0f, 9.0f);
    return lamp;
}

/** The selector: a column of four notches, the lit one a lamp joined to
    its name by a short line. */
void paintCharacterSelector (juce::Graphics& g, int lit)
{
    g.setColour (ink.withAlpha (0.22f));
    // Runs between the outermost rows and is drawn first, so the opaque notches cover it where
    // they cross.
    g.drawLine (selectorX, characterRowCentre (3), selectorX, characterRowCentre (0), 1.0f);

    for (int k = 0; k < characterPositions; ++k)
    {
        const float y = characterRowCentre (k);
        g.setColour (juce::Colour (0xff0a2f5e));
        g.fillEllipse (selectorX - 4.0f, y - 4.0f, 8.0f, 8.0f);
        g.setColour (ink.withAlpha (0.5f));
        g.drawEllipse (selectorX - 4.0f, y - 4.0f, 8.0f, 8.0f, 1.0f);
    }

    const float y = characterRowCentre (lit);
    g.setColour (ink.withAlpha (0.55f));
    // Starts 4 to the right of the names, which end at x 85, and stops 2.5 short of the lamp's
    // edge.
    g.drawLine (89.0f, y, selectorX - 7.0f, y, 0.9f);

    // The white point lies up and left of the lamp's centre, which makes the lamp look domed.
    juce::ColourGradient light (juce::Colours::white, selectorX - 1.2f, y - 1.5f, warmLight, selectorX + 4.5f, y + 4.5f, true);
    g.setGradientFill (light);
    g.fillPath (characterLamp (lit));
}

void paintCharacterNames (juce::Graphics& g, const ArtFonts& fonts, int lit)
{
    for (int k = 0; k < characterPositions; ++k)
    {
        const float centreY = characterRowCentre (k);
        g.setFont (fonts.medium (labelHeight + 0.5f));
        g.setColour (k == lit ? juce::Colours::white : ink.withAlpha (0.5f));
        // Right-justified, so names of different lengths all end where the joining line begins.
        g.drawText (PanelArt::characterNames[k], juce::Rectangle<float> (23.0f, centreY - 7.5f, 62.0f, 15.0f),
                    juce::Justification::centredRight, false);
    }
}
} // namespace

// Indexed by position, with entry 0 in the bottom row. ArtworkCatalogue builds file names from
// these words too, so changing "Modern" also changes "lw_btn_character_modern.png".
const char* const PanelArt::characterNames[4] { "Eternal", "Antique", "Vintage", "Modern" };

void PanelArt::paintLogoLabelsTracks (juce::Image& image, const ArtFonts& fonts)
{
    juce::Graphics g (image);
    const auto toPixels = contentToPicture (logoOrigin);

    // Must come before the transform, since the halo is already in picture pixels.
    paintLogoHalo (g, fonts, toPixels, image.getBounds());
    g.addTransform (toPixels);
    paintLogo (g, fonts);

    {
        // Limits the cut-out to the large room. If the clip stayed in force, the small room drawn
        // next would lose nearly all of its drawing.
        juce::Graphics::ScopedSaveState state (g);
        const auto origin = roomSwitch.getPosition();
        // The boxes are relative to the switch, so the footprint is moved by the switch's
        // position, just as both boxes are.
        g.excludeClipRegion (smallRoomFootprint().translated (origin.x, origin.y).toNearestInt());
        paintUnlitRoom (g, largeBox.translated (origin.x, origin.y), true);
    }
    paintUnlitRoom (g, smallBox.translated (roomSwitch.getX(), roomSwitch.getY()), false);

    paintFaderTrack (g);
    paintSpaceTrack (g);
    paintKnobScale (g);

    paintCharacterHeading (g, fonts);
    // Centred on the small box, not on the whole switch.
    drawLabel (g, fonts, "Room", roomSwitch.getX() + smallBox.getCentreX());
    drawLabel (g, fonts, "Room Mix", faderTravel().getStartX());
    drawLabel (g, fonts, "Space", spaceTravel().getStartX());
    drawLabel (g, fonts, "Volume", knobCentre().x);
}

// The picture's top left is the switch's own, so scaling alone is enough. position selects both
// the lamp's row and the white name, and must be a valid index into characterNames.
void PanelArt::paintCharacterPosition (juce::Image& image, int position, const ArtFonts& fonts)
{
    juce::Graphics g (image);
    const auto toPixels = juce::AffineTransform::scale (scale);

    auto halo = characterLamp (position);
    halo.applyTransform (toPixels);
    // Painted first, so the notches, lamp and names stand on top of the halo.
    SoftShadow::draw (g, halo, juce::Colour (0xffffe6a8), 7, {}, image.getBounds());

    g.addTransform (toPixels);
    paintCharacterSelector (g, position);
    paintCharacterNames (g, fonts, position);
}

void PanelArt::paintLitRoomBox (juce::Image& image, bool large)
{
    juce::Graphics g (image);
    const auto& box = large ? largeBox : smallBox;
    // Puts the box's top left corner at the picture's, so the same layout box serves here and in
    // the panel picture.
    const auto toPixels = contentToPicture (box.getPosition());

    // No transform is set yet, so the footprint is converted to picture pixels. The clip also
    // holds back the large room's glow, which would otherwise spill over the small room.
    if (large)
        g.excludeClipRegion (smallRoomFootprint().transformedBy (toPixels).toNearestInt());

    paintLitRoom (g, box, large, toPixels, image.getBounds());
}

void PanelArt::paintFaderCap (juce::Image& image)
{
    juce::Graphics g (image);
    const auto toPixels = juce::AffineTransform::scale (scale);
    // Centred across the 20-wide content area, with 2 left free below for the shadow.
    const juce::Rectangle<float> body (2.0f, 1.5f, 16.0f, 16.5f);

    juce::Path outline;
    outline.addRoundedRectangle (body, 3.0f);
    // A copy, because the outline is still needed in content pixels for the fill and the rim.
    auto shadow = outline;
    shadow.applyTransform (toPixels);
    SoftShadow::draw (g, shadow, juce::Colour (0x99000000), 2, { 0.0f, 2.0f }, image.getBounds());

    g.addTransform (toPixels);
    juce::ColourGradient metal (juce::Colour (0xfff3f6f6), 0.0f, body.getY(), juce::Colour (0xff636d6f), 0.0f, body.getBottom(), false);
    // Two close stops make the shade drop quickly at mid-height, where the blue stripe lies.
    metal.addColour (0.45, juce::Colour (0xffc3cccb));
    metal.addColour (0.55, juce::Colour (0xffa3adac));
    g.setGradientFill (metal);
    g.fillPath (outline);

    for (float y : { 4.6f, 6.6f, 13.4f, 15.4f })
    {
        g.setColour (juce::Colour (0x59000000));
        g.drawLine (body.getX() + 3.0f, y, body.getRight() - 3.0f, y, 0.7f);
        g.setColour (juce::Colour (0x80ffffff));
        g.drawLine (body.getX() + 3.0f, y + 0.7f, body.getRight() - 3.0f, y + 0.7f, 0.5f);
    }

    g.setColour (juce::Colour (0xff0c66b4));
    // Spans y 9.2 to 10.8, so the index stripe is centred at 10.
    g.fillRect (body.getX() + 1.0f, 9.2f, body.getWidth() - 2.0f, 1.6f);

    g.setColour (juce::Colour (0xcc1a222a));
    // The rim is stroked last, over the edges of the fill.
    g.strokePath (outline, juce::PathStrokeType (0.8f));
}

void PanelArt::paintZoomButton (juce::Image& image, bool pressed)
{
    juce::Graphics g (image);
    // The 32-pixel picture is drawn as 16 by 16 content pixels, whether pressed or not, so the
    // glass keeps its place when the pictures are exchanged.
    g.addTransform (juce::AffineTransform::scale (scale));

    if (pressed)
    {
        g.setColour (juce::Colour (0x40cce2f4));
        g.fillRoundedRectangle (0.5f, 0.5f, 15.0f, 15.0f, 3.5f);
    }

    const auto colour = pressed ? juce::Colours::white : ink.withAlpha (0.85f);
    const juce::Point<float> lens (6.7f, 6.7f);
    const float radius = 4.4f;

    // The pressed lens is filled before the ring and the plus sign, which then stay crisp on top.
    if (pressed)
    {
        g.setColour (juce::Colour (0x59ffffff));
        g.fillEllipse (lens.x - radius, lens.y - radius, 2.0f * radius, 2.0f * radius);
    }

    g.setColour (colour);
    g.drawEllipse (lens.x - radius, lens.y - radius, 2.0f * radius, 2.0f * radius, 1.5f);

    juce::Path handle;
    // Three quarters of the radius on both axes is about 1.06 radii from the centre, so the handle
    // starts within the ring's 1.5-wide stroke and leaves no gap.
    handle.startNewSubPath (lens.x + radius * 0.75f, lens.y + radius * 0.75f);
    handle.lineTo (14.3f, 14.3f);
    g.strokePath (handle, juce::PathStrokeType (2.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The two strokes of the plus sign are 4.4 long, half the lens's width.
    g.drawLine (lens.x - 2.2f, lens.y, lens.x + 2.2f, lens.y, 1.1f);
    g.drawLine (lens.x, lens.y - 2.2f, lens.x, lens.y + 2.2f, 1.1f);
}
