/*
 * Drives a four-position switch with synthetic mouse events and checks both its value and what it
 * tells its delegate. A press opens a gesture as "began 3" and the release closes it as "ended 3";
 * between them a drag moves the value continuously, while a short click picks one of four stacked
 * rows. The raw value lies in 0..1, and reading or painting it snaps to the nearest third. A
 * recording delegate keeps the calls in order and also supplies the parameter value that the
 * switch can refresh from.
 */
#include "editor/CharacterSwitch.h"
#include "tests/editor/EditorTestSupport.h"

using namespace editortest;

namespace
{
using Calls = std::vector<std::string>;

// Indexed by position, so entry 0 belongs to value 0 (the bottom row) and entry 3 to value 1 (the
// top row). Distinct solid colours let one painted pixel identify the picture shown.
const juce::Colour positionColours[] = { juce::Colours::red, juce::Colours::green, juce::Colours::blue,
                                         juce::Colours::yellow };

// The switch is declared last and therefore destroyed first, before the archive and delegate whose
// pointers setup receives.
class CharacterSwitchTest : public GuiTest
{
protected:
    CharacterSwitchTest()
        : archive ({ { "lw_btn_character_eternal.png", solidImage (56, 46, positionColours[0]) },
                     { "lw_btn_character_antique.png", solidImage (56, 46, positionColours[1]) },
                     { "lw_btn_character_vintage.png", solidImage (56, 46, positionColours[2]) },
                     { "lw_btn_character_modern.png", solidImage (56, 46, positionColours[3]) } })
    {
        characterSwitch.setup (archive.get(), &delegate);
        characterSwitch.setBounds (374, 12, 140, 116);
        characterSwitch.setVisible (true);
    }

    // Press and release at one point, in the switch's own coordinates, with no drag step between.
    void click (float x, float y)
    {
        const juce::Point<float> at (x, y);
        characterSwitch.mouseDown (mouseEvent (characterSwitch, at));
        characterSwitch.mouseUp (mouseEvent (characterSwitch, at));
    }

    /** Press at from, one drag step to to, release there. */
    void pressDragRelease (juce::Point<float> from, juce::Point<float> to)
    {
        characterSwitch.mouseDown (mouseEvent (characterSwitch, from));
        characterSwitch.mouseDrag (mouseEvent (characterSwitch, to, from));
        characterSwitch.mouseUp (mouseEvent (characterSwitch, to, from));
    }

    // The full sequence for a click that selects a row: one value report, enclosed by the gesture.
    static Calls clickCalls (float reported)
    {
        return { "began 3", RecordingDelegate::valueCall (3, reported), "ended 3" };
    }

    TestArchive archive;
    RecordingDelegate delegate;
    CharacterSwitch characterSwitch;
};
} // namespace

TEST_F (CharacterSwitchTest, SetupBindsTheCharacterParameter)
{
    EXPECT_EQ (characterSwitch.parameterIndex, 3);
    EXPECT_EQ (characterSwitch.delegate, &delegate);
    EXPECT_EQ (characterSwitch.sensitivity, 0.85f);
    // The pictures live in positionImages, one per position; the single knob picture stays empty.
    EXPECT_FALSE (characterSwitch.knobImage.isValid());
    for (const auto& picture : characterSwitch.positionImages)
        EXPECT_TRUE (picture.isValid());
}

TEST_F (CharacterSwitchTest, AClickSelectsTheRowUnderThePressCountedFromTheBottom)
{
    // Height 116 gives four rows of 29 pixels. Counted from the bottom, a boundary belongs to the
    // row above it: y 29 is 87 pixels up, exactly three rows, so it gives 1, while y 30 is 86 up
    // and gives 2/3. At y 0 the count reaches four and must be held to the top row.
    const struct
    {
        int y;
        float value;
    } rows[] = { { 0, 1.0f },          { 10, 1.0f },         { 29, 1.0f },  { 30, 2.0f / 3.0f },
                 { 58, 2.0f / 3.0f },  { 59, 1.0f / 3.0f },  { 87, 1.0f / 3.0f }, { 88, 0.0f },
                 { 100, 0.0f },        { 115, 0.0f } };

    for (const auto& row : rows)
    {
        // 0.5 is none of the four positions, so a click that selected nothing would show in every
        // row.
        characterSwitch.value = 0.5f;
        delegate.calls.clear();
        click (100.0f, (float) row.y);
        EXPECT_EQ (characterSwitch.value, row.value) << "y " << row.y;
        EXPECT_EQ (delegate.calls, clickCalls (row.value)) << "y " << row.y;
    }
}

