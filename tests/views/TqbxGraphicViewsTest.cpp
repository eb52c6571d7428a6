// Lines, shapes and pictures drawn on the Qt canvas.
#include "views/TqbxGraphicViews.h"

#include "base/Exceptions.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "platform/qt/QtCanvas.h"
#include "report/TqbxReport.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Every check below treats a pixel of this colour as one that nothing was drawn on.
constexpr TColor kWhite = clWhite;

TEST(LineView, StraightLinesAreMadeStraightAndKeepTheirStyle)
{
    TqbxLineView line;
    line.SetBounds(10, 20, 100, 30);
    QtCanvas canvas(140, 80);
    // Drawing flattens a line that is not diagonal. The 30-unit height drops to 0 and the line
    // becomes the top frame edge at y 20, so y 35, inside the old bounds, stays white.
    line.Draw(canvas, 1, 1, 0, 0);
    EXPECT_EQ(line.Height(), 0);
    EXPECT_EQ(line.Frame.Typ, ftTop);
    RasterImage p = canvas.Snapshot();
    EXPECT_EQ(p.PixelColor(50, 20), clBlack);
    EXPECT_EQ(p.PixelColor(50, 35), kWhite);

    TqbxLineView twin;
    twin.SetBounds(10, 20, 100, 0);
    twin.Frame.SetStyle(fsDouble);
    QtCanvas c2(140, 80);
    twin.Draw(c2, 1, 1, 0, 0);
    RasterImage q = c2.Snapshot();
    // With the double style, rows 19 and 21 are black around a white row 20, all centred on the
    // line's own y of 20.
    EXPECT_EQ(q.PixelColor(50, 19), clBlack);
    EXPECT_EQ(q.PixelColor(50, 20), kWhite);
    EXPECT_EQ(q.PixelColor(50, 21), clBlack) << "a double line is two parallel lines";
}

TEST(LineView, ArrowsPointAlongTheLine)
{
    TqbxLineView line;
    line.SetBounds(50, 10, 0, 60); // vertical, FX 50, FY 10 .. FY1 70
    line.ArrowEnd = true;
    line.ArrowSolid = true;
    line.Frame.SetColor(clRed);
    QtCanvas canvas(100, 100);
    line.Draw(canvas, 1, 1, 0, 0);
    RasterImage p = canvas.Snapshot();
    // The arrow ends at FY1 70. Column 47, three pixels left of the line, is red inside the head
    // at y 52 but white at y 72, past the tip, and column 58 lies beyond the head's width.
    EXPECT_EQ(p.PixelColor(50, 68), clRed) << "near the tip at the bottom";
    EXPECT_EQ(p.PixelColor(47, 52), clRed) << "the head widens upwards, towards the line";
    EXPECT_EQ(p.PixelColor(47, 72), kWhite);
    EXPECT_EQ(p.PixelColor(58, 60), kWhite);
}

TEST(ShapeView, FiguresAndHatches)
{
    // Each row names one pixel that must lie on the figure's outline and one that must stay white.
    struct Row
    {
        TqbxShapeKind kind;
        TPoint painted, empty;
    } rows[] = {
        { skRectangle, { 10, 30 }, { 30, 30 } },
        { skRoundRectangle, { 10, 60 }, { 10, 10 } }, // Curve 0 on 40 x 100: 10-pixel corners
        { skEllipse, { 10, 60 }, { 11, 12 } },
        { skTriangle, { 30, 10 }, { 11, 12 } },
        { skDiamond, { 30, 10 }, { 12, 12 } },
        { skDiagonal1, { 10, 109 }, { 11, 12 } },
        { skDiagonal2, { 11, 12 }, { 10, 109 } },
    };
    // Each figure gets 40 x 100 bounds at (10, 10), so x runs 10..50 and y 10..110. Point (30, 10)
    // is the top centre, where the triangle's apex and the diamond's top vertex fall. The
    // rectangle's white (30, 30) shows that the default brush leaves the inside unpainted.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        TqbxShapeView shape;
        shape.SetBounds(10, 10, 40, 100);
        shape.Shape = row.kind;
        QtCanvas canvas(70, 130);
        shape.Draw(canvas, 1, 1, 0, 0);
        RasterImage p = canvas.Snapshot();
        // skDiagonal1 reaches the bottom-left corner (10, 109) and skDiagonal2 the top-left one,
        // which is why their two points are swapped.
        EXPECT_EQ(p.PixelColor(row.painted.X, row.painted.Y), clBlack);
        EXPECT_EQ(p.PixelColor(row.empty.X, row.empty.Y), kWhite);
    }

    TqbxShapeView hatched;
    hatched.SetBounds(0, 0, 32, 32);
    hatched.BrushStyle = bsHorizontal;
    hatched.Frame.SetColor(clBlue);
    QtCanvas canvas(40, 40);
    hatched.Draw(canvas, 1, 1, 0, 0);
    RasterImage p = canvas.Snapshot();
    int blueRows = 0;
    // Rows 2 to 29 of column 16 skip the top and bottom frame lines, so any blue found there comes
    // from the horizontal hatch alone.
    for (int y = 2; y < 30; ++y)
        blueRows += p.PixelColor(16, y) == clBlue;
    EXPECT_GT(blueRows, 1);
    EXPECT_LT(blueRows, 10) << "only the hatch lines, no fill";
}

