/*
 * Runs a table of renderer names through the check for software rasterisers.
 */
#include "editor/RendererChoice.h"

#include <gtest/gtest.h>

TEST (RendererChoice, KnowsMesasSoftwareRasterisersByTheirRendererNames)
{
    // The AMD name contains LLVM but is hardware, so matching LLVM alone would be wrong. The
    // upper-case LLVMPIPE needs a match that ignores case.
    const struct
    {
        const char* name;
        bool software;
    } cases[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "softpipe", true },
        { "Software Rasterizer (swrast)", true },
        { "LLVMPIPE (LLVM 11.0.1, 128 bits)", true },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
        { "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false },
        { "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false },
        { "virgl (NVIDIA GeForce RTX 3070)", false },
        { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (RendererChoice::isSoftwareRasteriser (c.name), c.software) << c.name;
}
