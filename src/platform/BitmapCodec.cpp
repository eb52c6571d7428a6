// Windows bitmap (BMP) files read and written without any library.
#include "base/Exceptions.h"
#include "base/LittleEndian.h"
#include "platform/Pictures.h"

#include <algorithm>
#include <cstring>

namespace qbx {
namespace {

// Every decoding error below is thrown from here as an EConvertError prefixed "Invalid bitmap: ".
[[noreturn]] void Bad(const std::string& what)
{
    throw EConvertError("Invalid bitmap: " + what);
}

// The bits of one colour component in a 16- or 32-bit pixel, with where they start and their
// largest value, worked out once per picture.
struct ColourMask
{
    ColourMask() = default;
    // Shift counts the zero bits below the mask, and Max is the mask shifted down: 0x7C00 gives
    // Shift 10 and Max 31. A zero mask leaves both at 0.
    explicit ColourMask(std::uint32_t mask)
        : Mask(mask)
    {
        while (mask && !((mask >> Shift) & 1))
            ++Shift;
        Max = mask >> Shift;
    }
    // The component in `pixel`, scaled to 0..255.
    std::uint32_t Of(std::uint32_t pixel) const
    {
        // Rounds to the nearest step: with Max 31, a component of 16 gives (16 * 255 + 15) / 31 =
        // 132. The 64-bit product keeps wide masks from overflowing, and a zero Max yields 0.
        return Max ? static_cast<std::uint32_t>((std::uint64_t { (pixel & Mask) >> Shift } * 255 + Max / 2) / Max) : 0;
    }

