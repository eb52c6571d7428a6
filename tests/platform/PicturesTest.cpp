// Bitmap, JPEG and icon pictures: decoding, encoding, recognition by content, metafile sizes and bad data.
#include "platform/Pictures.h"

#include "base/Exceptions.h"
#include "base/LittleEndian.h"
#include "platform/Files.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <vector>

#include <gtest/gtest.h>

namespace qbx {
namespace {

RasterImage Quadrants()
{
    RasterImage image(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            image.SetPixel(x, y, x < 8 ? (y < 4 ? 0xFFFF0000 : 0xFF00FF00) : (y < 4 ? 0xFF0000FF : 0xFFFFFFFF));
    return image;
}

TEST(Pictures, BitmapRoundTripIsExact)
{
    RasterImage image = Quadrants();
    std::string bytes = EncodeBitmap(image);
    EXPECT_EQ(DetectPictureFormat(bytes), PictureFormat::Bitmap);
    EXPECT_EQ(DecodePicture(bytes), image);
    EXPECT_EQ(image.PixelColor(0, 0), clRed);
}

TEST(Pictures, PalettedBitmapsAreRead)
{
    // A 2 x 1 bitmap, 8 bits per pixel, palette {blue, red}, pixels 1, 0.
    std::string b = "BM";
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b += static_cast<char>(v >> (8 * i));
    };
    auto put16 = [&](std::uint16_t v) {
        b += static_cast<char>(v);
        b += static_cast<char>(v >> 8);
    };
    put32(14 + 40 + 8 + 4);
    put32(0);
    put32(14 + 40 + 8);
    put32(40);
    put32(2);
    put32(1);
    put16(1);
    put16(8);
    put32(0);
    put32(4);
    put32(0);
    put32(0);
    put32(2);
    put32(0);
    b += std::string("\xFF\x00\x00\x00\x00\x00\xFF\x00", 8);
    b += std::string("\x01\x00\x00\x00", 4);
    RasterImage image = DecodeBitmap(b);
    EXPECT_EQ(image.PixelColor(0, 0), clRed);
    EXPECT_EQ(image.PixelColor(1, 0), clBlue);
}

TEST(Pictures, JpegRoundTripKeepsColours)
{
    RasterImage image = Quadrants();
    std::string bytes = EncodeJpeg(image, 95);
    EXPECT_EQ(DetectPictureFormat(bytes), PictureFormat::Jpeg);
    RasterImage back = DecodePicture(bytes);
    ASSERT_EQ(back.Width(), 16);
    ASSERT_EQ(back.Height(), 8);
    TColor c = back.PixelColor(2, 1);
    EXPECT_GT(RedOf(c), 200);
    EXPECT_LT(GreenOf(c), 60);
}

// A CMYK JPEG file as print programs write it (the Adobe marker, the four values inverted): cyan on the
// left half, white on the right.
std::string CmykJpeg()
{
    jpeg_compress_struct info {};
    jpeg_error_mgr error {};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 8;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(16 * 4, 255); // inverted: no ink
    for (int x = 0; x < 8; ++x)
        row[static_cast<std::size_t>(4 * x)] = 0; // full cyan
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = { row.data() };
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

TEST(Pictures, CmykJpegFilesAreReadAsRgb)
{
    RasterImage image = DecodePicture(CmykJpeg());
    TColor cyan = image.PixelColor(2, 4), white = image.PixelColor(13, 4);
    EXPECT_LT(RedOf(cyan), 30);
    EXPECT_GT(GreenOf(cyan), 225);
    EXPECT_GT(BlueOf(cyan), 225);
    EXPECT_GT(RedOf(white) + GreenOf(white) + BlueOf(white), 3 * 240);
}

// One icon image as an icon file stores it: a bitmap header stating twice the height, the colour rows
// bottom-up (24 or 32 bits a pixel), then the 1-bit mask rows.
struct IconImage
{
    int Size = 2, Bits = 24;
    std::function<std::uint32_t(int x, int y)> Argb;
    std::function<bool(int x, int y)> Masked = [](int, int) { return false; };
};

std::string IconFile(const std::vector<IconImage>& images)
{
    std::vector<std::string> dibs;
    for (const IconImage& image : images) {
        std::string dib;
        AppendLE(dib, 40, 4);
        AppendLE(dib, static_cast<std::uint32_t>(image.Size), 4);
        AppendLE(dib, static_cast<std::uint32_t>(2 * image.Size), 4);
        AppendLE(dib, 1, 2);
        AppendLE(dib, static_cast<std::uint32_t>(image.Bits), 2);
        dib.append(24, '\0');
        for (int y = image.Size - 1; y >= 0; --y) {
            std::size_t start = dib.size();
            for (int x = 0; x < image.Size; ++x)
                AppendLE(dib, image.Argb(x, y), image.Bits / 8);
            dib.append((4 - (dib.size() - start) % 4) % 4, '\0');
        }
        for (int y = image.Size - 1; y >= 0; --y) {
            std::uint32_t row = 0;
            for (int x = 0; x < image.Size; ++x)
                row |= image.Masked(x, y) ? 0x80u >> x : 0;
            AppendLE(dib, row, 4);
        }
        dibs.push_back(dib);
    }
    std::string file;
    AppendLE(file, 0, 2);
    AppendLE(file, 1, 2);
    AppendLE(file, static_cast<std::uint32_t>(images.size()), 2);
    std::size_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        AppendLE(file, static_cast<std::uint32_t>(images[i].Size), 1);
        AppendLE(file, static_cast<std::uint32_t>(images[i].Size), 1);
        AppendLE(file, 0, 2);
        AppendLE(file, 1, 2);
        AppendLE(file, static_cast<std::uint32_t>(images[i].Bits), 2);
        AppendLE(file, static_cast<std::uint32_t>(dibs[i].size()), 4);
        AppendLE(file, static_cast<std::uint32_t>(offset), 4);
        offset += dibs[i].size();
    }
    for (const std::string& dib : dibs)
        file += dib;
    return file;
}

TEST(Pictures, IconsShowTheImageNearestTheIconSizeWithItsTransparency)
{
    IconImage masked { 2, 24, [](int x, int) { return x == 0 ? 0xFF0000u : 0x0000FFu; },
        [](int x, int y) { return x == 1 && y == 1; } };
    std::string single = IconFile({ masked });
    EXPECT_EQ(DetectPictureFormat(single), PictureFormat::Icon);
    RasterImage image = DecodePicture(single);
    ASSERT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.Pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(1, 1) >> 24, 0u) << "masked out";

