#pragma once

/** A setting whose latest request waits beside the copy last handed to the
    filter or room it belongs to; the audio thread applies a difference. */
template <typename Value>
struct PendingSetting
{
    bool isPending() const noexcept { return ! (value == applied); }

    /** Takes the request and returns it. */
    Value apply() noexcept
    {
        applied = value;
        return applied;
    }

    Value value;
    Value applied;
};
