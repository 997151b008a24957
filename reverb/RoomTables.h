#pragma once

#include "reverb/TapSet.h"

/** The reverb's three room types. */
enum RoomType : int
{
    roomTypeOne = 0,
    roomTypeTwo = 1,
    roomTypeThree = 2,
    numRoomTypes = 3
};

/** The tables of all three rooms, in samples for one sample rate: early
    taps, diffuser, comb delays with the comb output gain, and the delays of
    the modulated combs. The first half of an early or comb set's rows is the
    left side, the second half the right side. */
struct RoomTables
{
    struct Room
    {
        TapSet early, diffuser, combs, modulated;
    };

    RoomTables() noexcept = default;
    ~RoomTables();

    RoomTables (const RoomTables&) = delete;
    RoomTables& operator= (const RoomTables&) = delete;

    /** Each builder fills one room and returns false when an allocation failed. */
    bool buildTypeOne (const Float4& sampleRate) noexcept;
    bool buildTypeTwo (const Float4& sampleRate) noexcept;
    bool buildTypeThree (const Float4& sampleRate) noexcept;

    /** Releases every room and rebuilds all three; sets built on success. */
    bool buildAll (const Float4& sampleRate) noexcept;
    void release() noexcept;

    Room rooms[numRoomTypes];
    int currentRoom = roomTypeOne;
    bool built = false;
};
