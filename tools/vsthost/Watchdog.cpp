/*
 * Keeps a table of running steps and a thread that sleeps until the earliest deadline. watch()
 * adds an entry, and the Step it returns removes it when destroyed. An entry still present once
 * its deadline has passed is taken out and handed to the handler. One mutex guards the table and
 * the quit flag.
 */
#include "Watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace vsthost
{

Watchdog::Watchdog() : Watchdog (&Watchdog::abortOnHang) {}

// The thread is the last member declared, so all that run() uses exists before it starts.
Watchdog::Watchdog (HangHandler handler)
    : onHang (std::move (handler)), thread ([this] { run(); })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> guard (lock);
        quitting = true;
    }
    changed.notify_all();
    thread.join();
}

Watchdog::Step::Step (Step&& other) noexcept : owner (other.owner), id (other.id)
{
    // Leaves the moved-from Step inert; otherwise its destructor would end the watch early.
    other.owner = nullptr;
}

Watchdog::Step::~Step()
{
    if (owner != nullptr)
        owner->finish (id);
}

Watchdog::Step Watchdog::watch (std::string name, std::chrono::milliseconds limit)
{
    uint64_t id = 0;
    {
        std::lock_guard<std::mutex> guard (lock);
        id = nextId++;
        steps[id] = { std::move (name), limit, Clock::now() + limit };
    }
    // The new deadline may come before the one run() is waiting for.
    changed.notify_all();
    return Step (this, id);
}

void Watchdog::finish (uint64_t id)
{
    std::lock_guard<std::mutex> guard (lock);
    // Does nothing if run() has already removed the entry as hung.
    steps.erase (id);
}

void Watchdog::abortOnHang (const std::string& step, std::chrono::milliseconds limit)
{
    std::fprintf (stderr, "vsthost: hang: %s did not finish within %lld ms\n", step.c_str(), (long long) limit.count());
    std::fflush (stderr);
    std::abort();
}

void Watchdog::run()
{
    std::unique_lock<std::mutex> guard (lock);

    while (! quitting)
    {
        if (steps.empty())
        {
            changed.wait (guard);
            continue;
        }

        auto earliest = steps.begin();
        for (auto i = steps.begin(); i != steps.end(); ++i)
            if (i->second.deadline < earliest->second.deadline)
                earliest = i;

        // A copy: the entry may go while the lock is released in the wait.
        const auto deadline = earliest->second.deadline;
        if (Clock::now() < deadline)
        {
            changed.wait_until (guard, deadline);
            continue;
        }

        // Reported once: the step stays hung, but is no longer watched.
        const Entry hung = earliest->second;
        steps.erase (earliest);
        // Unlocked so that other threads can start and finish steps while the handler runs.
        guard.unlock();
        onHang (hung.name, hung.limit);
        guard.lock();
    }
}

} // namespace vsthost
