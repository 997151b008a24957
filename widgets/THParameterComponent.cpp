/*
 * Keeps one widget's normalised value in step with its delegate in both directions. Refreshing
 * pulls the delegate's value, limits it and stores it through setValue; wheel steps and resets
 * limit a new value, write the field directly and push it out through the report methods. The free
 * function at the end walks a component tree and refreshes the bound widgets in it.
 */
#include "widgets/THParameterComponent.h"

#include <cmath>

THParameterComponent::THParameterComponent() = default;
THParameterComponent::~THParameterComponent() = default;

void THParameterComponent::setDelegate (THParameterDelegate* newDelegate)
{
    delegate = newDelegate;
}

void THParameterComponent::setValue (float v, bool repaintNow)
{
    // Stored without a limit; keeping v within 0 to 1 is up to the caller.
    value = v;

    if (repaintNow)
        repaint();
}

void THParameterComponent::setValue (float v)
{
    // Ends in the two-argument overload, so a subclass that overrides that one sees both forms.
    setValue (v, true);
}

float THParameterComponent::getReservedValue1() const  { return 0.0f; }
float THParameterComponent::getReservedValue2() const  { return 0.0f; }

float THParameterComponent::getValue() const
{
    return value;
}

void THParameterComponent::setParameterIndex (int index)
{
    parameterIndex = index;
}

int THParameterComponent::getParameterIndex() const
{
    return parameterIndex;
}

float THParameterComponent::getCurrentValue() const
{
    return getValue();
}

void THParameterComponent::updateValue (int, float newValue)
{
    setValue (newValue);
}

void THParameterComponent::reservedHook1() {}

bool THParameterComponent::refreshFromDelegate (bool notify)
{
    if (delegate == nullptr)
        return false;

    const auto v = delegate->getParameterValue (parameterIndex);

    // Compared as given: a value that is no number never equals the stored
    // one, but it is never stored as such either.
    if (v == value)
        return false;

    setValue (limitToUnitRange (v));

    // Passes the stored field, not v, so a delegate value of 1.5 is reported as 1.0.
    if (notify)
        delegate->parameterValueChanged (this, parameterIndex, value);

    return true;
}

void THParameterComponent::reservedHook2() {}

float THParameterComponent::limitToUnitRange (float v) noexcept
{
    // Tested first because jlimit's comparisons are false for such a value, which would come back
    // unchanged.
    if (std::isnan (v))
        return 0.0f;

    return juce::jlimit (0.0f, 1.0f, v);
}

void THParameterComponent::reportHoverBegan()
{
    if (delegate != nullptr)
        delegate->parameterHoverBegan (this, parameterIndex);
}

void THParameterComponent::reportHoverEnded()
{
    if (delegate != nullptr)
        delegate->parameterHoverEnded (this, parameterIndex);
}

void THParameterComponent::reportGestureBegan()
{
    if (delegate != nullptr)
        delegate->parameterGestureBegan (this, parameterIndex);
}

void THParameterComponent::reportGestureEnded()
{
    if (delegate != nullptr)
        delegate->parameterGestureEnded (this, parameterIndex);
}

void THParameterComponent::reportValueChanged()
{
    if (delegate != nullptr)
        delegate->parameterValueChanged (this, parameterIndex, value);
}

bool THParameterComponent::resetToDefault()
{
    if (delegate == nullptr)
        return false;

    // Written straight to the field: no setValue override runs and no repaint is requested here.
    value = limitToUnitRange (delegate->getParameterDefault (parameterIndex));

    reportGestureBegan();
    reportValueChanged();
    reportGestureEnded();
    return true;
}

void THParameterComponent::stepByWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto step = e.mods.isAltDown() ? 0.02 : 0.2;
    // From 0.95, a delta of 0.5 adds 0.1 and gives 1.05, limited to 1; with Alt held it adds 0.01
    // and gives 0.96.
    value = limitToUnitRange ((float) (value + wheel.deltaY * step));
    reportValueChanged();
}

void refreshParameterComponents (juce::Component* root)
{
    if (root == nullptr)
        return;

    // A copy, so that a refresh that adds or removes children cannot upset
    // the walk.
    const auto children = root->getChildren();

    for (auto* child : children)
    {
        if (auto* parameterComponent = dynamic_cast<THParameterComponent*> (child))
        {
            // An unbound widget has no parameter to ask for, so it keeps its value.
            if (parameterComponent->getParameterIndex() != -1)
                parameterComponent->refreshFromDelegate (false);
        }
        else
        {
            refreshParameterComponents (child);
        }
    }
}
