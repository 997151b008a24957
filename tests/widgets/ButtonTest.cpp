/*
 * Drives a button with simulated pointer events and records what it paints, to pin down when a
 * click is reported, which states ignore input and how each state looks. The fixture sets one 40
 * by 20 button to report to a delegate and to an onClick callback; both write into one shared log,
 * so the order of the two reports is checked as well as their number. The paint tests filter the
 * recorded operations by kind and compare their geometry, colour and opacity rather than rendered
 * pixels.
 */
#include "tests/widgets/PaintRecorder.h"
#include "tests/widgets/PointerEvents.h"
#include "widgets/THButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each call makes pixel data of its own. juce::Image compares by shared data and not by content,
// so two results of the same colour are still unequal.
juce::Image solid (juce::Colour colour, int w = 8, int h = 8)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}

// Writes into the caller's log through a reference, so that log must outlive the delegate.
struct RecordingButtonDelegate : THButton::Delegate
{
    RecordingButtonDelegate (std::vector<std::string>& l) : log (l) {}
    void buttonClicked (THButton* source) override { log.push_back ("delegate"); sources.push_back (source); }

    std::vector<std::string>& log;
    std::vector<THButton*> sources;
};

class ButtonTest : public ::testing::Test
{
protected:
    ButtonTest()
    {
        button.setBounds (0, 0, 40, 20);
        button.delegate = &delegate;
        button.onClick = [this] (juce::Component* c) { log.push_back ("onClick"); clickSources.push_back (c); };
    }

    // The order of these members matters: log must exist before delegate binds to it, and button
    // comes last so that it is destroyed first, while all it points to is still alive.
    std::vector<std::string> log;
    std::vector<juce::Component*> clickSources;
    RecordingButtonDelegate delegate { log };
    THButton button;
};
} // namespace

TEST_F (ButtonTest, ClickTellsTheDelegateAndThenOnClick)
{
    pointer::click (button);

    EXPECT_EQ (log, (std::vector<std::string> { "delegate", "onClick" }));
    EXPECT_EQ (delegate.sources, std::vector<THButton*> { &button });
    EXPECT_EQ (clickSources, std::vector<juce::Component*> { &button });
    EXPECT_FALSE (button.pressed);
}

TEST_F (ButtonTest, ReleaseOnTheEdgesIsInsideAndBeyondThemIsNot)
{
    struct Case { float x, y; bool clicks; };
    // The right and bottom edges count as inside: on this 40 by 20 button x = 40 and y = 20 still
    // click, while 41, 21 and -1 do not.
    const Case cases[] = {
        { 0.0f, 0.0f, true }, { 40.0f, 20.0f, true }, { 40.0f, 10.0f, true }, { 20.0f, 20.0f, true },
        { 41.0f, 10.0f, false }, { 20.0f, 21.0f, false }, { -1.0f, 10.0f, false }, { 20.0f, -1.0f, false },
    };

    for (const auto& c : cases)
    {
        log.clear();
        pointer::press (button, 20.0f, 10.0f);
        ASSERT_TRUE (button.pressed);
        pointer::release (button, c.x, c.y);

        // A click leaves two entries, one from the delegate and one from onClick. A release
        // outside leaves none, yet it ends the press all the same.
        EXPECT_EQ (log.size(), c.clicks ? 2u : 0u) << c.x << ", " << c.y;
        EXPECT_FALSE (button.pressed) << c.x << ", " << c.y;
    }
}

TEST_F (ButtonTest, UnusableButtonIgnoresPressAndRelease)
{
    button.buttonEnabled = false;
    pointer::press (button, 5.0f, 5.0f);
    EXPECT_FALSE (button.pressed);
    pointer::release (button, 5.0f, 5.0f);
    EXPECT_TRUE (log.empty());

    // Disabled through a parent: no reaction either, and a press that began
    // while usable stays pressed until a usable release.
    button.buttonEnabled = true;
    // This parent is destroyed before the fixture's button, which is harmless because a
    // juce::Component detaches its children and does not delete them.
    juce::Component parent;
    parent.addAndMakeVisible (button);
    pointer::press (button, 5.0f, 5.0f);
    parent.setEnabled (false);
    pointer::release (button, 5.0f, 5.0f);
    EXPECT_TRUE (log.empty());
    EXPECT_TRUE (button.pressed);

    parent.setEnabled (true);
    // No new press is made: the one held since before the parent was disabled is completed by this
    // release.
    pointer::release (button, 5.0f, 5.0f);
    EXPECT_EQ (log.size(), 2u);
}

TEST_F (ButtonTest, ClickWithoutListenersOnlyEndsThePress)
{
    // Neither a delegate nor onClick is set, so the click has to cope with both being empty.
    THButton bare;
    bare.setBounds (0, 0, 10, 10);
    pointer::click (bare);
    EXPECT_FALSE (bare.pressed);
}

