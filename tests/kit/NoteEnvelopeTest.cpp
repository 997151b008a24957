/*
 * Drives a NoteEnvelope by hand, one getNextSample call per sample, and compares its stage, level
 * and per-sample rates with values worked out from the parameters. Each test builds its own
 * envelope, sends note events or new parameters, and reads the public fields directly. The order
 * of calls is what is under test, since the same parameters act differently before a note, during
 * a stage and after note-off.
 */
#include "core/kit/NoteEnvelope.h"

#include <gtest/gtest.h>

namespace
{
    // In the braced parameters of the tests the order is attack seconds, decay seconds, sustain
    // level, release seconds.
    NoteEnvelope makeEnvelope (NoteEnvelope::Parameters parameters, double rate = 44100.0)
    {
        NoteEnvelope envelope;
        envelope.setSampleRate (rate);
        envelope.setParameters (parameters);
        return envelope;
    }

    /** Steps until the stage changes; the number of samples it took. */
    int samplesInStage (NoteEnvelope& envelope, int limit = 1000000)
    {
        const auto stage = envelope.state;
        int samples = 0;
        // The call that changes the stage is counted too. A stage that never ends by itself stops
        // at the limit, which is then the result.
        while (envelope.state == stage && samples < limit)
        {
            envelope.getNextSample();
            ++samples;
        }
        return samples;
    }
}

TEST (NoteEnvelope, RatesFromTheDefaultsAndEmptyStages)
{
    const NoteEnvelope defaults;
    EXPECT_EQ (defaults.state, NoteEnvelope::idle);
    // The product is taken in double and narrowed to float last; the exact comparison depends on
    // that order of rounding.
    EXPECT_EQ (defaults.attackRate, (float) (1.0 / (0.1f * 44100.0)));
    EXPECT_EQ (defaults.decayRate, 0.0f);
    EXPECT_EQ (defaults.releaseRate, (float) (1.0 / (0.1f * 44100.0)));

    // No attack and nothing to decay: note-on lands on the sustain level.
    auto instant = makeEnvelope ({ 0.0f, 0.1f, 1.0f, 0.3f });
    // An attack without time is marked by the rate -1. The decay rate is 0 although the decay has
    // 0.1 s, because a sustain level of 1 leaves nothing to fall.
    EXPECT_EQ (instant.attackRate, -1.0f);
    EXPECT_EQ (instant.decayRate, 0.0f);
    instant.noteOn();
    EXPECT_EQ (instant.state, NoteEnvelope::sustain);
    EXPECT_EQ (instant.value, 1.0f);

    // No attack but a decay: note-on starts the decay from full level.
    auto decaying = makeEnvelope ({ 0.0f, 0.1f, 0.5f, 0.3f });
    decaying.noteOn();
    EXPECT_EQ (decaying.state, NoteEnvelope::decay);
    EXPECT_EQ (decaying.value, 1.0f);
}

TEST (NoteEnvelope, AttackAndDecayRunTheirTimes)
{
    auto envelope = makeEnvelope ({ 0.25f, 0.1f, 1.0f, 0.1f });
    EXPECT_EQ (envelope.attackRate, 1.0f / 11025.0f);
    envelope.noteOn();
    // 0.25 s at 44100 Hz is 11025 steps; summing a rounded rate can shift the end by a sample or
    // so.
    EXPECT_NEAR (samplesInStage (envelope), 11025, 2);
    EXPECT_EQ (envelope.state, NoteEnvelope::sustain);
    EXPECT_EQ (envelope.value, 1.0f);

    auto withDecay = makeEnvelope ({ 0.01f, 0.1f, 0.5f, 0.1f });
    withDecay.noteOn();
    samplesInStage (withDecay);
    EXPECT_EQ (withDecay.state, NoteEnvelope::decay);
    EXPECT_NEAR (samplesInStage (withDecay), 4410, 2);
    EXPECT_EQ (withDecay.state, NoteEnvelope::sustain);
    EXPECT_EQ (withDecay.getNextSample(), 0.5f);
}

TEST (NoteEnvelope, ReleaseHoldsFullLevel)
{
    auto envelope = makeEnvelope ({ 0.5f, 0.1f, 0.4f, 2.0f });
    envelope.noteOn();
    for (int i = 0; i < 100; ++i)
        envelope.getNextSample();
    const float level = envelope.value;

    envelope.noteOff();
    EXPECT_EQ (envelope.state, NoteEnvelope::release);
    // The release rate comes from the level at note-off, here 100 steps into a 22050-step attack,
    // spread over 2 s or 88200 samples.
    EXPECT_EQ (envelope.releaseRate, (float) ((double) level / (2.0f * 44100.0)));
    // The loop runs past twice those 88200 samples, and the output and the stage are still
    // expected to hold.
    for (int i = 0; i < 200000; ++i)
        ASSERT_EQ (envelope.getNextSample(), 1.0f);
    EXPECT_EQ (envelope.state, NoteEnvelope::release);
}

TEST (NoteEnvelope, NoteOffAndNoteOnEdges)
{
    NoteEnvelope idle;
    idle.noteOff();
    EXPECT_EQ (idle.state, NoteEnvelope::idle);
    EXPECT_EQ (idle.getNextSample(), 0.0f);

    auto noRelease = makeEnvelope ({ 0.1f, 0.1f, 1.0f, 0.0f });
    noRelease.noteOn();
    noRelease.getNextSample();
    // With no release time, note-off goes straight to idle and clears the level.
    noRelease.noteOff();
    EXPECT_EQ (noRelease.state, NoteEnvelope::idle);
    EXPECT_EQ (noRelease.value, 0.0f);

    // A new note starts its attack from the level the last one left.
    auto retriggered = makeEnvelope ({ 0.1f, 0.1f, 1.0f, 0.1f });
    retriggered.noteOn();
    for (int i = 0; i < 1000; ++i)
        retriggered.getNextSample();
    const float level = retriggered.value;
    retriggered.noteOn();
    EXPECT_EQ (retriggered.getNextSample(), level + retriggered.attackRate);
}

TEST (NoteEnvelope, NewRatesMoveARunningStageOn)
{
    // An attack that loses its time goes on to the decay, which a level still
    // below the sustain level passes at once.
    auto attacking = makeEnvelope ({ 0.1f, 0.1f, 0.5f, 0.1f });
    attacking.noteOn();
    attacking.getNextSample();
    attacking.setParameters ({ 0.0f, 0.1f, 0.5f, 0.1f });
    EXPECT_EQ (attacking.state, NoteEnvelope::sustain);
    EXPECT_EQ (attacking.getNextSample(), 0.5f);

    auto decaying = makeEnvelope ({ 0.0f, 0.1f, 0.5f, 0.1f });
    decaying.noteOn();
    decaying.setParameters ({ 0.0f, 0.0f, 0.5f, 0.1f });
    EXPECT_EQ (decaying.state, NoteEnvelope::sustain);

    decaying.noteOff();
    // Taking away the release time during a release ends the note at once.
    decaying.setParameters ({ 0.0f, 0.0f, 0.5f, 0.0f });
    EXPECT_EQ (decaying.state, NoteEnvelope::idle);
    EXPECT_EQ (decaying.value, 0.0f);
}