TEST(PictureView, KeepsItsAspectRatioAndCentres)
{
    RasterImage red(200, 100, 0xFFFF0000);
    TqbxPictureView picture;
    picture.SetBounds(0, 0, 100, 100);
    picture.SetPicture(EncodeBitmap(red));
    QtCanvas canvas(120, 120);
    // With the aspect ratio kept, the 200 x 100 image scales to 100 x 50 in the 100 x 100 object.
    // It fills rows 0 to 49 from the top.
    picture.Draw(canvas, 1, 1, 0, 0);
    RasterImage p = canvas.Snapshot();
    EXPECT_EQ(p.PixelColor(50, 10), clRed);
    EXPECT_EQ(p.PixelColor(50, 49), clRed);
    EXPECT_EQ(p.PixelColor(50, 60), kWhite) << "100 x 50 at the top";

    // Centring moves the 50-row image down by (100 - 50) / 2 = 25, so red spans rows 25 to 74.
    picture.Center = true;
    QtCanvas centred(120, 120);
    picture.Draw(centred, 1, 1, 0, 0);
    RasterImage q = centred.Snapshot();
    EXPECT_EQ(q.PixelColor(50, 10), kWhite);
    EXPECT_EQ(q.PixelColor(50, 30), clRed);
    EXPECT_EQ(q.PixelColor(50, 74), clRed);
    EXPECT_EQ(q.PixelColor(50, 80), kWhite);
}

TEST(PictureView, StretchedWithoutAspectRatioFillsTheObject)
{
    TqbxPictureView picture;
    picture.SetBounds(0, 0, 100, 100);
    picture.KeepAspectRatio = false;
    picture.SetPicture(EncodeJpeg(RasterImage(200, 100, 0xFF0000FF)));
    QtCanvas canvas(120, 120);
    picture.Draw(canvas, 1, 1, 0, 0);
    RasterImage p = canvas.Snapshot();
    // The colour is compared through its blue channel because JPEG compression can shift the exact
    // pixel value.
    EXPECT_GT(BlueOf(p.PixelColor(50, 95)), 200);
    EXPECT_EQ(p.PixelColor(105, 50), kWhite);

    picture.Stretched = false; // kept at its own size, clipped to the object
    QtCanvas unstretched(240, 240);
    picture.SetBounds(10, 10, 100, 100);
    picture.Draw(unstretched, 1, 1, 0, 0);
    RasterImage q = unstretched.Snapshot();
    // Unstretched, the 200-pixel-wide image starts at x 10. Pixel 100 is still inside the object,
    // while 150 lies past its right edge at 110.
    EXPECT_GT(BlueOf(q.PixelColor(100, 50)), 200);
    EXPECT_EQ(q.PixelColor(150, 50), kWhite) << "clipped at the object's right edge";
}

TEST(PictureView, RecognisesContentBehindALengthHeader)
{
    std::string jpeg = EncodeJpeg(RasterImage(4, 4, 0xFF00FF00));
    std::string header = { 1, 0, 0, 1 };
    std::uint32_t length = static_cast<std::uint32_t>(jpeg.size());
    // The length follows as four bytes, least significant first. For example, a 700-byte JPEG
    // gives 0xBC, 0x02, 0, 0.
    for (int i = 0; i < 4; ++i)
        header += static_cast<char>((length >> (8 * i)) & 0xFF);
    TqbxPictureView picture;
    EXPECT_TRUE(picture.LoadFromData(header + jpeg));
    EXPECT_EQ(DetectPictureFormat(picture.Picture()), PictureFormat::Jpeg);
    // Data that is refused also empties the picture, as the next check shows.
    EXPECT_FALSE(picture.LoadFromData("GIF89a......"));
    EXPECT_TRUE(picture.Picture().empty());
    EXPECT_THROW(picture.LoadFromFile("/nonexistent/logo.bmp"), EFileError);
    // A .gif name raises EConvertError rather than the EFileError of a missing path.
    EXPECT_THROW(picture.LoadFromFile("logo.gif"), EConvertError);

    picture.SetName("Logo");
    // Only the first 40 bytes are kept, so the data is cut short and stored without being checked
    // until Draw decodes it.
    picture.SetPicture(jpeg.substr(0, 40));
    QtCanvas canvas(20, 20);
    try {
        picture.Draw(canvas, 1, 1, 0, 0);
        ADD_FAILURE() << "a damaged picture drew";
    } catch (const EConvertError& e) {
        // rfind with position 0 is a prefix test: the message must start with the view's name
        // followed by the decoder's complaint.
        EXPECT_EQ(std::string(e.what()).rfind("Logo: Invalid JPEG image", 0), 0u) << e.what();
    }
}

