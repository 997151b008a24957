#include "editor/LulloAudioProcessorEditor.h"

#include "core/plugin/FreedMemory.h"
#include "editor/RendererChoice.h"
#include "editor/X11Display.h"

#include <LullwickFonts.h>

#include <cmath>

namespace
{
constexpr int zoomListX = 25;
constexpr int zoomListY = 30;
constexpr int zoomListWidth = 80;

const juce::Colour windowFillColour { 0xff004488 };

// The pictures the editor loads itself; its components name their own.
const char* const backgroundPicture = "lw_bg_fondNEW.png";
const char* const overlayPicture = "lw_bg_brus_overlay.png";
const char* const combPicture = "lw_bg_rundad_metalcomb.png";
const char* const logoPicture = "lw_bg_logo_labels_tracks.png";
const char* const smallRoomPicture = "lw_btn_smallbox_active.png";
const char* const largeRoomPicture = "lw_btn_bigbox_active.png";
const char* const faderCapPicture = "lw_btn_level_fadercap.png";

/** Every picture the window loads as it opens. */
juce::StringArray windowPictureNames()
{
    juce::StringArray names { backgroundPicture, overlayPicture, combPicture, logoPicture,
                              smallRoomPicture, largeRoomPicture, faderCapPicture };
    names.addArray (StarCanvas::getPictureNames());
    names.addArray (MusicBox::getPictureNames());
    names.addArray (CharacterSwitch::getPictureNames());
    names.addArray (THWindowZoom::getPictureNames());
    return names;
}
/** Light enough to read on the deep night blue at the window's foot. */
const juce::Colour versionColour { 0xc8ffffff };
constexpr float versionFontHeight = 12.0f;
const juce::Colour tooltipBackgroundColour { 0xccffffff };
const juce::Colour tooltipOutlineColour { 0xff696969 };

constexpr int tooltipWidth = 80;
constexpr int tooltipHeight = 20;
constexpr int tooltipBelow = 2;
constexpr int tooltipJustification = 36;

/** Where the value tooltip sits relative to its widget's centre. */
juce::Point<float> getTooltipOffset (int index)
{
    switch (index)
    {
        case roomMixParameter: return { 10.0f, 26.0f };
        case spaceParameter:   return { 4.0f, 26.0f };
        case volumeParameter:  return { 0.0f, 11.0f };
        default:               return {};
    }
}

bool isValidParameterIndex (int index)
{
    return index >= 0 && index < numParameters;
}
} // namespace

VersionLabelFont::VersionLabelFont()
    : font (juce::Typeface::createSystemTypefaceFor (LullwickFonts::RobotoMonoRegular_ttf,
                                                     (size_t) LullwickFonts::RobotoMonoRegular_ttfSize))
{
    font.setHeight (versionFontHeight);
}

LulloAudioProcessorEditor::LulloAudioProcessorEditor (LulloAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      audioProcessor (p),
      assetArchive (findDataFile ("Lullwick", "appdata/Assets.tha")),
      midiScratch ((size_t) MidiMessageFifo::capacity)
{
    // Every picture of the window is asked for below: decoding them all at
    // once, on a few threads, is most of what opening the window costs.
    assetArchive.preloadImages (windowPictureNames());

    attachOpenGLWhereItPays();
    loadBackground();

    content = std::make_unique<juce::Component>();
    addAndMakeVisible (*content);
    addComponents();

    valueTooltip.backgroundColour = tooltipBackgroundColour;
    valueTooltip.outlineColour = tooltipOutlineColour;

    flushGuiMidiFifo();
    setupWindowZoom();

    setSize (windowWidth, getLayoutHeight());
    startTimer (timerMilliseconds);
}

LulloAudioProcessorEditor::~LulloAudioProcessorEditor()
{
    // No tick may run against a half-destroyed window, nor while the context
    // goes.
    stopTimer();

    // The context is still attached here, although its native part has
    // gone with the window's.
    const bool drewThroughOpenGL = openGLContext.getTargetComponent() != nullptr;
    if (drewThroughOpenGL)
        openGLContext.detach();

    content.reset();
    takeFrameworkWindowOffDesktop();

    // Once a window drawn through OpenGL has gone whole, its textures and
    // the driver's drawing threads with it, the memory they freed goes back
    // to the system. The software renderer's window needs no such help.
    if (drewThroughOpenGL)
        juce::MessageManager::callAsync (returnFreedMemoryToTheSystem);
}

void LulloAudioProcessorEditor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();

    if (auto* topLevel = getTopLevelComponent(); topLevel != this)
        frameworkWindow = topLevel;
}

