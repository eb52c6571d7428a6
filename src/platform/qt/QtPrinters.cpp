// Installed printers through QPrinter: paper and paper-source lists, resolution, physical margins and jobs.
#include "platform/qt/QtPrinters.h"

#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "platform/qt/QtCanvas.h"
#include "report/PaperSizes.h"

#include <algorithm>
#include <cmath>

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace qbx {
namespace {

// Paper-source codes: Qt's sources in the order of the system's bin codes (1 upper ... 11 large capacity),
// then the cassette (14) and the form source (15).
int BinCode(QPrinter::PaperSource source)
{
    int value = static_cast<int>(source);
    if (source == QPrinter::Cassette)
        return 14;
    if (source == QPrinter::FormSource)
        return 15;
    return value + 1;
}

bool SourceOfBin(int bin, QPrinter::PaperSource& source)
{
    if (bin == 14)
        source = QPrinter::Cassette;
    else if (bin == 15)
        source = QPrinter::FormSource;
    else if (bin >= 1 && bin <= 11)
        source = static_cast<QPrinter::PaperSource>(bin - 1);
    else
        return false;
    return true;
}

// The page size of a paper code; a code without a standard size is a custom size, given upright.
QPageSize PageSizeOf(int paper, long double width, long double height)
{
    QPageSize::PageSizeId id = paper == kCustomPaperSize ? QPageSize::Custom : QPageSize::id(paper);
    if (id != QPageSize::Custom)
        return QPageSize(id);
    QSizeF upright(static_cast<double>(std::min(width, height)), static_cast<double>(std::max(width, height)));
    return QPageSize(upright, QPageSize::Millimeter, {}, QPageSize::ExactMatch);
}

int RoundedMillimetres(double mm)
{
    return RoundToInt(static_cast<long double>(mm));
}

} // namespace

TqbxPrinterCanvas::TqbxPrinterCanvas(QPrinter& printer, int dpi)
    : QtCanvas(printer, dpi, true)
{
}

QtPrinter::QtPrinter(const std::string& name)
    : TqbxCustomPrinter(name, "")
{
}

QtPrinter::~QtPrinter() = default;

void QtPrinter::Init()
{
    if (Initialized)
        return;
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(Name));
    if (info.isNull())
        return; // stays uninitialized: its lists hold only their first entries
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    Port = info.location().toStdString();
    Paper = DefPaper = info.defaultPageSize().windowsId() > 0 ? info.defaultPageSize().windowsId() : 9;
    Orientation = DefOrientation
        = printer_->pageLayout().orientation() == QPageLayout::Portrait ? poPortrait : poLandscape;
    printer_->setPageMargins(printer_->pageLayout().minimumMargins(), QPageLayout::Millimeter);
    Measure();
    DefPaperWidth = PaperWidth;
    DefPaperHeight = PaperHeight;
    for (const QPageSize& size : info.supportedPageSizes()) {
        int code = size.windowsId();
        if (code > 0 && code != kCustomPaperSize && Papers.size() <= 256)
            Papers.push_back({ size.name().toStdString(), code });
    }
    // Qt's public interface does not list a printer's paper sources: Bins keeps its first entry, and the
    // source chosen in the properties dialog (or a page's bin code) still reaches the driver.
    Bin = -1;
    Initialized = true;
}

void QtPrinter::Measure()
{
    DpiX = DpiY = printer_->resolution();
    if (DpiX <= 0)
        throw Exception("Printer selected is not valid");
    QPageLayout layout = printer_->pageLayout();
    QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    PaperWidth = RoundedMillimetres(paper.width());
    PaperHeight = RoundedMillimetres(paper.height());
    LeftMargin = RoundedMillimetres(printable.left());
    TopMargin = RoundedMillimetres(printable.top());
    RightMargin = PaperWidth - RoundedMillimetres(printable.width()) - LeftMargin;
    BottomMargin = PaperHeight - RoundedMillimetres(printable.height()) - TopMargin;
}

