#pragma once

/** The notes the instrument plays, one tine of the comb each: MIDI 31 to 96.
    Notes outside stay silent. Plain C++, so the engine, the window and the
    tools that draw the artwork share it. */
namespace NoteRange
{
inline constexpr int lowestNote = 31;
inline constexpr int highestNote = 96;
inline constexpr int numNotes = highestNote - lowestNote + 1;

/** Where a note lies in the range: 0 at the lowest note and below, 1 at the
    highest and above. */
inline float positionOf (int note) noexcept
{
    if (note <= lowestNote)
        return 0.0f;

    if (note >= highestNote)
        return 1.0f;

    return (float) (note - lowestNote) / (float) (highestNote - lowestNote);
}
} // namespace NoteRange