void LulloAudioProcessorEditor::takeFrameworkWindowOffDesktop()
{
    // The framework's VST2 wrapper shows the editor inside a window of its
    // own and takes the editor out of it before deleting it. When a host
    // unloads the plug-in with the window open, the wrapper lets the
    // framework's own message thread run again before that window has gone,
    // and that thread's repaint timer then reads the window as the host's
    // thread frees it. The window, empty now, leaves the desktop here, while
    // the host's thread is still the only message thread.
    if (frameworkWindow != nullptr && frameworkWindow->getNumChildComponents() == 0 && frameworkWindow->isOnDesktop())
        frameworkWindow->removeFromDesktop();
}

void LulloAudioProcessorEditor::attachOpenGLWhereItPays()
{
    if (RendererChoice::choose() == RendererChoice::Renderer::openGL)
        openGLContext.attachTo (*getTopLevelComponent());
}

void LulloAudioProcessorEditor::loadBackground()
{
    background.fillColour = windowFillColour;
    background.sourceImage = assetArchive.loadImage (backgroundPicture);
}

void LulloAudioProcessorEditor::addComponents()
{
    imageOverlay.image = assetArchive.loadImage (overlayPicture);
    imageOverlay.setDrawnByOwner (true);
    content->addAndMakeVisible (imageOverlay);

    musicBoxOverlay.image = assetArchive.loadImage (combPicture);
    musicBoxOverlay.logoImage = assetArchive.loadImage (logoPicture);
    musicBoxOverlay.setDrawnByOwner (true);
    content->addAndMakeVisible (musicBoxOverlay);

    starCanvas.loadImages (assetArchive);
    content->addAndMakeVisible (starCanvas);

    musicBox.loadTineImages (assetArchive);
    musicBox.onNote = [this] (int note, juce::Point<float> position) { playMusicBoxNote (note, position); };
    content->addAndMakeVisible (musicBox);

    characterSwitch.setup (assetArchive, this);
    content->addAndMakeVisible (characterSwitch);

    roomSwitch.setParameterIndex (roomParameter);
    roomSwitch.setDelegate (this);
    roomSwitch.boxImages[0] = assetArchive.loadImage (smallRoomPicture);
    roomSwitch.boxImages[1] = assetArchive.loadImage (largeRoomPicture);
    roomSwitch.setDimming (getParameterValue (roomMixParameter));
    content->addAndMakeVisible (roomSwitch);

    roomSlider.setup (roomMixParameter, this, assetArchive.loadImage (faderCapPicture), 20, 20, {}, 0.0f);
    content->addAndMakeVisible (roomSlider);

    spaceSlider.setup (spaceParameter, this, {}, 0, 0, {}, 0.0f);
    content->addAndMakeVisible (spaceSlider);

    volumeKnob.setParameterIndex (volumeParameter);
    volumeKnob.setDelegate (this);
    content->addAndMakeVisible (volumeKnob);
}

