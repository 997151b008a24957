/*
 * Runs the real processor and its editor window together and checks layout, drawing, parameter
 * traffic, note display, tooltips and stored settings. Host input takes two ways in: parameters
 * are set on the processor, and MIDI is pushed into its fifo; both show in the window only once a
 * test calls timerCallback by hand. In the other direction, widget gestures go through the editor
 * to the processor, where a listener counts what the host would hear. Tests that depend on stored
 * settings close the window, write the settings, then open a new one.
 */
#include "editor/LulloAudioProcessorEditor.h"
#include "core/plugin/MillisecondStamps.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/ScopedDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

// The plug-in's entry point, which the framework's wrapper calls.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
/** Counts what the host would hear of the parameters: value changes and
    gesture brackets, per parameter. */
struct HostRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    // Assigning a fresh recorder zeroes the counts while the object stays registered at the same
    // address, so a test can drop the noise of its own preparation.
    int changes[numParameters] {};
    int begins[numParameters] {};
    int ends[numParameters] {};
};

/** A processor and its window, on a scratch data folder so the settings
    file and the (missing) archive are the test's own. */
class EditorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global scale belongs to the whole process and a stored zoom changes it, so it is
        // read before the window opens and put back after it closes.
        previousScale = juce::Desktop::getInstance().getGlobalScaleFactor();
        openWindow();
    }

    void TearDown() override
    {
        closeWindow();
        juce::Desktop::getInstance().setGlobalScaleFactor (previousScale);
    }

    void openWindow()
    {
        editor = std::make_unique<LulloAudioProcessorEditor> (processor);
        // Listening starts once the window is built, so nothing reported during construction is
        // counted.
        processor.addListener (&host);
    }

    void closeWindow()
    {
        // The listener leaves before the window is destroyed, so the counts hold nothing from
        // closing.
        processor.removeListener (&host);
        editor.reset();
    }

    void pushHostMidi (std::initializer_list<juce::MidiMessage> messages)
    {
        // All messages share position 0 and go in as one block, so a single tick finds them
        // together.
        juce::MidiBuffer midi;
        for (const auto& message : messages)
            midi.addEvent (message, 0);
        processor.guiMidiFifo.push (midi);
    }

    int countStruckTines() const
    {
        int struck = 0;
        for (const auto& tine : editor->musicBox.tines)
            struck += tine.struck ? 1 : 0;
        return struck;
    }

    juce::AudioProcessorParameter& parameter (int index) { return *processor.getParameters()[index]; }

    // Order matters here: the scratch folder must exist before the processor is built, and the
    // editor, which refers to the processor, is destroyed before it.
    ScopedDataRoot dataRoot;
    LulloAudioProcessor processor;
    HostRecorder host;
    std::unique_ptr<LulloAudioProcessorEditor> editor;
    float previousScale = 1.0f;
};
} // namespace