    std::uint32_t Mask = 0, Max = 0;
    int Shift = 0;
};

struct BitmapHeader
{
    std::size_t PixelOffset = 0, InfoSize = 0;
    int Width = 0, Height = 0, Bits = 0, PaletteCount = 0;
    std::uint32_t Compression = 0;
    ColourMask Masks[3]; // red, green, blue bits of a 16- or 32-bit pixel
    bool TopDown = false;
};

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// Reads the 14-byte file header and the info header that starts at offset 14 (54 bytes in all for
// the 40-byte form), checking each field before decoding relies on it.
BitmapHeader ReadHeader(std::string_view b)
{
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        Bad("the data is too short or lacks the BM signature");
    BitmapHeader h;
    h.PixelOffset = ReadLE32(b, 10);
    h.InfoSize = ReadLE32(b, 14);
    if (h.InfoSize < 40 || 14 + h.InfoSize > b.size())
        Bad("unsupported header size " + std::to_string(h.InfoSize));
    h.Width = static_cast<std::int32_t>(ReadLE32(b, 18));
    // Read as signed 32 bits and then widened, so negating the lowest value cannot overflow; the
    // clamp keeps it within int range, and the size check below then rejects it.
    long long height = static_cast<std::int32_t>(ReadLE32(b, 22)); // negative for top-down rows
    h.TopDown = height < 0;
    h.Height = static_cast<int>(std::min(height < 0 ? -height : height, 1LL << 30));
    h.Bits = ReadLE16(b, 28);
    h.Compression = ReadLE32(b, 30);
    if (h.Bits != 1 && h.Bits != 4 && h.Bits != 8 && h.Bits != 16 && h.Bits != 24 && h.Bits != 32)
        Bad(std::to_string(h.Bits) + " bits per pixel are not supported");
    // Run-length codes are accepted only at their own depth (8 or 4 bits), and bit-field masks
    // only at 16 or 32 bits.
    bool known = h.Compression == kRgb || (h.Compression == kRle8 && h.Bits == 8)
        || (h.Compression == kRle4 && h.Bits == 4) || (h.Compression == kBitFields && (h.Bits == 16 || h.Bits == 32));
    if (!known)
        Bad("compression " + std::to_string(h.Compression) + " at " + std::to_string(h.Bits)
            + " bits per pixel is not supported");
    if (h.TopDown && (h.Compression == kRle8 || h.Compression == kRle4))
        Bad("a run-length compressed bitmap cannot be top-down");
    if (h.Width <= 0 || h.Height <= 0 || h.Width > 32768 || h.Height > 32768)
        Bad("size " + std::to_string(h.Width) + " x " + std::to_string(h.Height));
    // The masks follow a 40-byte header, or are its own fields in the longer ones.
    if (h.Compression == kBitFields) {
        if (54 + 12 > b.size())
            Bad("the colour masks do not fit in the data");
        for (int i = 0; i < 3; ++i)
            h.Masks[i] = ColourMask(ReadLE32(b, 54 + 4 * static_cast<std::size_t>(i)));
    } else if (h.Bits == 16) {
        // Without masks, 16-bit pixels hold 5 bits each of red, green and blue, and 32-bit pixels
        // hold 8 bits each.
        h.Masks[0] = ColourMask(0x7C00), h.Masks[1] = ColourMask(0x03E0), h.Masks[2] = ColourMask(0x001F);
    } else if (h.Bits == 32) {
        h.Masks[0] = ColourMask(0xFF0000), h.Masks[1] = ColourMask(0xFF00), h.Masks[2] = ColourMask(0xFF);
    }
    std::uint32_t used = ReadLE32(b, 46);
    // A zero colours-used field means the full palette for the depth: 4 bits gives 16 entries.
    h.PaletteCount = h.Bits <= 8 ? (used ? static_cast<int>(used) : 1 << h.Bits) : 0;
    // DibPixelStart caps the count at 256, so larger counts are refused here. Passing the sum
    // check proves that every entry PaletteColour reads lies inside the data.
    if (h.PaletteCount > 256 || 14 + DibPixelStart(b.substr(14)) > b.size())
        Bad("the palette does not fit in the data");
    return h;
}

} // namespace

namespace {

// Palette entries follow the info header as four bytes each: blue, green, red and an unused byte.
// The colour is returned opaque, and an index past the palette is an error.
std::uint32_t PaletteColour(std::string_view b, const BitmapHeader& h, int index)
{
    if (index >= h.PaletteCount)
        Bad("a pixel names palette entry " + std::to_string(index));
    std::size_t p = 14 + h.InfoSize + 4 * static_cast<std::size_t>(index);
    return 0xFF000000u | static_cast<unsigned char>(b[p + 2]) << 16 | static_cast<unsigned char>(b[p + 1]) << 8
        | static_cast<unsigned char>(b[p]);
}

std::uint32_t MaskedColour(std::uint32_t pixel, const BitmapHeader& h)
{
    return 0xFF000000u | h.Masks[0].Of(pixel) << 16 | h.Masks[1].Of(pixel) << 8 | h.Masks[2].Of(pixel);
}

void DecodeRows(std::string_view b, const BitmapHeader& h, RasterImage& image)
{
    std::size_t stride = BitmapRowBytes(h.Width, h.Bits);
    // Compares against what remains after the offset instead of adding to it, so a huge offset
    // cannot wrap the sum.
    if (h.PixelOffset > b.size() || stride * h.Height > b.size() - h.PixelOffset)
        Bad("the pixel data is cut short");
    for (int row = 0; row < h.Height; ++row) {
        std::size_t start = h.PixelOffset + stride * static_cast<std::size_t>(row);
        // Rows are stored bottom-up unless the height was negative, so the first stored row is
        // normally the image's last.
        int y = h.TopDown ? row : h.Height - 1 - row;
        for (int x = 0; x < h.Width; ++x) {
            std::uint32_t argb = 0;
            if (h.Bits == 24) {
                std::size_t p = start + static_cast<std::size_t>(x) * 3;
                argb = 0xFF000000u | static_cast<unsigned char>(b[p + 2]) << 16
                    | static_cast<unsigned char>(b[p + 1]) << 8 | static_cast<unsigned char>(b[p]);
            } else if (h.Bits == 16) {
                argb = MaskedColour(ReadLE16(b, start + static_cast<std::size_t>(x) * 2), h);
            } else if (h.Bits == 32) {
                argb = MaskedColour(ReadLE32(b, start + static_cast<std::size_t>(x) * 4), h);
            } else {
                // Packed pixels fill each byte from its high bits. At 4 bits, pixel x = 3 starts
                // at bit 12, so it is byte 1 shifted by 8 - 4 - 4 = 0, which is its low nibble.
                std::size_t bit = static_cast<std::size_t>(x) * h.Bits;
                int byte = static_cast<unsigned char>(b[start + bit / 8]);
                argb = PaletteColour(b, h, (byte >> (8 - h.Bits - static_cast<int>(bit % 8))) & ((1 << h.Bits) - 1));
            }
            image.SetPixel(x, y, argb);
        }
    }
}

// Run-length compressed rows (8 or 4 bits a pixel), bottom-up: a count and a colour repeat it; a zero
// count escapes to the end of a row (0), of the picture (1), a move (2) or a run of literal pixels
// (3 and more, padded to a 16-bit boundary). Pixels no code reaches keep the first palette colour, which
// the image is filled with.
void DecodeRunLengths(std::string_view b, const BitmapHeader& h, RasterImage& image)
{
    bool nibbles = h.Compression == kRle4;
    std::size_t at = h.PixelOffset;
    int x = 0, row = 0;
    auto next = [&]() -> int {
        if (at >= b.size())
            Bad("the compressed pixel data is cut short");
        return static_cast<unsigned char>(b[at++]);
    };
    // Rows count from the bottom; a pixel outside the picture is skipped without looking up its
    // colour.
    auto put = [&](int index) {
        if (x < h.Width && row < h.Height)
            image.SetPixel(x, h.Height - 1 - row, PaletteColour(b, h, index));
        x = std::min(x + 1, h.Width); // what runs past the row's end is dropped
    };
    while (row < h.Height) {
        int count = next(), value = next();
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(nibbles ? (i % 2 ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            x = 0, ++row;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // A move goes right and then up by two unsigned bytes; moving past the top row ends
            // the loop.
            x = std::min(x + next(), h.Width);
            row += next();
        } else {
            // Literal pixels take one byte each at 8 bits and half a byte each at 4 bits, rounded
            // up, so 5 pixels read 3 bytes.
            std::size_t bytes = nibbles ? (static_cast<std::size_t>(value) + 1) / 2 : static_cast<std::size_t>(value);
            if (bytes > b.size() - at)
                Bad("the compressed pixel data is cut short");
            for (int i = 0; i < value; ++i) {
                int byte = static_cast<unsigned char>(b[at + static_cast<std::size_t>(nibbles ? i / 2 : i)]);
                put(nibbles ? (i % 2 ? byte & 0x0F : byte >> 4) : byte);
            }
            // Skips the literal bytes plus one pad byte when their count is odd (3 becomes 4),
            // never going past the end of the data.
            at += std::min(bytes + bytes % 2, b.size() - at);
        }
    }
}

} // namespace

RasterImage DecodeBitmap(std::string_view b)
{
    BitmapHeader h = ReadHeader(b);
    if (h.Compression == kRle8 || h.Compression == kRle4) {
        // A few bytes of codes may claim a vast picture; beyond 16 million pixels the codes must be at
        // least a 512th of the pixels, as any picture worth the size would be.
        std::size_t pixels = static_cast<std::size_t>(h.Width) * static_cast<std::size_t>(h.Height);
        // For example, 8192 x 8192 pixels (2^26) need at least 131072 bytes of data.
        if (pixels > (std::size_t { 1 } << 24) && pixels / 512 > b.size())
            Bad("a compressed picture of " + std::to_string(h.Width) + " x " + std::to_string(h.Height) + " pixels in "
                + std::to_string(b.size()) + " bytes");
        RasterImage image(h.Width, h.Height, PaletteColour(b, h, 0));
        DecodeRunLengths(b, h, image);
        return image;
    }
    RasterImage image(h.Width, h.Height);
    DecodeRows(b, h, image);
    return image;
}

// Takes the info header without the file header, so its fields sit 14 bytes earlier: size at 0,
// depth at 14, compression at 16 and colours used at 32. Three 4-byte masks follow only a 40-byte
// header.
std::size_t DibPixelStart(std::string_view dib)
{
    std::size_t infoSize = ReadLE32(dib, 0);
    int bits = ReadLE16(dib, 14);
    std::uint32_t compression = ReadLE32(dib, 16), used = ReadLE32(dib, 32);
    std::size_t palette = bits <= 8 ? (used ? std::min<std::uint32_t>(used, 256) : 1u << bits) : 0;
    std::size_t masks = compression == kBitFields && infoSize == 40 ? 12 : 0;
    return infoSize + masks + 4 * palette;
}

// Builds a whole file by putting a 14-byte file header in front (signature, total size, a zero
// reserved word and the pixel offset), then decodes it like any file.
RasterImage DecodeDib(std::string_view dib)
{
    // The header size field must be at least 40 and fit in the data before DibPixelStart reads the
    // fields.
    if (dib.size() < 40 || ReadLE32(dib, 0) < 40 || ReadLE32(dib, 0) > dib.size())
        Bad("the bitmap header is missing or cut short");
    std::string file = "BM";
    AppendLE(file, static_cast<std::uint32_t>(14 + dib.size()), 4);
    AppendLE(file, 0, 4);
    AppendLE(file, static_cast<std::uint32_t>(14 + DibPixelStart(dib)), 4);
    file += dib;
    return DecodeBitmap(file);
}

// Always writes an uncompressed, bottom-up, 24-bit file with the 40-byte header and no palette,
// and drops alpha.
std::string EncodeBitmap(const RasterImage& image)
{
    std::size_t stride = BitmapRowBytes(image.Width(), 24);
    std::size_t pixelBytes = stride * image.Height();
    std::string out;
    out.reserve(54 + pixelBytes);
    out += "BM";
    AppendLE(out, static_cast<std::uint32_t>(54 + pixelBytes), 4);
    AppendLE(out, 0, 4);
    AppendLE(out, 54, 4);
    AppendLE(out, 40, 4);
    AppendLE(out, static_cast<std::uint32_t>(image.Width()), 4);
    AppendLE(out, static_cast<std::uint32_t>(image.Height()), 4);
    AppendLE(out, 1, 2);
    AppendLE(out, 24, 2);
    AppendLE(out, 0, 4);
    AppendLE(out, static_cast<std::uint32_t>(pixelBytes), 4);
    // The two resolution fields (horizontal and vertical) are followed by zero colours-used and
    // zero colours-important fields.
    AppendLE(out, 3780, 4); // 96 dpi in pixels per metre
    AppendLE(out, 3780, 4);
    AppendLE(out, 0, 4);
    AppendLE(out, 0, 4);
    for (int y = image.Height() - 1; y >= 0; --y) {
        std::size_t rowStart = out.size();
        for (int x = 0; x < image.Width(); ++x) {
            std::uint32_t p = image.Pixel(x, y);
            // Each pixel is written blue, green, red, which is the byte order DecodeRows reads
            // back.
            out += static_cast<char>(p & 0xFF);
            out += static_cast<char>((p >> 8) & 0xFF);
            out += static_cast<char>((p >> 16) & 0xFF);
        }
        // Pads the row with zero bytes up to the stride that BitmapRowBytes gives.
        out.append(stride - (out.size() - rowStart), '\0');
    }
    return out;
}

} // namespace qbx
