#pragma once

#include "core/engine/NoteRange.h"
#include "editor/TineOutlines.h"

#include <array>

/** Where the comb's 66 tines lie, as the editor's comb places them: one row
    per tine, lowest note (MIDI 31) first.

    The comb component sits at (26, 17) in the window's 880 x 600 content.
    Its tines take mouse presses in (x + 1, y - 17, width, height) of their
    outline, in the comb's own pixels, and draw their tip pictures at half
    size standing on the comb's y 213: a 13 x 20 cell, and 2 pixels above it
    where the tip overlaps the comb picture. The artwork
    has to put metal exactly there, so every picture works from these rows
    in content pixels (see the helpers below). */
namespace TineGeometry
{
inline constexpr int numTines = NoteRange::numNotes;

/** The comb component's position inside the content. */
inline constexpr float combX = combOriginX;
inline constexpr float combY = combOriginY;

/** Tip cells: 13 x 20 content pixels, ending on the tines' free ends. */
inline constexpr float cellWidth = 13.0f;
inline constexpr float cellHeight = 20.0f;
inline constexpr float tineEndY = 230.0f;
inline constexpr float cellTopY = tineEndY - cellHeight;

/** A tip picture reaches this far above its cell, over the comb picture's
    lowest rows. Where a zoom puts the join inside a device pixel, each
    picture alone would cover only part of that pixel and the ground would
    show through as a thin line across every tine; over the overlap one
    picture covers it whole. The comb draws a tip picture standing on the
    cell's bottom at half its pixel size, so the taller picture reaches up
    by itself. */
inline constexpr float tipOverlap = 2.0f;
inline constexpr float tipTopY = cellTopY - tipOverlap;
inline constexpr float tipHeight = cellHeight + tipOverlap;

/** The comb's own table of tine outlines. */
inline constexpr const auto& outlines = tineOutlines;

/** Left edge of tine i's metal in content pixels: the hit area's left edge. */
inline constexpr float bodyLeft (int i) { return outlines[(size_t) i].x + 1.0f + combX; }
inline constexpr float bodyRight (int i) { return bodyLeft (i) + outlines[(size_t) i].width; }
inline constexpr float bodyTop (int i) { return outlines[(size_t) i].y; }

/** Left edge of tine i's tip cell in content pixels. */
inline constexpr float cellLeft (int i) { return outlines[(size_t) i].imageCellX + combX; }
} // namespace TineGeometry