TEST_F (EditorWindow, OpensAtItsSizeWithEveryComponentInPlace)
{
    EXPECT_EQ (editor->getWidth(), 880);
    EXPECT_EQ (editor->getHeight(), 600);
    EXPECT_EQ (editor->content->getBounds(), juce::Rectangle<int> (0, 0, 880, 600));

    EXPECT_EQ (editor->characterSwitch.getBounds(), juce::Rectangle<int> (374, 12, 140, 116));
    EXPECT_EQ (editor->roomSwitch.getBounds(), juce::Rectangle<int> (537, 21, 97, 96));
    EXPECT_EQ (editor->roomSlider.getBounds(), juce::Rectangle<int> (635, 6, 55, 113));
    // The negative top is intended: this slider begins 5 pixels above the window's edge.
    EXPECT_EQ (editor->spaceSlider.getBounds(), juce::Rectangle<int> (693, -5, 50, 124));
    EXPECT_EQ (editor->volumeKnob.getBounds(), juce::Rectangle<int> (741, 14, 120, 110));
    EXPECT_EQ (editor->musicBox.getBounds(), juce::Rectangle<int> (26, 17, 828, 230));
    EXPECT_EQ (editor->starCanvas.getBounds(), juce::Rectangle<int> (0, 17, 880, 583));
    // The canvas starts at the window's left edge while the comb starts at 26, and xOffset holds
    // that same distance.
    EXPECT_EQ (editor->starCanvas.xOffset, 26);
    EXPECT_EQ (editor->musicBoxOverlay.getBounds(), juce::Rectangle<int> (0, 0, 880, 210));
    EXPECT_EQ (editor->imageOverlay.getBounds(), juce::Rectangle<int> (0, 0, 880, 600));
    EXPECT_EQ (editor->windowZoom.zoomButton.getBounds(), juce::Rectangle<int> (23, 8, 18, 18));
    // The list has its bounds from the start but is not among content's children below: ten are
    // expected, and it is not one of them.
    EXPECT_EQ (editor->windowZoom.list.getBounds(), juce::Rectangle<int> (25, 30, 80, 182));

    // Stacking order, lowest first, with the zoom button on top.
    const juce::Component* expected[] = { &editor->imageOverlay, &editor->musicBoxOverlay, &editor->starCanvas,
                                          &editor->musicBox, &editor->characterSwitch, &editor->roomSwitch,
                                          &editor->roomSlider, &editor->spaceSlider, &editor->volumeKnob,
                                          &editor->windowZoom.zoomButton };
    ASSERT_EQ (editor->content->getNumChildComponents(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
        EXPECT_EQ (editor->content->getChildComponent (i), expected[i]) << i;
}

TEST_F (EditorWindow, WithoutTheArchiveShowsTheGroundColourAndTheVersion)
{
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    // Away from every control the ground is the window's night blue.
    EXPECT_EQ (snapshot.getPixelAt (200, 400).getARGB(), 0xff004488u);

    // The version label sits right-aligned in the bottom 30 pixels, 16 to
    // 150 pixels from the right edge: somewhere there it lightens the ground.
    bool labelDrawn = false;
    // The ranges come from the 880 by 600 window: 600 - 30 = 570 for the top, 880 - 150 = 730 and
    // 880 - 16 = 864 for the sides. Searching for any changed pixel keeps the test independent of
    // the font.
    for (int y = 570; y < 600 && ! labelDrawn; ++y)
        for (int x = 730; x < 864 && ! labelDrawn; ++x)
            labelDrawn = snapshot.getPixelAt (x, y).getARGB() != 0xff004488u;
    EXPECT_TRUE (labelDrawn);
}

TEST_F (EditorWindow, DefaultsAreTheRowsNormalisedDefaults)
{
    const float expected[numParameters] = { 0.0f, 0.0f, 0.0f, 1.0f, 0.5f };
    for (int i = 0; i < numParameters; ++i)
        EXPECT_FLOAT_EQ (editor->getParameterDefault (i), expected[i]) << i;
}

TEST_F (EditorWindow, DoubleClickOnTheVolumeKnobResetsVolumeInsideOneGesture)
{
    // Moves the volume off its default so that the reset has something to change; the counts this
    // causes are cleared on the next line.
    parameter (volumeParameter).setValueNotifyingHost (0.9f);
    host = {};

    const auto centre = editor->volumeKnob.getLocalBounds().getCentre().toFloat();
    editor->volumeKnob.mouseDoubleClick (editortest::mouseEvent (editor->volumeKnob, centre));

    EXPECT_FLOAT_EQ (parameter (volumeParameter).getValue(), 0.5f);
    EXPECT_EQ (host.begins[volumeParameter], 1);
    EXPECT_EQ (host.ends[volumeParameter], 1);
    // Only a minimum is fixed, as the number of reports inside the gesture does not matter here.
    EXPECT_GE (host.changes[volumeParameter], 1);
}

TEST_F (EditorWindow, HostAutomationReachesItsWidgetInOneTickWithoutAnEcho)
{
    // This first tick takes in the opening state, so the second one has just the two automated
    // values to deal with.
    editor->timerCallback();
    parameter (volumeParameter).setValueNotifyingHost (0.25f);
    parameter (roomParameter).setValueNotifyingHost (1.0f);
    // Setting a parameter this way notifies listeners itself, so the counts are cleared after it
    // and before the tick under test.
    host = {};

    editor->timerCallback();

    EXPECT_FLOAT_EQ (editor->volumeKnob.value, 0.25f);
    EXPECT_FLOAT_EQ (editor->roomSwitch.value, 1.0f);
    // A widget that follows the host must not report back: any count here would be the host's own
    // change returned to it.
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (host.changes[i] + host.begins[i] + host.ends[i], 0) << i;
}

TEST_F (EditorWindow, GestureEndsReachTheHostOnlyAfterTheirBegins)
{
    // An end with no open gesture is dropped, so the host's count stays at 0.
    editor->parameterGestureEnded (&editor->roomSwitch, roomParameter);
    EXPECT_EQ (host.ends[roomParameter], 0);

    // A second begin while the gesture is open is swallowed, and so is the second end: two of each
    // reach the host as one pair.
    editor->parameterGestureBegan (&editor->roomSlider, roomMixParameter);
    editor->parameterGestureBegan (&editor->roomSlider, roomMixParameter);
    editor->parameterGestureEnded (&editor->roomSlider, roomMixParameter);
    editor->parameterGestureEnded (&editor->roomSlider, roomMixParameter);
    EXPECT_EQ (host.begins[roomMixParameter], 1);
    EXPECT_EQ (host.ends[roomMixParameter], 1);

    // An index no widget has does nothing.
    editor->parameterValueChanged (nullptr, 5, 1.0f);
    editor->parameterGestureBegan (nullptr, -1);
    // Reading an index outside the parameters answers 0.
    EXPECT_EQ (editor->getParameterValue (7), 0.0f);
}

TEST_F (EditorWindow, HostNotesStrikeTinesAndStartStars)
{
    // Only the first message may strike. A note-on with velocity 0 means note-off in MIDI, and
    // notes 30 and 97 have no tine on the comb, whose first tine is note 31. Controller 1 at its
    // full 127 gives the twinkle amount of 1 checked below, although it comes on another channel.
    pushHostMidi ({ juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100),
                    juce::MidiMessage::noteOn (3, 40, (juce::uint8) 0),
                    juce::MidiMessage::noteOff (1, 50),
                    juce::MidiMessage::noteOn (1, 30, (juce::uint8) 90),
                    juce::MidiMessage::noteOn (1, 97, (juce::uint8) 90),
                    juce::MidiMessage::controllerEvent (10, 1, 127) });

    editor->timerCallback();

    // The tine index is the note less 31, so note 72 strikes tine 41.
    EXPECT_TRUE (editor->musicBox.tines[72 - 31].struck);
    EXPECT_EQ (countStruckTines(), 1);
    ASSERT_EQ (editor->starCanvas.stars.size(), 1u);
    EXPECT_FALSE (editor->starCanvas.stars[0].rising);   // Modern: stars fall
    EXPECT_FLOAT_EQ (editor->starCanvas.twinkleAmount, 1.0f);
    // The tick empties the fifo, including the messages that show nothing.
    EXPECT_EQ (processor.guiMidiFifo.fifo.getNumReady(), 0);
}

TEST_F (EditorWindow, TwoNoteOnsOfOneNoteInOneTickShowTwoStars)
{
    parameter (characterParameter).setValueNotifyingHost (0.0f);   // Eternal
    pushHostMidi ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 64),
                    juce::MidiMessage::noteOn (1, 60, (juce::uint8) 64) });

    editor->timerCallback();

    // Stars are counted per note-on, not per tine: a repeated note has just one tine to strike but
    // still gets two stars.
    ASSERT_EQ (editor->starCanvas.stars.size(), 2u);
    EXPECT_TRUE (editor->starCanvas.stars[0].rising);
}

