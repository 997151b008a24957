#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class THParameterComponent;

/** What a parameter-bound widget talks to. The window that owns the widgets
    implements it and passes everything on to the host's parameter objects:
    widgets never write parameters themselves.

    Values are normalised (0 to 1). source is the widget that calls and index
    its parameterIndex. Every operation has a harmless default, so an owner
    overrides only what it needs. Message thread only. */
class THParameterDelegate
{
public:
    virtual ~THParameterDelegate() = default;

    /** A widget produced a new value (drag step, wheel step, double-click). */
    virtual void parameterValueChanged (THParameterComponent* source, int index, float value);

    virtual void parameterHoverBegan (THParameterComponent* source, int index);
    virtual void parameterHoverEnded (THParameterComponent* source, int index);

    /** Bracket a run of value changes that the host should see as one edit. */
    virtual void parameterGestureBegan (THParameterComponent* source, int index);
    virtual void parameterGestureEnded (THParameterComponent* source, int index);

    /** Text for the parameter's value; "strVal" by default. The kit itself
        never asks for it. */
    virtual juce::String getParameterString (int index);

    /** An identifier for the parameter; "PAR" and the index by default
        ("PAR3", "PAR-1"). The kit itself never asks for it. */
    virtual juce::String getParameterID (int index);

    /** The normalised value a double-click resets to. */
    virtual float getParameterDefault (int index);

    /** The parameter's current normalised value. */
    virtual float getParameterValue (int index);
};
