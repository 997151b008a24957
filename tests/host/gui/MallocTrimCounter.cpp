/*
 * An atomic tally sits in front of the C library's malloc_trim, so it can be read or reset while
 * other threads are trimming.
 */
#include "MallocTrimCounter.h"

#include <dlfcn.h>

#include <atomic>
#include <cstddef>

namespace
{
std::atomic<int> trimCalls { 0 };
}

extern "C" __attribute__ ((visibility ("default"))) int malloc_trim (size_t pad)
{
    trimCalls.fetch_add (1);

    using Trim = int (*) (size_t);
    // RTLD_NEXT skips this definition; finding it again would recurse without end.
    static const auto libraryTrim = reinterpret_cast<Trim> (dlsym (RTLD_NEXT, "malloc_trim"));
    return libraryTrim != nullptr ? libraryTrim (pad) : 0;
}

namespace MallocTrimCounter
{
int calls() { return trimCalls.load(); }
void reset() { trimCalls.store (0); }
}