TEST_F (EditorWindow, ANewWindowShowsNothingThatWasPlayedWhileItWasClosed)
{
    // The note is pushed between the two windows and stays in the processor's fifo, so the new
    // window has to discard it rather than show it on its first tick.
    closeWindow();
    pushHostMidi ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 64) });
    openWindow();

    editor->timerCallback();

    EXPECT_EQ (countStruckTines(), 0);
    EXPECT_TRUE (editor->starCanvas.stars.empty());
}

TEST_F (EditorWindow, ACombNoteGoesToTheProcessorWithOneStarAndOldNotesArePurged)
{
    // Pending notes carry the millisecond counter as their position in the buffer. One is made
    // 2000 ms old and one 100 ms old, so that adding a comb note removes the first and keeps the
    // second.
    const auto now = juce::Time::getMillisecondCounter();
    {
        // The buffer is touched only under its lock; this block releases it before the comb note
        // is sent.
        const juce::ScopedLock lock (processor.pendingUiNotesLock);
        processor.pendingUiNotes.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 70), (int) (now - 2000));
        processor.pendingUiNotes.addEvent (juce::MidiMessage::noteOn (1, 41, (juce::uint8) 70), (int) (now - 100));
    }

    editor->musicBox.onNote (31, editor->musicBox.tines[0].getAnchorPoint());

    const juce::ScopedLock lock (processor.pendingUiNotesLock);
    std::vector<int> notes;
    for (const auto event : processor.pendingUiNotes)
    {
        notes.push_back (event.getMessage().getNoteNumber());
        // Holds for the kept note and for the comb's own, which is therefore sent with velocity
        // 70.
        EXPECT_EQ (event.getMessage().getVelocity(), 70);
    }
    // The buffer is ordered by time stamp, which would put 41 before 31. Sorting makes the
    // comparison depend on the notes alone.
    std::sort (notes.begin(), notes.end());
    EXPECT_EQ (notes, (std::vector<int> { 31, 41 }));

    // The comb shows its own star; the timer never sees comb notes.
    EXPECT_EQ (editor->starCanvas.stars.size(), 1u);
}

