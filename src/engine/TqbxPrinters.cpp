// The printer list, the virtual printer and the page-range text of printing.
#include "engine/TqbxPrinters.h"

#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Unicode.h"
#include "formats/TqbxResources.h"
#include "platform/Platform.h"
#include "platform/Printers.h"
#include "report/PaperSizes.h"

#include <algorithm>

namespace qbx {
namespace {

// Function-local static holding the one list: Instance creates it on first use, and Reset destroys
// it so that the next Instance enumerates the printers again.
std::unique_ptr<TqbxPrinters>& TheList()
{
    static std::unique_ptr<TqbxPrinters> list;
    return list;
}

// The printer system set by UsePrinterSystem; while it is not null, FillPrinters enumerates it
// instead of the platform's printers.
PrinterSystem*& SystemOverride()
{
    static PrinterSystem* system = nullptr;
    return system;
}

// Parses the text as a 64-bit integer and accepts only -2147483647 to 2147483647, so -2147483648
// is refused too; empty text, text that does not parse, or a value out of that range throws
// EConvertError quoting the text.
int WholeNumber(const std::string& text)
{
    long long value = 0;
    if (text.empty() || !TryTextToInt64(text, value) || value < -2147483647LL || value > 2147483647LL)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return static_cast<int>(value);
}

} // namespace

TqbxCustomPrinter::TqbxCustomPrinter(std::string name, std::string port)
    : Name(std::move(name))
    , Port(std::move(port))
{
    // Every printer starts with one bin (the "prDefault" text with kDefaultBin) and one paper (the
    // "prCustom" text with kCustomPaperSize); Init appends further papers after these.
    TqbxResources& texts = TqbxResources::Instance();
    Bins.push_back({ texts.Get("prDefault"), kDefaultBin });
    Papers.push_back({ texts.Get("prCustom"), kCustomPaperSize });
}

// The virtual printer.

TqbxVirtualPrinter::TqbxVirtualPrinter()
    : TqbxCustomPrinter(TqbxResources::Instance().Get("prVirtual"), "")
{
}

TqbxVirtualPrinter::~TqbxVirtualPrinter() = default;

void TqbxVirtualPrinter::Init()
{
    // SetPrinterIndex calls Init each time a printer becomes current, so this guard keeps the
    // paper table from being appended again.
    if (Initialized)
        return;
    DpiX = DpiY = 600;
    DefPaper = Paper = 9;
    DefOrientation = Orientation = poPortrait;
    DefPaperWidth = PaperWidth = 210;
    DefPaperHeight = PaperHeight = 297;
    // One entry per code of the paper table, with an empty name.
    for (int code : PaperTableCodes())
        Papers.push_back({ "", code });
    Bin = -1;
    Initialized = true;
}

void TqbxVirtualPrinter::SelectPaper(int paper, TqbxPageOrientation orientation, long double width, long double height)
{
    long double w = 0, h = 0;
    // A code the table knows takes its size from the table, swapped for landscape: paper 9 at 210
    // x 297 becomes 297 wide and 210 high. Any other code becomes kCustomPaperSize with the given
    // width and height.
    if (PaperDimensions(paper, w, h)) {
        PaperWidth = orientation == poLandscape ? h : w;
        PaperHeight = orientation == poLandscape ? w : h;
    } else {
        paper = kCustomPaperSize;
        PaperWidth = width;
        PaperHeight = height;
    }
    LeftMargin = TopMargin = RightMargin = BottomMargin = 5;
    Paper = paper;
    Orientation = orientation;
}

void TqbxVirtualPrinter::SetupPage(
    int paper, TqbxPageOrientation orientation, long double width, long double height, int bin, int, int)
{
    // Duplex and copies are ignored; only the paper and the bin are kept.
    SelectPaper(paper, orientation, width, height);
    Bin = bin;
}

Canvas& TqbxVirtualPrinter::PrinterCanvas()
{
    // Made on first request at DpiY, or at 600 when DpiY is still 0 because Init has not run.
    if (!canvas_)
        canvas_ = CurrentPlatform().CreateMeasuringCanvas(DpiY > 0 ? DpiY : 600);
    return *canvas_;
}

// The list.

TqbxPrinters& TqbxPrinters::Instance()
{
    if (!TheList())
        TheList().reset(new TqbxPrinters());
    return *TheList();
}

void TqbxPrinters::Reset()
{
    TheList().reset();
}

void TqbxPrinters::UsePrinterSystem(PrinterSystem* system)
{
    SystemOverride() = system;
    Reset();
}

TqbxPrinters::TqbxPrinters()
{
    FillPrinters();
}

void TqbxPrinters::FillPrinters()
{
    printers_.clear();
    names_.clear();
    defaultName_.clear();
    // The override comes first, then the platform's printers if a platform exists; with neither,
    // the list holds only the virtual printer.
    PrinterSystem* system = SystemOverride() ? SystemOverride()
        : HasPlatform()                      ? CurrentPlatform().Printers()
                                             : nullptr;
    if (system) {
        for (const std::string& name : system->PrinterNames()) {
            // A name for which CreatePrinter returns null is skipped, so names_ and printers_ stay
            // the same length and index for index.
            if (std::unique_ptr<TqbxCustomPrinter> printer = system->CreatePrinter(name)) {
                names_.push_back(printer->Name);
                printers_.push_back(std::move(printer));
            }
        }
        defaultName_ = system->DefaultPrinterName();
    }
    hasPhysicalPrinters_ = !printers_.empty();
    if (!hasPhysicalPrinters_) {
        printers_.push_back(std::make_unique<TqbxVirtualPrinter>());
        names_.push_back(printers_.back()->Name);
        SetPrinterIndex(0);
        return;
    }
    // -1 makes the system's default printer current when it is listed.
    SetPrinterIndex(-1);
}

int TqbxPrinters::IndexOf(const std::string& name) const
{
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (SameText(names_[i], name))
            return static_cast<int>(i);
    return -1;
}

void TqbxPrinters::SetPrinterIndex(int index)
{
    // An index out of range, or a default name not found, leaves printerIndex_ at -1, yet
    // Current() still resolves to printer 0 and that printer is initialized.
    if (index == -1)
        index = IndexOf(defaultName_);
    // No printer becomes current when the default one is not listed; the first then stands in.
    printerIndex_ = index >= 0 && index < Count() ? index : -1;
    Current().Init();
}

TqbxCustomPrinter& TqbxPrinters::Current() const
{
    // The fallback to 0 relies on FillPrinters always leaving at least one printer in the list.
    return Printer(printerIndex_ >= 0 ? printerIndex_ : 0);
}

// Page-range texts.

std::vector<int> PrintPageNumbers(const std::string& text, int pageCount)
{
    // Blanks are dropped first, so "1 - 3" reads the same as "1-3".
    std::string s;
    for (char c : text)
        if (c != ' ')
            s += c;
    std::vector<int> pages;
    if (s.empty())
        return pages;
    // A trailing dash gets pageCount as its end. For example, "2-4,7-" with 9 pages becomes
    // "2-4,7-9" and gives 2, 3, 4, 7, 8, 9.
    if (s.back() == '-')
        s += std::to_string(pageCount);
    // The closing comma makes the loop emit the last part like every other one.
    s += ',';
    std::string number;
    int rangeStart = 0;
    bool inRange = false;
    for (char c : s) {
        // The digits read so far become the range's start. A leading dash, or an empty part such
        // as in "1,,2", hands WholeNumber an empty string and throws.
        if (c == '-') {
            rangeStart = WholeNumber(number);
            inRange = true;
            number.clear();
        } else if (c == ',') {
            int last = WholeNumber(number);
            // A single number emits itself. A range emits start through end, and none at all when
            // the start is greater, as with "5-3".
            for (int page = inRange ? rangeStart : last; page <= last; ++page)
                pages.push_back(page);
            inRange = false;
            number.clear();
        } else {
            number += c;
        }
    }
    return pages;
}

} // namespace qbx
