/*
 * Clicks on a switch with two overlapping boxes, one for each room, and checks its value, what it
 * reports to its delegate and what it paints. A press on a box begins a gesture, a release on the
 * same box sets the value, and the gesture is then ended in either case. The delegate writes these
 * calls down as text, so the tests can compare their order as well as their content. The last
 * tests set the value and the dimming directly and look at the lit picture and the repaints.
 */
#include "editor/RoomSwitch.h"
#include "tests/editor/EditorTestSupport.h"

#include <limits>

using namespace editortest;

namespace
{
using Calls = std::vector<std::string>;

class RoomSwitchTest : public GuiTest
{
protected:
    RoomSwitchTest()
    {
        roomSwitch.parameterIndex = 0;
        roomSwitch.delegate = &delegate;
        roomSwitch.setBounds (537, 21, 97, 96);
        roomSwitch.setVisible (true);
    }

    void pressAndRelease (juce::Point<float> press, juce::Point<float> release)
    {
        // The release event also carries the place of the press, so the two may lie on different
        // boxes.
        roomSwitch.mouseDown (mouseEvent (roomSwitch, press));
        roomSwitch.mouseUp (mouseEvent (roomSwitch, release, press));
    }

    void click (float x, float y) { pressAndRelease ({ x, y }, { x, y }); }

    // Declared before the switch, which holds a pointer to it, and so destroyed after it.
    RecordingDelegate delegate;
    RoomSwitch roomSwitch;
};
} // namespace

TEST_F (RoomSwitchTest, StartsUnboundWithTheSmallRoomDimmed)
{
    RoomSwitch fresh;
    EXPECT_EQ (fresh.value, 0.0f);
    EXPECT_EQ (fresh.parameterIndex, -1);
    EXPECT_EQ (fresh.delegate, nullptr);
    EXPECT_EQ (fresh.pressedBox, -1);
    EXPECT_EQ (fresh.dimming, 0.2f);
}

TEST_F (RoomSwitchTest, TheBoxesTakeTheMouseAndTheSmallOneWinsWhereTheyOverlap)
{
    // The points sit on either side of the edges of the drawn boxes. The large one spans x 23.1 to
    // 96.6, so 24 hits and 23 misses; the small one ends at x = 57.8, so 57 hits and 58 misses.
    // (40, 50) lies in both and goes to box 0.
    const struct
    {
        int x, y, box;
    } points[] = { { 10, 60, 0 }, { 80, 10, 1 }, { 40, 50, 0 }, { 1, 39, 0 },   { 0, 60, -1 },
                   { 57, 95, 0 }, { 58, 95, -1 }, { 24, 1, 1 },  { 23, 1, -1 }, { 96, 73, 1 },
                   { 96, 74, -1 }, { 90, 90, -1 } };

    for (const auto& p : points)
    {
        EXPECT_EQ (RoomSwitch::findBoxAt ({ p.x, p.y }), p.box) << p.x << ", " << p.y;
        EXPECT_EQ (roomSwitch.hitTest (p.x, p.y), p.box != -1) << p.x << ", " << p.y;
    }

    juce::Component parent;
    parent.setBounds (0, 0, 880, 600);
    parent.setVisible (true);
    parent.addAndMakeVisible (roomSwitch);
    // This point is inside the switch's bounds but off both boxes, so the click has to fall
    // through to the parent.
    EXPECT_EQ (parent.getComponentAt (537 + 90, 21 + 90), &parent);
    EXPECT_EQ (parent.getComponentAt (537 + 10, 21 + 60), &roomSwitch);
}

TEST_F (RoomSwitchTest, AClickOnABoxSelectsItsRoom)
{
    click (80.0f, 10.0f);
    EXPECT_EQ (roomSwitch.value, 1.0f);
    EXPECT_EQ (delegate.calls, (Calls { "began 0", RecordingDelegate::valueCall (0, 1.0f), "ended 0" }));

    delegate.calls.clear();
    click (10.0f, 60.0f);
    EXPECT_EQ (roomSwitch.value, 0.0f);
    EXPECT_EQ (delegate.calls, (Calls { "began 0", RecordingDelegate::valueCall (0, 0.0f), "ended 0" }));

    // The room already selected is reported again.
    delegate.calls.clear();
    click (40.0f, 50.0f);
    EXPECT_EQ (delegate.calls, (Calls { "began 0", RecordingDelegate::valueCall (0, 0.0f), "ended 0" }));
    EXPECT_EQ (roomSwitch.pressedBox, -1);
}

TEST_F (RoomSwitchTest, AReleaseOffThePressedBoxOnlyEndsTheGesture)
{
    // Pressed on one box and let go on the other: neither is selected and no value is sent, but
    // the begun gesture still has to be closed.
    pressAndRelease ({ 10.0f, 60.0f }, { 80.0f, 10.0f });
    EXPECT_EQ (roomSwitch.value, 0.0f);
    EXPECT_EQ (delegate.calls, (Calls { "began 0", "ended 0" }));

    delegate.calls.clear();
    pressAndRelease ({ 80.0f, 10.0f }, { 90.0f, 90.0f });
    EXPECT_EQ (roomSwitch.value, 0.0f);
    EXPECT_EQ (delegate.calls, (Calls { "began 0", "ended 0" }));
}

