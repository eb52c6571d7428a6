// Barcodes as a scanner sees them: drawn by the barcode view on the Qt canvas and read back by the
// zxing-cpp decoder, at two resolutions and two angles.
#include "barcode/TqbxBarCodeView.h"
#include "platform/Pictures.h"
#include "platform/qt/QtCanvas.h"

#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// One symbology case: the text and checksum flag given to the view, the single format the decoder
// is limited to, and the exact text it must return, with any computed check character included.
struct ScanRow
{
    TqbxBarcodeType type;
    const char* text;
    bool checksum;
    ZXing::BarcodeFormat format;
    const char* decoded;
};

// The view drawn alone on white, with a quiet zone of 20 modules around it; what zxing reads.
std::string Scan(const ScanRow& row, int dpi, int rotation, std::string& failure)
{
    TqbxBarCodeView view;
    view.BarType = row.type;
    view.Text = row.text;
    view.CalcCheckSum = row.checksum;
    view.Rotation = rotation;
    // At 96 dpi the symbol is doubled so each module is wider than one pixel; at 300 dpi it is
    // drawn at its own size.
    view.Zoom = dpi < 200 ? 2 : 1;
    // These bounds are only a start: drawing resizes the view to its symbol.
    view.SetBounds(40, 40, 100, 80);
    long double scale = dpi / 96.0L;
    // The first draw on a small probe canvas only sizes the view; the real canvas is then the view
    // plus 80 units, scaled, which leaves a 40-unit margin on each side because the view sits at
    // (40, 40). At 300 dpi the scale is 3.125, so a 100-unit view needs 562 pixels.
    QtCanvas probe(10, 10, dpi);
    view.Draw(probe, scale, scale, 0, 0); // sizes the view from the symbol
    int width = static_cast<int>((view.Width() + 80) * scale), height = static_cast<int>((view.Height() + 80) * scale);
    QtCanvas canvas(width, height, dpi);
    view.Draw(canvas, scale, scale, 0, 0);
    const QImage& image = *canvas.Image();
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView pixels(
        gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(row.format);
    hints.setTryHarder(true);
    ZXing::Result result = ZXing::ReadBarcode(pixels, hints);
    if (!result.isValid()) {
        // On a failed read the picture is saved under /tmp, named by type number, dpi and
        // rotation, the path goes back through `failure` for the test message, and empty text is
        // returned so the comparison fails.
        failure = QString("/tmp/qbx-scan-%1-%2-%3.png").arg(int(row.type)).arg(dpi).arg(rotation).toStdString();
        image.save(QString::fromStdString(failure));
        return {};
    }
    return result.text();
}

TEST(BarcodeScan, EverySymbologyTheDecoderKnowsReadsBackAtBothResolutionsAndAngles)
{
    using F = ZXing::BarcodeFormat;
    // The rows show the check characters being added, such as 590123412345 becoming 5901234123457,
    // and Code 128C padding an odd digit count with a leading zero, such as 1234567 becoming
    // 01234567.
    const ScanRow rows[] = {
        { bcCodeEAN13, "590123412345", true, F::EAN13, "5901234123457" },
        { bcCodeEAN13, "4006381333931", false, F::EAN13, "4006381333931" },
        { bcCodeEAN8, "1234567", true, F::EAN8, "12345670" },
        { bcCodeUPC_A, "03600029145", true, F::UPCA, "036000291452" },
        { bcCodeUPC_E0, "425261", true, F::UPCE, "04252614" },
        { bcCodeUPC_E0, "654321", true, F::UPCE, "06543217" },
        { bcCode_2_5_interleaved, "12345678", false, F::ITF, "12345678" },
        { bcCode39, "QBX-2026", false, F::Code39, "QBX-2026" },
        { bcCode39, "CODE39", true, F::Code39, "CODE39W" },
        { bcCode93, "CODE 93", false, F::Code93, "CODE 93" },
        { bcCode128B, "Hello, qbx!", false, F::Code128, "Hello, qbx!" },
        { bcCode128A, "ABC-123", false, F::Code128, "ABC-123" },
        { bcCode128C, "1234567", false, F::Code128, "01234567" },
        { bcCodeCodabar, "31117013206375", false, F::Codabar, "31117013206375" },
    };
    // Each of the 14 rows is checked at 2 resolutions and 2 angles, 56 scans in all.
    for (const ScanRow& row : rows) {
        for (int dpi : { 96, 300 }) {
            for (int rotation : { 0, 90 }) {
                std::string failure;
                EXPECT_EQ(Scan(row, dpi, rotation, failure), row.decoded)
                    << BarcodeDisplayName(row.type) << " at " << dpi << " dpi, " << rotation << " degrees " << failure;
            }
        }
    }
}

} // namespace
} // namespace qbx
