#include "core/plugin/GuardedEffects.h"

#include <new>
#include <utility>

namespace
{
struct Record
{
    // Set last, once the rest is ready: a thread that finds the effect finds
    // its state whole.
    std::atomic<const AEffect*> effect { nullptr };

    // Taken by the thread that fills a free record, before its effect shows.
    std::atomic<bool> inUse { false };

    // Kept when the effect closes, so that a late call of a careless host
    // still finds memory there; replaced when the record is taken again.
    std::unique_ptr<GuardedEffect> state;

    // Set before the record joins the list and never changed after.
    Record* next = nullptr;
};

class RecordList
{
public:
    ~RecordList()
    {
        for (auto* record = head.load(); record != nullptr;)
            delete std::exchange (record, record->next);
    }

    Record* first() const noexcept { return head.load (std::memory_order_acquire); }

    /** A record this thread now holds: a free one, or a new one on the list. */
    Record* take()
    {
        for (auto* record = first(); record != nullptr; record = record->next)
        {
            bool expected = false;
            if (record->inUse.compare_exchange_strong (expected, true))
                return record;
        }

        auto* record = new (std::nothrow) Record();
        if (record == nullptr)
            return nullptr;

        record->inUse.store (true);
        record->next = head.load();
        while (! head.compare_exchange_weak (record->next, record))
        {
        }
        return record;
    }

private:
    std::atomic<Record*> head { nullptr };
};

RecordList records;

Record* findRecord (const AEffect* effect) noexcept
{
    for (auto* record = records.first(); record != nullptr; record = record->next)
        if (record->effect.load (std::memory_order_acquire) == effect)
            return record;
    return nullptr;
}
} // namespace

GuardedEffect* GuardedEffects::add (const AEffect* effect, int numInputs, int numOutputs)
{
    auto* record = records.take();
    if (record == nullptr)
        return nullptr;

    record->state.reset (new (std::nothrow) GuardedEffect (numInputs, numOutputs));
    if (record->state == nullptr)
    {
        record->inUse.store (false);
        return nullptr;
    }

    record->effect.store (effect, std::memory_order_release);
    return record->state.get();
}

GuardedEffect* GuardedEffects::find (const AEffect* effect) noexcept
{
    auto* record = effect != nullptr ? findRecord (effect) : nullptr;
    return record != nullptr ? record->state.get() : nullptr;
}

void GuardedEffects::remove (const AEffect* effect) noexcept
{
    if (auto* record = effect != nullptr ? findRecord (effect) : nullptr)
    {
        record->effect.store (nullptr, std::memory_order_release);
        record->inUse.store (false);
    }
}
