#pragma once

#include <algorithm>

#include "core/assets/AssetArchive.h"
#include "widgets/THParameterDelegate.h"
#include "tools/assetpack/AssetArchiveWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editortest
{
/** A picture of the given size filled with one colour. */
inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

/** An asset archive on disk holding the given pictures as PNG entries, for
    the components that load their own pictures. */
class TestArchive
{
public:
    explicit TestArchive (const std::map<std::string, juce::Image>& pictures)
    {
        AssetArchiveWriter writer;
        std::string error;

        for (const auto& [name, picture] : pictures)
        {
            juce::MemoryOutputStream png;
            juce::PNGImageFormat().writeImageToStream (picture, png);
            const auto* data = static_cast<const uint8_t*> (png.getData());
            EXPECT_TRUE (writer.add (name, { data, data + png.getDataSize() }, error)) << error;
        }

        std::vector<uint8_t> bytes;
        EXPECT_TRUE (writer.build (bytes, error)) << error;
        file.getFile().replaceWithData (bytes.data(), bytes.size());
        archive = std::make_unique<AssetArchive> (file.getFile());
    }

    AssetArchive& get() { return *archive; }

private:
    juce::TemporaryFile file { ".tha" };
    std::unique_ptr<AssetArchive> archive;
};

/** Records the areas a component asks to have repainted: the framework hands
    them to a component's cached image before anything else. The component
    owns the recorder; get one with recordRepaints. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (juce::Component& c) : component (c) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.push_back (component.getLocalBounds()); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.push_back (area); return false; }
    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;

private:
    juce::Component& component;
};

/** Starts recording the component's repaints from now on. */
inline RepaintRecorder& recordRepaints (juce::Component& component)
{
    auto* recorder = new RepaintRecorder (component);
    component.setCachedComponentImage (recorder);
    recorder->areas.clear();
    return *recorder;
}

/** A mouse event on component at position, for a press that went down at
    downPosition. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::Point<float> downPosition, juce::ModifierKeys modifiers = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now, 1,
             position != downPosition };
}

inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position)
{
    return mouseEvent (component, position, position);
}

/** The component painted alone into a transparent ARGB image of its size,
    with the software renderer. */
inline juce::Image paintToImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** The pixels that differ between two frames of a component and lie outside
    every one of areas: what a repaint of those areas would leave stale. */
inline int countChangesOutside (const juce::Image& before, const juce::Image& after,
                                const std::vector<juce::Rectangle<int>>& areas)
{
    int outside = 0;
    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y)
                && std::none_of (areas.begin(), areas.end(), [x, y] (auto area) { return area.contains (x, y); }))
                ++outside;
    return outside;
}

/** Paints a frame, runs step while recording the repaints it asks for,
    paints the next frame and counts the changed pixels no repaint covers. */
template <typename Step>
int countStaleAfter (juce::Component& component, Step&& step, std::vector<juce::Rectangle<int>>& repainted)
{
    const auto before = paintToImage (component);
    auto& repaints = recordRepaints (component);
    step();
    repainted = repaints.areas;
    component.setCachedComponentImage (nullptr);
    return countChangesOutside (before, paintToImage (component), repainted);
}

/** A software renderer that also records what is drawn, in the painted
    component's coordinates: filled rectangles and paths with their fill,
    and pictures with the area they land in and their opacity. */
class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit RecordingContext (const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer (target) {}

    struct Fill
    {
        juce::Rectangle<float> area;
        juce::FillType fill;
    };

    struct Picture
    {
        juce::Rectangle<float> area;
        float opacity;
    };

    void setFill (const juce::FillType& newFill) override
    {
        fill = newFill;
        juce::LowLevelGraphicsSoftwareRenderer::setFill (newFill);
    }

    void setOpacity (float opacity) override
    {
        fill.setOpacity (opacity);
        juce::LowLevelGraphicsSoftwareRenderer::setOpacity (opacity);
    }

    // A picture copied at the screen's pixel size is filled as a tiled
    // image over whole pixels: it counts as a picture.
    void fillRect (const juce::Rectangle<int>& area, bool replaceExistingContents) override
    {
        if (fill.isTiledImage())
            pictures.push_back ({ area.toFloat(), fill.getOpacity() });
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (area, replaceExistingContents);
    }

    void fillRect (const juce::Rectangle<float>& area) override
    {
        fills.push_back ({ area, fill });
        juce::LowLevelGraphicsSoftwareRenderer::fillRect (area);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
    {
        paths.push_back ({ path.getBoundsTransformed (transform), fill });
        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
    }

    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override
    {
        pictures.push_back ({ image.getBounds().toFloat().transformedBy (transform), fill.getOpacity() });
        juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, transform);
    }

    std::vector<Fill> fills;
    std::vector<Fill> paths;
    std::vector<Picture> pictures;

private:
    juce::FillType fill;
};

/** Paints the component alone into a transparent image of its size and
    returns the record of what it drew; the pixels land in image. */
inline std::unique_ptr<RecordingContext> recordPaint (juce::Component& component, juce::Image& image)
{
    image = juce::Image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true,
                         juce::SoftwareImageType());
    auto context = std::make_unique<RecordingContext> (image);
    juce::Graphics g (*context);
    component.paint (g);
    return context;
}

inline void expectRectangle (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance) << actual.toString() << " vs " << expected.toString();
}

/** A delegate that answers with fixed values and records every report as
    text: "began 3", "value 3 0.5", "ended 3". */
class RecordingDelegate : public THParameterDelegate
{
public:
    void parameterValueChanged (THParameterComponent*, int index, float value) override
    {
        calls.push_back ("value " + std::to_string (index) + " " + juce::String (value, 4).toStdString());
        values.push_back (value);
    }

    void parameterGestureBegan (THParameterComponent*, int index) override
    {
        calls.push_back ("began " + std::to_string (index));
    }

    void parameterGestureEnded (THParameterComponent*, int index) override
    {
        calls.push_back ("ended " + std::to_string (index));
    }

    float getParameterValue (int) override { return parameterValue; }
    float getParameterDefault (int) override { return parameterDefault; }

    /** The text a value report is recorded with. */
    static std::string valueCall (int index, float value)
    {
        return "value " + std::to_string (index) + " " + juce::String (value, 4).toStdString();
    }

    std::vector<std::string> calls;
    std::vector<float> values;
    float parameterValue = 0.0f;
    float parameterDefault = 0.0f;
};

/** Each GUI test runs inside the framework's message machinery. */
class GuiTest : public ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI framework;
};
} // namespace editortest
