// Barcodes in a report: bound to a data field, prepared, saved as a prepared report, read back, drawn
// to a PNG (left in the test output for a person to look at) and read by the zxing-cpp decoder.
#include "OutputFolder.h"
#include "barcode/TqbxBarCodeView.h"
#include "cli/RunInputs.h"
#include "engine/TqbxPreviewPages.h"
#include "export/PageExportFilter.h"
#include "platform/Pictures.h"
#include "platform/qt/QtCanvas.h"
#include "report/ClassRegistry.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"

#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <filesystem>

#include <QImage>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// What the decoder reads in each barcode object's area of the page picture (with a quiet zone).
std::vector<std::string> Decode(TqbxPreviewPages& pages, const std::string& png, long double scale)
{
    // The exported PNG is read back from disk and converted to 8-bit gray, so each pixel is one
    // byte, which is what the Lum format handed to zxing below expects.
    QImage page = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_Grayscale8);
    std::vector<std::string> texts;
    // Only page 0 is searched, which covers the whole report because the test asserts it prepared
    // to exactly one page; objects that are not barcode views are skipped.
    for (TqbxComponent* c : pages.GetPage(0)->AllObjects()) {
        if (!dynamic_cast<TqbxBarCodeView*>(c))
            continue;
        // SheetRect gives the object's area in the picture's pixels at `scale`; 40 extra pixels on
        // each side (80 added to width and height) keep a quiet zone around the bars for the
        // decoder.
        TRect r = pages.SheetRect(0, *c, scale);
        QImage area = page.copy(r.Left - 40, r.Top - 40, r.Width() + 80, r.Height() + 80);
        // The row stride comes from bytesPerLine because QImage may pad each row beyond its width
        // in bytes.
        ZXing::ImageView pixels(area.constBits(), area.width(), area.height(), ZXing::ImageFormat::Lum,
            static_cast<int>(area.bytesPerLine()));
        ZXing::DecodeHints hints;
        hints.setTryHarder(true);
        texts.push_back(ZXing::ReadBarcode(pixels, hints).text());
    }
    // Sorting makes the result independent of the order of objects on the page, so it can be
    // compared with the sorted expected list.
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST(BarcodeReport, BarcodesBoundToAFieldSurviveThePreparedReportAndScan)
{
    RegisterStandardClasses();
    std::string folder = test::OutputFolder("barcode");
    {
        TqbxReport report;
        report.LoadFromFile(QBX_TEST_DATA "/templates-run/barcodes.qb3", true);
        cli::AttachCsvData(report, { { "Products", QBX_TEST_DATA "/templates-run/products.csv" } });
        ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
        report.PreviewPages().SaveToFile(folder + "/barcodes.qp3");
    }
    TqbxReport reader;
    reader.PreviewPages().LoadFromFile(folder + "/barcodes.qp3", true);
    ASSERT_EQ(reader.PreviewPages().PageCount(), 1);
    std::string png = folder + "/barcodes.png";
    // The 200 here and the 200 / 96 scale passed to Decode below must agree, or the object
    // rectangles will not line up with the picture's pixels.
    ExportSettings settings { png, "", 200, false, "", 0 };
    auto filter = CreateExportFilter(reader.PreviewPages(), settings);
    ASSERT_TRUE(reader.PreviewPages().Export(*filter));
    std::vector<std::string> expected
        = { "4006381333931", "5901234123457", "96385074", "9780201379624", "QBX-39W", "qbx labels" };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Decode(reader.PreviewPages(), png, 200.0L / 96), expected) << "see " << png;
}

TEST(BarcodeReport, TextTheSymbologyCannotEncodeShowsTheMessageAndIsRecorded)
{
    RegisterStandardClasses();
    TqbxReport report;
    report.LoadFromFile(QBX_TEST_DATA "/templates-run/barcodes.qb3", true);
    auto* ean = dynamic_cast<TqbxBarCodeView*>(report.FindObject("Ean"));
    ASSERT_NE(ean, nullptr);
    // Unbinding the view from any data set and field leaves the literal Text below as what GetData
    // works from.
    ean->SetDataSetName("");
    ean->DataField.clear();
    // Letters cannot go into an EAN symbol, so GetData records the error in report.Errors under
    // the object's name.
    ean->Text = "12345ABC";
    ean->GetData();
    EXPECT_NE(report.Errors.Text().find("Ean: Barcode must be numeric"), std::string::npos) << report.Errors.Text();

    QtCanvas canvas(400, 200);
    // The offsets move the view's top-left corner to (10, 10) on the canvas at scale 1.
    ean->Draw(canvas, 1, 1, 10 - ean->AbsLeft(), 10 - ean->AbsTop());
    // The view keeps the width of a drawn symbol, 95 modules at 2 pixels each, instead of the
    // message's width.
    EXPECT_EQ(ean->Width(), 2 * 95) << "the size of the fallback text's symbol";
    canvas.Image()->save(QString::fromStdString(std::string(QBX_TEST_OUTPUT) + "/barcode/error.png"));
    RasterImage pixels = canvas.Snapshot();
    // A pixel counts as red when its red channel is above 160 and green and blue are below 100;
    // more than 20 such pixels show the message was drawn in red.
    int red = 0;
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x)
            red += qRed(pixels.Pixel(x, y)) > 160 && qGreen(pixels.Pixel(x, y)) < 100
                && qBlue(pixels.Pixel(x, y)) < 100;
    EXPECT_GT(red, 20) << "the message in red";
}

} // namespace
} // namespace qbx
