#include "core/engine/LulloSynth.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
/** A voice that rings until it is stopped without a tail, as a tine rings
    until its sample ends. */
struct RingingVoice : juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}

    void stopNote (float, bool allowTailOff) override
    {
        if (! allowTailOff)
            clearCurrentNote();
    }

    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
    using juce::SynthesiserVoice::renderNextBlock;
};

struct AnyNote : juce::SynthesiserSound
{
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

template <typename Synth>
void fill (Synth& synth, int numVoices)
{
    synth.addSound (new AnyNote());
    for (int i = 0; i < numVoices; ++i)
        synth.addVoice (new RingingVoice());
    synth.setCurrentPlaybackSampleRate (44100.0);
}

/** What every voice holds: note, channel and key state, by voice index. */
std::vector<int> voiceStates (juce::Synthesiser& synth)
{
    std::vector<int> states;
    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        const auto* voice = synth.getVoice (i);
        int channel = 0;
        for (int c = 1; c <= 16; ++c)
            channel = voice->isPlayingChannel (c) ? c : channel;

        states.push_back (voice->getCurrentlyPlayingNote() * 1000 + channel * 10 + (voice->isKeyDown() ? 1 : 0));
    }
    return states;
}
} // namespace

TEST (LulloSynth, StealsTheVoiceTheFrameworkWouldSteal)
{
    // The same random run of notes, releases, pedals and voices that end on
    // their own, played on the framework's synthesiser and on ours: every
    // note-on must land on the same voice. Twenty notes make most note-ons
    // steal; with one or two voices only the spared lowest and highest notes
    // are left to take.
    for (const int numVoices : { 1, 2, 8 })
    {
        juce::Synthesiser framework;
        LulloSynth ours;
        fill (framework, numVoices);
        fill (ours, numVoices);

        std::mt19937 random (11);
        int steals = 0;

        for (int step = 0; step < 5000; ++step)
        {
            const int channel = 1 + (int) (random() % 3);
            const int note = 40 + (int) (random() % 20);
            const auto kind = random() % 10;
            const int pedal = (int) (random() % 2) * 127;

            const auto apply = [&] (juce::Synthesiser& synth)
            {
                if (kind < 5)
                    synth.noteOn (channel, note, 0.8f);
                else if (kind < 8)
                    synth.noteOff (channel, note, 0.5f, true);
                else if (kind == 8)
                    synth.handleController (channel, 64, pedal);
                else
                    synth.getVoice (note % numVoices)->stopNote (0.0f, false);
            };

            if (kind < 5)
            {
                bool allBusy = true;
                for (int i = 0; i < numVoices; ++i)
                    allBusy = allBusy && ours.getVoice (i)->isVoiceActive();
                steals += allBusy ? 1 : 0;
            }

            apply (framework);
            apply (ours);
            ASSERT_EQ (voiceStates (ours), voiceStates (framework)) << numVoices << " voices, step " << step;
        }

        EXPECT_GT (steals, 1000) << numVoices << " voices";
    }
}
