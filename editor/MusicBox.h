#pragma once

#include "core/engine/NoteRange.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class AssetArchive;

/** The playable comb: 66 tines, tine i for MIDI note i + 31, lowest on the
    left. A struck tine vibrates for a moment: its picture shortens and
    springs back in a decaying rhythm while a glow over its length flickers
    and fades. The mouse strikes tines by pressing on one or dragging across
    several, and every tine it strikes is reported through onNote; the
    window's timer strikes the tines of the notes the host plays.

    The comb makes no sound and knows nothing of the processor. Geometry is
    fixed, in the comb's own pixels, whatever bounds it is given. Message
    thread only. */
class MusicBox : public juce::Component
{
public:
    static constexpr int numTines = NoteRange::numNotes;
    static constexpr int lowestNote = NoteRange::lowestNote;

    struct Tine
    {
        Tine() = default;
        ~Tine();

        /** Starts the vibration from the beginning, also when one is under way. */
        void strike() noexcept;

        /** The middle of the glow column on the tine's foot (y 213): the
            position that goes with the tine's note. */
        juce::Point<float> getAnchorPoint() const noexcept;

        /** Every pixel the tine may draw on, glow included, with a margin
            for the edges the drawing smooths. */
        juce::Rectangle<int> getPaintedArea() const noexcept;

        bool struck = false;
        float phase = 0.0f;                   // 0 just struck, towards 1; 0 at rest
        juce::Rectangle<float> imageCell;     // the picture stands on its bottom edge
        juce::Rectangle<float> hitArea;
        float glowWidth = 0.0f;
        float glowX = 0.0f;
        juce::Image image;
        juce::Image highlightImage;           // the picture's silhouette in the glow colour
        const float* vibration = nullptr;     // the comb's table, not owned
        int vibrationSize = 0;
        float phaseStep = 0.0f;               // phase added per animation tick

        JUCE_DECLARE_NON_COPYABLE (Tine)
    };

    MusicBox();
    ~MusicBox() override;

    /** Loads every tine's picture, makes its highlight silhouette and sets its
        vibration table and speed. A missing picture leaves the tine without
        one; it still takes the mouse and glows. */
    void loadTineImages (AssetArchive& archive);

    /** The names of the tines' pictures, lowest tine first. */
    static juce::StringArray getPictureNames();

    /** One 16 ms tick: moves every vibrating tine on and repaints the tines
        that moved. */
    void advanceAnimation();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void paintTine (juce::Graphics& g, Tine& tine);

    /** The first tine whose hit area holds the point, or -1. */
    int findTineAt (juce::Point<int> position) const noexcept;

    Tine tines[numTines];
    int lastTine = -1;                        // struck last by the current gesture; -1: none
    std::unique_ptr<float[]> vibrationTable;  // the vibration envelope over one strike
    int vibrationTableSize = 2048;

    /** Called with (note, anchor point) for every tine the mouse strikes. */
    std::function<void (int note, juce::Point<float> position)> onNote;

private:
    void buildVibrationTable();
    void strikeFromMouse (int tineIndex);

    /** Strikes, in the order the pointer reaches them, the tines whose hit
        areas the straight path from one drag position to the next passes
        through, all but the one struck last. */
    void strikeTinesAlong (juce::Point<int> from, juce::Point<int> to);

    juce::Point<int> lastDragPosition;        // the gesture's position at its last event

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicBox)
};
