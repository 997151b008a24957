/*
 * Pairs each loaded plug-in instance with an editor session, and stops opening at the first
 * failure while keeping what was opened before it.
 */
#include "EditorGroup.h"

namespace vsthost
{

bool EditorGroup::open (const std::string& path, int count, const EditorOptions& options, std::string& error)
{
    for (int i = 0; i < count; ++i)
    {
        auto plugin = Plugin::load (path, error);
        if (plugin == nullptr)
            return false;

        auto session = EditorSession::open (*plugin, options, error);
        plugins.push_back (std::move (plugin));
        if (session == nullptr)
            return false;

        sessions.push_back (session.get());
        ownedSessions.push_back (std::move (session));
    }

    return true;
}

bool EditorGroup::close()
{
    bool allOpen = true;
    // The call stands left of &&, so the remaining sessions are still closed after one returns
    // false.
    for (auto* session : sessions)
        allOpen = session->close() && allOpen;
    return allOpen;
}

} // namespace vsthost
