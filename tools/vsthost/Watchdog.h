#pragma once

// Time limits for the steps of a host session. A plug-in call cannot be
// interrupted, so a step that overruns is reported from a thread of the
// watchdog's own: by default it prints what hung and aborts the process,
// which fails the test or the command that ran it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vsthost
{

class Watchdog
{
public:
    /** Called on the watchdog's thread with the step's name and limit. */
    using HangHandler = std::function<void (const std::string& step, std::chrono::milliseconds limit)>;

    Watchdog();
    explicit Watchdog (HangHandler onHang);
    ~Watchdog();

    Watchdog (const Watchdog&) = delete;
    Watchdog& operator= (const Watchdog&) = delete;

    /** One step under watch, from construction to destruction. */
    class Step
    {
    public:
        Step (Step&& other) noexcept;
        Step& operator= (Step&&) = delete;
        ~Step();

    private:
        friend class Watchdog;
        Step (Watchdog* watchdog, uint64_t stepId) : owner (watchdog), id (stepId) {}

        Watchdog* owner;
        uint64_t id;
    };

    /** Starts watching a step; it must end (the Step be destroyed) within limit. */
    [[nodiscard]] Step watch (std::string name, std::chrono::milliseconds limit);

    /** Prints the hang to standard error and aborts. */
    static void abortOnHang (const std::string& step, std::chrono::milliseconds limit);

private:
    using Clock = std::chrono::steady_clock;

    struct Entry
    {
        std::string name;
        std::chrono::milliseconds limit;
        Clock::time_point deadline;
    };

    void finish (uint64_t id);
    void run();

    HangHandler onHang;
    std::mutex lock;
    std::condition_variable changed;
    std::map<uint64_t, Entry> steps;
    uint64_t nextId = 1;
    bool quitting = false;
    std::thread thread;
};

} // namespace vsthost
