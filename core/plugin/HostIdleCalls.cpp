#include "core/plugin/HostIdleCalls.h"

#include <atomic>

namespace
{
// Read and written on the host's GUI thread only; atomic so that a host
// that idles one instance from another thread races nothing.
std::atomic<uint32_t> runningCall { 0 };
std::atomic<uint32_t> lastCall { 0 };

uint32_t nextCallNumber()
{
    // Never 0, which means "outside an idle call", also when it wraps.
    const uint32_t next = lastCall.load (std::memory_order_relaxed) + 1;
    const uint32_t number = next != 0 ? next : 1;
    lastCall.store (number, std::memory_order_relaxed);
    return number;
}
} // namespace

uint32_t HostIdleCalls::current()
{
    return runningCall.load (std::memory_order_relaxed);
}

HostIdleCalls::Scope::Scope()
    : outerCall (runningCall.load (std::memory_order_relaxed))
{
    runningCall.store (nextCallNumber(), std::memory_order_relaxed);
}

HostIdleCalls::Scope::~Scope()
{
    runningCall.store (outerCall, std::memory_order_relaxed);
}
