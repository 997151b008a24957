// The mouse rules that the knob and the slider share: hover, gestures,
// wheel steps, double-click resets and what a disabled control ignores.

#include "WidgetTestSupport.h"

#include "widgets/THImageKnob.h"
#include "widgets/THSlider.h"

#include <gtest/gtest.h>

using Kind = RecordingDelegate::Kind;

// Every test below runs once for each control type. The base class depends on the template
// parameter, so tests must reach its members through this->.
template <typename Control>
struct SharedMouseRules : testing::Test
{
    SharedMouseRules()
    {
        control.setBounds (0, 0, 40, 100);
        control.setDelegate (&delegate);
        control.setParameterIndex (4);
        // The middle of the range, so a gesture can move the value either way before it meets a
        // limit.
        control.value = 0.5f;
        // Comes last because the counter is already attached while the lines above run, and any
        // repaint they cause must not count.
        repaints.count = 0;
    }

    RecordingDelegate delegate;
    Control control;
    // Initialised after the control it attaches to; members are set up in the order they are
    // declared.
    RepaintCounter& repaints = RepaintCounter::attachTo (control);
};

using Controls = testing::Types<THImageKnob, THSlider>;
TYPED_TEST_SUITE (SharedMouseRules, Controls);

TYPED_TEST (SharedMouseRules, PressDragReleaseIsOneGesture)
{
    auto& c = this->control;
    // Moves upwards from y = 50 to 30 in two steps, which gives two value changes inside one
    // gesture.
    dragThrough (c, { 20, 50 }, { { 20, 40 }, { 20, 30 } });

    EXPECT_EQ (this->delegate.kinds(), (std::vector<Kind> { Kind::gestureBegan, Kind::valueChanged,
                                                             Kind::valueChanged, Kind::gestureEnded }));
    for (auto& call : this->delegate.calls)
    {
        EXPECT_EQ (call.source, &c);
        EXPECT_EQ (call.index, 4);
    }
    // Call 0 is the start of the gesture, so call 2 is the second change and must report the value
    // the control ended with.
    EXPECT_EQ (this->delegate.calls[2].value, c.value);
    // Only the direction is checked, not how far a drag of this length moves each control.
    EXPECT_GT (c.value, 0.5f);
}

TYPED_TEST (SharedMouseRules, WheelStepsAreLimitedAndFineWithAlt)
{
    struct Case { float start, deltaY; bool alt; float expected; };
    // A full step is 0.2 per unit of delta and 0.02 with alt. So 0.95 + 0.5 * 0.2 = 1.05 is
    // limited to 1, with alt it gives 0.96, and 0.05 - 0.5 * 0.2 = -0.05 is limited to 0.
    const Case cases[] = {
        { 0.95f, 0.5f, false, 1.0f },
        { 0.95f, 0.5f, true, 0.96f },
        { 0.5f, -0.25f, false, 0.45f },
        { 0.05f, -0.5f, false, 0.0f },
    };

    auto& c = this->control;

    for (auto& k : cases)
    {
        c.value = k.start;
        this->delegate.calls.clear();
        const auto before = this->repaints.count;

        c.mouseWheelMove (makeMouseEvent (c, { 5, 5 }, k.alt ? altKey() : juce::ModifierKeys()),
                          wheelDelta (k.deltaY, 3.0f));

        // The sum is formed in double precision and then stored as float.
        const auto expected = juce::jlimit (0.0f, 1.0f, (float) (k.start + k.deltaY * (k.alt ? 0.02 : 0.2)));
        EXPECT_EQ (c.value, expected) << k.start << " " << k.deltaY;
        EXPECT_NEAR (c.value, k.expected, 1e-6);
        // A wheel step reports its change alone, with no gesture around it.
        EXPECT_EQ (this->delegate.kinds(), std::vector<Kind> { Kind::valueChanged });
        EXPECT_EQ (this->delegate.calls[0].value, c.value);
        EXPECT_EQ (this->repaints.count, before + 1);
    }
}

TYPED_TEST (SharedMouseRules, DoubleClickResetsToTheDefaultInOneGesture)
{
    auto& c = this->control;
    this->delegate.defaultValue = 0.25f;

    c.mouseDoubleClick (makeMouseEvent (c, { 5, 5 }, {}, 2));

    EXPECT_EQ (c.value, 0.25f);
    EXPECT_EQ (this->delegate.kinds(), (std::vector<Kind> { Kind::gestureBegan, Kind::valueChanged, Kind::gestureEnded }));
    EXPECT_EQ (this->delegate.calls[1].value, 0.25f);
    // The whole reset causes one repaint, not one per call to the delegate.
    EXPECT_EQ (this->repaints.count, 1);
}

TYPED_TEST (SharedMouseRules, DoubleClickWithoutDelegateDoesNothingAtAll)
{
    auto& c = this->control;
    // The default value comes from the delegate, so without one there is nothing to reset to.
    c.setDelegate (nullptr);

    c.mouseDoubleClick (makeMouseEvent (c, { 5, 5 }, {}, 2));

    EXPECT_EQ (c.value, 0.5f);
    EXPECT_EQ (this->repaints.count, 0);
}

TYPED_TEST (SharedMouseRules, DefaultThatIsNoNumberResetsToZero)
{
    auto& c = this->control;
    // NaN fails every ordering comparison, so limiting to 0..1 would let it through; it needs a
    // check of its own.
    this->delegate.defaultValue = std::numeric_limits<float>::quiet_NaN();

    c.mouseDoubleClick (makeMouseEvent (c, { 5, 5 }, {}, 2));

    EXPECT_EQ (c.value, 0.0f);
    EXPECT_EQ (this->delegate.calls[1].value, 0.0f);
}

TYPED_TEST (SharedMouseRules, DisabledControlOnlyReportsHover)
{
    juce::Component parent;
    auto& c = this->control;
    parent.addAndMakeVisible (c);
    parent.setEnabled (false);   // a disabled parent disables the control too

    dragThrough (c, { 20, 50 }, { { 20, 10 } });
    c.mouseWheelMove (makeMouseEvent (c, { 5, 5 }), wheelDelta (0.5f));
    c.mouseDoubleClick (makeMouseEvent (c, { 5, 5 }, {}, 2));

    EXPECT_EQ (c.value, 0.5f);
    EXPECT_TRUE (this->delegate.calls.empty());

    // Read after the parent was disabled, so repaints caused by that change are left out.
    const auto before = this->repaints.count;
    c.mouseEnter (makeMouseEvent (c, { 5, 5 }));
    c.mouseExit (makeMouseEvent (c, { 5, 5 }));

    EXPECT_EQ (this->delegate.kinds(), (std::vector<Kind> { Kind::hoverBegan, Kind::hoverEnded }));
    // One repaint for entering and one for leaving.
    EXPECT_EQ (this->repaints.count, before + 2);
}

TYPED_TEST (SharedMouseRules, WithoutDelegateTheValueStillFollowsTheMouse)
{
    auto& c = this->control;
    c.setDelegate (nullptr);

    dragThrough (c, { 20, 50 }, { { 20, 40 } });
    // Hover has to cope with a missing delegate too.
    c.mouseEnter (makeMouseEvent (c, { 5, 5 }));

    EXPECT_GT (c.value, 0.5f);
}
