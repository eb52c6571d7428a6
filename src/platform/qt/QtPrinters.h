// The printers on Qt Print Support, which talks to CUPS on Linux; a print file is written as PDF.
#pragma once

#include "engine/TqbxPrinters.h"
#include "platform/Printers.h"
#include "platform/qt/QtCanvas.h"

#include <memory>

#include <QPageLayout>

class QPrinter;

namespace qbx {

// The surface of a print job: the printer's device at its resolution, so that text is laid out and
// fonts are sized for the printer (one pixel is one printer dot).
class TqbxPrinterCanvas : public QtCanvas
{
public:
    TqbxPrinterCanvas(QPrinter& printer, int dpi);
};

// One installed printer. Owned by the printer list.
class QtPrinter : public TqbxCustomPrinter
{
public:
    explicit QtPrinter(const std::string& name);
    ~QtPrinter() override;

    void Init() override;
    void Abort() override;
    void BeginDoc() override;
    void BeginPage() override;
    void BeginRawDoc() override;
    void EndDoc() override;
    void EndPage() override;
    void EndRawDoc() override;
    void WriteRaw(const std::string& text) override;
    void SelectPaper(int paper, TqbxPageOrientation orientation, long double width, long double height) override;
    void SetupPage(int paper, TqbxPageOrientation orientation, long double width, long double height, int bin,
        int duplex, int copies) override;
    bool ShowProperties() override;
    Canvas& PrinterCanvas() override;

    // The device, for the print dialog; nullptr before Init.
    QPrinter* Device() const { return printer_.get(); }

private:
    void Measure();
    void ApplyLayout(int paper, TqbxPageOrientation orientation, long double width, long double height);

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<TqbxPrinterCanvas> canvas_;
    bool firstPage_ = true;
    QPageLayout firstLayout_;
};

// The installed printers as CUPS lists them.
class QtPrinterSystem : public PrinterSystem
{
public:
    std::vector<std::string> PrinterNames() override;
    std::string DefaultPrinterName() override;
    std::unique_ptr<TqbxCustomPrinter> CreatePrinter(const std::string& name) override;
};

} // namespace qbx
