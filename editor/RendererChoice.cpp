#include "editor/RendererChoice.h"

#include "editor/X11Display.h"

#include <cstdlib>

namespace RendererChoice
{

namespace
{
/** What the override variable asks for; nothing when unset or unknown. */
std::optional<Renderer> readOverride()
{
    const char* value = std::getenv (overrideVariable);
    if (value == nullptr)
        return {};

    const juce::String asked (value);
    if (asked.equalsIgnoreCase ("opengl"))
        return Renderer::openGL;
    if (asked.equalsIgnoreCase ("software"))
        return Renderer::software;
    return {};
}
} // namespace

bool isSoftwareRasteriser (const juce::String& rendererName)
{
    for (const auto* rasteriser : { "llvmpipe", "softpipe", "swrast" })
        if (rendererName.containsIgnoreCase (rasteriser))
            return true;

    return false;
}

Renderer choose()
{
    // Attaching a context to a display without GLX would crash inside the
    // framework, whatever was asked for.
    if (! X11Display::offersOpenGL())
        return Renderer::software;

    if (const auto asked = readOverride())
        return *asked;

    // Without direct rendering Mesa has no driver to hand GL to; asking
    // would only load its rasteriser for nothing.
    if (! X11Display::offersDirectRendering())
        return Renderer::software;

    return isSoftwareRasteriser (X11Display::getOpenGLRendererName()) ? Renderer::software : Renderer::openGL;
}

} // namespace RendererChoice
