#include "core/engine/LulloSynth.h"

#include "core/engine/VoiceGroup.h"

#include <algorithm>

LulloSynth::LulloSynth() = default;
LulloSynth::~LulloSynth() = default;

juce::SynthesiserVoice* LulloSynth::addVoice (juce::SynthesiserVoice* newVoice)
{
    auto* added = juce::Synthesiser::addVoice (newVoice);

    const juce::ScopedLock sl (lock);
    stealCandidates.reserve ((size_t) voices.size());
    return added;
}

juce::SynthesiserVoice* LulloSynth::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int,
                                                      int midiNoteNumber) const
{
    jassert (! voices.isEmpty());

    const juce::ScopedLock sl (lock);

    // The lowest and highest notes that are still held are spared as long as
    // anything else can be taken.
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    stealCandidates.clear();

    for (auto* voice : voices)
    {
        if (! voice->canPlaySound (soundToPlay))
            continue;

        // Voices added without addVoice above would make this allocate once.
        jassert (stealCandidates.size() < stealCandidates.capacity());
        stealCandidates.push_back (voice);

        if (! voice->isPlayingButReleased())
        {
            const int note = voice->getCurrentlyPlayingNote();

            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;

            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    // Each note-on takes the next start stamp, so no two candidates tie and
    // one sort gives the order the framework reaches by sorting after every
    // insertion.
    std::sort (stealCandidates.begin(), stealCandidates.end(),
               [] (const juce::SynthesiserVoice* a, const juce::SynthesiserVoice* b) { return a->wasStartedBefore (*b); });

    // A single held note is the lowest one: only it is spared.
    if (top == low)
        top = nullptr;

    const auto oldestWhere = [this] (auto&& isWanted) -> juce::SynthesiserVoice*
    {
        for (auto* voice : stealCandidates)
            if (isWanted (voice))
                return voice;

        return nullptr;
    };

    const auto isUnprotected = [low, top] (const juce::SynthesiserVoice* voice) { return voice != low && voice != top; };

    if (auto* voice = oldestWhere ([midiNoteNumber] (auto* v) { return v->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return voice;

    if (auto* voice = oldestWhere ([&] (auto* v) { return isUnprotected (v) && v->isPlayingButReleased(); }))
        return voice;

    if (auto* voice = oldestWhere ([&] (auto* v) { return isUnprotected (v) && ! v->isKeyDown(); }))
        return voice;

    if (auto* voice = oldestWhere (isUnprotected))
        return voice;

    // Only the spared notes are left: the highest goes before the lowest.
    jassert (low != nullptr);
    return top != nullptr ? top : low;
}

void LulloSynth::renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples)
{
    VoiceGroup::renderInGroups (voices.begin(), voices.size(), outputAudio, startSample, numSamples);
}
