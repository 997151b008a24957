#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vsthost
{

/** A picture of 8-bit red, green and blue samples, rows top to bottom. */
class RgbImage
{
public:
    struct Pixel
    {
        uint8_t red = 0, green = 0, blue = 0;

        bool operator== (const Pixel& other) const { return red == other.red && green == other.green && blue == other.blue; }
        bool operator!= (const Pixel& other) const { return ! operator== (other); }
    };

    RgbImage() = default;
    RgbImage (int width, int height);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool isEmpty() const { return width == 0 || height == 0; }

    /** A pixel inside the picture; outside it, black. */
    Pixel getPixel (int x, int y) const;
    void setPixel (int x, int y, Pixel pixel);

    const std::vector<uint8_t>& getData() const { return data; }

    /** Writes the picture as an 8-bit RGB PNG file. */
    bool writePng (const std::string& path, std::string& error) const;

    /** Reads any PNG file, dropping its alpha. */
    static bool readPng (const std::string& path, RgbImage& image, std::string& error);

private:
    int width = 0, height = 0;
    std::vector<uint8_t> data;
};

} // namespace vsthost
