#pragma once

// Entries that are not regular files, for the tests of what the plug-in
// reads, and a guard for a step that such an entry may make hang.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace SpecialFiles
{
/** Runs step on a thread of its own and waits a few seconds for it. A step
    stuck opening a FIFO for reading is then released by opening the FIFO's
    writing end, so that a failing test still ends. */
inline bool finishesInTime (const std::function<void()>& step, const juce::File& path)
{
    auto done = std::async (std::launch::async, step);

    if (done.wait_for (std::chrono::seconds (5)) == std::future_status::ready)
        return true;

    // The reader's open returns once a writer has come, even one that has
    // gone again, and its reads then find the end of the data.
    const int writer = ::open (path.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);

    if (writer >= 0)
        ::close (writer);

    done.wait();
    return false;
}

/** The kind of directory entry at path, not following a symbolic link; 0
    when there is none. */
inline mode_t entryTypeAt (const juce::File& path)
{
    struct stat info {};
    return ::lstat (path.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

inline bool makeFifo (const juce::File& path)
{
    return ::mkfifo (path.getFullPathName().toRawUTF8(), 0666) == 0;
}

inline bool makeSocket (const juce::File& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto name = path.getFullPathName().toStdString();

    if (name.size() >= sizeof (address.sun_path))
        return false;

    std::copy (name.begin(), name.end(), address.sun_path);
    const int socket = ::socket (AF_UNIX, SOCK_STREAM, 0);
    const bool bound = socket >= 0 && ::bind (socket, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;

    if (socket >= 0)
        ::close (socket);

    return bound;
}

/** The null device, made afresh where the caller may create devices. */
inline bool makeCharacterDevice (const juce::File& path)
{
    return ::mknod (path.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) == 0;
}

inline bool makeLinkToCharacterDevice (const juce::File& path)
{
    return juce::File ("/dev/null").createSymbolicLink (path, false);
}
} // namespace SpecialFiles
