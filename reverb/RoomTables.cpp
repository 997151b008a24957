/*
 * Turns constant tables in seconds into each room's delays in samples, with the gains,
 * coefficients and spread offsets that go with them. buildAll releases everything and runs the
 * three builders; each fills its room's four sets through the helpers, which allocate a set before
 * writing to it. In early and comb sets the left side's rows come first and the right side's
 * follow, so row r on the left pairs with row r plus half the row count on the right. A new sample
 * rate needs a full rebuild, as the seconds are not kept in the sets.
 */
#include "reverb/RoomTables.h"

#include <initializer_list>

namespace
{
// Early taps of rooms one and two, seconds and gains; left and right share them.
constexpr float largeEarlyDelays[5][4] = {
    { 0.0043f, 0.0215f, 0.0225f, 0.0268f },
    { 0.027f, 0.0298f, 0.0458f, 0.0485f },
    { 0.0572f, 0.0587f, 0.0595f, 0.0612f },
    { 0.0707f, 0.0708f, 0.0726f, 0.0741f },
    { 0.0753f, 0.0797f, 0.0f, 0.0f },
};

// Matched with the delays by position. The 18 taps fill four and a half rows; the last two lanes
// are padding, and their gain of 0 keeps them silent.
constexpr float largeEarlyGains[5][4] = {
    { 0.741f, 0.704f, 0.491f, 0.379f },
    { 0.38f, 0.346f, 0.289f, 0.272f },
    { 0.192f, 0.193f, 0.217f, 0.181f },
    { 0.18f, 0.181f, 0.176f, 0.142f },
    { 0.167f, 0.134f, 0.0f, 0.0f },
};

constexpr float smallEarlyDelays[2][4] = {
    { 0.0199f, 0.0354f, 0.0389f, 0.0414f },
    { 0.0699f, 0.0796f, 0.0f, 0.0f },
};

constexpr float smallEarlyGains[2][4] = {
    { 1.02f, 0.818f, 0.635f, 0.719f },
    { 0.267f, 0.242f, 0.0f, 0.0f },
};

// In seconds, the base of both sides' combs in all three rooms; room three uses only the first
// four rows.
constexpr float combDelays[5][4] = {
    { 0.051043f, 0.054671f, 0.061655f, 0.069138f },
    { 0.076848f, 0.083923f, 0.091315f, 0.099161f },
    { 0.107052f, 0.114308f, 0.122834f, 0.130181f },
    { 0.138118f, 0.145601f, 0.154036f, 0.161655f },
    { 0.170726f, 0.178526f, 0.186689f, 0.195533f },
};

Float4 row (const float (&values)[4]) noexcept
{
    return make (values[0], values[1], values[2], values[3]);
}

/** Spread offsets in dB, alternating in sign and growing linearly in size
    with the tap's number i. */
struct SpreadLaw
{
    float base, slope;

    // With a base of 2.9 and a slope of 0.036842097, tap 0 gets -2.9 dB, tap 1 about +2.937 dB and
    // tap 19 about +3.6 dB.
    float offset (int i) const noexcept
    {
        const float magnitude = (float) i * slope + base;
        return (i % 2 == 0) ? -magnitude : magnitude;
    }
};

template <size_t numRows>
bool fillEarly (TapSet& early, const float (&delays)[numRows][4], const float (&gains)[numRows][4],
                SpreadLaw spread, const Float4& sampleRate) noexcept
{
    if (! early.allocate (numRows * 2))
        return false;

    for (size_t r = 0; r < numRows; ++r)
    {
        early.delays[r] = row (delays[r]) * sampleRate;
        early.gains[r] = row (gains[r]);
    }

    // The right side repeats the left's taps and alone gets spread offsets; the left rows keep the
    // cleared 0 dB from allocate.
    for (size_t r = 0; r < numRows; ++r)
    {
        // The tap number of the row's first lane, so the law runs on across rows: row 1 holds taps
        // 4 to 7.
        const int i = (int) r * 4;
        // Copied from the left row, which is already in samples, so the rate must not be applied
        // again.
        early.delays[numRows + r] = early.delays[r];
        early.gains[numRows + r] = row (gains[r]);
        early.spreadDb[numRows + r] = make (spread.offset (i), spread.offset (i + 1),
                                            spread.offset (i + 2), spread.offset (i + 3));
    }

    return true;
}

bool fillDiffuser (TapSet& diffuser, const Float4& delays, const Float4& coefficients,
                   const Float4& sampleRate) noexcept
{
    if (! diffuser.allocate (1))
        return false;

    diffuser.delays[0] = delays * sampleRate;
    diffuser.coefs[0] = coefficients;
    return true;
}

bool fillModulated (TapSet& modulated, const Float4& sampleRate) noexcept
{
    if (! modulated.allocate (1))
        return false;

    // The same four delays serve every room. At 44100 Hz the first becomes about 983.4 samples;
    // the fraction is kept.
    modulated.delays[0] = make (0.0223f, 0.0227f, 0.0229f, 0.0233f) * sampleRate;
    return true;
}

/** Rooms two and three: each right comb is its left comb lengthened by a
    fixed offset in seconds. */
bool fillOffsetCombs (TapSet& combs, int pairs, float rightOffsetSeconds, const Float4& sampleRate) noexcept
{
    if (! combs.allocate ((uint64_t) pairs * 2))
        return false;

    for (int r = 0; r < pairs; ++r)
    {
        combs.delays[r] = row (combDelays[r]) * sampleRate;
        // Every lane gets the same offset: 0.00043 s at 44100 Hz adds about 19 samples.
        combs.delays[pairs + r] = combs.delays[r] + splat (rightOffsetSeconds) * sampleRate;
    }

    // One over the comb rows of both sides: 0.1 for five pairs, 0.125 for four. This has to follow
    // allocate, which sets the scale back to 1.
    combs.scale = splat (1.0f / (float) (2 * pairs));
    return true;
}

const Float4 largeDiffuserDelays = make (0.0126f, 0.0373333f, 0.0126f, 0.0373333f);
const Float4 largeDiffuserCoefs = make (-0.707f, 0.707f, -0.707f, 0.707f);
} // namespace

