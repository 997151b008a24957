#pragma once

#include <array>

/** Where the comb's 66 tines lie, as the editor's comb places them: one row
    per tine, lowest note (MIDI 31) first.

    The comb component sits at (26, 17) in the window's 880 x 600 content.
    Its tines take mouse presses in (x + 1, y - 17, width, height) of their
    outline, in the comb's own pixels, and draw their tip pictures at half
    size into a 13 x 20 cell that stands on the comb's y 213. The artwork
    has to put metal exactly there, so every picture works from these rows
    in content pixels (see the helpers below). */
struct TineOutline
{
    int cellX;   // left edge of the tip picture's cell, comb pixels
    float x;     // outline, comb pixels: the hit area starts one pixel right of it
    float y;     // top of the tine, in content pixels
    float width;
    float height; // y + height = 230, the tine's free end, in content pixels
};

namespace TineGeometry
{
inline constexpr int numTines = 66;
inline constexpr int firstNote = 31;

/** The comb component's position inside the content. */
inline constexpr float combX = 26.0f;
inline constexpr float combY = 17.0f;

/** Tip cells: 13 x 20 content pixels, ending on the tines' free ends. */
inline constexpr float cellWidth = 13.0f;
inline constexpr float cellHeight = 20.0f;
inline constexpr float tineEndY = 230.0f;
inline constexpr float cellTopY = tineEndY - cellHeight;

inline constexpr std::array<TineOutline, numTines> outlines { {
    { 0, 0.0f, 41.8794f, 10.6682f, 188.121f }, // tine 0, note 31
    { 12, 12.6562f, 45.418f, 10.5704f, 184.582f }, // tine 1, note 32
    { 25, 25.3145f, 48.9085f, 10.4724f, 181.091f }, // tine 2, note 33
    { 37, 37.9707f, 52.3586f, 10.3746f, 177.641f }, // tine 3, note 34
    { 50, 50.6289f, 55.7569f, 10.2767f, 174.243f }, // tine 4, note 35
    { 63, 63.2852f, 59.1327f, 10.1788f, 170.867f }, // tine 5, note 36
    { 75, 75.9414f, 62.4459f, 10.081f, 167.554f }, // tine 6, note 37
    { 88, 88.5977f, 65.7254f, 9.9831f, 164.275f }, // tine 7, note 38
    { 100, 101.256f, 68.9611f, 9.885f, 161.039f }, // tine 8, note 39
    { 113, 113.91f, 72.1575f, 9.78799f, 157.842f }, // tine 9, note 40
    { 126, 126.568f, 75.3383f, 9.68999f, 154.662f }, // tine 10, note 41
    { 138, 139.225f, 78.4404f, 9.59099f, 151.56f }, // tine 11, note 42
    { 151, 151.885f, 81.5214f, 9.49301f, 148.479f }, // tine 12, note 43
    { 163, 164.539f, 84.5363f, 9.396f, 145.464f }, // tine 13, note 44
    { 176, 177.195f, 87.5281f, 9.29799f, 142.472f }, // tine 14, note 45
    { 189, 189.854f, 90.4823f, 9.2f, 139.518f }, // tine 15, note 46
    { 201, 202.51f, 93.3899f, 9.10201f, 136.61f }, // tine 16, note 47
    { 214, 215.166f, 96.2436f, 9.004f, 133.756f }, // tine 17, note 48
    { 227, 227.824f, 99.0469f, 8.907f, 130.953f }, // tine 18, note 49
    { 239, 240.48f, 101.794f, 8.80901f, 128.206f }, // tine 19, note 50
    { 252, 253.139f, 104.508f, 8.70999f, 125.492f }, // tine 20, note 51
    { 264, 265.795f, 107.179f, 8.61298f, 122.821f }, // tine 21, note 52
    { 277, 278.449f, 109.803f, 8.51498f, 120.197f }, // tine 22, note 53
    { 290, 291.109f, 112.35f, 8.41699f, 117.65f }, // tine 23, note 54
    { 302, 303.764f, 114.859f, 8.319f, 115.141f }, // tine 24, note 55
    { 315, 316.422f, 117.273f, 8.22101f, 112.727f }, // tine 25, note 56
    { 327, 329.078f, 119.67f, 8.12399f, 110.33f }, // tine 26, note 57
    { 340, 341.734f, 121.987f, 8.026f, 108.013f }, // tine 27, note 58
    { 353, 354.391f, 124.297f, 7.927f, 105.703f }, // tine 28, note 59
    { 365, 367.049f, 126.456f, 7.82999f, 103.544f }, // tine 29, note 60
    { 378, 379.705f, 128.615f, 7.73203f, 101.385f }, // tine 30, note 61
    { 390, 392.361f, 130.617f, 7.634f, 99.3833f }, // tine 31, note 62
    { 403, 405.018f, 132.603f, 7.53598f, 97.3975f }, // tine 32, note 63
    { 416, 417.676f, 134.514f, 7.43802f, 95.4856f }, // tine 33, note 64
    { 428, 430.332f, 136.405f, 7.341f, 93.5952f }, // tine 34, note 65
    { 441, 442.988f, 138.244f, 7.24298f, 91.7564f }, // tine 35, note 66
    { 453, 455.646f, 140.041f, 7.14499f, 89.9587f }, // tine 36, note 67
    { 466, 468.303f, 141.804f, 7.047f, 88.1962f }, // tine 37, note 68
    { 479, 480.961f, 143.51f, 6.94901f, 86.4897f }, // tine 38, note 69
    { 491, 493.617f, 145.2f, 6.85098f, 84.7996f }, // tine 39, note 70
    { 504, 506.275f, 146.848f, 6.754f, 83.152f }, // tine 40, note 71
    { 517, 518.93f, 148.478f, 6.65503f, 81.5225f }, // tine 41, note 72
    { 529, 531.588f, 150.039f, 6.55701f, 79.9608f }, // tine 42, note 73
    { 542, 544.244f, 151.584f, 6.45996f, 78.4164f }, // tine 43, note 74
    { 554, 556.9f, 153.061f, 6.362f, 76.9394f }, // tine 44, note 75
    { 567, 569.557f, 154.523f, 6.26398f, 75.4768f }, // tine 45, note 76
    { 580, 582.213f, 155.945f, 6.16602f, 74.0547f }, // tine 46, note 77
    { 592, 594.871f, 157.338f, 6.06805f, 72.6624f }, // tine 47, note 78
    { 605, 607.527f, 158.679f, 5.97101f, 71.3205f }, // tine 48, note 79
    { 617, 620.186f, 159.978f, 5.87201f, 70.0224f }, // tine 49, note 80
    { 630, 632.84f, 161.24f, 5.77399f, 68.7601f }, // tine 50, note 81
    { 643, 645.498f, 162.461f, 5.677f, 67.5394f }, // tine 51, note 82
    { 655, 658.154f, 163.662f, 5.57898f, 66.3381f }, // tine 52, note 83
    { 668, 670.812f, 164.797f, 5.48102f, 65.203f }, // tine 53, note 84
    { 680, 683.467f, 165.893f, 5.383f, 64.1075f }, // tine 54, note 85
    { 693, 696.127f, 166.952f, 5.28497f, 63.0479f }, // tine 55, note 86
    { 706, 708.783f, 167.962f, 5.18799f, 62.0384f }, // tine 56, note 87
    { 718, 721.441f, 168.932f, 5.09003f, 61.0681f }, // tine 57, note 88
    { 731, 734.096f, 169.856f, 4.99097f, 60.1444f }, // tine 58, note 89
    { 743, 746.754f, 170.717f, 4.89398f, 59.283f }, // tine 59, note 90
    { 756, 759.41f, 171.535f, 4.79602f, 58.4654f }, // tine 60, note 91
    { 769, 772.066f, 172.296f, 4.698f, 57.7036f }, // tine 61, note 92
    { 781, 784.723f, 172.991f, 4.59998f, 57.0094f }, // tine 62, note 93
    { 794, 797.379f, 173.621f, 4.50195f, 56.379f }, // tine 63, note 94
    { 806, 810.037f, 174.177f, 4.40399f, 55.8229f }, // tine 64, note 95
    { 819, 822.693f, 174.625f, 4.30701f, 55.3746f }, // tine 65, note 96
} };

/** Left edge of tine i's metal in content pixels: the hit area's left edge. */
inline constexpr float bodyLeft (int i) { return outlines[(size_t) i].x + 1.0f + combX; }
inline constexpr float bodyRight (int i) { return bodyLeft (i) + outlines[(size_t) i].width; }
inline constexpr float bodyTop (int i) { return outlines[(size_t) i].y; }

/** Left edge of tine i's tip cell in content pixels. */
inline constexpr float cellLeft (int i) { return (float) outlines[(size_t) i].cellX + combX; }
} // namespace TineGeometry
