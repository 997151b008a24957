#pragma once

#include "widgets/THParameterDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Base of the widgets that show one parameter's normalised value.

    The widget is bound while parameterIndex is not -1; the owner binds it by
    setting the index and the delegate (which must outlive the widget). The
    widget learns and reports everything through the delegate.

    Owners and subclasses read and write the public fields directly. */
class THParameterComponent : public juce::Component
{
public:
    THParameterComponent();
    ~THParameterComponent() override;

    THParameterDelegate* delegate = nullptr;   // not owned
    float value = 0.0f;                        // the normalised value shown
    int parameterIndex = -1;                   // -1: not bound

    virtual void setDelegate (THParameterDelegate* newDelegate);

    /** Stores v, and repaints the whole component when repaintNow is set. */
    virtual void setValue (float v, bool repaintNow);

    /** The same as setValue (v, true). */
    virtual void setValue (float v);

    /** Spare queries for subclasses; the kit never calls them. */
    virtual float getReservedValue1() const;
    virtual float getReservedValue2() const;

    /** The value shown. A subclass may override it to show a quantised value. */
    virtual float getValue() const;

    virtual void setParameterIndex (int index);
    virtual int getParameterIndex() const;

    /** getValue, as seen through any override of it. */
    virtual float getCurrentValue() const;

    /** Sets the value as setValue (newValue) does; the index is ignored. */
    virtual void updateValue (int index, float newValue);

    /** Spare hook for subclasses; the kit never calls it. */
    virtual void reservedHook1();

    /** Pulls the parameter's current value from the delegate. Returns false,
        and does nothing, when it equals the value shown or when there is no
        delegate. Otherwise stores it through setValue (v), tells the delegate
        when notify is set, and returns true. A value that is no number, or
        lies outside 0 to 1, is stored limited to that range (no number as 0). */
    virtual bool refreshFromDelegate (bool notify);

    /** Spare hook for subclasses; the kit never calls it. */
    virtual void reservedHook2();

    /** v limited to 0 to 1, with a value that is no number taken as 0: the
        limit every value source of a parameter widget goes through. */
    static float limitToUnitRange (float v) noexcept;

protected:
    /** The delegate calls of the mouse rules that knob and slider share;
        each does nothing without a delegate. */
    void reportHoverBegan();
    void reportHoverEnded();
    void reportGestureBegan();
    void reportGestureEnded();
    void reportValueChanged();

    /** A double-click: with a delegate, sets the value to its default and
        reports it inside one gesture, and returns true; without one does
        nothing and returns false. */
    bool resetToDefault();

    /** A wheel step: adds the wheel's vertical delta times 0.2, or 0.02 with
        Alt held, limits the value and reports it. */
    void stepByWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (THParameterComponent)
};

/** Refreshes every bound THParameterComponent below root from its delegate,
    without notification. Plain components are descended into at any depth
    (hidden ones too); a parameter component's own children are not. */
void refreshParameterComponents (juce::Component* root);