RoomTables::~RoomTables()
{
    release();
}

bool RoomTables::buildTypeOne (const Float4& sampleRate) noexcept
{
    auto& room = rooms[roomTypeOne];

    // The chain stops at the first failed allocation and leaves the room partly filled; buildAll
    // then releases it.
    if (! fillEarly (room.early, largeEarlyDelays, largeEarlyGains, { 2.9f, 0.036842097f }, sampleRate)
        || ! fillDiffuser (room.diffuser, largeDiffuserDelays, largeDiffuserCoefs, sampleRate)
        || ! room.combs.allocate (10)
        || ! fillModulated (room.modulated, sampleRate))
        return false;

    // The two sides' combs alternate a small offset lane by lane.
    const Float4 leftOffset = make (0.0f, 0.000473f, 0.0f, 0.000473f);
    // The left offsets with the lanes swapped. In row 0, lane 0 is 0.051043 s left and 0.051516 s
    // right, while lane 1 is 0.055144 s left and 0.054671 s right, so neither side is longer
    // throughout.
    const Float4 rightOffset = make (0.000473f, 0.0f, 0.000473f, 0.0f);

    for (int r = 0; r < 5; ++r)
    {
        room.combs.delays[r] = (row (combDelays[r]) + leftOffset) * sampleRate;
        room.combs.delays[5 + r] = (row (combDelays[r]) + rightOffset) * sampleRate;
    }

    room.combs.scale = splat (1.0f / (float) (2 * 5));
    return true;
}

bool RoomTables::buildTypeTwo (const Float4& sampleRate) noexcept
{
    auto& room = rooms[roomTypeTwo];

    return fillEarly (room.early, largeEarlyDelays, largeEarlyGains, { 2.8f, 0.02631579f }, sampleRate)
        && fillDiffuser (room.diffuser, largeDiffuserDelays, largeDiffuserCoefs, sampleRate)
        && fillOffsetCombs (room.combs, 5, 0.00043f, sampleRate)
        && fillModulated (room.modulated, sampleRate);
}

bool RoomTables::buildTypeThree (const Float4& sampleRate) noexcept
{
    auto& room = rooms[roomTypeThree];

    return fillEarly (room.early, smallEarlyDelays, smallEarlyGains, { 2.9f, 0.0285714f }, sampleRate)
        && fillDiffuser (room.diffuser, make (0.0077f, 0.0051f, 0.0077f, 0.0051f),
                         make (0.707f, -0.707f, 0.707f, -0.707f), sampleRate)
        && fillOffsetCombs (room.combs, 4, 0.0003225f, sampleRate)
        && fillModulated (room.modulated, sampleRate);
}

bool RoomTables::buildAll (const Float4& sampleRate) noexcept
{
    // Frees the old arrays first, so a pointer taken from a room's set is invalid from here on,
    // even when the rebuild fails.
    release();
    built = buildTypeThree (sampleRate) && buildTypeTwo (sampleRate) && buildTypeOne (sampleRate);

    // A failure in one room empties all three, so built never stands for a partial set.
    if (! built)
        release();

    return built;
}

// May be called again on empty sets, since TapSet::release nulls its pointers. currentRoom stays
// as it is, so a rebuild keeps the selection.
void RoomTables::release() noexcept
{
    for (auto& room : rooms)
        for (auto* set : { &room.early, &room.diffuser, &room.combs, &room.modulated })
            set->release();

    built = false;
}
