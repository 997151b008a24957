/*
 * Decodes the sample map's embedded resources into sounds and keeps the finished set behind a weak
 * pointer, so that callers share it without the static keeping it alive.
 */
#include "core/plugin/TineSounds.h"

#include "core/engine/SampleMap.h"

#include <BinaryData.h>

#include <mutex>

TineSounds::TineSounds()
{
    juce::WavAudioFormat wavFormat;

    for (const auto& row : sampleMap)
    {
        int size = 0;
        const auto* bytes = BinaryData::getNamedResource (row.resourceName, size);

        if (bytes == nullptr || size <= 0)
            continue;

        // The stream reads the resource in place, without a copy; the last argument deletes the
        // stream when no reader can be made.
        std::unique_ptr<juce::AudioFormatReader> reader (
            wavFormat.createReaderFor (new juce::MemoryInputStream (bytes, (size_t) size, false), true));

        if (reader == nullptr)
            continue;

        juce::BigInteger notes;
        // The second argument is a count, so both end notes are included: 60 to 64 sets five bits.
        notes.setRange (row.lowestNote, row.highestNote - row.lowestNote + 1, true);

        // The release lasts as long as the whole sample, so a note-off never
        // cuts a tine short.
        const auto seconds = reader->sampleRate > 0.0 ? (double) reader->lengthInSamples / reader->sampleRate : 0.0;
        sounds.add (new LulloSound (*reader, notes, row.rootNote, 0.0, seconds, seconds));
    }
}

std::shared_ptr<const TineSounds> TineSounds::get()
{
    static std::mutex lock;
    static std::weak_ptr<const TineSounds> current;

    const std::lock_guard<std::mutex> guard (lock);

    if (auto existing = current.lock())
        return existing;

    std::shared_ptr<const TineSounds> made (new TineSounds());
    current = made;
    return made;
}
