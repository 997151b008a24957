#pragma once

// The mouse, moved and pressed through the XTEST extension: the server
// delivers the events as if a user made them, to whichever window is under
// the pointer, so the plug-in sees what it sees in a real host.

namespace vsthost
{

class X11Display;

class XTestPointer
{
public:
    explicit XTestPointer (X11Display& display);

    bool isAvailable() const;

    /** Moves the pointer to (x, y) inside window; false when the window is gone. */
    bool moveTo (unsigned long window, int x, int y);

    /** Button 1 is the left button, 3 the right, 4 and 5 the wheel. */
    void press (int button);
    void release (int button);

private:
    X11Display& display;
};

} // namespace vsthost
