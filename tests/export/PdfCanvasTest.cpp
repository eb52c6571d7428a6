// The PDF canvas against the screen canvas: the same drawing calls on both, the PDF rendered by
// poppler, and the two pictures compared pixel by pixel.
#include "OutputFolder.h"
#include "RunProgram.h"
#include "base/Colors.h"
#include "base/Exceptions.h"
#include "export/PdfDocument.h"
#include "export/PdfFile.h"
#include "platform/Pictures.h"
#include "platform/qt/QtCanvas.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

namespace qbx {
namespace {

constexpr int kSide = 240; // pixels at 96 dpi: a page of 180 x 180 points
constexpr double kSideMm = 180 / 72.0 * 25.4;

// Every kind of drawing call: fills, outlines, hatches, shapes, lines wide, dashed and slanted, text
// plain, clipped, rotated and underlined, nested clips, and a picture with a transparent part.
void DrawSample(Canvas& c)
{
    c.Brush = { clBlue, bsSolid };
    c.FillRect({ 5, 5, 60, 40 });
    c.Pen = { clRed, 3, psSolid };
    c.Brush = { clYellow, bsSolid };
    c.Rectangle({ 70, 5, 130, 40 });
    c.Pen = { clBlack, 1, psSolid };
    c.RoundRect({ 135, 5, 195, 40 }, 20, 20);
    c.Brush = { clGreen, bsSolid };
    c.Ellipse({ 5, 45, 60, 85 });
    c.Brush = { clNavy, bsSolid };
    TPoint triangle[] = { { 70, 85 }, { 100, 45 }, { 130, 85 } };
    c.Polygon(triangle);
    c.Brush = { clMaroon, bsCross };
    c.FillRect({ 135, 45, 195, 85 });
    c.Pen = { clPurple, 4, psSolid };
    c.MoveTo(5, 95);
    c.LineTo(60, 120);
    c.Pen = { clBlack, 1, psDash };
    c.MoveTo(70, 100);
    c.LineTo(195, 100);

    c.Font = { "Liberation Sans", -16, fsBold, 0, clBlack };
    c.TextOut(5, 125, u"Quartz 42");
    c.Font.Style = fsUnderline;
    c.TextOut(100, 125, u"under");
    TTextOutOptions clipped;
    clipped.Clip = TRect { 5, 150, 45, 170 };
    c.Font.Style = 0;
    c.TextOut(5, 150, u"clipped text", clipped);
    c.Font.Escapement = 900;
    c.TextOut(175, 195, u"Up");
    c.Font.Escapement = 0;
    // A family with a regular face only: bold and italic are made up by the toolkit, and by the PDF.
    c.Font = { "DejaVu Math TeX Gyre", -16, fsBold | fsItalic, 0, clBlack };
    c.TextOut(5, 175, u"Made up");
    // Faces with PostScript outlines, as OpenType (subset as they are) or as Type 1 files (whose
    // tables the toolkit cannot give: drawn from their outlines).
    c.Font = { "C059", -16, 0, 0, clBlack };
    c.TextOut(5, 200, u"Outline one");
    c.Font = { "Nimbus Sans", -16, 0, 0, clBlack };
    c.TextOut(5, 220, u"Outline two");

    c.SaveClip();
    c.IntersectClip({ 60, 150, 120, 195 });
    c.IntersectClip({ 80, 140, 160, 180 });
    c.Brush = { clTeal, bsSolid };
    c.FillRect({ 0, 0, kSide, kSide });
    c.RestoreClip();

    RasterImage picture(20, 20, 0xFFFF0000);
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            picture.SetPixel(x, y, 0x00000000); // the right half shows what lies below
    c.Brush = { clBlack, bsSolid };
    c.FillRect({ 130, 150, 170, 160 });
    c.DrawImage({ 130, 140, 170, 180 }, picture);
}

TEST(PdfFile, NumbersAreShortAndExact)
{
    const std::pair<double, const char*> cases[] = { { 0, "0" }, { -0.0, "0" }, { 12, "12" }, { 0.5, "0.5" },
        { -0.12, "-0.12" }, { 0.12, "0.12" }, { 841.8898, "841.89" }, { 2.0004, "2" }, { -3.0006, "-3.001" },
        { 1e300, "1000000000" }, { std::nan(""), "0" } };
    for (const auto& [value, text] : cases) {
        std::string out;
        AppendNumber(out, value);
        EXPECT_EQ(out, text) << value;
    }
}

// A full disk stops the writing at the first write that fails, and the error says why.
TEST(PdfFile, AFullDiskStopsAtOnceAndSaysWhy)
{
    PdfFile file("/dev/full");
    try {
        for (int i = 0; i < 1000; ++i)
            file.WriteObject(file.Reserve(), std::string(4096, ' '));
        ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file /dev/full: " + std::string(std::strerror(ENOSPC)));
    }
}

// Draws with `draw` on the PDF canvas and on the screen canvas, renders the PDF with poppler and expects
// the two pictures to agree.
void ExpectPopplerDrawsAsTheScreen(const std::string& name, const std::function<void(Canvas&)>& draw)
{
    std::string folder = test::OutputFolder("export");
    std::string pdf = folder + "/" + name + ".pdf", png = folder + "/" + name + ".png";
    {
        PdfDocument document(pdf, 96, false);
        draw(document.BeginPage(kSideMm, kSideMm));
        document.EndPage();
        document.Finish();
    }
    QtCanvas screen(kSide, kSide);
    draw(screen);
    ASSERT_TRUE(screen.Image()->save(QString::fromStdString(png)));
    EXPECT_NE(
        test::ProgramOutput("qpdf --check " + pdf).find("No syntax or stream encoding errors"), std::string::npos);
    ASSERT_EQ(
        test::ProgramOutput("pdftoppm -r 96 -png -singlefile " + pdf + " " + folder + "/" + name + "-poppler"), "");

    QImage ours = screen.Image()->convertToFormat(QImage::Format_RGB32);
    QImage theirs
        = QImage(QString::fromStdString(folder + "/" + name + "-poppler.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(ours.size(), theirs.size());
    // A pixel agrees when the other picture has a pixel of nearly its colour within one pixel of it:
    // edges of glyphs and curves are rasterised by two engines and may move by a pixel.
    auto close = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 72 && std::abs(qGreen(a) - qGreen(b)) < 72
            && std::abs(qBlue(a) - qBlue(b)) < 72;
    };
    auto near = [&](const QImage& image, int x, int y, QRgb colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.valid(x + dx, y + dy) && close(image.pixel(x + dx, y + dy), colour))
                    return true;
        return false;
    };
    int differing = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            differing += !near(theirs, x, y, ours.pixel(x, y)) || !near(ours, x, y, theirs.pixel(x, y));
    EXPECT_LT(differing, kSide * kSide / 100)
        << differing << " pixels differ; see " << folder << "/" << name << "*.png";
}

TEST(PdfCanvas, PopplerDrawsWhatTheScreenCanvasDraws)
{
    ExpectPopplerDrawsAsTheScreen("canvas", DrawSample);
}

// A text shown again is written from the glyph array kept for it (from its third showing on): it must
// still stand where it is drawn, plain, made-up bold (stroked as well) or right to left.
TEST(PdfCanvas, TextsShownAgainStandWhereTheyAreDrawn)
{
    ExpectPopplerDrawsAsTheScreen("again", [](Canvas& c) {
        for (int i = 0; i < 4; ++i) {
            c.Font = { "Liberation Sans", -16, 0, 0, clBlack };
            c.TextOut(5 + 25 * i, 5 + 25 * i, u"Again 42");
            c.Font = { "DejaVu Math TeX Gyre", -16, fsBold, 0, clNavy };
            c.TextOut(120 - 20 * i, 110 + 30 * i, u"Bold too");
            TTextOutOptions rtl;
            rtl.RightToLeft = true;
            c.Font = { "Liberation Sans", -16, 0, 0, clMaroon };
            c.TextOut(235, 5 + 25 * i, u"\u05E9\u05DC\u05D5\u05DD", rtl);
        }
    });
}

// Lines of other scripts, in the font asked for, drawn alike on both canvases; the texts that read
// back from the PDF, in the order they were written.
TEST(PdfCanvas, OtherScriptsDrawAsTheScreenAndReadBackAsWritten)
{
    struct Row
    {
        const char* name;
        const char* font;
        std::u16string lines[2];
        std::vector<std::string> readBack;
    } rows[] = {
        // Chinese, Japanese, Korean and Devanagari come from the fallback fonts that have them; a
        // Devanagari word is shaped whole (a conjunct, a vowel sign) and reads back as it was written.
        { "fallback", "Liberation Sans",
            { u"Namaste \u0928\u092E\u0938\u094D\u0924\u0947 \u0939\u093F\u0928\u094D\u0926\u0940",
                u"\u4F60\u597D \u65E5\u672C\u8A9E \uD55C\uAD6D\uC5B4 ok" },
            { "Namaste \u0928\u092E\u0938\u094D\u0924\u0947 \u0939\u093F\u0928\u094D\u0926\u0940",
                "\u4F60\u597D \u65E5\u672C\u8A9E \uD55C\uAD6D\uC5B4 ok" } },
        // Marks laid out on the letter before them (an accent written apart, Thai vowels and tone marks)
        // read back as written too.
        { "marks", "Liberation Sans",
            { u"cafe\u0301 o\u0323\u0302", u"\u0E17\u0E35\u0E48\u0E19\u0E35\u0E48 \u0E19\u0E49\u0E33" },
            { "cafe\u0301 o\u0323\u0302", "\u0E17\u0E35\u0E48\u0E19\u0E35\u0E48 \u0E19\u0E49\u0E33" } },
        // Hebrew points and Arabic vowel signs are drawn on their letters; the words read back whole,
        // without them (readers would put them before their letters or on lines of their own).
        { "rtl-marks", "DejaVu Sans",
            { u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",
                u"\u0628\u0650\u0633\u0652\u0645\u0650 \u0627\u0644\u0644\u0651\u064E\u0647\u0650" },
            { "\u05E9\u05DC\u05D5\u05DD", "\u0628\u0633\u0645 \u0627\u0644\u0644\u0647" } },
        // Hebrew and Arabic stand right to left, the Arabic letters joined.
        { "rtl", "DejaVu Sans",
            { u"1. \u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
                u"2. \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645" },
            { "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
                "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectPopplerDrawsAsTheScreen(row.name, [&](Canvas& c) {
            c.Font = { row.font, -16, 0, 0, clBlack };
            c.TextOut(5, 5, row.lines[0]);
            c.TextOut(5, 45, row.lines[1]);
        });
        std::string text = test::ProgramOutput("pdftotext " + test::OutputFolder("export") + "/" + row.name + ".pdf -");
        for (const std::string& words : row.readBack)
            EXPECT_NE(text.find(words), std::string::npos) << words << " in " << text;
    }
}

} // namespace
} // namespace qbx
