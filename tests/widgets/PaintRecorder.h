#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A graphics context that draws nothing and records every fill, image and
    glyph, with its colour, opacity and area in the caller's coordinates, so
    that a test can read back exactly what a paint routine asked for. */
class PaintRecorder : public juce::LowLevelGraphicsContext
{
public:
    enum class Kind { rect, path, image, glyph };

    struct Operation
    {
        Kind kind;
        juce::Rectangle<float> area;   // for a glyph: its origin, zero-sized
        juce::Colour colour;
        float opacity;
        juce::String pathData;         // for a path
        juce::Image image;             // for an image
        juce::Font font { 12.0f };     // for a glyph
        int glyph = 0;
    };

    /** Paints c through a recorder and returns what it did. */
    static std::vector<Operation> record (juce::Component& c)
    {
        PaintRecorder recorder;
        recorder.clip = c.getLocalBounds();
        juce::Graphics g (recorder);
        c.paint (g);
        return recorder.operations;
    }

    /** Runs paint on a context of its own and returns what it did. */
    template <typename Paint>
    static std::vector<Operation> recordDrawing (Paint&& paint)
    {
        PaintRecorder recorder;
        juce::Graphics g (recorder);
        paint (g);
        return recorder.operations;
    }

    static std::vector<Operation> only (const std::vector<Operation>& ops, Kind kind)
    {
        std::vector<Operation> result;
        for (auto& op : ops)
            if (op.kind == kind)
                result.push_back (op);
        return result;
    }

    /** The path a rounded rectangle fill hands to the context. */
    static juce::String roundedRectangle (float x, float y, float w, float h, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (x, y, w, h, corner);
        return p.toString();
    }

    std::vector<Operation> operations;

    /** What a fill of everything covers: the component's bounds when it
        records a component, else an area beyond any test's drawing. */
    juce::Rectangle<int> clip { -100000, -100000, 200000, 200000 };

    // juce::LowLevelGraphicsContext
    bool isVectorDevice() const override                        { return false; }
    void setOrigin (juce::Point<int> o) override                { state.transform = juce::AffineTransform::translation (o).followedBy (state.transform); }
    void addTransform (const juce::AffineTransform& t) override { state.transform = t.followedBy (state.transform); }
    float getPhysicalPixelScaleFactor() override                { return 1.0f; }
    bool clipToRectangle (const juce::Rectangle<int>&) override            { return true; }
    bool clipToRectangleList (const juce::RectangleList<int>&) override    { return true; }
    void excludeClipRectangle (const juce::Rectangle<int>&) override       {}
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override       {}
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
    bool clipRegionIntersects (const juce::Rectangle<int>&) override       { return true; }
    juce::Rectangle<int> getClipBounds() const override                    { return clip; }
    bool isClipEmpty() const override                                       { return false; }
    void saveState() override                                   { stack.push_back (state); }
    void restoreState() override                                { state = stack.back(); stack.pop_back(); }
    void beginTransparencyLayer (float) override                {}
    void endTransparencyLayer() override                        {}
    void setFill (const juce::FillType& f) override             { state.colour = f.colour; }
    void setOpacity (float o) override                          { state.opacity = o; }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}

    void fillRect (const juce::Rectangle<int>& r, bool) override { add (Kind::rect, r.toFloat().transformedBy (state.transform)); }
    void fillRect (const juce::Rectangle<float>& r) override     { add (Kind::rect, r.transformedBy (state.transform)); }

    void fillRectList (const juce::RectangleList<float>& list) override
    {
        for (auto& r : list)
            fillRect (r);
    }

    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        auto transformed = p;
        transformed.applyTransform (t.followedBy (state.transform));
        add (Kind::path, transformed.getBounds()).pathData = transformed.toString();
    }

    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        add (Kind::image, image.getBounds().toFloat().transformedBy (t.followedBy (state.transform))).image = image;
    }

    void drawLine (const juce::Line<float>& l) override
    {
        add (Kind::rect, juce::Rectangle<float> (l.getStart(), l.getEnd()).transformedBy (state.transform));
    }

    void setFont (const juce::Font& f) override   { state.font = f; }
    const juce::Font& getFont() override          { return state.font; }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        auto& op = add (Kind::glyph, juce::Rectangle<float>().transformedBy (t.followedBy (state.transform)));
        op.font = state.font;
        op.glyph = glyphNumber;
    }

private:
    Operation& add (Kind kind, juce::Rectangle<float> area)
    {
        operations.push_back ({ kind, area, state.colour, state.opacity, {}, {}, state.font, 0 });
        return operations.back();
    }

    struct State
    {
        juce::AffineTransform transform;
        juce::Colour colour { 0xff000000 };
        float opacity = 1.0f;
        juce::Font font { 12.0f };
    };

    State state;
    std::vector<State> stack;
};
