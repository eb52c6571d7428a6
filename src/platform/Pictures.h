// Pictures a canvas can draw: 32-bit raster images (decoded bitmaps and JPEGs) and recorded vector pictures.
#pragma once

#include "base/Colors.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qbx {

class Canvas;

// An uncompressed 32-bit image: one 0xAARRGGBB word a pixel, rows top to bottom.
class RasterImage
{
public:
    RasterImage() = default;
    RasterImage(int width, int height, std::uint32_t fill = 0xFFFFFFFF);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }
    std::uint32_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int x, int y, std::uint32_t argb) { pixels_[Index(x, y)] = argb; }
    const std::uint32_t* Data() const { return pixels_.data(); }
    std::uint32_t* Data() { return pixels_.data(); }
    bool operator==(const RasterImage&) const = default;

    // The colour of a pixel in the report colour format (red in the low byte).
    TColor PixelColor(int x, int y) const;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Which encoding a picture's bytes are in, told by their content: in this order, "BM" (at least 14
// bytes), FF D8, a placeable metafile's key (at least 22 bytes), an enhanced metafile's signature at
// offset 40 (at least 100 bytes), and an icon's type word below 2 (at least 6 bytes).
enum class PictureFormat { Unknown, Bitmap, Jpeg, Metafile, EnhancedMetafile, Icon };
PictureFormat DetectPictureFormat(std::string_view bytes);
// The graphic class a picture of that format is stored as in templates ("TBitmap", "TIcon", ...).
const char* PictureClassName(PictureFormat format);

// JPEG through libjpeg. Decoding raises EConvertError naming what is wrong with the data.
RasterImage DecodeJpeg(std::string_view bytes);
std::string EncodeJpeg(const RasterImage& image, int quality = 90);

// Windows bitmap files (BITMAPFILEHEADER + BITMAPINFOHEADER or a longer header): reads 1, 4, 8, 16, 24
// and 32 bits per pixel, bottom-up or top-down, run-length compressed at 4 and 8 bits, with colour masks
// at 16 and 32; writes 24-bit bottom-up.
RasterImage DecodeBitmap(std::string_view bytes);
// A device-independent bitmap (the header, colours and pixels of a bitmap file without its file
// header), as icons and metafiles hold them.
RasterImage DecodeDib(std::string_view dib);
// Where a device-independent bitmap's pixel rows begin (after its header, colour masks and palette);
// its header must be there.
std::size_t DibPixelStart(std::string_view dib);
// The bytes of one pixel row of a bitmap, padded to whole 32-bit words.
inline std::size_t BitmapRowBytes(int width, int bitsPerPixel)
{
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
}
std::string EncodeBitmap(const RasterImage& image);

// Windows icon files: the image nearest 32 x 32 (more colours first), its mask or alpha as the alpha
// channel. Images stored as PNG are not read.
RasterImage DecodeIcon(std::string_view bytes);

// Why an enhanced metafile has no pixels and no drawing.
inline constexpr const char* kEnhancedMetafilesNotDrawn
    = "Enhanced metafiles are not drawn; save the picture as a Windows metafile, a bitmap or a JPEG image";

// Decodes by content into pixels; raises EConvertError for bytes of no known format and for
// metafiles, which are drawings (ReadWindowsMetafile reads the placeable ones).
RasterImage DecodePicture(std::string_view bytes);
// The size of a picture in pixels: a metafile's from its header (at 96 pixels per inch), any other
// by decoding it.
TPoint PictureSize(std::string_view bytes);

} // namespace qbx
