#pragma once

#include <juce_core/juce_core.h>

/** Which renderer draws the window. OpenGL pays only on a graphics driver:
    where Mesa rasterises GL on the CPU (virtual machines, remote desktops,
    machines without an accelerated driver), the same picture costs several
    times what the framework's software renderer costs. */
namespace RendererChoice
{
    enum class Renderer
    {
        openGL,
        software
    };

    /** The environment variable that overrides the choice: "opengl" or
        "software". */
    inline constexpr const char* overrideVariable = "LULLWICK_RENDERER";

    /** True when a GL_RENDERER name is one of Mesa's software rasterisers
        (llvmpipe, softpipe, swrast), in any case. */
    bool isSoftwareRasteriser (const juce::String& rendererName);

    /** The renderer for a window on the framework's display: the override
        when set (OpenGL only where the display offers GLX at all), else
        software without GLX, without direct rendering or with a software
        rasteriser, and OpenGL on a graphics driver. */
    Renderer choose();
}
