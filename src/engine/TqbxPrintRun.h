// TqbxPrintRun: one print of prepared pages onto a printer, in the report's print mode.
#pragma once

#include "report/TqbxOptions.h"
#include "report/TqbxPages.h"

#include <functional>
#include <optional>
#include <vector>

namespace qbx {

class TqbxCustomPrinter;
class TqbxPreviewPages;

// How many sheets of length `sheet` a length `page` needs: a page within 11 mm of a whole number of
// sheets takes that number, any other one more than fit whole.
int SheetPieces(long double page, long double sheet);

// A grid of pieces covering an area: its columns and rows, and whether the pieces are turned, which
// is chosen when it needs fewer of them.
struct TqbxSheetGrid
{
    int Columns = 0, Rows = 0;
    bool Turned = false;
};
TqbxSheetGrid SheetGrid(long double width, long double height, long double pieceWidth, long double pieceHeight);

// Made by the store's Print for one print and dropped afterwards; references the store and the printer.
class TqbxPrintRun
{
public:
    TqbxPrintRun(TqbxPreviewPages& pages, TqbxCustomPrinter& printer, const TqbxPrintOptions& options);

    bool EveryPage = true; // no range was given
    std::vector<int> PageNumbers; // the page numbers a range selected (may be none)
    int DialogDuplex = 0; // the print dialog's duplex choice: 0 follows the page, else a TqbxDuplexMode
    long double SheetWidth = 0, SheetHeight = 0; // the sheet of the scaling modes, millimetres
    // Told about every page drawn: its index, the scales and the offsets (device pixels).
    std::function<void(int index, long double scaleX, long double scaleY, long double offsetX, long double offsetY)>
        OnPageDrawn;

    // Prints every copy in the print mode; returns after EndDoc (or Abort).
    void Run();

private:
    struct Setup
    {
        int Paper = -1, Width = -1, Height = -1, Bin = -1, Duplex = -1;
        TqbxPageOrientation Orientation = poPortrait;
        bool operator==(const Setup&) const = default;
    };

    bool InRange(int pageNo) const;
    bool Selected(int pageNo) const;
    bool Terminated() const;
    void Draw(int index, long double scaleX, long double scaleY, long double offsetX, long double offsetY);
    void FinishSheet(int progress);
    TqbxReportPage* PreparePage(int index, int copies);
    TqbxDuplexMode DuplexOf(const TqbxReportPage& page) const;
    int BinOf(const TqbxReportPage& page, int index) const;
    bool PrintOne(); // one copy (or all copies, without collation): false when stopped
    // Visits the selected pages in print order, each prepared for its copy; false when stopped.
    bool VisitPages(const std::function<bool(int index, TqbxReportPage* page)>& print);
    bool PrintPages(); // pmDefault and pmScale
    void PrintPage(int index, TqbxReportPage& page);
    bool PrintSplit();
    bool PrintSplitPage(int index, TqbxReportPage& page);
    bool PrintJoin();
    void BeginDocOnce();
    bool AbortJob(); // false, for the caller to stop with
    int Millimetres(long double mm, int dpi) const;

    TqbxPreviewPages& pages_;
    TqbxCustomPrinter& printer_;
    const TqbxPrintOptions& options_;
    int copy_ = 1;
    int copies_ = 1;
    int sheetsPrinted_ = 0;
    bool jobBegun_ = false;
    Setup last_;
    std::optional<TqbxPageOrientation> splitTurned_; // the sheet orientation split pages were set up for
};

} // namespace qbx
