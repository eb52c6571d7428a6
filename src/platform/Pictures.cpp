// Raster images and recognising picture data by content.
#include "platform/Pictures.h"

#include "base/Exceptions.h"
#include "base/LittleEndian.h"

#include <cstdlib>

namespace qbx {

RasterImage::RasterImage(int width, int height, std::uint32_t fill)
    : width_(width)
    , height_(height)
{
    // The product is taken in 64 bits so that a size such as 65536 x 65536 cannot wrap. The 1 <<
    // 28 cap on pixels, at four bytes each, limits the buffer to 1 GiB. A zero width or height
    // passes and gives an empty image.
    if (width < 0 || height < 0 || static_cast<long long>(width) * height > (1LL << 28))
        throw EConvertError("Image size " + std::to_string(width) + " x " + std::to_string(height) + " is not allowed");
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

TColor RasterImage::PixelColor(int x, int y) const
{
    std::uint32_t p = Pixel(x, y);
    // The shifts take red, green and blue out of the 0xAARRGGBB word; alpha is dropped.
    return RGBColor((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

namespace {

constexpr std::uint32_t kPlaceableMetafileKey = 0x9AC6CDD7;

// A placeable metafile states its bounds in logical units and how many of them make an inch; an
// enhanced one its frame in hundredths of a millimetre.
TPoint MetafileSize(std::string_view b, PictureFormat format)
{
    auto scaled = [](long long extent, long long perInch) {
        // Rounds to the nearest pixel: 1000 units at 1440 per inch gives (96000 + 720) / 1440 =
        // 67. A units-per-inch of zero gives 0 instead of a division by zero.
        return perInch > 0 ? static_cast<int>((std::abs(extent) * 96 + perInch / 2) / perInch) : 0;
    };
    if (format == PictureFormat::Metafile) {
        // The bounds are signed 16-bit words, so negative coordinates subtract correctly, while
        // units per inch is read unsigned.
        auto coordinate = [&](std::size_t at) { return static_cast<std::int16_t>(ReadLE16(b, at)); };
        return { scaled(coordinate(10) - coordinate(6), ReadLE16(b, 14)),
            scaled(coordinate(12) - coordinate(8), ReadLE16(b, 14)) };
    }
    auto coordinate
        = [&](std::size_t at) { return static_cast<long long>(static_cast<std::int32_t>(ReadLE32(b, at))); };
    // The frame is in signed 32-bit hundredths of a millimetre; 2540 of them make an inch, so an
    // extent of 2540 gives 96 pixels.
    return { scaled(coordinate(32) - coordinate(24), 2540), scaled(coordinate(36) - coordinate(28), 2540) };
}

} // namespace

PictureFormat DetectPictureFormat(std::string_view bytes)
{
    // The tests run in this order, so the loose icon test (a second word below 2) is reached only
    // by bytes no earlier test claims. The minimum sizes cover every offset that MetafileSize
    // reads.
    if (bytes.size() >= 14 && bytes[0] == 'B' && bytes[1] == 'M')
        return PictureFormat::Bitmap;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xD8)
        return PictureFormat::Jpeg;
    if (bytes.size() >= 22 && ReadLE32(bytes, 0) == kPlaceableMetafileKey)
        return PictureFormat::Metafile;
    if (bytes.size() >= 100 && bytes.substr(40, 4) == " EMF")
        return PictureFormat::EnhancedMetafile;
    if (bytes.size() >= 6 && ReadLE16(bytes, 2) < 2)
        return PictureFormat::Icon;
    return PictureFormat::Unknown;
}

const char* PictureClassName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return "TJPEGImage";
    case PictureFormat::Metafile:
    case PictureFormat::EnhancedMetafile:
        return "TMetafile";
    case PictureFormat::Icon:
        return "TIcon";
    case PictureFormat::Bitmap:
    case PictureFormat::Unknown:
        break;
    }
    return "TBitmap";
}

RasterImage DecodePicture(std::string_view bytes)
{
    switch (DetectPictureFormat(bytes)) {
    case PictureFormat::Jpeg:
        return DecodeJpeg(bytes);
    case PictureFormat::Bitmap:
        return DecodeBitmap(bytes);
    case PictureFormat::Icon:
        return DecodeIcon(bytes);
    case PictureFormat::Metafile:
        throw EConvertError("A Windows metafile is a drawing, not pixels");
    case PictureFormat::EnhancedMetafile:
        throw EConvertError(kEnhancedMetafilesNotDrawn);
    case PictureFormat::Unknown:
        break;
    }
    throw EConvertError("Picture data is neither a bitmap, a JPEG image, an icon nor a metafile");
}

TPoint PictureSize(std::string_view bytes)
{
    PictureFormat format = DetectPictureFormat(bytes);
    // Metafiles are sized from their header alone; any other data is decoded in full, so bytes of
    // no known format raise EConvertError here.
    if (format == PictureFormat::Metafile || format == PictureFormat::EnhancedMetafile)
        return MetafileSize(bytes, format);
    RasterImage image = DecodePicture(bytes);
    return { image.Width(), image.Height() };
}

} // namespace qbx
