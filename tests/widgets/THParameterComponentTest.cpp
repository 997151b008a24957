/*
 * Covers the link between parameter components and the delegate that supplies and receives their
 * values. A component pulls its value by index, limits it to 0..1, and on a change stores it,
 * repaints and, if asked, reports back. A tree walk does this for the bound components under a
 * root, in child order and without reporting. The recording delegate logs queries and calls, so
 * the tests can check what was not asked or sent as well as what was.
 */
#include "WidgetTestSupport.h"

#include "widgets/THParameterComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Kind = RecordingDelegate::Kind;

TEST (THParameterDelegate, DefaultsAnswerPlaceholders)
{
    THParameterDelegate d;

    // The index is appended as plain decimal text, with no range check, so even -1 gives a name.
    EXPECT_EQ (d.getParameterID (3), "PAR3");
    EXPECT_EQ (d.getParameterID (12), "PAR12");
    EXPECT_EQ (d.getParameterID (-1), "PAR-1");
    EXPECT_EQ (d.getParameterString (0), "strVal");
    EXPECT_EQ (d.getParameterDefault (1), 0.0f);
    EXPECT_EQ (d.getParameterValue (1), 0.0f);
}

TEST (THParameterComponent, StartsUnboundAtZero)
{
    THParameterComponent c;

    EXPECT_EQ (c.delegate, nullptr);
    EXPECT_EQ (c.getValue(), 0.0f);
    // An index of -1 marks a component that is bound to no parameter.
    EXPECT_EQ (c.getParameterIndex(), -1);
}

TEST (THParameterComponent, SetValueRepaintsOnlyWhenAsked)
{
    THParameterComponent c;
    auto& repaints = RepaintCounter::attachTo (c);

    c.setValue (0.3f, false);
    EXPECT_EQ (c.value, 0.3f);
    EXPECT_EQ (repaints.count, 0);

    // The same value again still repaints: this class does not compare old and new here.
    c.setValue (0.3f);
    EXPECT_EQ (repaints.count, 1);

    // The index passed in is not matched against the component's own, which is still -1, and the
    // value is stored regardless.
    c.updateValue (7, 0.6f);
    EXPECT_EQ (c.value, 0.6f);
    EXPECT_EQ (repaints.count, 2);
}

struct RefreshFixture : testing::Test
{
    RefreshFixture()
    {
        c.setDelegate (&delegate);
        c.setParameterIndex (2);
    }

    // Declared before the component, which holds a plain pointer to it, so the delegate is
    // destroyed last.
    RecordingDelegate delegate;
    THParameterComponent c;
    // The initialiser uses the component, so this member must stay below it.
    RepaintCounter& repaints = RepaintCounter::attachTo (c);
};

TEST_F (RefreshFixture, UnchangedValueDoesNothing)
{
    c.value = 0.4f;
    delegate.values[2] = 0.4f;

    // Equal values end the refresh early, so even a request to report produces neither a repaint
    // nor a call.
    EXPECT_FALSE (c.refreshFromDelegate (true));
    EXPECT_EQ (repaints.count, 0);
    EXPECT_TRUE (delegate.calls.empty());
}

TEST_F (RefreshFixture, ChangedValueIsStoredAndReportedOnlyWhenAsked)
{
    delegate.values[2] = 0.4f;

    // The result says whether the value changed; the argument only decides whether the delegate
    // hears of it.
    EXPECT_TRUE (c.refreshFromDelegate (false));
    EXPECT_EQ (c.value, 0.4f);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_TRUE (delegate.calls.empty());

    delegate.values[2] = 0.7f;
    EXPECT_TRUE (c.refreshFromDelegate (true));
    ASSERT_EQ (delegate.calls.size(), 1u);
    EXPECT_EQ (delegate.calls[0].kind, Kind::valueChanged);
    EXPECT_EQ (delegate.calls[0].source, &c);
    EXPECT_EQ (delegate.calls[0].index, 2);
    EXPECT_EQ (delegate.calls[0].value, 0.7f);
}

TEST_F (RefreshFixture, ValuesThatAreNoNumberOrOutOfRangeAreStoredLimited)
{
    // Starting away from 0 makes the replacement of NaN by 0 count as a change.
    c.value = 0.5f;
    delegate.values[2] = std::numeric_limits<float>::quiet_NaN();

    EXPECT_TRUE (c.refreshFromDelegate (true));
    EXPECT_EQ (c.value, 0.0f);
    // The report carries the limited value, not the NaN that the delegate supplied.
    EXPECT_EQ (delegate.calls.back().value, 0.0f);

    delegate.values[2] = 1.5f;
    EXPECT_TRUE (c.refreshFromDelegate (false));
    EXPECT_EQ (c.value, 1.0f);

    delegate.values[2] = -std::numeric_limits<float>::infinity();
    EXPECT_TRUE (c.refreshFromDelegate (false));
    EXPECT_EQ (c.value, 0.0f);
}

