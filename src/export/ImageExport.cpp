// PNG and SVG pages: the whole sheet of the page's paper, white where nothing is painted, drawn by the
// same code as the screen.
#include "export/ImageExport.h"

#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Rounding.h"
#include "base/Units.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/Files.h"
#include "platform/qt/QtCanvas.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"

#include <cmath>

#include <QBuffer>
#include <QImage>
#include <QSvgGenerator>

namespace qbx {
namespace {

constexpr long long kMaxPngPixels = 1LL << 30; // 4 GiB as the picture is drawn; A4 at 2400 dpi is half

std::string Bytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

void ImageExportFilter::OnBeginDoc()
{
    several_ = SelectedPages().size() > 1;
}

void ImageExportFilter::OnBeginPage(int index, TqbxReportPage& page)
{
    std::string name = settings_.Output;
    if (several_) {
        std::string extension = Extension(name);
        name = ChangeExtension(name, "-" + std::to_string(index + 1) + name.substr(name.size() - extension.size()));
    }
    std::string image;
    try {
        image = PageImage(index, page);
    } catch (const Exception& e) {
        throw EFileError("Cannot write file " + name + ": " + e.what());
    }
    pending_.push_back(std::make_unique<AtomicFileWrite>(name));
    pending_.back()->Write(image);
}

void ImageExportFilter::OnEndDoc()
{
    if (pages_.Report.Terminated)
        return; // an interrupted export leaves no file
    for (const auto& page : pending_)
        page->Commit();
    pending_.clear();
}

std::string PngExportFilter::PageImage(int index, TqbxReportPage& page)
{
    long double scale = static_cast<long double>(settings_.Dpi) / qbxScreenDpi;
    long double exactWidth = page.PaperWidth() * qb01cm * scale, exactHeight = page.PaperHeight() * qb01cm * scale;
    // The picture is made whole in memory, four bytes a pixel: a large paper at a high resolution would
    // take more memory than the machine has (the allocator hands it out and the system ends the process
    // as the page is filled), so such a page is refused before anything is drawn.
    if (!(exactWidth * exactHeight <= static_cast<long double>(kMaxPngPixels)))
        throw EFileError("page " + std::to_string(index + 1) + " would be " + FloatToText(std::round(exactWidth))
            + " x " + FloatToText(std::round(exactHeight)) + " pixels at " + std::to_string(settings_.Dpi)
            + " dpi, more than " + std::to_string(kMaxPngPixels) + "; choose a lower resolution");
    QtCanvas canvas(RoundToInt(exactWidth), RoundToInt(exactHeight));
    pages_.DrawPage(index, canvas, scale, scale, 0, 0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!canvas.Image()->save(&buffer, "PNG"))
        throw EFileError("page " + std::to_string(index + 1) + " could not be encoded as PNG");
    return Bytes(bytes);
}

// In page pixels: a vector picture, to which the resolution does not apply.
std::string SvgExportFilter::PageImage(int index, TqbxReportPage& page)
{
    int width = RoundToInt(page.PaperWidth() * qb01cm);
    int height = RoundToInt(page.PaperHeight() * qb01cm);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // The size in hundredths of a millimetre at 2540 dots per inch, so that the file states the paper's
    // own size (210 x 297 mm for A4) rather than that of the whole pixels drawn on it.
    svg.setSize(QSize(RoundToInt(page.PaperWidth() * 100), RoundToInt(page.PaperHeight() * 100)));
    svg.setResolution(2540);
    svg.setViewBox(QRectF(
        0, 0, static_cast<double>(page.PaperWidth() * qb01cm), static_cast<double>(page.PaperHeight() * qb01cm)));
    svg.setTitle(QString::fromStdString("Page " + std::to_string(index + 1)));
    {
        QtCanvas canvas(svg, qbxScreenDpi, false);
        canvas.SetTextAsCharacters(true);
        BrushScope white(canvas, { clWhite, bsSolid });
        canvas.FillRect({ 0, 0, width, height });
        pages_.DrawPage(index, canvas, 1, 1, 0, 0);
    }
    return Bytes(bytes);
}

} // namespace qbx
