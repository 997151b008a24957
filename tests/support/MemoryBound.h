#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
 #define LULLWICK_TEST_HAS_ASAN 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define LULLWICK_TEST_HAS_ASAN 1
 #endif
#endif

#ifndef LULLWICK_TEST_HAS_ASAN
 #define LULLWICK_TEST_HAS_ASAN 0
#endif

/** Bounds the memory a test takes while this lives. The address space the
    process may map grows by at most the budget, so that a fault that asks
    for gigabytes fails at once (an allocation that throws, or a crash)
    instead of taking the machine's memory; and peakResidentGrowth tells how
    far resident memory has risen since. AddressSanitizer needs terabytes of
    address space for its shadow memory, so under it only the resident
    figure is kept. */
class ScopedMemoryBound
{
public:
    explicit ScopedMemoryBound (size_t budgetBytes)
    {
        // Resets the peak to what is resident now.
        std::ofstream ("/proc/self/clear_refs") << "5";
        residentAtStart = statusField ("VmRSS:");

        if (! LULLWICK_TEST_HAS_ASAN && ::getrlimit (RLIMIT_AS, &previousLimit) == 0)
        {
            rlimit bounded = previousLimit;
            bounded.rlim_cur = (rlim_t) (statusField ("VmSize:") + budgetBytes);

            if (previousLimit.rlim_cur == RLIM_INFINITY || bounded.rlim_cur < previousLimit.rlim_cur)
                limited = ::setrlimit (RLIMIT_AS, &bounded) == 0;
        }
    }

    ~ScopedMemoryBound()
    {
        if (limited)
            ::setrlimit (RLIMIT_AS, &previousLimit);
    }

    ScopedMemoryBound (const ScopedMemoryBound&) = delete;
    ScopedMemoryBound& operator= (const ScopedMemoryBound&) = delete;

    /** Bytes by which the peak of resident memory has passed what was
        resident when the bound was made. */
    size_t peakResidentGrowth() const
    {
        const auto peak = statusField ("VmHWM:");
        return peak > residentAtStart ? peak - residentAtStart : 0;
    }

private:
    /** A figure of /proc/self/status given in kB, in bytes. */
    static size_t statusField (const std::string& name)
    {
        std::ifstream status ("/proc/self/status");

        for (std::string line; std::getline (status, line);)
            if (line.compare (0, name.size(), name) == 0)
                return (size_t) std::stoull (line.substr (name.size())) * 1024;

        return 0;
    }

    size_t residentAtStart = 0;
    rlimit previousLimit {};
    bool limited = false;
};
