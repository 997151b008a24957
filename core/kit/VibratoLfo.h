#pragma once

/** The cosine oscillator behind the voice's pitch vibrato. */
struct VibratoLfo
{
    /** Keeps the frequency and recomputes the increment for the new rate. */
    void setSampleRate (float rate) noexcept;

    /** Recomputes the increment only when hz differs from the frequency held. */
    void setFrequency (float hz) noexcept;

    void resetPhase() noexcept { phase = 0.0f; }

    /** cos (phase) for this sample, then one step; always in [-1, 1]. */
    float next() noexcept;

    /** The step of next() without its cosine, for samples whose vibrato
        is not heard but whose phase must keep running. */
    void advance() noexcept;

    /** advance(), steps times. */
    void advance (int steps) noexcept;

    /** The wrap of advance(), for a phase stepped on elsewhere. */
    void foldPhase() noexcept;

    float frequency = 1.0f;
    float phase = 0.0f;
    float sampleRate = 0.0f;
    float phaseIncrement = 0.0f;
};
