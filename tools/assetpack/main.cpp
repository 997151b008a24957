// Packs PNG pictures into an asset archive for the plug-in's editor.
//
//   lullwick-assetpack OUTPUT.tha INPUT...
//
// Each INPUT is a folder, whose ".png" files are all packed under their file
// names, or a single PNG file. Every file must hold a PNG picture; names must
// be shorter than 64 bytes and unique across all inputs.

#include "tools/assetpack/AssetArchiveWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
bool addInput (AssetArchiveWriter& writer, const std::filesystem::path& input, std::string& error)
{
    if (std::filesystem::is_directory (input))
        return writer.addPngFolder (input.string(), error);

    return writer.addPngFile (input.string(), error);
}

bool writeFile (const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    out.close();
    return ! out.fail();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s OUTPUT.tha INPUT...\n", argv[0]);
        return 2;
    }

    AssetArchiveWriter writer;
    std::string error;

    for (int i = 2; i < argc; ++i)
    {
        if (! addInput (writer, argv[i], error))
        {
            std::fprintf (stderr, "%s: %s\n", argv[0], error.c_str());
            return 1;
        }
    }

    std::vector<uint8_t> archive;

    if (! writer.build (archive, error))
    {
        std::fprintf (stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }

    if (! writeFile (argv[1], archive))
    {
        std::fprintf (stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }

    std::printf ("%s: %zu entries, %zu bytes\n", argv[1], writer.size(), archive.size());
    return 0;
}