TEST_F (CharacterSwitchTest, OnlyTheRightHandPartSelects)
{
    // Starting at 1 makes a selection visible, since y 100 lies in the bottom row, whose value is
    // 0. Column 89 is the first that selects; left of it the gesture still opens and closes, but
    // without a value.
    characterSwitch.value = 1.0f;
    click (88.0f, 100.0f);
    EXPECT_EQ (characterSwitch.value, 1.0f);
    EXPECT_EQ (delegate.calls, (Calls { "began 3", "ended 3" }));

    delegate.calls.clear();
    click (89.0f, 100.0f);
    EXPECT_EQ (characterSwitch.value, 0.0f);
    EXPECT_EQ (delegate.calls, clickCalls (0.0f));
}

TEST_F (CharacterSwitchTest, ClickingTheShownPositionReportsItAgain)
{
    characterSwitch.value = 0.0f;
    click (100.0f, 100.0f);
    EXPECT_EQ (delegate.calls, clickCalls (0.0f));
}

TEST_F (CharacterSwitchTest, AFewPixelsOfWanderingStillCountAsAClick)
{
    // 3 pixels up: the drag step moves the value a little, then the row
    // under the press decides.
    characterSwitch.value = 1.0f;
    pressDragRelease ({ 100.0f, 100.0f }, { 100.0f, 97.0f });
    EXPECT_EQ (characterSwitch.value, 0.0f);
    // Began, the drag step's value, the row's value, ended: the selection on release comes last
    // and overrides the drag.
    ASSERT_EQ (delegate.calls.size(), 4u);
    EXPECT_EQ (delegate.calls.back(), "ended 3");
    EXPECT_EQ (delegate.values.back(), 0.0f);

    // A distance of 3.39 pixels rounds to 3.
    delegate.calls.clear();
    characterSwitch.value = 1.0f;
    pressDragRelease ({ 100.0f, 100.0f }, { 102.4f, 102.4f });
    EXPECT_EQ (characterSwitch.value, 0.0f);
}

TEST_F (CharacterSwitchTest, FourPixelsMakeADragThatLeavesTheValueBetweenPositions)
{
    characterSwitch.value = 0.0f;
    pressDragRelease ({ 100.0f, 100.0f }, { 100.0f, 96.0f });

    // Travel times sensitivity over height: 4 * 0.85 / 116 is about 0.029. The delegate gets this
    // raw value, although getValue already snaps it to 0.
    const float expected = 4.0f * 0.85f / 116.0f;
    EXPECT_NEAR (characterSwitch.value, expected, 1e-6f);
    EXPECT_EQ (characterSwitch.getValue(), 0.0f);
    EXPECT_EQ (delegate.calls, (Calls { "began 3", RecordingDelegate::valueCall (3, characterSwitch.value), "ended 3" }));
}

TEST_F (CharacterSwitchTest, ADragOf137PixelsSpansTheWholeRange)
{
    characterSwitch.value = 0.0f;
    characterSwitch.mouseDown (mouseEvent (characterSwitch, { 100.0f, 110.0f }));
    // The full range needs 116 / 0.85, about 136.5 pixels: 136 reach 0.997, and 137 would pass 1
    // and are held there.
    characterSwitch.mouseDrag (mouseEvent (characterSwitch, { 100.0f, 110.0f - 136.0f }, { 100.0f, 110.0f }));
    EXPECT_LT (characterSwitch.value, 1.0f);
    characterSwitch.mouseDrag (mouseEvent (characterSwitch, { 100.0f, 110.0f - 137.0f }, { 100.0f, 110.0f }));
    EXPECT_EQ (characterSwitch.value, 1.0f);
}

TEST_F (CharacterSwitchTest, TheShownPositionIsTheNearestOne)
{
    // The switch points lie halfway between thirds: 0.16 * 3 = 0.48 goes down to 0, 0.17 * 3 =
    // 0.51 goes up to 1. The tie at 0.5, or 1.5 steps, goes up to 2.
    const std::pair<float, float> snaps[] = { { 0.0f, 0.0f },  { 0.16f, 0.0f },       { 0.17f, 1.0f / 3.0f },
                                              { 0.5f, 2.0f / 3.0f }, { 0.84f, 1.0f }, { 1.0f, 1.0f } };

    for (const auto& [value, shown] : snaps)
    {
        characterSwitch.value = value;
        EXPECT_EQ (characterSwitch.getValue(), shown) << value;
        EXPECT_EQ (characterSwitch.getCurrentValue(), shown) << value;

        const auto painted = paintToImage (characterSwitch);
        // (70, 58) is the middle of the 140 x 116 switch; shown * 3 turns the value back into a
        // picture index.
        EXPECT_EQ (painted.getPixelAt (70, 58).getARGB(), positionColours[juce::roundToInt (shown * 3.0f)].getARGB())
            << value;
    }
}

