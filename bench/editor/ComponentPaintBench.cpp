// Paints per second of the editor's busiest components into an 880 x 600
// software image: the whole comb with every tine vibrating, and the star
// canvas with 1,000 live stars; and the cost of one animation step of those
// stars. The pictures are stand-ins of the artwork's sizes.

#include "core/assets/AssetArchive.h"
#include "editor/MusicBox.h"
#include "editor/StarCanvas.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int windowWidth = 880;
constexpr int windowHeight = 600;
constexpr int numLiveStars = 1000;

/** A tine's foot, double resolution: opaque in a rounded shape with soft
    edges, transparent around it, as the artwork is. */
juce::Image makeTinePicture()
{
    juce::Image picture (juce::Image::ARGB, 26, 40, true);
    juce::Graphics g (picture);
    g.setColour (juce::Colour (0xffc8ccd0));
    g.fillRoundedRectangle (3.0f, 0.0f, 20.0f, 40.0f, 6.0f);
    return picture;
}

juce::Image makeStarPicture (int size)
{
    juce::Image picture (juce::Image::ARGB, size, size, true);
    juce::Graphics g (picture);
    g.setColour (juce::Colours::white);
    g.fillEllipse (0.0f, 0.0f, (float) size, (float) size);
    return picture;
}

void putLittleEndian32 (std::vector<char>& bytes, size_t at, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + (size_t) i] = (char) (value >> (8 * i));
}

/** An archive file holding the 66 tine pictures: a 32-byte header, the
    64-byte names, the offsets, the sizes, then the PNG bytes. */
juce::File writeTineArchive (const juce::File& file)
{
    const auto png = []
    {
        juce::MemoryOutputStream stream;
        juce::PNGImageFormat().writeImageToStream (makeTinePicture(), stream);
        return stream.getMemoryBlock();
    }();

    const auto count = (size_t) MusicBox::numTines;
    std::vector<char> bytes (32 + 72 * count, 0);
    std::memcpy (bytes.data(), "raht", 4);
    putLittleEndian32 (bytes, 4, (juce::uint32) count);

    for (size_t i = 0; i < count; ++i)
    {
        const auto name = "lw_spets_" + juce::String ((int) i + 1) + ".png";
        std::memcpy (bytes.data() + 32 + 64 * i, name.toRawUTF8(), (size_t) name.length());
        putLittleEndian32 (bytes, 32 + 64 * count + 4 * i, (juce::uint32) bytes.size());
        putLittleEndian32 (bytes, 32 + 68 * count + 4 * i, (juce::uint32) png.getSize());
        bytes.insert (bytes.end(), static_cast<const char*> (png.getData()),
                      static_cast<const char*> (png.getData()) + png.getSize());
    }

    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

/** Paints the component, placed at its bounds, into the window-sized image,
    as the window's paint of that area would. */
void paintInto (juce::Image& window, juce::Component& component)
{
    juce::Graphics g (window);
    g.setOrigin (component.getPosition());
    g.reduceClipRegion (component.getLocalBounds());
    component.paintEntireComponent (g, true);
}

void keepEveryTineVibrating (MusicBox& box)
{
    box.advanceAnimation();

    for (auto& tine : box.tines)
        if (! tine.struck)
            tine.strike();
}

void BM_CombWithEveryTineVibrating (benchmark::State& state)
{
    juce::TemporaryFile archiveFile (".tha");
    AssetArchive archive (writeTineArchive (archiveFile.getFile()));

    MusicBox box;
    box.setBounds (26, 17, 828, 230);
    box.loadTineImages (archive);

    // Spread the tines over their vibration, as a glissando leaves them.
    for (int i = 0; i < MusicBox::numTines; ++i)
    {
        box.tines[i].strike();
        for (int tick = 0; tick < i; ++tick)
            box.advanceAnimation();
    }

    juce::Image window (juce::Image::ARGB, windowWidth, windowHeight, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        keepEveryTineVibrating (box);
        window.clear (box.getBounds());
        paintInto (window, box);
        benchmark::ClobberMemory();
    }

    state.counters["paints_per_second"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

/** A canvas kept at numLiveStars stars, rising and falling, over the comb's
    tines and the whole velocity range. */
class LiveStars
{
public:
    LiveStars()
    {
        canvas.setBounds (0, 17, windowWidth, windowHeight - 17);
        canvas.setVisible (true);
        canvas.xOffset = 26;
        canvas.twinkleAmount = 1.0f;

        const int sizes[] = { 24, 28, 32, 36, 40, 44 };
        for (int k = 0; k < StarCanvas::numStarImages; ++k)
            canvas.starImages[k] = makeStarPicture (sizes[k]);

        MusicBox positions;
        positions.setBounds (26, 17, 828, 230);
        for (int i = 0; i < MusicBox::numTines; ++i)
            anchors[i] = positions.tines[i].getAnchorPoint();

        // Spread them over their ways: a few new stars per step, more than
        // expire, until the canvas holds them all.
        while ((int) canvas.stars.size() < numLiveStars)
        {
            topUp (4);
            canvas.advanceAnimation();
        }
    }

    /** Adds stars until there are numLiveStars again, at most perStep. */
    void topUp (int perStep)
    {
        for (int added = 0; added < perStep && (int) canvas.stars.size() < numLiveStars; ++added)
        {
            const int note = 31 + next % MusicBox::numTines;
            const auto velocity = (juce::uint8) (1 + (next * 37) % 127);
            const bool rising = next % 4 == 0;
            canvas.addStar (note - 31, anchors[note - 31], velocity, getStarTrailLength (note), rising,
                            getStarRiseSeconds (note, velocity));
            ++next;
        }
    }

    StarCanvas canvas;

private:
    juce::Point<float> anchors[MusicBox::numTines];
    int next = 0;
};

void BM_ThousandStarsPaint (benchmark::State& state)
{
    LiveStars stars;
    juce::Image window (juce::Image::ARGB, windowWidth, windowHeight, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        stars.canvas.advanceAnimation();
        stars.topUp (numLiveStars);
        stars.canvas.twinkleAmount = 1.0f;
        window.clear (window.getBounds());
        paintInto (window, stars.canvas);
        benchmark::ClobberMemory();
    }

    state.counters["paints_per_second"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
    state.counters["stars"] = (double) stars.canvas.stars.size();
}

void BM_ThousandStarsAnimationStep (benchmark::State& state)
{
    LiveStars stars;

    for (auto _ : state)
    {
        stars.canvas.advanceAnimation();
        stars.topUp (numLiveStars);
        benchmark::ClobberMemory();
    }

    state.counters["steps_per_second"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (BM_CombWithEveryTineVibrating)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ThousandStarsPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ThousandStarsAnimationStep)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // Components and images expect the framework's message machinery.
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
