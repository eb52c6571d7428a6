// Recorded vector pictures play back stretched into another canvas.
#include "platform/Metafile.h"

#include "base/Exceptions.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "platform/fake/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace qbx {
namespace {

TEST(Metafile, PlaybackStretchesCoordinatesPensAndText)
{
    fake::RecordingCanvas measuring;
    MetafileCanvas recorder({ 100, 50 }, measuring);
    recorder.Pen.Width = 2;
    recorder.Brush = { clRed, bsSolid };
    recorder.Rectangle({ 10, 10, 50, 30 });
    recorder.MoveTo(0, 0);
    recorder.LineTo(100, 50);
    recorder.Font.Height = -10;
    recorder.TextOut(5, 5, u"ab");

    fake::RecordingCanvas target;
    target.Brush = { clWhite, bsSolid };
    target.DrawMetafile({ 100, 100, 300, 200 }, recorder.Picture());
    EXPECT_EQ(target.Log(),
        (std::vector<std::string> {
            "SaveClip",
            "IntersectClip 100,100,300,200",
            "Rectangle 120,120,200,160 pen=000000/4/0 brush=0000FF/0",
            "Line 100,100 300,200 pen=000000/4/0",
            "TextOut 110,110 \"ab\" font=Arial/-20/0/000000",
            "RestoreClip",
        }));
    // The recorded advances (5 and 5 in the test font at height 10) are scaled, not measured again.
    EXPECT_EQ(target.Commands()[4].Advances, (std::vector<int> { 10, 10 }));
    EXPECT_EQ(target.Brush.Color, clWhite);
}

// A placeable Windows metafile (tests/data/pictures/make_shapes_wmf.py) of 2000 x 1000 units at 1000 an
// inch: a window set on it, pens, brushes and a font made, selected and deleted, a rectangle, an
// ellipse with a clear brush, a triangle, "Hi" on its baseline, a line.
TEST(Metafile, WindowsMetafilesPlayTheirRecords)
{
    std::string bytes = ReadWholeFile(QBX_TEST_DATA "/pictures/shapes.wmf");
    Metafile picture = ReadWindowsMetafile(bytes);
    EXPECT_EQ(picture.Size.Width, 192 * 8);
    EXPECT_EQ(picture.Size.Height, 96 * 8);
    fake::RecordingCanvas target;
    picture.PlayOn(target, { 0, 0, 192, 96 });
    std::vector<std::string> log = target.Log();
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[2], "Rectangle 10,10,86,86 pen=0000FF/2/0 brush=FF0000/0");
    EXPECT_EQ(log[3], "Ellipse 106,10,182,86 pen=0000FF/2/0 brush=000000/1");
    EXPECT_EQ(log[4], "Polygon 144,19 173,77 115,77 pen=0000FF/2/0 brush=00A000/0");
    // Baseline at 980 units (94 pixels): the test font's ascent at height 19 is 15.
    EXPECT_EQ(log[5], "TextOut 12,79 \"Hi\" font=Arial/-19/1/000000");
    EXPECT_EQ(log[6], "Line 96,91 182,91 pen=0000FF/2/0");
}

// The second fixture: a rounded rectangle, a quarter pie, two triangles in one record, centred text
// (Western code page) clipped to a rectangle inside saved and restored clipping, a stretched bitmap.
TEST(Metafile, WindowsMetafileFiguresTextAndBitmaps)
{
    Metafile picture = ReadWindowsMetafile(ReadWholeFile(QBX_TEST_DATA "/pictures/more-records.wmf"));
    fake::RecordingCanvas target;
    picture.PlayOn(target, { 0, 0, 192, 96 });
    std::vector<std::string> log = target.Log();
    ASSERT_EQ(log.size(), 12u);
    EXPECT_EQ(log[2], "RoundRect 0,0,58,38 19,19 pen=000000/0/0 brush=00FFFF/0");
    // From the start ray (3 o'clock) counter-clockwise to the end ray (12 o'clock), then the centre.
    EXPECT_EQ(log[3].rfind("Polygon 96,19 96,18 ", 0), 0u) << log[3];
    EXPECT_NE(log[3].find(" 77,0 77,19 pen=000000/0/0 brush=00FFFF/0"), std::string::npos) << log[3];
    EXPECT_EQ(log[4], "Polygon 0,48 10,48 5,58 pen=000000/0/0 brush=00FFFF/0");
    EXPECT_EQ(log[5], "Polygon 19,48 29,48 24,58 pen=000000/0/0 brush=00FFFF/0");
    EXPECT_EQ(log[7], "IntersectClip 0,48,96,96");
    // Centred on 48: the test font's 30 pixels of "Zo€" (0x80 in the Western code page is the euro).
    EXPECT_EQ(log[8], "TextOut 33,86 \"Zo€\" font=Arial/-19/0/000000");
    EXPECT_EQ(target.Commands()[8].Clip, (TRect { 0, 67, 96, 96 })) << "the text's own clip rectangle";
    EXPECT_EQ(log[9], "RestoreClip");
    EXPECT_EQ(log[10], "Image 144,77,182,96 2x1");
    EXPECT_EQ(target.Commands()[10].Picture->PixelColor(0, 0), clBlue);
}

TEST(Metafile, WindowsMetafileRecordsThatAreNotDrawnAreNamed)
{
    std::string bytes = ReadWholeFile(QBX_TEST_DATA "/pictures/shapes.wmf");
    // After the headers: a flood fill (5 words: size, function 0x0419, two words of parameters), the end.
    std::string floodFill
        = bytes.substr(0, 40) + std::string("\x05\0\0\0\x19\x04\0\0\0\0", 10) + std::string("\x03\0\0\0\0\0", 6);
    try {
        ReadWindowsMetafile(floodFill);
        ADD_FAILURE() << "a flood fill was left out silently";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Invalid Windows metafile: record 0x0419 is not drawn");
    }
    EXPECT_THROW(ReadWindowsMetafile(bytes.substr(0, bytes.size() - 10)), EConvertError) << "cut inside a record";
    EXPECT_THROW(ReadWindowsMetafile(bytes.substr(0, 30)), EConvertError);
}

} // namespace
} // namespace qbx