void QtPrinter::ApplyLayout(int paper, TqbxPageOrientation orientation, long double width, long double height)
{
    QPageLayout layout = printer_->pageLayout();
    layout.setPageSize(PageSizeOf(paper, width, height));
    layout.setOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setMargins(layout.minimumMargins());
    printer_->setPageLayout(layout);
}

void QtPrinter::SelectPaper(int paper, TqbxPageOrientation orientation, long double width, long double height)
{
    if (!printer_)
        return;
    if (paper == kCustomPaperSize) {
        SelectPaper(9, orientation, 0, 0);
        PaperWidth = width;
        PaperHeight = height;
    } else {
        ApplyLayout(paper, orientation, width, height);
        Measure();
    }
    Paper = paper;
    Orientation = orientation;
}

void QtPrinter::SetupPage(
    int paper, TqbxPageOrientation orientation, long double width, long double height, int bin, int duplex, int copies)
{
    if (!printer_)
        return;
    ApplyLayout(paper, orientation, width, height);
    // Copies, paper source and duplex belong to the whole job on this platform: they are set before it
    // starts, and a page's paper size alone changes within it.
    if (!Printing) {
        printer_->setCopyCount(std::max(1, copies));
        if (Bin != -1)
            bin = Bin;
        QPrinter::PaperSource source;
        if (bin != kDefaultBin && SourceOfBin(bin, source))
            printer_->setPaperSource(source);
        if (duplex == 4)
            printer_->setDuplex(QPrinter::DuplexNone);
        else if (duplex == 2)
            printer_->setDuplex(QPrinter::DuplexLongSide);
        else if (duplex == 3)
            printer_->setDuplex(QPrinter::DuplexShortSide);
    }
    Measure();
    Paper = paper;
    Orientation = orientation;
}

void QtPrinter::BeginDoc()
{
    Init();
    if (!printer_)
        throw Exception("The printer " + Name + " cannot be reached");
    Printing = true;
    printer_->setDocName(QString::fromStdString(Title));
    if (!PrintFileName.empty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromStdString(PrintFileName));
    } else {
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setPrinterName(QString::fromStdString(Name));
    }
    canvas_ = std::make_unique<TqbxPrinterCanvas>(*printer_, DpiY);
    firstPage_ = true;
}

void QtPrinter::BeginPage()
{
    if (!canvas_)
        return;
    if (firstPage_)
        firstLayout_ = printer_->pageLayout();
    else
        printer_->newPage();
    firstPage_ = false;
}

void QtPrinter::EndPage()
{
}

void QtPrinter::EndDoc()
{
    // The spooler takes the job's paper from the layout in force at its end: the first sheet's is the
    // job's own. Errors while the job ends are not the print's: the pages have gone to the spooler.
    try {
        if (canvas_ && !firstPage_)
            printer_->setPageLayout(firstLayout_);
        canvas_.reset();
    } catch (...) {
    }
    Printing = false;
    Bin = -1;
    if (printer_) {
        printer_->setOutputFileName({});
        Measure();
    }
}

void QtPrinter::Abort()
{
    if (printer_ && canvas_)
        printer_->abort();
    EndDoc();
}

void QtPrinter::BeginRawDoc()
{
    throw ENotSupported("Pass-through printing is not supported on this platform");
}

void QtPrinter::EndRawDoc()
{
    throw ENotSupported("Pass-through printing is not supported on this platform");
}

void QtPrinter::WriteRaw(const std::string&)
{
    throw ENotSupported("Pass-through printing is not supported on this platform");
}

bool QtPrinter::ShowProperties()
{
    Init();
    if (!printer_)
        return false;
    QPageSetupDialog dialog(printer_.get());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Bin = BinCode(printer_->paperSource());
    Measure();
    return true;
}

Canvas& QtPrinter::PrinterCanvas()
{
    if (!canvas_)
        throw Exception("The printer " + Name + " has no job to draw on");
    return *canvas_;
}

std::vector<std::string> QtPrinterSystem::PrinterNames()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

std::string QtPrinterSystem::DefaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName().toStdString();
}

std::unique_ptr<TqbxCustomPrinter> QtPrinterSystem::CreatePrinter(const std::string& name)
{
    return std::make_unique<QtPrinter>(name);
}

} // namespace qbx