TEST_F (ButtonTest, SetupTakesADownImageOnlyWhenItIsValid)
{
    THButton plain;
    plain.setup (solid (juce::Colours::red), 16.0f, 12.0f, &delegate);
    EXPECT_FALSE (plain.useDownImage);
    EXPECT_EQ (plain.delegate, &delegate);
    EXPECT_EQ (plain.imageWidth, 16.0f);
    EXPECT_EQ (plain.imageHeight, 12.0f);

    THButton withDown;
    withDown.setup (solid (juce::Colours::red), 16.0f, 16.0f, nullptr, solid (juce::Colours::blue));
    EXPECT_TRUE (withDown.useDownImage);
    EXPECT_TRUE (withDown.downImage.isValid());
}

TEST_F (ButtonTest, PaintChoosesImageAndOpacityByState)
{
    const auto normal = solid (juce::Colours::red);
    const auto down = solid (juce::Colours::blue);
    const auto disabled = solid (juce::Colours::green);

    struct Case
    {
        const char* name;
        bool pressed, useDownImage, buttonEnabled, hasDisabledImage;
        const juce::Image* expected;
        float opacity;
    };

    // An image made for the state is drawn at full opacity. The normal image standing in for
    // another state is dimmed, to 0.8 when pressed and 0.3 when off. Being off is decided before
    // being pressed, which is why "off and pressed" expects 0.3 and not 0.8.
    const Case cases[] = {
        { "normal",                     false, false, true,  false, &normal,   1.0f },
        { "pressed, dimmed",            true,  false, true,  false, &normal,   0.8f },
        { "pressed, down image",        true,  true,  true,  false, &down,     1.0f },
        { "off, no disabled image",     false, false, false, false, &normal,   0.3f },
        { "off and pressed",            true,  false, false, false, &normal,   0.3f },
        { "off, disabled image",        false, false, false, true,  &disabled, 1.0f },
        { "off, disabled beats down",   true,  true,  false, true,  &disabled, 1.0f },
    };

    for (const auto& c : cases)
    {
        THButton b;
        b.setBounds (0, 0, 40, 20);
        b.setup (normal, 16.0f, 12.0f);
        // Set in every case, so that useDownImage alone decides whether the down image may be
        // drawn.
        b.downImage = down;
        b.useDownImage = c.useDownImage;
        b.pressed = c.pressed;
        b.buttonEnabled = c.buttonEnabled;
        if (c.hasDisabledImage)
            b.disabledImage = disabled;

        const auto images = PaintRecorder::only (PaintRecorder::record (b), PaintRecorder::Kind::image);
        ASSERT_EQ (images.size(), 1u) << c.name;
        // Equality here means the very same pixel data, so a copy with equal colours would not
        // pass.
        EXPECT_EQ (images[0].image, *c.expected) << c.name;
        EXPECT_FLOAT_EQ (images[0].opacity, c.opacity) << c.name;
        // The 16 by 12 image is centred in the 40 by 20 button: (40 - 16) / 2 = 12 and (20 - 12) /
        // 2 = 4.
        EXPECT_EQ (images[0].area, juce::Rectangle<float> (12.0f, 4.0f, 16.0f, 12.0f)) << c.name;
    }
}

TEST_F (ButtonTest, WithoutAnImageDrawsTheDarkBoxAndItsWord)
{
    // The fixture never calls setup, so its button has no image to draw.
    const auto ops = PaintRecorder::record (button);
    const auto paths = PaintRecorder::only (ops, PaintRecorder::Kind::path);
    ASSERT_EQ (paths.size(), 1u);
    EXPECT_EQ (paths[0].pathData, PaintRecorder::roundedRectangle (0, 0, 40, 20, 3.0f));
    EXPECT_EQ (paths[0].colour, juce::Colour (0xa0222222));

    const auto glyphs = PaintRecorder::only (ops, PaintRecorder::Kind::glyph);
    ASSERT_FALSE (glyphs.empty());
    EXPECT_EQ (glyphs[0].colour, juce::Colour (0xf0ffffff));

    button.pressed = true;
    const auto pressedOps = PaintRecorder::record (button);
    // Pressing makes the box more transparent, alpha a0 to 80, and turns the word from white to a
    // light grey at the same alpha.
    EXPECT_EQ (PaintRecorder::only (pressedOps, PaintRecorder::Kind::path)[0].colour, juce::Colour (0x80222222));
    EXPECT_EQ (PaintRecorder::only (pressedOps, PaintRecorder::Kind::glyph)[0].colour, juce::Colour (0xf0f0f0f0));

    button.showLabel = false;
    EXPECT_TRUE (PaintRecorder::only (PaintRecorder::record (button), PaintRecorder::Kind::glyph).empty());
}
