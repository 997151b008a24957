/*
 * Steps a level through linear stages, one sample per getNextSample call. Note-on and note-off
 * choose the stage, and the rates decide which stages are skipped. A release holds full level
 * until a reset, a new note-on or a recalculation that finds its rate not positive.
 */
#include "core/kit/NoteEnvelope.h"

namespace
{
    /** Level change per sample over a stage, in double precision; -1 when
        the stage has no length. */
    float rateOver (double levelChange, float seconds, double sampleRate) noexcept
    {
        // One second at 44100 Hz for a full change gives 1/44100 per sample. With sustain at 1,
        // decay's change is 0, so callers test for a positive rate.
        return seconds > 0.0f ? (float) (levelChange / (seconds * sampleRate)) : -1.0f;
    }
}

NoteEnvelope::NoteEnvelope() noexcept
{
    recalculateRates();
}

void NoteEnvelope::setParameters (const Parameters& newParameters) noexcept
{
    parameters = newParameters;
    recalculateRates();
}

void NoteEnvelope::recalculateRates() noexcept
{
    attackRate = rateOver (1.0, parameters.attack, sampleRate);
    decayRate = rateOver (1.0 - (double) parameters.sustain, parameters.decay, sampleRate);
    releaseRate = rateOver ((double) parameters.sustain, parameters.release, sampleRate);

    // Needs the new decayRate, and runs before the decay check so both can apply: an emptied
    // attack at 0.3 with sustain 0.5 passes through decay straight to sustain.
    if (state == attack && attackRate <= 0.0f)
        state = stateAfterAttack();

    if (state == decay && (decayRate <= 0.0f || value <= parameters.sustain))
        state = sustain;

    if (state == release && releaseRate <= 0.0f)
        reset();
}

void NoteEnvelope::noteOn() noexcept
{
    if (attackRate > 0.0f)
    {
        state = attack;
    }
    else if (decayRate > 0.0f)
    {
        value = 1.0f;
        state = decay;
    }
    else
    {
        value = parameters.sustain;
        state = sustain;
    }
}

void NoteEnvelope::noteOff() noexcept
{
    // Without this, a note-off on a silent envelope would enter release and jump to full level.
    if (state == idle)
        return;

    if (parameters.release > 0.0f)
    {
        releaseRate = rateOver ((double) value, parameters.release, sampleRate);
        state = release;
    }
    else
    {
        reset();
    }
}

void NoteEnvelope::reset() noexcept
{
    value = 0.0f;
    state = idle;
}

float NoteEnvelope::getNextSample() noexcept
{
    switch (state)
    {
        case idle:
            return 0.0f;

        case attack:
            value += attackRate;

            if (value >= 1.0f)
            {
                value = 1.0f;
                state = stateAfterAttack();
            }

            return value;

        case decay:
            value -= decayRate;

            if (value <= parameters.sustain)
            {
                value = parameters.sustain;
                state = sustain;
            }

            return value;

        case sustain:
            // Read afresh for each sample, so a changed sustain level applies at once, without a
            // ramp.
            value = parameters.sustain;
            return value;

        case release:
            // Held at full level: the note rings until its sample ends.
            value = 1.0f;
            return value;
    }

    return 0.0f;
}
