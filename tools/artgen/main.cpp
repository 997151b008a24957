// Draws the editor's artwork: every picture the window loads, as PNG files.
//
//   lullwick-artgen OUTPUT_FOLDER [PREVIEW.png]
//
// Writes each picture under its archive name into OUTPUT_FOLDER and, when
// asked, a picture of the whole window composed from them. The output is
// the same on every run: see README.md beside this file.

#include "tools/artgen/ArtFonts.h"
#include "tools/artgen/ArtworkCatalogue.h"
#include "tools/artgen/PngWriter.h"
#include "tools/artgen/WindowPreview.h"

#include <cstdio>
#include <filesystem>
#include <map>

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf (stderr, "usage: %s OUTPUT_FOLDER [PREVIEW.png]\n", argv[0]);
        return 2;
    }

    const std::filesystem::path folder (argv[1]);
    std::error_code code;
    std::filesystem::create_directories (folder, code);

    if (code)
    {
        std::fprintf (stderr, "%s: cannot create %s: %s\n", argv[0], argv[1], code.message().c_str());
        return 1;
    }

    int status = 0;
    {
        const ArtFonts fonts;

        if (! fonts.isValid())
        {
            std::fprintf (stderr, "%s: the embedded fonts did not load\n", argv[0]);
            return 1;
        }

        const ArtworkCatalogue catalogue (fonts);
        std::map<std::string, juce::Image> pictures;

        for (const auto& picture : catalogue.pictures())
        {
            const auto image = ArtworkCatalogue::render (picture);
            const auto path = (folder / picture.name).string();

            if (! PngWriter::writeFile (image, path))
            {
                std::fprintf (stderr, "%s: cannot write %s\n", argv[0], path.c_str());
                status = 1;
            }

            pictures[picture.name] = image;
        }

        std::printf ("%zu pictures in %s\n", pictures.size(), argv[1]);

        if (argc == 3 && ! PngWriter::writeFile (WindowPreview::compose (pictures, fonts), argv[2]))
        {
            std::fprintf (stderr, "%s: cannot write %s\n", argv[0], argv[2]);
            status = 1;
        }
    }

    juce::DeletedAtShutdown::deleteAll();
    return status;
}
