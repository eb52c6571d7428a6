// The printer system of the platform: which printers are installed, which is the default, and the
// printer objects that drive them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qbx {

class TqbxCustomPrinter;

// Implemented on Qt Print Support (over CUPS) and by test doubles; not owned by the core.
class PrinterSystem
{
public:
    virtual ~PrinterSystem() = default;
    virtual std::vector<std::string> PrinterNames() = 0;
    // The system's default printer; empty when there is none.
    virtual std::string DefaultPrinterName() = 0;
    // A printer object for an installed printer; the caller owns it.
    virtual std::unique_ptr<TqbxCustomPrinter> CreatePrinter(const std::string& name) = 0;
};

} // namespace qbx