void LulloAudioProcessorEditor::setupWindowZoom()
{
    windowZoom.setup (this, &audioProcessor.settings, &assetArchive);
    content->addAndMakeVisible (windowZoom.zoomButton);
    windowZoom.onMinify = [this] (bool minified) { setMinified (minified); };

    const float storedScale = windowZoom.readZoom();
    if (storedScale != windowZoom.scale)
    {
        windowZoom.scale = storedScale;

        if (juce::Desktop::getInstance().getGlobalScaleFactor() != storedScale)
            juce::Desktop::getInstance().setGlobalScaleFactor (storedScale);
    }

    windowZoom.minified = windowZoom.readMinified();

    if (isMinified())
        content->removeChildComponent (&starCanvas);
}

void LulloAudioProcessorEditor::flushGuiMidiFifo()
{
    audioProcessor.guiMidiFifo.discardReady();
}

bool LulloAudioProcessorEditor::isMinified() const
{
    const auto* row = windowZoom.list.getMinifyRow();
    return row != nullptr && row->selected;
}

int LulloAudioProcessorEditor::getLayoutHeight() const
{
    return isMinified() ? minifiedHeight : normalHeight;
}

//==============================================================================
void LulloAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Everything below the stars and the tines stays put between layouts:
    // a repaint copies it once from the ground instead of resampling and
    // blending each of its pictures again.
    // It starts with an opaque fill of the whole window.
    if (! ground.draw (g, *this, getLocalBounds().toFloat(), [this] (juce::Graphics& copy) { paintGround (copy); }, true))
        paintGround (g);
}

void LulloAudioProcessorEditor::paintGround (juce::Graphics& g)
{
    {
        // The overlays start from a fresh state, as children do: the
        // label's colour would dim them.
        const juce::Graphics::ScopedSaveState state (g);
        paintBackgroundAndLabel (g);
    }

    // The two overlays are the content's lowest children, drawn here as
    // they would draw themselves over the label.
    if (content != nullptr)
        for (auto* overlay : { &imageOverlay, static_cast<ImageOverlay*> (&musicBoxOverlay) })
            paintOverlay (g, *overlay);
}