    IconImage alpha { 4, 32, [](int x, int y) { return (x + y == 0 ? 0x80u : 0xFFu) << 24 | 0x00FF00u; } };
    IconImage large { 48, 24, [](int, int) { return 0xFFFFFFu; } };
    RasterImage nearest = DecodeIcon(IconFile({ masked, large, alpha }));
    ASSERT_EQ(nearest.Width(), 48) << "48 is nearer 32 than 4 and 2";
    nearest = DecodeIcon(IconFile({ masked, alpha }));
    ASSERT_EQ(nearest.Width(), 4);
    EXPECT_EQ(nearest.Pixel(0, 0), 0x8000FF00u) << "a 32-bit image's own alpha";
    EXPECT_EQ(nearest.Pixel(3, 3), 0xFF00FF00u);

    std::string cut = single.substr(0, single.size() - 30);
    EXPECT_THROW(DecodePicture(cut), EConvertError);
    std::string png = single.substr(0, 22) + "\x89PNG\r\n\x1A\n" + std::string(40, '\0');
    png[14] = 48; // the image's length
    try {
        DecodePicture(png);
        ADD_FAILURE() << "a PNG icon image decoded";
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("PNG"), std::string::npos) << e.what();
    }
}

// Bitmaps of other programs (ImageMagick) in the forms beyond plain rows: run-length compressed 8-bit,
// 16-bit with 5-6-5 and 5-5-5 masks, 32-bit with masks in a long header.
TEST(Pictures, CompressedAndMaskedBitmapsOfAnotherProgramAreRead)
{
    for (const char* name : { "quadrants-rle8.bmp", "quadrants-565.bmp", "quadrants-555.bmp", "quadrants-argb.bmp" }) {
        RasterImage image = DecodePicture(ReadWholeFile(std::string(QBX_TEST_DATA "/pictures/") + name));
        ASSERT_EQ(image.Width(), 16) << name;
        EXPECT_EQ(image.PixelColor(2, 1), clRed) << name;
        EXPECT_EQ(image.PixelColor(2, 5), clLime) << name;
        EXPECT_EQ(image.PixelColor(12, 1), clBlue) << name;
        EXPECT_EQ(image.PixelColor(12, 5), clWhite) << name;
    }
}

