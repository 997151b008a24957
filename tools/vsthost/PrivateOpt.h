#pragma once

#include <filesystem>

namespace vsthost
{
/** Gives this process a private /opt: a mount namespace of its own in which
    root is bound over /opt, so that what a plug-in reads and writes in its
    machine-wide data folder never touches the machine's own. Needs root or
    unprivileged user namespaces; false when neither lets it. */
bool bindPrivateOpt (const std::filesystem::path& root);

/** Puts a copy of archive where the plug-in looks for its pictures below
    root (Tarnholm/Lullwick/appdata/Assets.tha), then binds root over /opt as
    bindPrivateOpt does. */
bool bindPrivateOptWithArchive (const std::filesystem::path& root, const std::filesystem::path& archive);

/** This process's resident memory, in megabytes. */
double residentMegabytes();
} // namespace vsthost