TEST_F (CharacterSwitchTest, AMissingPictureDrawsNothing)
{
    // Value 0.5 snaps to position 2, the one whose picture is removed here.
    characterSwitch.positionImages[2] = {};
    characterSwitch.value = 0.5f;
    EXPECT_EQ (paintToImage (characterSwitch).getPixelAt (70, 58).getAlpha(), 0);
}

TEST_F (CharacterSwitchTest, TheParameterDoesNotMoveTheSwitchWhileItIsHeld)
{
    delegate.parameterValue = 1.0f;
    // x 50 is left of the selecting part, so the release picks no row and the later change to 1
    // can only come from the refresh.
    characterSwitch.mouseDown (mouseEvent (characterSwitch, { 50.0f, 50.0f }));
    EXPECT_FALSE (characterSwitch.refreshFromDelegate (false));
    EXPECT_EQ (characterSwitch.value, 0.0f);

    characterSwitch.mouseUp (mouseEvent (characterSwitch, { 50.0f, 50.0f }));
    EXPECT_TRUE (characterSwitch.refreshFromDelegate (false));
    EXPECT_EQ (characterSwitch.value, 1.0f);
}

TEST_F (CharacterSwitchTest, ADisabledSwitchHoldsItsPressButChangesNothing)
{
    characterSwitch.setEnabled (false);
    delegate.parameterValue = 1.0f;

    characterSwitch.mouseDown (mouseEvent (characterSwitch, { 100.0f, 100.0f }));
    EXPECT_TRUE (characterSwitch.pressed);
    // The press alone blocks the refresh, even when disabled; otherwise the value would jump to
    // the parameter's 1.
    EXPECT_FALSE (characterSwitch.refreshFromDelegate (false));
    characterSwitch.mouseUp (mouseEvent (characterSwitch, { 100.0f, 100.0f }));

    EXPECT_FALSE (characterSwitch.pressed);
    EXPECT_EQ (characterSwitch.value, 0.0f);
    EXPECT_TRUE (delegate.calls.empty());
}

TEST_F (CharacterSwitchTest, TheWheelStepsOnePositionPerEvent)
{
    juce::MouseWheelDetails wheel {};
    const auto at = mouseEvent (characterSwitch, { 100.0f, 50.0f });

    // Only the sign of deltaY counts: 0.05 moves up a full third, just as -0.7 below moves down
    // one.
    wheel.deltaY = 0.05f;
    characterSwitch.mouseWheelMove (at, wheel);
    EXPECT_EQ (characterSwitch.value, 1.0f / 3.0f);
    characterSwitch.mouseWheelMove (at, wheel);
    characterSwitch.mouseWheelMove (at, wheel);
    characterSwitch.mouseWheelMove (at, wheel);
    EXPECT_EQ (characterSwitch.value, 1.0f);

    wheel.deltaY = -0.7f;
    characterSwitch.mouseWheelMove (at, wheel);
    EXPECT_EQ (characterSwitch.value, 2.0f / 3.0f);

    // Purely horizontal movement neither changes the value nor reports anything.
    wheel.deltaY = 0.0f;
    wheel.deltaX = 1.0f;
    characterSwitch.mouseWheelMove (at, wheel);
    EXPECT_EQ (characterSwitch.value, 2.0f / 3.0f);

    // The second 1 comes from the step made at the top end, which is reported although the value
    // cannot rise further.
    EXPECT_EQ (delegate.values, (std::vector<float> { 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f, 2.0f / 3.0f }));
    EXPECT_EQ (delegate.calls.size(), 5u); // no gesture around a wheel step
}

TEST_F (CharacterSwitchTest, ASwitchLowerThanFourPixelsSelectsNoRow)
{
    // Three pixels shared by four rows leave less than one whole pixel per row, so the click must
    // end without a selection.
    characterSwitch.setSize (140, 3);
    characterSwitch.value = 1.0f;
    click (100.0f, 1.0f);
    EXPECT_EQ (characterSwitch.value, 1.0f);
    EXPECT_EQ (delegate.calls, (Calls { "began 3", "ended 3" }));
}

TEST_F (CharacterSwitchTest, APressBelowTheSwitchSelectsNothing)
{
    // y 150 is past the height of 116. Starting at 1 would reveal a press wrongly held to the
    // bottom row, because that would set 0.
    characterSwitch.value = 1.0f;
    click (100.0f, 150.0f);
    EXPECT_EQ (characterSwitch.value, 1.0f);
    EXPECT_EQ (delegate.calls, (Calls { "began 3", "ended 3" }));
}