// A 6 x 3 4-bit run-length bitmap, palette {black, red, blue}: row 0 (the bottom) a run of five red,
// blue pixels, the end of the row; row 1 a move right by 2, then three literal pixels (red, blue,
// red: an odd count, padded to a 16-bit boundary); the end of the picture leaves row 2 black.
TEST(Pictures, FourBitRunLengthsAreRead)
{
    std::string b = "BM";
    std::string codes = std::string("\x05\x11\x01\x20\x00\x00", 6) + std::string("\x00\x02\x02\x00", 4)
        + std::string("\x00\x03\x12\x10\x00\x00\x00\x01", 8);
    AppendLE(b, static_cast<std::uint32_t>(14 + 40 + 12 + codes.size()), 4);
    AppendLE(b, 0, 4);
    AppendLE(b, 14 + 40 + 12, 4);
    for (std::uint32_t v : { 40u, 6u, 3u })
        AppendLE(b, v, 4);
    AppendLE(b, 1, 2);
    AppendLE(b, 4, 2);
    for (std::uint32_t v : { 2u, static_cast<std::uint32_t>(codes.size()), 0u, 0u, 3u, 0u })
        AppendLE(b, v, 4);
    b += std::string("\0\0\0\0\0\0\xFF\0\xFF\0\0\0", 12) + codes;
    RasterImage image = DecodeBitmap(b);
    std::string rows;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            rows += image.PixelColor(x, y) == clRed ? 'r' : image.PixelColor(x, y) == clBlue ? 'b' : '.';
    EXPECT_EQ(rows,
        "......"
        "..rbr."
        "rrrrrb");
    EXPECT_THROW(DecodeBitmap(b.substr(0, b.size() - 8)), EConvertError) << "cut inside the codes";
}

