#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

/** Fixed room for items kept in the order they were made, at most perGroup
    of them in each of numGroups groups: a new item in a full group takes the
    place of that group's oldest. Nothing is allocated after construction,
    and a slot keeps what its last item owned when a new one moves in (the
    star canvas's stars keep their gradients' colour lists).

    Item i is the i-th oldest; later items come later in every loop. */
template <typename Item, int numGroups, int perGroup>
class CappedSlots
{
public:
    static constexpr int capacity = numGroups * perGroup;

    /** The slot for a new item in group, now the newest; null for a group
        out of range. When the group was full, replaced is set and the slot
        still holds the group's oldest item, which has just left: the caller
        can look at it before filling the slot in. */
    Item* add (int group, bool& replaced)
    {
        replaced = false;
        if (group < 0 || group >= numGroups)
            return nullptr;

        replaced = groupSize[(size_t) group] >= perGroup;
        const auto slot = replaced ? takeOldestOf (group) : takeFreeSlotOf (group);
        order[(size_t) count++] = slot;
        return &slots[slot];
    }

    /** Removes every item for which isDone is true; the others keep their order. */
    template <typename Predicate>
    void removeIf (Predicate&& isDone)
    {
        int kept = 0;
        for (int i = 0; i < count; ++i)
        {
            const auto slot = order[(size_t) i];
            if (isDone (slots[slot]))
                release (slot);
            else
                order[(size_t) kept++] = slot;
        }
        count = kept;
    }

    int size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }

    Item& operator[] (int i) noexcept { return slots[order[(size_t) i]]; }
    const Item& operator[] (int i) const noexcept { return slots[order[(size_t) i]]; }
    Item& back() noexcept { return (*this)[count - 1]; }

    template <typename Owner, typename Value>
    class Iterator
    {
    public:
        Iterator (Owner& o, int i) : owner (&o), index (i) {}
        Value& operator*() const { return (*owner)[index]; }
        Iterator& operator++() { ++index; return *this; }
        bool operator!= (const Iterator& other) const { return index != other.index; }

    private:
        Owner* owner;
        int index;
    };

    auto begin() { return Iterator<CappedSlots, Item> (*this, 0); }
    auto end() { return Iterator<CappedSlots, Item> (*this, count); }
    auto begin() const { return Iterator<const CappedSlots, const Item> (*this, 0); }
    auto end() const { return Iterator<const CappedSlots, const Item> (*this, count); }

private:
    using Slot = uint16_t;
    static_assert (capacity > 0 && capacity <= 0xffff && perGroup <= 0xff);

    static int groupOf (Slot slot) noexcept { return slot / perGroup; }

    Slot takeFreeSlotOf (int group)
    {
        // A group has a free slot whenever it holds fewer than perGroup.
        const auto first = (Slot) (group * perGroup);
        auto slot = first;
        while (inUse[slot] && slot < first + perGroup - 1)
            ++slot;

        inUse[slot] = true;
        ++groupSize[(size_t) group];
        return slot;
    }

    /** Takes the group's oldest item out of the order; its slot stays in use. */
    Slot takeOldestOf (int group)
    {
        auto* const end = order.data() + count;
        auto* const oldest = std::find_if (order.data(), end, [group] (Slot slot) { return groupOf (slot) == group; });
        const auto slot = *oldest;
        std::copy (oldest + 1, end, oldest);
        --count;
        return slot;
    }

    void release (Slot slot)
    {
        inUse[slot] = false;
        --groupSize[(size_t) groupOf (slot)];
    }

    static constexpr auto numSlots = (size_t) capacity;

    std::array<Item, numSlots> slots {};
    std::array<Slot, numSlots> order {};
    std::array<bool, numSlots> inUse {};
    std::array<uint8_t, (size_t) numGroups> groupSize {};
    int count = 0;
};
