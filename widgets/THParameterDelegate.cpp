/*
 * Default answers for a delegate that overrides nothing: notifications are dropped, and the
 * default and current values are both 0, so a widget that is refreshed or reset against them ends
 * up at 0.
 */
#include "widgets/THParameterDelegate.h"

void THParameterDelegate::parameterValueChanged (THParameterComponent*, int, float) {}
void THParameterDelegate::parameterHoverBegan (THParameterComponent*, int) {}
void THParameterDelegate::parameterHoverEnded (THParameterComponent*, int) {}
void THParameterDelegate::parameterGestureBegan (THParameterComponent*, int) {}
void THParameterDelegate::parameterGestureEnded (THParameterComponent*, int) {}

juce::String THParameterDelegate::getParameterString (int)
{
    return "strVal";
}

juce::String THParameterDelegate::getParameterID (int index)
{
    return "PAR" + juce::String (index);
}

float THParameterDelegate::getParameterDefault (int)
{
    return 0.0f;
}

float THParameterDelegate::getParameterValue (int)
{
    return 0.0f;
}
