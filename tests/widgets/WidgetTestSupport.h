#pragma once

#include "widgets/THParameterComponent.h"
#include "widgets/THParameterDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

/** A delegate that answers from its own tables and logs every report. */
struct RecordingDelegate : THParameterDelegate
{
    enum class Kind { valueChanged, hoverBegan, hoverEnded, gestureBegan, gestureEnded };

    struct Call
    {
        Kind kind;
        THParameterComponent* source;
        int index;
        float value;
    };

    void parameterValueChanged (THParameterComponent* s, int i, float v) override  { calls.push_back ({ Kind::valueChanged, s, i, v }); }
    void parameterHoverBegan (THParameterComponent* s, int i) override             { calls.push_back ({ Kind::hoverBegan, s, i, 0.0f }); }
    void parameterHoverEnded (THParameterComponent* s, int i) override             { calls.push_back ({ Kind::hoverEnded, s, i, 0.0f }); }
    void parameterGestureBegan (THParameterComponent* s, int i) override           { calls.push_back ({ Kind::gestureBegan, s, i, 0.0f }); }
    void parameterGestureEnded (THParameterComponent* s, int i) override           { calls.push_back ({ Kind::gestureEnded, s, i, 0.0f }); }

    float getParameterDefault (int) override  { return defaultValue; }

    float getParameterValue (int index) override
    {
        valueQueries.push_back (index);
        return values[index];
    }

    std::vector<Kind> kinds() const
    {
        std::vector<Kind> result;
        for (auto& c : calls)
            result.push_back (c.kind);
        return result;
    }

    std::vector<Call> calls;
    std::vector<int> valueQueries;
    std::map<int, float> values;
    float defaultValue = 0.0f;
};

/** Counts a component's repaints: the framework tells a component's cached
    image of every repaint, window or not. The component owns the counter. */
struct RepaintCounter : juce::CachedComponentImage
{
    static RepaintCounter& attachTo (juce::Component& c)
    {
        c.setVisible (true);   // hidden components skip their repaints
        auto* counter = new RepaintCounter();
        c.setCachedComponentImage (counter);
        counter->count = 0;    // taking the image repaints once
        return *counter;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override               { ++count; return false; }
    bool invalidate (const juce::Rectangle<int>&) override  { ++count; return false; }
    void releaseResources() override {}

    int count = 0;
};

/** A mouse event on c at pos (and, for the press, the press position). */
inline juce::MouseEvent makeMouseEvent (juce::Component& c, juce::Point<float> pos,
                                        juce::ModifierKeys mods = {}, int clicks = 1)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, juce::Time::getCurrentTime(), pos, juce::Time::getCurrentTime(),
                             clicks, false);
}

inline juce::ModifierKeys altKey()
{
    return juce::ModifierKeys (juce::ModifierKeys::altModifier);
}

inline juce::MouseWheelDetails wheelDelta (float deltaY, float deltaX = 0.0f)
{
    juce::MouseWheelDetails w;
    w.deltaX = deltaX;
    w.deltaY = deltaY;
    w.isReversed = false;
    w.isSmooth = false;
    w.isInertial = false;
    return w;
}

/** Presses at start, drags to each point in turn, releases at the last. */
inline void dragThrough (juce::Component& c, juce::Point<float> start,
                         std::initializer_list<juce::Point<float>> steps, juce::ModifierKeys mods = {})
{
    c.mouseDown (makeMouseEvent (c, start, mods));
    auto last = start;
    for (auto p : steps)
    {
        c.mouseDrag (makeMouseEvent (c, p, mods));
        last = p;
    }
    c.mouseUp (makeMouseEvent (c, last, mods));
}

/** A transparent image the size of c with c painted into it. */
inline juce::Image paintToImage (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    c.paint (g);
    return image;
}

inline juce::Image solidImage (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}
