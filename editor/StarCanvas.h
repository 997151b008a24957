#pragma once

#include "core/engine/NoteRange.h"
#include "editor/CappedSlots.h"
#include "editor/StarSprites.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class AssetArchive;

/** The line length in pixels of a star for the note: 276 for the lowest
    note down to 128 for the highest. */
float getStarTrailLength (int note);

/** The rise time in seconds of a rising star for the note and velocity:
    low and soft notes rise slowly. */
float getStarRiseSeconds (int note, juce::uint8 velocity);

/** One star for every note that sounds: a small picture chosen by the
    velocity, hanging on a thin vertical line below the note's tine. Rising
    stars start at the canvas's bottom and climb to their tine; falling ones
    start at the tine and drop out of the canvas. The mod wheel makes them
    twinkle.

    Each tine keeps at most maxStarsPerTine stars: a new one beyond that
    takes the place of the tine's oldest, so a flood of notes costs the
    same every step as a sky that is merely full.

    Star positions are in the comb's coordinates; drawing and repainting add
    xOffset to x. The canvas never takes the mouse. Message thread only
    (painting included, which never runs beside it). */
class StarCanvas : public juce::Component
{
public:
    static constexpr int numStarImages = 6;

    /** As many as a tine struck every 0.8 s keeps alive: the longest-lived
        stars, the lowest notes' falling ones, last about 13 s. */
    static constexpr int maxStarsPerTine = 16;
    static constexpr int numTines = NoteRange::numNotes;

    struct Star
    {
        const juce::Image* image = nullptr;   // one of starImages, not owned
        float x = 0.0f, y = 0.0f;             // the star's centre
        float anchorY = 0.0f;                 // the tine's foot: goal when rising, start when falling
        float left = 0.0f, right = 0.0f;      // what the star covers horizontally, for repainting
        float trailLength = 0.0f;
        juce::ColourGradient trailGradient;   // moves with the star
        bool rising = false;
        float speed = 0.0f;                   // pixels per step, always positive
    };

    StarCanvas();
    ~StarCanvas() override;

    /** Stops the canvas taking the mouse and loads the six star pictures. */
    void loadImages (AssetArchive& archive);

    /** The names of the pictures loadImages loads, in order. */
    static juce::StringArray getPictureNames();

    /** Adds a star under tine (0 to numTines - 1, none for another), whose
        anchor point is position; riseSeconds matters only for a rising star. */
    void addStar (int tine, juce::Point<float> position, juce::uint8 velocity, float trailLength,
                  bool rising, double riseSeconds);

    /** One 16 ms step: moves the stars, repaints where each was and is, and
        drops those that are done. */
    void advanceAnimation();

    void paint (juce::Graphics& g) override;

    CappedSlots<Star, numTines, maxStarsPerTine> stars;   // in creation order
    juce::Image starImages[numStarImages];
    int xOffset = 0;                          // the comb's x in the window's content
    float twinkleAmount = 0.0f;               // the mod wheel's value / 127, fading per paint
    float twinklePhase = 0.0f;                // kept within one period

private:
    float getStartY (bool rising, float anchorY) const;
    bool isDone (const Star& star) const;
    juce::Rectangle<int> getPaintedArea (const Star& star) const;
    void addToColumns (juce::Rectangle<int> area);

    StarSprites fallingStarSprites;
    // The next step's repaints: where stars were replaced since the last
    // step, and where each star was and is; kept to reuse their storage.
    std::vector<juce::Rectangle<int>> changedColumns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StarCanvas)
};