TEST(PictureView, WindowsMetafilesAreSizedAndDrawnEnhancedOnesSayTheyAreNot)
{
    TqbxPictureView picture;
    picture.SetName("Chart");
    // AutoSize makes loading resize the view to the metafile's own extent, which is 192 x 96 for
    // this file.
    picture.AutoSize = true;
    picture.LoadFromFile(QBX_TEST_DATA "/pictures/shapes.wmf");
    EXPECT_EQ(picture.Width(), 192);
    EXPECT_EQ(picture.Height(), 96);
    QtCanvas canvas(192, 96);
    picture.Draw(canvas, 1, 1, 0, 0);
    RasterImage drawn = canvas.Snapshot();
    EXPECT_EQ(drawn.PixelColor(40, 40), clBlue) << "the rectangle's brush";
    EXPECT_EQ(drawn.PixelColor(144, 60), RGBColor(0, 160, 0)) << "the triangle";
    EXPECT_EQ(drawn.PixelColor(144, 14), kWhite) << "inside the ellipse, whose brush is clear";
    EXPECT_EQ(drawn.PixelColor(10, 50), clRed) << "the rectangle's 2-pixel pen";

    std::string enhanced = std::string("\1\0\0\0", 4) + std::string(36, '\0') + " EMF" + std::string(56, '\0');
    // Data of this form loads without error; only drawing it raises an EConvertError led by the
    // view's name.
    ASSERT_TRUE(picture.LoadFromData(enhanced));
    try {
        picture.Draw(canvas, 1, 1, 0, 0);
        ADD_FAILURE() << "an enhanced metafile drew";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Chart: Enhanced metafiles are not drawn", 0), 0u) << e.what();
    }
}

TEST(PictureView, FileLinkLoadsOrClearsThePicture)
{
    std::filesystem::create_directories(QBX_TEST_OUTPUT);
    std::string file = QBX_TEST_OUTPUT "/linked.bmp";
    WriteFileAtomically(file, EncodeBitmap(RasterImage(3, 2, 0xFF0000FF)));
    TqbxReport report;
    // The report's value hook answers the [Folder] expression inside FileLink.
    report.OnGetValue = [](const std::string& name, Variant& value) {
        if (name == "Folder")
            value = Variant(QBX_TEST_OUTPUT);
    };
    auto* picture = new TqbxPictureView(&report);
    picture->FileLink = "[Folder]/linked.bmp";
    // GetData expands the bracketed expression in FileLink and loads the file it names.
    picture->GetData();
    EXPECT_EQ(DecodePicture(picture->Picture()).Width(), 3);
    picture->FileLink = "[Folder]/missing.bmp";
    picture->GetData();
    EXPECT_TRUE(picture->Picture().empty()) << "a missing file clears the picture instead of failing";
    report.FileName = QBX_TEST_OUTPUT "/report.qb3";
    // A bare file name is looked up in the folder of the report's FileName, here QBX_TEST_OUTPUT.
    picture->FileLink = "linked.bmp";
    picture->GetData();
    EXPECT_FALSE(picture->Picture().empty()) << "a name without a folder is found beside the template";
}

TEST(GraphicViews, WritesAPageOfShapesForPeopleToLookAt)
{
    QtCanvas canvas(520, 160);
    int x = 10;
    for (TqbxShapeKind kind :
        { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2 }) {
        TqbxShapeView shape;
        shape.SetBounds(x, 10, 50, 50);
        shape.Shape = kind;
        shape.Color = clSkyBlue;
        // Kinds with odd values get a diagonal cross hatch and even ones a solid fill, so the
        // saved page shows both brushes.
        shape.BrushStyle = kind % 2 ? bsDiagCross : bsSolid;
        shape.Frame.SetColor(clNavy);
        shape.Frame.SetWidth(2);
        shape.Draw(canvas, 1, 1, 0, 0);
        x += 70;
    }
    TqbxLineView arrow;
    arrow.SetBounds(10, 100, 200, 40);
    // Diagonal keeps the line sloped across its 200 x 40 bounds instead of flattening it as in the
    // first test.
    arrow.Diagonal = true;
    arrow.ArrowStart = arrow.ArrowEnd = true;
    arrow.ArrowSolid = true;
    arrow.Draw(canvas, 1, 1, 0, 0);
    RasterImage gradient(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int i = 0; i < 64; ++i)
            gradient.SetPixel(i, y, 0xFF000000u | (static_cast<unsigned>(i * 4) << 16) | static_cast<unsigned>(y * 8));
    TqbxPictureView picture;
    picture.SetBounds(250, 90, 120, 60);
    picture.SetPicture(EncodeJpeg(gradient));
    picture.Frame.Typ = 15;
    picture.Draw(canvas, 1, 1, 0, 0);
    std::filesystem::create_directories(QBX_TEST_OUTPUT);
    // The saved PNG is checked only for being written; its content is there to be looked at.
    EXPECT_TRUE(canvas.Image()->save(QBX_TEST_OUTPUT "/shapes.png"));
}

} // namespace
} // namespace qbx
