#pragma once

#include <juce_core/juce_core.h>

#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

/** Makes an existing folder read-only to the calling thread while this lives,
    whoever runs the test. For an ordinary user its permission bits do it.
    Root passes permission bits by, so for root the folder is bound over
    itself read-only, in a mount namespace of the calling thread's own: the
    machine's folders never see it, and a read-only file system stops root
    as it stops anyone. */
class ScopedReadOnlyFolder
{
public:
    explicit ScopedReadOnlyFolder (const juce::File& folderToProtect)
        : path (folderToProtect.getFullPathName().toStdString())
    {
        if (::geteuid() != 0)
        {
            changedMode = ::chmod (path.c_str(), 0555) == 0;
            return;
        }

        // Private first, so that the bind stays inside this namespace.
        mounted = ::unshare (CLONE_NEWNS) == 0 && ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
               && ::mount (path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0;
        readOnly = mounted && ::mount (nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }

    ~ScopedReadOnlyFolder()
    {
        if (changedMode)
            ::chmod (path.c_str(), 0755);

        if (mounted)
            ::umount2 (path.c_str(), MNT_DETACH);
    }

    ScopedReadOnlyFolder (const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator= (const ScopedReadOnlyFolder&) = delete;

    /** True when the folder could be made read-only: creating in it fails. */
    bool holds() const
    {
        return (changedMode || readOnly) && ::access (path.c_str(), W_OK) != 0;
    }

private:
    const std::string path;
    bool changedMode = false;
    bool mounted = false;
    bool readOnly = false;
};
