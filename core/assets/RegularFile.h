#pragma once

#include <juce_core/juce_core.h>

/** A regular file opened for reading, and nothing else. Anyone may put
    anything at the paths the plug-in reads, and the framework's streams
    open whatever is there: opening a FIFO for reading waits for a writer for
    ever, and opening a device can act on it. So the path is looked at first,
    and only a regular file is opened, without blocking and without becoming
    the host's controlling terminal; the descriptor is then looked at again,
    since something else may have been put in the file's place meanwhile.
    Every read goes to that one descriptor. */
class RegularFile
{
public:
    /** Whether a symbolic link at the path is followed to a regular file or
        refused like any other entry that is not one. */
    enum class Links { follow, refuse };

    /** notRegular: a FIFO, device, socket or folder (or, when links are
        refused, a link); unreadable: there is something, but this user may
        not read it, or looking at it failed. */
    enum class State { open, absent, notRegular, unreadable };

    RegularFile (const juce::File& file, Links links);
    ~RegularFile();

    State getState() const { return state; }
    bool isOpen() const { return state == State::open; }

    /** The file's length when it was opened; 0 when it is not open. */
    juce::int64 getLength() const { return length; }

    /** Reads up to numBytes from position on into destination: the count
        read, short only where the file ends, or -1 when a read fails or
        the file is not open. */
    juce::int64 read (juce::int64 position, void* destination, size_t numBytes) const;

private:
    void open (const juce::File& file, Links links);

    int descriptor = -1;
    State state = State::absent;
    juce::int64 length = 0;

    JUCE_DECLARE_NON_COPYABLE (RegularFile)
};
