#pragma once

/** A note's attack-decay-sustain-release envelope with linear stages.

    Its release stage holds full level instead of fading: a note-off never
    shortens a music-box note, which ends when its sample ends. The stage
    times are counted at `sampleRate`, which the voice sets to the rate of
    the recording rather than the playback rate.
*/
struct NoteEnvelope
{
    enum State
    {
        idle = 0,
        attack = 1,
        decay = 2,
        sustain = 3,
        release = 4
    };

    /** Stage times in seconds and the sustain level. */
    struct Parameters
    {
        float attack = 0.1f;
        float decay = 0.1f;
        float sustain = 1.0f;
        float release = 0.1f;
    };

    NoteEnvelope() noexcept;

    /** Takes effect at the next setParameters or recalculateRates. */
    void setSampleRate (double rate) noexcept { sampleRate = rate; }

    void setParameters (const Parameters& newParameters) noexcept;

    /** Rates per sample from the parameters (-1 for a stage of no length),
        moving a running stage on if it has become empty. */
    void recalculateRates() noexcept;

    /** Starts from the current level: note-on does not reset it. */
    void noteOn() noexcept;
    void noteOff() noexcept;
    void reset() noexcept;

    float getNextSample() noexcept;

    State state = idle;
    Parameters parameters;
    double sampleRate = 44100.0;
    float value = 0.0f;
    float attackRate = 0.0f;
    float decayRate = 0.0f;
    float releaseRate = 0.0f;

private:
    State stateAfterAttack() const noexcept { return decayRate > 0.0f ? decay : sustain; }
};