// Icons written by another program (ImageMagick): a 1-bit palette with its mask, and a 32-bit image
// whose alpha leaves the corners clear.
TEST(Pictures, IconFilesOfAnotherProgramAreRead)
{
    RasterImage twoColours = DecodePicture(ReadWholeFile(QBX_TEST_DATA "/pictures/two-colours.ico"));
    ASSERT_EQ(twoColours.Width(), 32);
    EXPECT_EQ(twoColours.PixelColor(4, 16), clBlue);
    EXPECT_EQ(twoColours.PixelColor(28, 16), clWhite);
    EXPECT_EQ(twoColours.Pixel(28, 16) >> 24, 0xFFu);

    RasterImage alpha = DecodePicture(ReadWholeFile(QBX_TEST_DATA "/pictures/alpha.ico"));
    ASSERT_EQ(alpha.Width(), 16);
    EXPECT_EQ(alpha.Pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(alpha.Pixel(8, 8), 0xFFFF0000u);
}

TEST(Pictures, ContentIsRecognisedInOrderAndMetafilesAreMeasured)
{
    std::string placeable;
    AppendLE(placeable, 0x9AC6CDD7, 4);
    AppendLE(placeable, 0, 2);
    for (std::uint32_t v : { 0xFFF6u, 0u, 1430u, 720u }) // bounds -10, 0, 1430, 720 at 1440 units an inch
        AppendLE(placeable, v, 2);
    AppendLE(placeable, 1440, 2);
    placeable.append(6, '\0');
    std::string enhanced;
    AppendLE(enhanced, 1, 4);
    AppendLE(enhanced, 100, 4);
    enhanced.append(16, '\0');
    for (std::uint32_t v : { 0u, 0u, 5080u, 2540u }) // frame 50.8 x 25.4 mm
        AppendLE(enhanced, v, 4);
    enhanced += " EMF";
    enhanced.append(56, '\0');

    struct Case
    {
        std::string Bytes;
        PictureFormat Format;
    } cases[] = {
        { "BM" + std::string(12, '\0'), PictureFormat::Bitmap },
        { "BM" + std::string(11, '\0'), PictureFormat::Icon }, // too short for a bitmap; its second word is 0
        { "\xFF\xD8", PictureFormat::Jpeg },
        { placeable, PictureFormat::Metafile },
        { placeable.substr(0, 21), PictureFormat::Unknown },
        { enhanced, PictureFormat::EnhancedMetafile },
        { enhanced.substr(0, 99), PictureFormat::Icon }, // too short for the signature; its second word is 0
        { std::string("\0\0\2\0\1\0", 6), PictureFormat::Unknown }, // a cursor
        { std::string("\0\0\1\0\1", 5), PictureFormat::Unknown },
        { "GIF89a", PictureFormat::Unknown },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectPictureFormat(c.Bytes), c.Format) << c.Bytes.size() << " bytes";

    EXPECT_EQ(PictureSize(placeable), (TPoint { 96, 48 }));
    EXPECT_EQ(PictureSize(enhanced), (TPoint { 192, 96 }));
    EXPECT_EQ(PictureSize(EncodeBitmap(Quadrants())), (TPoint { 16, 8 }));
    EXPECT_THROW(DecodePicture(placeable), EConvertError) << "a metafile is a drawing, not pixels";
    EXPECT_STREQ(PictureClassName(PictureFormat::Icon), "TIcon");
    EXPECT_STREQ(PictureClassName(PictureFormat::EnhancedMetafile), "TMetafile");
}

TEST(Pictures, BadDataFailsCleanly)
{
    std::string jpeg = EncodeJpeg(Quadrants());
    for (std::string bad :
        { std::string("BM"), std::string("BM") + std::string(60, '\0'), jpeg.substr(0, 40), std::string("GIF89a") }) {
        EXPECT_THROW(DecodePicture(bad), EConvertError);
    }
    std::string huge = EncodeBitmap(Quadrants());
    huge[18] = '\xFF'; // width far beyond the pixel data
    huge[19] = '\x7F';
    EXPECT_THROW(DecodeBitmap(huge), EConvertError);
    // Tiny data claiming a vast picture (8192 x 4096): run-length codes that end at once, and a JPEG
    // image cut after its header.
    std::string vast = EncodeBitmap(Quadrants()).substr(0, 54) + std::string(8, '\0') + std::string("\0\1", 2);
    vast.replace(18, 8, std::string("\0\x20\0\0\0\x10\0\0", 8));
    vast[28] = 8;
    vast[30] = 1;
    vast[46] = 2;
    vast.replace(10, 4, std::string("\x3E\0\0\0", 4));
    std::string vastJpeg = EncodeJpeg(Quadrants());
    std::size_t frame = vastJpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    vastJpeg.replace(frame + 5, 4, std::string("\x10\0\x20\0", 4)); // height 4096, width 8192
    for (const std::string& bytes : { vast, vastJpeg }) {
        try {
            DecodePicture(bytes);
            ADD_FAILURE() << "a vast picture of few bytes was decoded";
        } catch (const EConvertError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("8192 x 4096 pixels in"), std::string::npos) << message;
        }
    }
    std::string lowest = EncodeBitmap(Quadrants());
    lowest.replace(22, 4, std::string("\0\0\0\x80", 4)); // the lowest height: top-down rows beyond any size
    EXPECT_THROW(DecodeBitmap(lowest), EConvertError);
}

} // namespace
} // namespace qbx