TEST (MillisecondStamps, DistancesHoldAcrossTheCountersWrap)
{
    // The distance runs from the first stamp to the second. Across the wrap, 0xffffff00 needs
    // 0x100 to reach zero and 0x10 more, giving 0x110. The third case crosses the sign bit, and
    // the last shows that an earlier second stamp gives a negative distance.
    EXPECT_EQ (millisecondsBetween (100, 600), 500);
    EXPECT_EQ (millisecondsBetween (0xffffff00u, 0x10u), 0x110);
    EXPECT_EQ (millisecondsBetween (0x7ffffff0u, 0x80000010u), 0x20);
    EXPECT_LT (millisecondsBetween (600, 100), 0);
}

TEST_F (EditorWindow, ValueTooltipsSitUnderTheirControls)
{
    struct Case { THParameterComponent* widget; int index; juce::Rectangle<int> box; };
    // The sliders' bounds end at 119 and their boxes start at 145. The knob's end at 124 and its
    // box starts at 135, both centred on x = 801.
    const Case cases[] = {
        { &editor->roomSlider, roomMixParameter, { 632, 145, 80, 20 } },
        { &editor->spaceSlider, spaceParameter, { 682, 145, 80, 20 } },
        { &editor->volumeKnob, volumeParameter, { 761, 135, 80, 20 } },
    };

    for (const auto& c : cases)
    {
        editor->parameterGestureBegan (c.widget, c.index);
        EXPECT_TRUE (editor->valueTooltip.shown) << c.index;
        const auto box = editor->valueTooltip.getBounds()
                       + editor->valueTooltip.getParentComponent()->getLocalPoint (editor.get(), juce::Point<int>());
        EXPECT_EQ (box, c.box) << c.index;
        // Ending the gesture hides the tooltip, so each case starts with it hidden.
        editor->parameterGestureEnded (c.widget, c.index);
        EXPECT_FALSE (editor->valueTooltip.shown);
    }

    // Choice parameters show none.
    editor->parameterGestureBegan (&editor->roomSwitch, roomParameter);
    EXPECT_FALSE (editor->valueTooltip.shown);
    editor->parameterGestureEnded (&editor->roomSwitch, roomParameter);
}

TEST_F (EditorWindow, TooltipTextsAreDecibels)
{
    struct Case { float value; const char* text; };
    // Values are gains, shown as 20 * log10 of the gain: 0.5 gives -6.02. A gain of 2 is just over
    // 6 dB and loses its decimals, while 1.995 is just under and keeps two.
    const Case cases[] = { { 0.0f, "-inf dB" }, { 0.1f, "-20.0 dB" }, { 0.5f, "-6.02 dB" },
                           { 1.0f, "0.00 dB" }, { 1.9f, "5.58 dB" }, { 2.0f, "6 dB" }, { 1.995f, "6.00 dB" } };

    for (const auto& c : cases)
    {
        // The parameter takes a normalised value, so the gain is converted through the parameter's
        // own descriptor first.
        parameter (volumeParameter).setValueNotifyingHost (parameterDescriptors[volumeParameter].normalise (c.value));
        EXPECT_EQ (editor->getParameterValueText (volumeParameter), juce::String (c.text)) << c.value;
    }

    EXPECT_EQ (editor->getParameterValueText (roomParameter), juce::String());
    EXPECT_EQ (editor->getParameterValueText (characterParameter), juce::String());
}