TEST_F (RoomSwitchTest, APressOffTheBoxesBeginsAndEndsNoGesture)
{
    pressAndRelease ({ 90.0f, 90.0f }, { 80.0f, 10.0f });
    EXPECT_EQ (roomSwitch.value, 0.0f);
    EXPECT_TRUE (delegate.calls.empty());
}

TEST_F (RoomSwitchTest, ADisabledSwitchIgnoresClicksButEndsAGestureItBegan)
{
    roomSwitch.setEnabled (false);
    click (80.0f, 10.0f);
    EXPECT_EQ (roomSwitch.value, 0.0f);
    EXPECT_TRUE (delegate.calls.empty());

    roomSwitch.setEnabled (true);
    roomSwitch.mouseDown (mouseEvent (roomSwitch, { 80.0f, 10.0f }));
    // Disabled between press and release. The end must still be reported, or the delegate would be
    // left with an open gesture, while the value stays as it was.
    roomSwitch.setEnabled (false);
    roomSwitch.mouseUp (mouseEvent (roomSwitch, { 80.0f, 10.0f }));
    EXPECT_EQ (roomSwitch.value, 0.0f);
    EXPECT_EQ (delegate.calls, (Calls { "began 0", "ended 0" }));
}

TEST_F (RoomSwitchTest, WithoutADelegateClicksStillSelect)
{
    roomSwitch.delegate = nullptr;
    click (80.0f, 10.0f);
    EXPECT_EQ (roomSwitch.value, 1.0f);
}

TEST_F (RoomSwitchTest, TheLitBoxFollowsTheValueAtTheDimmingOpacity)
{
    // The pictures have twice the size they are drawn at: 114 becomes 57, and 147 x 146 becomes
    // 73.5 x 73.
    roomSwitch.boxImages[0] = solidImage (114, 114, juce::Colours::red);
    roomSwitch.boxImages[1] = solidImage (147, 146, juce::Colours::blue);
    juce::Image image;

    roomSwitch.value = 0.5f; // from the parameter: the large box
    auto record = recordPaint (roomSwitch, image);
    ASSERT_EQ (record->pictures.size(), 1u);
    expectRectangle (record->pictures[0].area, { 23.1f, 0.5f, 73.5f, 73.0f });
    EXPECT_NEAR (record->pictures[0].opacity, 0.2f, 1.0f / 255.0f);
    EXPECT_EQ (image.getPixelAt (80, 10).getBlue(), 255);
    // An opacity of 0.2 gives an alpha of 0.2 x 255 = 51. Further down, full dimming stands for
    // 0.5 and gives about 128.
    EXPECT_NEAR (image.getPixelAt (80, 10).getAlpha(), 51, 1);
    EXPECT_EQ (image.getPixelAt (10, 90).getAlpha(), 0);

    roomSwitch.value = 0.0f;
    roomSwitch.setDimming (1.0f);
    record = recordPaint (roomSwitch, image);
    expectRectangle (record->pictures[0].area, { 0.8f, 38.5f, 57.0f, 57.0f });
    EXPECT_EQ (image.getPixelAt (10, 90).getRed(), 255);
    EXPECT_NEAR (image.getPixelAt (10, 90).getAlpha(), 128, 1);
    EXPECT_EQ (image.getPixelAt (80, 10).getAlpha(), 0);

    // The selected box has lost its picture, and the other box's picture must not be drawn in its
    // place.
    roomSwitch.boxImages[0] = {};
    record = recordPaint (roomSwitch, image);
    EXPECT_TRUE (record->pictures.empty());
}

TEST_F (RoomSwitchTest, DimmingFollowsRoomMixAndRepaintsOnlyOnChange)
{
    auto& repaints = recordRepaints (roomSwitch);

    // An input of 0 maps to 0.2, which the switch already has, so nothing is repainted.
    roomSwitch.setDimming (0.0f);
    EXPECT_EQ (roomSwitch.dimming, 0.2f);
    EXPECT_TRUE (repaints.areas.empty());

    roomSwitch.setDimming (1.0f);
    EXPECT_EQ (roomSwitch.dimming, 0.5f);
    roomSwitch.setDimming (1.0f);
    // Two calls with the same input count as one change.
    EXPECT_EQ (repaints.areas.size(), 1u);

    roomSwitch.setDimming (0.5f);
    // The range from 0 to 1 is mapped evenly onto 0.2 to 0.5: 0.2 + 0.3 x 0.5 = 0.35.
    EXPECT_NEAR (roomSwitch.dimming, 0.35f, 1e-6f);

    // NaN ends up at the lower limit instead of reaching the opacity.
    roomSwitch.setDimming (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (roomSwitch.dimming, 0.2f);
}
