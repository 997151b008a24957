#include "PrivateOpt.h"

#include <sched.h>
#include <sys/mount.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace vsthost
{
bool bindPrivateOpt (const std::filesystem::path& root)
{
    // A namespace of its own as root, else one inside a user namespace.
    if (::unshare (CLONE_NEWNS) != 0 && ::unshare (CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;

    // Private first, so the bind stays inside this namespace.
    return ::mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount (root.c_str(), "/opt", nullptr, MS_BIND, nullptr) == 0;
}

bool bindPrivateOptWithArchive (const std::filesystem::path& root, const std::filesystem::path& archive)
{
    const auto appdata = root / "Tarnholm" / "Lullwick" / "appdata";

    std::error_code error;
    std::filesystem::create_directories (appdata, error);
    std::filesystem::copy_file (archive, appdata / "Assets.tha", std::filesystem::copy_options::overwrite_existing, error);

    return ! error && bindPrivateOpt (root);
}

double residentMegabytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::atof (line.c_str() + 6) / 1024.0;

    return 0.0;
}
} // namespace vsthost
