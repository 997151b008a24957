/*
 * Builds the list that ties a file name to a pixel size and a painter, and renders entries on
 * demand. The constructor only records the work; nothing is painted until render makes a blank
 * picture and hands it to the painter. The name helpers turn zero-based indices into file names,
 * so tine 0 becomes "lw_spets_1.png".
 */
#include "tools/artgen/ArtworkCatalogue.h"

#include "tools/artgen/CombArt.h"
#include "tools/artgen/GroundArt.h"
#include "tools/artgen/PanelArt.h"
#include "tools/artgen/StarArt.h"
#include "tools/artgen/TineGeometry.h"
#include "editor/WindowLayout.h"

ArtworkCatalogue::ArtworkCatalogue (const ArtFonts& fonts)
{
    entries.push_back ({ "lw_bg_fondNEW.png", 1760, 1200, GroundArt::paintGround });
    entries.push_back ({ "lw_bg_brus_overlay.png", 1760, 1200, GroundArt::paintBrushedOverlay });
    entries.push_back ({ "lw_bg_rundad_metalcomb.png", 1760, 420, CombArt::paintComb });
    // The lambda keeps a reference, so the ArtFonts object must outlive every render of this entry
    // and of the character entries below.
    entries.push_back ({ "lw_bg_logo_labels_tracks.png", 1640, 400,
                         [&fonts] (juce::Image& image) { PanelArt::paintLogoLabelsTracks (image, fonts); } });

    // k is captured by value because the painter runs after the loop has ended.
    for (int k = 0; k < 4; ++k)
        entries.push_back ({ characterName (k), 280, 232,
                             [&fonts, k] (juce::Image& image) { PanelArt::paintCharacterPosition (image, k, fonts); } });

    entries.push_back ({ "lw_btn_smallbox_active.png", 114, 114,
                         [] (juce::Image& image) { PanelArt::paintLitRoomBox (image, false); } });
    entries.push_back ({ "lw_btn_bigbox_active.png", 147, 146,
                         [] (juce::Image& image) { PanelArt::paintLitRoomBox (image, true); } });
    entries.push_back ({ "lw_btn_level_fadercap.png", 40, 40, PanelArt::paintFaderCap });
    entries.push_back ({ "lw_btn_zoom.png", 32, 32, [] (juce::Image& image) { PanelArt::paintZoomButton (image, false); } });
    entries.push_back ({ "lw_btn_zoom_click.png", 32, 32, [] (juce::Image& image) { PanelArt::paintZoomButton (image, true); } });

    for (int k = 0; k < StarArt::numStars; ++k)
        entries.push_back ({ starName (k), StarArt::size (k), StarArt::size (k),
                             [k] (juce::Image& image) { StarArt::paintStar (image, k); } });

    // The casts drop any fraction: a cell 13 by 22 content pixels at scale 2 gives 26 by 44.
    for (int i = 0; i < TineGeometry::numTines; ++i)
        entries.push_back ({ tipName (i), (int) (TineGeometry::cellWidth * WindowLayout::scale),
                             (int) (TineGeometry::tipHeight * WindowLayout::scale),
                             [i] (juce::Image& image) { CombArt::paintTip (image, i); } });
}

juce::Image ArtworkCatalogue::render (const Picture& picture)
{
    // Cleared to transparent, because painters such as paintTip leave pixels outside their shape
    // untouched.
    juce::Image image (juce::Image::ARGB, picture.width, picture.height, true, juce::SoftwareImageType());
    picture.paint (image);
    return image;
}

std::string ArtworkCatalogue::tipName (int tine) { return "lw_spets_" + std::to_string (tine + 1) + ".png"; }

std::string ArtworkCatalogue::starName (int k) { return "lw_star_" + std::to_string (k + 1) + ".png"; }

std::string ArtworkCatalogue::characterName (int position)
{
    // The array is indexed unchecked, so position must be 0 to 3.
    return std::string ("lw_btn_character_") + juce::String (PanelArt::characterNames[position]).toLowerCase().toStdString()
         + ".png";
}
