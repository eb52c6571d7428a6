// Printers for tests: two installed printers, "Office" and "Lab" (the default), that write every job
// call to one log instead of printing.
#pragma once

#include "engine/TqbxPrinters.h"
#include "platform/Printers.h"

#include <string>
#include <vector>

namespace qbx::fake {

// Sizes follow the paper table like the virtual printer: 5 mm margins, 600 dots per inch.
class RecordingPrinter : public TqbxVirtualPrinter
{
public:
    RecordingPrinter(std::string name, std::vector<std::string>& log);
    void BeginDoc() override;
    void BeginPage() override;
    void EndPage() override;
    void EndDoc() override;
    void Abort() override;
    // Logged as "Setup PAPER portrait|landscape bin BIN duplex DUPLEX copies COPIES".
    void SetupPage(int paper, TqbxPageOrientation orientation, long double width, long double height, int bin,
        int duplex, int copies) override;

private:
    std::vector<std::string>& log_;
};

// Install with TqbxPrinters::UsePrinterSystem; it must outlive that use.
class RecordingPrinters : public PrinterSystem
{
public:
    std::vector<std::string> Log;
    std::vector<std::string> PrinterNames() override { return { "Office", "Lab" }; }
    std::string DefaultPrinterName() override { return "Lab"; }
    std::unique_ptr<TqbxCustomPrinter> CreatePrinter(const std::string& name) override;
};

} // namespace qbx::fake
