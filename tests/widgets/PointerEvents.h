#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Synthesised mouse events, handed straight to a component's handlers. */
namespace pointer
{
inline juce::MouseEvent at (juce::Component& c, float x, float y)
{
    const juce::Point<float> pos (x, y);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, {},
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, pos, now, 1, false);
}

inline void press (juce::Component& c, float x, float y)    { c.mouseDown (at (c, x, y)); }
inline void release (juce::Component& c, float x, float y)  { c.mouseUp (at (c, x, y)); }

/** Presses and releases at the same point, as a plain click does. */
inline void click (juce::Component& c, float x, float y)
{
    press (c, x, y);
    release (c, x, y);
}

/** A click in the middle of c. */
inline void click (juce::Component& c)
{
    click (c, (float) c.getWidth() / 2.0f, (float) c.getHeight() / 2.0f);
}
} // namespace pointer
