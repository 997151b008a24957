/*
 * Opens a path only if it names a regular file, then serves reads at given positions from that one
 * descriptor. The constructor does all the opening, and its outcome stays in the state, descriptor
 * and length. Once it is done, a descriptor is held exactly when the state is open.
 */
#include "core/assets/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
RegularFile::State stateOf (const struct stat& info)
{
    return S_ISREG (info.st_mode) ? RegularFile::State::open : RegularFile::State::notRegular;
}
} // namespace

RegularFile::RegularFile (const juce::File& file, Links links)
{
    open (file, links);
}

RegularFile::~RegularFile()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

void RegularFile::open (const juce::File& file, Links links)
{
    const auto path = file.getFullPathName();

    // The state keeps its initial absent, so an empty path counts as a missing file.
    if (path.isEmpty())
        return;

    const bool follow = links == Links::follow;
    struct stat info {};

    if ((follow ? ::stat (path.toRawUTF8(), &info) : ::lstat (path.toRawUTF8(), &info)) != 0)
    {
        state = errno == ENOENT ? State::absent : State::unreadable;
        return;
    }

    state = stateOf (info);

    // Not even opened: opening a device can act on it.
    if (state != State::open)
        return;

    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    descriptor = ::open (path.toRawUTF8(), flags);

    if (descriptor < 0)
    {
        // Gone since; or a link (ELOOP) or a socket (ENXIO) put in its place;
        // else a file this user may not read.
        state = errno == ENOENT ? State::absent
              : (errno == ELOOP || errno == ENXIO) ? State::notRegular
                                                    : State::unreadable;
        return;
    }

    if (::fstat (descriptor, &info) != 0)
        state = State::unreadable;
    else
        state = stateOf (info);

    if (state != State::open)
    {
        ::close (descriptor);
        // Without this reset the destructor would close the same number again, by then perhaps
        // another file of the host.
        descriptor = -1;
        return;
    }

    // A snapshot: read does not consult it, so a file that grows later can yield more bytes.
    length = (juce::int64) info.st_size;
}

juce::int64 RegularFile::read (juce::int64 position, void* destination, size_t numBytes) const
{
    if (descriptor < 0 || position < 0)
        return -1;

    size_t filled = 0;

    // One pread may deliver less than asked, so each round continues after the bytes in place: 20
    // bytes asked at position 90 of a 100-byte file give 10, then 0 at position 100, and the
    // result is 10.
    while (filled < numBytes)
    {
        const auto got = ::pread (descriptor, static_cast<char*> (destination) + filled, numBytes - filled,
                                  (off_t) (position + (juce::int64) filled));

        if (got < 0 && errno == EINTR)
            continue;

        // Bytes from earlier rounds are not reported, though destination may already hold them.
        if (got < 0)
            return -1;

        if (got == 0)
            break;

        filled += (size_t) got;
    }

    return (juce::int64) filled;
}