void LulloAudioProcessorEditor::paintBackgroundAndLabel (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));

    // The background is rendered for the normal layout; the minified one
    // shows its top part at the same scale instead of squashing it.
    const auto* image = background.renderedImage != nullptr ? background.renderedImage : &background.fallbackImage;
    if (image->isValid() && content != nullptr)
    {
        const auto area = juce::Rectangle<int> (content->getX(), content->getY(), windowWidth, normalHeight);
        g.drawImage (*image, area.toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    g.setColour (versionColour);
    g.setFont (versionFont->font);
    const auto box = juce::Rectangle<float> ((float) getWidth() - 150.0f, (float) getHeight() - 30.0f, 134.0f, 30.0f);
    g.drawText ("v" JucePlugin_VersionString, box, juce::Justification::centredRight, true);
}

void LulloAudioProcessorEditor::paintOverlay (juce::Graphics& g, ImageOverlay& overlay)
{
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (content->getBounds());
    g.setOrigin (content->getPosition() + overlay.getPosition());
    g.reduceClipRegion (overlay.getLocalBounds());
    overlay.paintPicture (g);
}

void LulloAudioProcessorEditor::resized()
{
    const int height = getLayoutHeight();
    content->setBounds ((getWidth() - windowWidth) / 2, (getHeight() - height) / 2, windowWidth, height);

    characterSwitch.setBounds (WindowLayout::characterSwitch.toNearestInt());
    roomSwitch.setBounds (WindowLayout::roomSwitch.toNearestInt());
    roomSlider.setBounds (WindowLayout::roomSlider.toNearestInt());
    spaceSlider.setBounds (WindowLayout::spaceSlider.toNearestInt());
    volumeKnob.setBounds (WindowLayout::volumeKnob.toNearestInt());
    musicBox.setBounds (WindowLayout::musicBox.toNearestInt());
    const int starCanvasTop = (int) WindowLayout::starCanvasTop;
    starCanvas.setBounds (0, starCanvasTop, windowWidth, height - starCanvasTop);
    starCanvas.xOffset = (int) combOriginX;
    musicBoxOverlay.setBounds (WindowLayout::combOverlay.toNearestInt());

    // The overlay keeps the normal layout's size, cropped by the content in
    // the minified one.
    imageOverlay.setBounds (0, 0, getWidth(), juce::jmax (getHeight(), normalHeight));

    windowZoom.zoomButton.setBounds (WindowLayout::zoomButton.toNearestInt());
    const auto listHeight = (int) ((float) windowZoom.list.items.size() * windowZoom.list.style.rowHeight
                                   + 2.0f * windowZoom.list.cornerSize);
    windowZoom.list.setBounds (zoomListX, zoomListY, zoomListWidth, listHeight);

    background.render (*content, (float) windowWidth, (float) normalHeight);
    ground.reset();
    repaint();
}

//==============================================================================
void LulloAudioProcessorEditor::timerCallback()
{
    // A dropped tick does nothing at all: no step, and nothing to repaint
    // that the framework's own display-refresh timer could paint instead.
    if (! framePacer.beginTick())
        return;

    handleQueuedWindowEvents();

    refreshParameterComponents (this);
    roomSwitch.setDimming (getParameterValue (roomMixParameter));

    showHostMidi (drainGuiMidiFifo (audioProcessor.guiMidiFifo.getNumReady()));

    starCanvas.advanceAnimation();
    musicBox.advanceAnimation();

    showTickNow();
    framePacer.endTick();
}

void LulloAudioProcessorEditor::showTickNow()
{
    // The framework paints at its own display-refresh timer, which runs
    // beside this one: whenever the two fall into different idle calls of
    // the host, the tick waits a whole idle for its picture, or two ticks
    // share one. Painting here shows every tick in the idle that made it;
    // the frame pacer keeps that to one picture per idle call.
    if (! isUsingOpenGL())
        X11Display::paintPendingRepaintsNow (*this);
}

void LulloAudioProcessorEditor::handleQueuedWindowEvents()
{
    X11Display::wakeIfEventsQueued (*this);
}

int LulloAudioProcessorEditor::drainGuiMidiFifo (int numReady)
{
    // The slots go back to the audio thread before any message is handled.
    return audioProcessor.guiMidiFifo.read (midiScratch.data(), juce::jmin (numReady, (int) midiScratch.size()));
}

void LulloAudioProcessorEditor::showHostMidi (int numMessages)
{
    const bool rising = isEternalCharacter();

    for (int i = 0; i < numMessages; ++i)
    {
        const auto& message = midiScratch[(size_t) i];
        const auto* bytes = message.getRawData();
        const int size = message.getRawDataSize();
        if (size < 1)
            continue;

        const int kind = bytes[0] & 0xf0;

        if ((kind == 0x90 || kind == 0x80) && size >= 3)
        {
            if (kind == 0x90 && bytes[2] != 0)
                showNoteOn (bytes[1], bytes[2], rising);
        }
        else if (kind == 0xb0 && size >= 3 && bytes[1] == 1)
        {
            starCanvas.twinkleAmount = (float) bytes[2] / 127.0f;
        }
    }
}

void LulloAudioProcessorEditor::showNoteOn (int note, juce::uint8 velocity, bool rising)
{
    if (note < MusicBox::lowestNote || note >= MusicBox::lowestNote + MusicBox::numTines)
        return;

    const int tineIndex = note - MusicBox::lowestNote;
    auto& tine = musicBox.tines[tineIndex];
    tine.strike();

    const double riseSeconds = rising ? getStarRiseSeconds (note, velocity) : 0.0;
    starCanvas.addStar (tineIndex, tine.getAnchorPoint(), velocity, getStarTrailLength (note), rising, riseSeconds);
}

void LulloAudioProcessorEditor::playMusicBoxNote (int note, juce::Point<float> position)
{
    audioProcessor.addPendingUiNote (juce::MidiMessage (0x90, note & 0x7f, (int) combNoteVelocity),
                                     juce::Time::getMillisecondCounter());

    const bool rising = isEternalCharacter();
    const double riseSeconds = rising ? getStarRiseSeconds (note, combNoteVelocity) : 0.0;
    starCanvas.addStar (note - MusicBox::lowestNote, position, combNoteVelocity, getStarTrailLength (note), rising,
                        riseSeconds);
}

bool LulloAudioProcessorEditor::isEternalCharacter() const
{
    const auto* character = dynamic_cast<juce::AudioParameterChoice*> (getParameter (characterParameter));
    return character != nullptr && character->getIndex() == 0;
}

//==============================================================================
juce::AudioProcessorParameter* LulloAudioProcessorEditor::getParameter (int index) const
{
    if (! isValidParameterIndex (index))
        return nullptr;

    return audioProcessor.getParameters()[index];
}

void LulloAudioProcessorEditor::parameterValueChanged (THParameterComponent*, int index, float value)
{
    auto* parameter = getParameter (index);
    if (parameter == nullptr)
        return;

    parameter->setValue (value);
    parameter->sendValueChangedMessageToListeners (value);

    valueTooltip.setText (getParameterValueText (index));
}

void LulloAudioProcessorEditor::parameterGestureBegan (THParameterComponent* source, int index)
{
    auto* parameter = getParameter (index);
    if (parameter == nullptr)
        return;

    if (! gestureOpen[(size_t) index])
    {
        gestureOpen[(size_t) index] = true;
        parameter->beginChangeGesture();
    }

    if (! isFloatParameter (index))
        return;

    valueTooltip.showFor (source, tooltipWidth, tooltipHeight, tooltipBelow, 0.0f,
                          getTooltipOffset (index), tooltipJustification);
    valueTooltip.setText (getParameterValueText (index));
}

void LulloAudioProcessorEditor::parameterGestureEnded (THParameterComponent*, int index)
{
    auto* parameter = getParameter (index);
    if (parameter == nullptr)
        return;

    if (gestureOpen[(size_t) index])
    {
        gestureOpen[(size_t) index] = false;
        parameter->endChangeGesture();
    }

    valueTooltip.shown = false;
}

float LulloAudioProcessorEditor::getParameterDefault (int index)
{
    if (! isValidParameterIndex (index))
        return 0.0f;

    const auto& row = parameterDescriptors[index];
    const float minimum = row.getFieldAsFloat (row.minimum);
    const float maximum = row.getFieldAsFloat (row.maximum);
    return (row.getFieldAsFloat (row.defaultValue) - minimum) / (maximum - minimum);
}

float LulloAudioProcessorEditor::getParameterValue (int index)
{
    const auto* parameter = getParameter (index);
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

juce::String LulloAudioProcessorEditor::getParameterValueText (int index) const
{
    const auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (getParameter (index));
    if (parameter == nullptr)
        return {};

    return gainToDecibelText (gainToDecibels (parameter->get()));
}

juce::String gainToDecibelText (float decibels)
{
    const float shown = decibels > 6.0f ? std::round (decibels) : decibels;

    if (shown < -99.99f)
        return "-inf dB";

    if (shown <= -10.0f)
        return juce::String (shown, 1) + " dB";

    if (decibels > 6.0f)
        return juce::String ((int) shown) + " dB";

    return juce::String (shown, 2) + " dB";
}

//==============================================================================
void LulloAudioProcessorEditor::setMinified (bool minified)
{
    int height = normalHeight;

    if (minified)
    {
        if (starCanvas.getParentComponent() == content.get())
            content->removeChildComponent (&starCanvas);

        height = minifiedHeight;
    }
    else if (starCanvas.getParentComponent() == nullptr)
    {
        content->addAndMakeVisible (starCanvas);
    }

    setSize (windowWidth, height);
    repaint();
}
