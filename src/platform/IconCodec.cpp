// Windows icon (ICO) files read without any library: the image nearest the standard icon size, with
// its transparency.
#include "base/Exceptions.h"
#include "base/LittleEndian.h"
#include "platform/Pictures.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace qbx {
namespace {

[[noreturn]] void Bad(const std::string& what)
{
    throw EConvertError("Invalid icon: " + what);
}

// Icons are shown at the standard icon size; of several images the one nearest to it is taken, the
// one with more colours when two are as near.
constexpr int kStandardIconSize = 32;

struct IconEntry
{
    std::string_view Data;
    int Size = 0, Bits = 0;
    bool Png = false;
};

IconEntry ReadEntry(std::string_view b, int index)
{
    std::size_t at = 6 + 16 * static_cast<std::size_t>(index);
    IconEntry entry;
    int width = static_cast<unsigned char>(b[at]) ? static_cast<unsigned char>(b[at]) : 256;
    int height = static_cast<unsigned char>(b[at + 1]) ? static_cast<unsigned char>(b[at + 1]) : 256;
    entry.Size = std::max(width, height);
    entry.Bits = ReadLE16(b, at + 6);
    std::uint32_t length = ReadLE32(b, at + 8), offset = ReadLE32(b, at + 12);
    if (offset > b.size() || length > b.size() - offset)
        Bad("image " + std::to_string(index + 1) + " lies outside the data");
    entry.Data = b.substr(offset, length);
    entry.Png = entry.Data.size() >= 8 && entry.Data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8);
    return entry;
}

bool Nearer(const IconEntry& a, const IconEntry& than)
{
    int da = std::abs(a.Size - kStandardIconSize), dt = std::abs(than.Size - kStandardIconSize);
    return da != dt ? da < dt : a.Bits > than.Bits;
}

// A device-independent bitmap of an icon: the header states twice the height (colour rows, then the
// transparency mask); the colours are read as a bitmap of half that height.
RasterImage DecodeIconBitmap(std::string_view dib)
{
    if (dib.size() < 40 || ReadLE32(dib, 0) < 40 || ReadLE32(dib, 0) > dib.size())
        Bad("an image has no bitmap header");
    int width = static_cast<std::int32_t>(ReadLE32(dib, 4)), height = static_cast<std::int32_t>(ReadLE32(dib, 8)) / 2;
    int bits = ReadLE16(dib, 14);
    if (width <= 0 || height <= 0)
        Bad("an image measures " + std::to_string(width) + " x " + std::to_string(height));
    std::size_t pixelStart = DibPixelStart(dib);
    std::string colours(dib);
    for (int i = 0; i < 4; ++i) // the colour rows' height
        colours[8 + static_cast<std::size_t>(i)]
            = static_cast<char>((static_cast<std::uint32_t>(height) >> (8 * i)) & 0xFF);
    RasterImage image = DecodeDib(colours);

    std::size_t colourStride = BitmapRowBytes(width, bits);
    std::size_t maskStart = pixelStart + colourStride * static_cast<std::size_t>(height);
    std::size_t maskStride = BitmapRowBytes(width, 1);
    bool hasMask = maskStart + maskStride * static_cast<std::size_t>(height) <= dib.size();
    auto storedAlpha = [&](int row, int x) {
        return static_cast<unsigned char>(
            dib[pixelStart + colourStride * static_cast<std::size_t>(row) + 4 * static_cast<std::size_t>(x) + 3]);
    };
    // 32-bit images carry their own alpha, unless it is zero throughout (older ones rely on the mask).
    bool ownAlpha = false;
    for (int row = 0; bits == 32 && row < height && !ownAlpha; ++row)
        for (int x = 0; x < width && !ownAlpha; ++x)
            ownAlpha = storedAlpha(row, x) != 0;
    for (int row = 0; row < height; ++row) {
        int y = height - 1 - row; // bottom-up, like the colour rows
        for (int x = 0; x < width; ++x) {
            std::uint32_t alpha = 0xFF;
            if (ownAlpha) {
                alpha = storedAlpha(row, x);
            } else if (hasMask) {
                unsigned char maskByte
                    = static_cast<unsigned char>(dib[maskStart + maskStride * static_cast<std::size_t>(row) + x / 8]);
                alpha = (maskByte >> (7 - x % 8)) & 1 ? 0 : 0xFF;
            }
            image.SetPixel(x, y, (image.Pixel(x, y) & 0x00FFFFFFu) | alpha << 24);
        }
    }
    return image;
}

} // namespace

RasterImage DecodeIcon(std::string_view b)
{
    if (b.size() < 6 || ReadLE16(b, 0) != 0 || ReadLE16(b, 2) > 1)
        Bad("the data lacks the icon header");
    int count = ReadLE16(b, 4);
    if (count == 0)
        Bad("it holds no image");
    if (6 + 16 * static_cast<std::size_t>(count) > b.size())
        Bad("its directory of " + std::to_string(count) + " images is cut short");
    const IconEntry* best = nullptr;
    std::vector<IconEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        entries.push_back(ReadEntry(b, i));
    for (const IconEntry& entry : entries)
        if (!entry.Png && (!best || Nearer(entry, *best)))
            best = &entry;
    if (!best)
        Bad("its images are PNG-compressed, which is not read; save it with bitmap images");
    return DecodeIconBitmap(best->Data);
}

} // namespace qbx
