#pragma once

#include "core/assets/AssetArchive.h"
#include "core/plugin/LulloAudioProcessor.h"
#include "editor/CharacterSwitch.h"
#include "editor/FramePacer.h"
#include "editor/ImageOverlay.h"
#include "editor/MusicBox.h"
#include "editor/MusicBoxOverlay.h"
#include "editor/PixelSizedImage.h"
#include "editor/RoomSlider.h"
#include "editor/RoomSwitch.h"
#include "editor/SpaceSlider.h"
#include "editor/StarCanvas.h"
#include "editor/VolumeKnob.h"
#include "editor/WindowLayout.h"
#include "widgets/THBackground.h"
#include "widgets/THParameterDelegate.h"
#include "widgets/THTooltip.h"
#include "widgets/THWindowZoom.h"

#include <juce_opengl/juce_opengl.h>

#include <array>
#include <memory>
#include <vector>

/** The version label's font, made from the embedded Roboto Mono Regular.
    Every open window holds it through a juce::SharedResourcePointer, so it
    goes with the last window, while the framework still runs. */
struct VersionLabelFont
{
    VersionLabelFont();

    juce::Font font;
};

/** The plug-in's window: the playable comb with its stars, the character and
    room switches, the Room Mix fader, the Space slider and the volume knob,
    with value tooltips and the zoom menu.

    Every component sits in one plain content component, centred in the
    editor. The editor is the widgets' parameter delegate and passes their
    values and gestures on to the processor's parameters. A 16 ms timer
    keeps the widgets in step with the parameters, shows the host's notes on
    the comb and moves the stars and tines, at most once in each of the
    host's idle calls (FramePacer). Message thread only. */
class LulloAudioProcessorEditor : public juce::AudioProcessorEditor,
                                  public juce::Timer,
                                  public THParameterDelegate
{
public:
    static constexpr int windowWidth = WindowLayout::contentWidth;
    static constexpr int normalHeight = WindowLayout::contentHeight;
    static constexpr int minifiedHeight = 260;
    static constexpr int timerMilliseconds = 16;

    static constexpr juce::uint8 combNoteVelocity = 70;

    explicit LulloAudioProcessorEditor (LulloAudioProcessor& p);
    ~LulloAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;

    void timerCallback() override;

    void parameterValueChanged (THParameterComponent* source, int index, float value) override;
    void parameterGestureBegan (THParameterComponent* source, int index) override;
    void parameterGestureEnded (THParameterComponent* source, int index) override;
    float getParameterDefault (int index) override;
    float getParameterValue (int index) override;

    /** Hands a note struck on the comb to the processor for its next block
        and shows its star. */
    void playMusicBoxNote (int note, juce::Point<float> position);

    /** True while Character is Eternal: stars rise instead of falling. */
    bool isEternalCharacter() const;

    /** The parameter's value in decibels as the tooltip shows it; empty for
        anything but a continuous parameter. */
    juce::String getParameterValueText (int index) const;

    /** Switches between the normal and the minified layout. */
    void setMinified (bool minified);

    /** True when the "Minify" row of the zoom list is selected. */
    bool isMinified() const;

    /** The height of the current layout: 600, or 260 when minified. */
    int getLayoutHeight() const;

    /** The window is drawn through OpenGL only on a graphics driver (see
        RendererChoice); elsewhere the framework's software renderer draws
        it the same. */
    bool isUsingOpenGL() const { return openGLContext.isAttached(); }

    LulloAudioProcessor& audioProcessor;

    CharacterSwitch characterSwitch;
    VolumeKnob volumeKnob;
    RoomSlider roomSlider;
    SpaceSlider spaceSlider;
    RoomSwitch roomSwitch;
    THTooltip valueTooltip;
    THBackground background;
    AssetArchive assetArchive;
    MusicBox musicBox;
    MusicBoxOverlay musicBoxOverlay;
    ImageOverlay imageOverlay;
    StarCanvas starCanvas;
    std::unique_ptr<juce::Component> content;
    THWindowZoom windowZoom;
    juce::OpenGLContext openGLContext;

private:
    void attachOpenGLWhereItPays();
    void takeFrameworkWindowOffDesktop();
    void loadBackground();
    void addComponents();
    void setupWindowZoom();
    void flushGuiMidiFifo();

    int drainGuiMidiFifo (int numReady);
    void showHostMidi (int numMessages);
    void showNoteOn (int note, juce::uint8 velocity, bool rising);
    void paintGround (juce::Graphics& g);
    void paintBackgroundAndLabel (juce::Graphics& g);
    void paintOverlay (juce::Graphics& g, ImageOverlay& overlay);
    void handleQueuedWindowEvents();
    void showTickNow();

    juce::AudioProcessorParameter* getParameter (int index) const;

    // Room for every message the queue can hold, so a tick takes everything
    // that is ready; made once with the window.
    std::vector<juce::MidiMessage> midiScratch;

    // Which parameters have a gesture open, so the host never sees an end
    // without its begin, nor two begins in a row.
    std::array<bool, numParameters> gestureOpen {};

    juce::SharedResourcePointer<VersionLabelFont> versionFont;

    // Which ticks do their work: once per host idle call at most, so that
    // the call returns whatever a frame costs.
    FramePacer framePacer { (double) timerMilliseconds };

    // The background, the version label and the two overlays at the
    // window's pixel size, drawn under every repaint; made again after each
    // layout.
    PixelSizedImage ground;

    // The window the framework's wrapper shows the editor in, while there is one.
    juce::Component::SafePointer<juce::Component> frameworkWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LulloAudioProcessorEditor)
};

/** A decibel value as the value tooltip shows it: "-inf dB" below -99.99,
    one decimal from -10 down, whole decibels above 6, else two decimals. */
juce::String gainToDecibelText (float decibels);
