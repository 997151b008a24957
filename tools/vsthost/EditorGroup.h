#pragma once

// Several instances of one plug-in in one host, each with its editor open,
// idled together in one loop as a DAW idles the plug-in windows it shows.

#include "EditorSession.h"
#include "VstHost.h"

#include <memory>
#include <string>
#include <vector>

namespace vsthost
{

class EditorGroup
{
public:
    /** Loads count instances of the library and opens each one's editor
        with options. False, with error set, when one fails. */
    bool open (const std::string& path, int count, const EditorOptions& options, std::string& error);

    /** Every window's X events and effEditIdle, frame by frame (see EditorSession::idleTogether). */
    bool idle (int milliseconds) { return EditorSession::idleTogether (sessions, milliseconds); }

    const std::vector<EditorSession*>& getSessions() const { return sessions; }

    /** Closes every editor; true when all were open. The instances stay
        loaded until the group goes. */
    bool close();

private:
    // Declared first, so that they go after the sessions on their editors.
    std::vector<std::unique_ptr<Plugin>> plugins;
    std::vector<std::unique_ptr<EditorSession>> ownedSessions;
    std::vector<EditorSession*> sessions;
};

} // namespace vsthost