TEST (THParameterComponent, RefreshWithoutDelegateDoesNothing)
{
    THParameterComponent c;
    c.setParameterIndex (1);
    c.value = 0.3f;

    // Without a delegate there is nothing to ask, so the result is false and the shown value is
    // kept instead of being reset.
    EXPECT_FALSE (c.refreshFromDelegate (true));
    EXPECT_EQ (c.value, 0.3f);
}

TEST (THParameterComponent, PlainDelegateResetsShownValuesToZero)
{
    // The base delegate answers 0 for this parameter, which the component treats like a real
    // value, so the shown 0.8 is lost.
    THParameterDelegate plain;
    THParameterComponent c;
    c.setDelegate (&plain);
    c.setParameterIndex (0);
    c.value = 0.8f;

    EXPECT_TRUE (c.refreshFromDelegate (false));
    EXPECT_EQ (c.value, 0.0f);
}

namespace
{
    // Shows its value quantised to halves, as a switch would.
    struct QuantisedComponent : THParameterComponent
    {
        // For 0.7 this gives round(1.4) / 2 = 0.5 while the field keeps 0.7. The test below relies
        // on getCurrentValue going through this override and not reading the field.
        float getValue() const override  { return std::round (value * 2.0f) / 2.0f; }
    };
}

TEST (THParameterComponent, CurrentValueShowsAnOverriddenValue)
{
    QuantisedComponent c;
    c.value = 0.7f;

    EXPECT_EQ (c.getCurrentValue(), 0.5f);
}

// The tree the walk runs over:
//   root
//   ├─ bound (0)
//   ├─ unbound, with a delegate
//   ├─ container
//   │  └─ hidden container
//   │     └─ deep bound (1), hidden too
//   └─ outer bound (2)
//      └─ nested bound (3)
struct RefreshWalkFixture : testing::Test
{
    RefreshWalkFixture()
    {
        // The unbound component gets the delegate too, so its index of -1 is the only thing that
        // keeps it out of the walk.
        for (auto* c : { &bound, &unbound, &deepBound, &outerBound, &nestedBound })
            c->setDelegate (&delegate);

        bound.setParameterIndex (0);
        deepBound.setParameterIndex (1);
        outerBound.setParameterIndex (2);
        nestedBound.setParameterIndex (3);

        root.addAndMakeVisible (bound);
        root.addAndMakeVisible (unbound);
        root.addAndMakeVisible (container);
        // Added without being made visible, as is the component inside it, to show that the walk
        // does not look at visibility.
        container.addChildComponent (hiddenContainer);
        hiddenContainer.addChildComponent (deepBound);
        root.addAndMakeVisible (outerBound);
        outerBound.addAndMakeVisible (nestedBound);

        // Gives 0.25 for index -1, then 0.5, 0.75, 1.0 and 1.25. None is 0, so a component
        // refreshed by mistake would no longer show its starting value.
        for (int i = -1; i < 4; ++i)
            delegate.values[i] = 0.25f * (float) (i + 2);
    }

    RecordingDelegate delegate;
    juce::Component root, container, hiddenContainer;
    THParameterComponent bound, unbound, deepBound, outerBound, nestedBound;
};

TEST_F (RefreshWalkFixture, RefreshesBoundComponentsOfPlainContainersOnly)
{
    refreshParameterComponents (&root);

    // The order shows the walk going down into a container before moving to its next sibling.
    // Index 3 is missing because the walk does not go below a parameter component.
    EXPECT_EQ (delegate.valueQueries, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (bound.value, 0.5f);
    EXPECT_EQ (deepBound.value, 0.75f);
    EXPECT_EQ (outerBound.value, 1.0f);
    EXPECT_EQ (unbound.value, 0.0f);
    EXPECT_EQ (nestedBound.value, 0.0f);
    // The walk refreshes without reporting, so values read from the delegate are not sent back to
    // it.
    EXPECT_TRUE (delegate.calls.empty());
}

TEST_F (RefreshWalkFixture, NullRootIsIgnored)
{
    refreshParameterComponents (nullptr);
    EXPECT_TRUE (delegate.valueQueries.empty());
}