TEST (GainToDecibelText, FormatsByRange)
{
    struct Case { float decibels; const char* text; };
    // These sit at the edges of the formats: no decimals above 6 dB, two down to just above -10,
    // one from -10 downwards. Near the floor, -99.99 still rounds to -100.0, while -99.995 already
    // reads as -inf.
    const Case cases[] = { { 6.5f, "7 dB" }, { -10.0f, "-10.0 dB" }, { -9.994f, "-9.99 dB" },
                           { -99.99f, "-100.0 dB" }, { -99.995f, "-inf dB" }, { -100.0f, "-inf dB" } };
    for (const auto& c : cases)
        EXPECT_EQ (gainToDecibelText (c.decibels), juce::String (c.text)) << c.decibels;
}

TEST_F (EditorWindow, MinifyTakesTheStarsAwayAndUnminifyPutsThemOnTop)
{
    auto* minifyRow = editor->windowZoom.list.getMinifyRow();
    ASSERT_NE (minifyRow, nullptr);

    // The second round minifies a window that is already minified, which must change nothing.
    for (int i = 0; i < 2; ++i)
    {
        minifyRow->selected = true;
        editor->setMinified (true);
        EXPECT_EQ (editor->getHeight(), 260);
        // The canvas is taken out of the component tree, not merely hidden, so its parent is null.
        EXPECT_EQ (editor->starCanvas.getParentComponent(), nullptr);
        EXPECT_EQ (editor->content->getBounds(), juce::Rectangle<int> (0, 0, 880, 260));
    }

    // The background keeps its scale, cropped to the minified height.
    EXPECT_EQ (editor->imageOverlay.getHeight(), 600);

    minifyRow->selected = false;
    editor->setMinified (false);
    EXPECT_EQ (editor->getHeight(), 600);
    EXPECT_EQ (editor->starCanvas.getParentComponent(), editor->content.get());
    // The canvas returns as the last child, above even the zoom button, whereas at opening it lies
    // third from the bottom.
    EXPECT_EQ (editor->content->getChildComponent (editor->content->getNumChildComponents() - 1), &editor->starCanvas);
    EXPECT_EQ (editor->starCanvas.getBounds(), juce::Rectangle<int> (0, 17, 880, 583));
}

TEST_F (EditorWindow, StoredSettingsOpenTheWindowMinifiedAndZoomed)
{
    closeWindow();
    // The settings are written while no window exists, because the next one takes them up as it
    // opens.
    processor.settings.setValue ("Minified", "1");
    processor.settings.setValue ("Zoom", "150");
    openWindow();

    EXPECT_EQ (editor->getHeight(), 260);
    EXPECT_EQ (editor->starCanvas.getParentComponent(), nullptr);
    // The stored zoom is a percentage: 150 becomes a scale of 1.5.
    EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);

    // Host notes still strike tines while the stars are hidden.
    pushHostMidi ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 64) });
    editor->timerCallback();
    EXPECT_TRUE (editor->musicBox.tines[60 - 31].struck);
}

TEST_F (EditorWindow, AStoredZoomOfOneHundredLeavesTheScaleAlone)
{
    closeWindow();
    // A scale other than 1 tells the two outcomes apart: applying the stored 100 would give 1.0,
    // leaving it alone keeps 1.25.
    juce::Desktop::getInstance().setGlobalScaleFactor (1.25f);
    processor.settings.setValue ("Zoom", "100");
    openWindow();

    EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.25f);
}

TEST (EditorEntry, TheProcessorMadeByTheEntryPointHasItsWindow)
{
    // The scratch folder comes first, so the processor made by the entry point already finds it.
    ScopedDataRoot dataRoot;
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    EXPECT_TRUE (processor->hasEditor());

    // The caller owns the new window, and declaring it after the processor destroys it first.
    std::unique_ptr<juce::AudioProcessorEditor> window (processor->createEditor());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 880);
}
