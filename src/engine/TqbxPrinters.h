// The printers: one object per installed printer (or a virtual one when none is), with its papers,
// paper sources, resolution and physical margins, the canvas of its jobs and the job operations.
#pragma once

#include "report/TqbxPages.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qbx {

class Canvas;
class PrinterSystem;
class TqbxReport;

// A name with its code: a paper and its paper code, a paper source and its bin code.
using TqbxCodedNames = std::vector<std::pair<std::string, int>>;

inline constexpr int kDefaultBin = 7; // automatic selection of the paper source

// Owned by the printer list. Sizes and margins are millimetres; the canvas draws in device pixels.
class TqbxCustomPrinter
{
public:
    TqbxCustomPrinter(std::string name, std::string port);
    virtual ~TqbxCustomPrinter() = default;

    virtual void Init() = 0;
    virtual void Abort() = 0;
    virtual void BeginDoc() = 0;
    virtual void BeginPage() = 0;
    virtual void BeginRawDoc() = 0;
    virtual void EndDoc() = 0;
    virtual void EndPage() = 0;
    virtual void EndRawDoc() = 0;
    virtual void WriteRaw(const std::string& text) = 0;
    virtual void SelectPaper(int paper, TqbxPageOrientation orientation, long double width, long double height) = 0;
    // `duplex` is a TqbxDuplexMode plus 1 (1 leaves the duplex as it is).
    virtual void SetupPage(int paper, TqbxPageOrientation orientation, long double width, long double height, int bin,
        int duplex, int copies)
        = 0;
    // The driver's properties dialog; false when there is none or it was cancelled.
    virtual bool ShowProperties() = 0;
    // The surface of the running job (between BeginDoc and EndDoc), in device pixels.
    virtual Canvas& PrinterCanvas() = 0;

    std::string Name, Port;
    TqbxCodedNames Bins; // first: the "prDefault" text with code 7
    TqbxCodedNames Papers; // first: the "prCustom" text with code 256
    int DpiX = 0, DpiY = 0;
    int DefPaper = 9;
    TqbxPageOrientation DefOrientation = poPortrait;
    long double DefPaperWidth = 210, DefPaperHeight = 297;
    int Paper = 9;
    TqbxPageOrientation Orientation = poPortrait;
    long double PaperWidth = 210, PaperHeight = 297;
    long double LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    int Bin = -1; // the paper source chosen in the properties dialog; -1: none
    bool Initialized = false;
    bool Printing = false;
    std::string Title; // the document name of the next job
    std::string PrintFileName; // the output file of the next job; empty for the printer itself
};

// Stands in when no printer is installed: it knows the paper table and prints nothing.
class TqbxVirtualPrinter : public TqbxCustomPrinter
{
public:
    TqbxVirtualPrinter();
    ~TqbxVirtualPrinter() override;
    void Init() override;
    void Abort() override { }
    void BeginDoc() override { }
    void BeginPage() override { }
    void BeginRawDoc() override { }
    void EndDoc() override { }
    void EndPage() override { }
    void EndRawDoc() override { }
    void WriteRaw(const std::string&) override { }
    void SelectPaper(int paper, TqbxPageOrientation orientation, long double width, long double height) override;
    void SetupPage(int paper, TqbxPageOrientation orientation, long double width, long double height, int bin,
        int duplex, int copies) override;
    bool ShowProperties() override { return false; }
    Canvas& PrinterCanvas() override;

private:
    std::unique_ptr<Canvas> canvas_;
};

// The one list of the program's printers, made on first use from the platform's printer system.
class TqbxPrinters
{
public:
    static TqbxPrinters& Instance();
    // Forgets the list, so that the next use enumerates the printers again (tests, a new printer system).
    static void Reset();
    // Enumerates `system` instead of the platform's printers from the next use on (nullptr: the
    // platform's again); the caller keeps it alive while it is in use. For tests.
    static void UsePrinterSystem(PrinterSystem* system);

    // Enumerates the installed printers; the system's default printer becomes current. Without any, the
    // virtual printer is the only one and current.
    void FillPrinters();
    int Count() const { return static_cast<int>(printers_.size()); }
    TqbxCustomPrinter& Printer(int index) const { return *printers_[static_cast<std::size_t>(index)]; }
    const std::vector<std::string>& Names() const { return names_; }
    // The index of the printer of that name (without regard to case); -1 when none.
    int IndexOf(const std::string& name) const;
    int PrinterIndex() const { return printerIndex_; }
    // Makes the printer at `index` (-1: the system's default) current and initializes it.
    void SetPrinterIndex(int index);
    // The current printer; the first one when the default printer is not among them.
    TqbxCustomPrinter& Current() const;
    bool HasPhysicalPrinters() const { return hasPhysicalPrinters_; }
    const std::string& DefaultPrinterName() const { return defaultName_; }

private:
    TqbxPrinters();

    std::vector<std::unique_ptr<TqbxCustomPrinter>> printers_;
    std::vector<std::string> names_;
    int printerIndex_ = -1;
    bool hasPhysicalPrinters_ = false;
    std::string defaultName_;
};

// The page-range text of printing as page numbers for `pageCount` pages, in order and with repetitions:
// blanks are removed, an empty text is every page (an empty list), a trailing "-" runs to the last
// page, and a range whose end is below its start gives nothing. A part that is not a whole number
// raises EConvertError.
std::vector<int> PrintPageNumbers(const std::string& text, int pageCount);

// The print dialog of the program, installed at start-up: it edits the report's print options, the
// current printer and its print file, and the duplex choice (0 follows the pages); false when cancelled.
using TqbxPrintDialogHook = std::function<bool(TqbxReport& report, int& duplexChoice)>;
void SetPrintDialog(TqbxPrintDialogHook dialog);
const TqbxPrintDialogHook& PrintDialog();

} // namespace qbx
