// The print run: pages selected by range, parity and order, copies with and without collation, and the
// four print modes with their sheet arithmetic.
#include "engine/TqbxPrintRun.h"

#include "base/Rounding.h"
#include "engine/TqbxPreviewPages.h"
#include "engine/TqbxPrinters.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "report/TqbxReport.h"

#include <algorithm>
#include <cmath>

namespace qbx {

int SheetPieces(long double page, long double sheet)
{
    long double ratio = page / sheet;
    std::int64_t whole = Trunc(ratio);
    // The 11 tolerance is in the unit of the two lengths. For example, 425 over 210 gives a ratio
    // of 2.02 and a whole of 2, and |420 − 425| = 5 is below 11, so the result is 2. For 297 over
    // 210 the whole is 1 and |210 − 297| = 87, so the result is 2.
    if (std::fabs(static_cast<long double>(whole) * sheet - page) < 11)
        return static_cast<int>(RoundHalfEven(ratio));
    return static_cast<int>(whole + 1);
}

TqbxSheetGrid SheetGrid(long double width, long double height, long double pieceWidth, long double pieceHeight)
{
    TqbxSheetGrid upright { SheetPieces(width, pieceWidth), SheetPieces(height, pieceHeight), false };
    TqbxSheetGrid turned { SheetPieces(width, pieceHeight), SheetPieces(height, pieceWidth), true };
    // A tie keeps the upright grid. For example, an area of 297×420 with pieces of 148×210 gives
    // 2×2 = 4 upright and 2×3 = 6 turned, so the upright grid is used.
    return turned.Columns * turned.Rows < upright.Columns * upright.Rows ? turned : upright;
}

TqbxPrintRun::TqbxPrintRun(TqbxPreviewPages& pages, TqbxCustomPrinter& printer, const TqbxPrintOptions& options)
    : pages_(pages)
    , printer_(printer)
    , options_(options)
{
}

void TqbxPrintRun::Run()
{
    TqbxReport& report = pages_.Report;
    // Clears a stop left over from an earlier run, so it cannot end this one at once.
    report.Terminated = false;
    report.ProgressStart(ptPrinting);
    printer_.Title = report.ReportOptions.Name.empty() ? report.FileName : report.ReportOptions.Name;
    // A zero or negative copy count still prints once.
    copies_ = std::max(1, options_.Copies);
    jobBegun_ = false;
    // With collation, each pass prints a whole copy and sees copy_ as its number. Without it, one
    // pass lets the driver, or the join cells, make the copies.
    if (options_.Collate) {
        for (copy_ = 1; copy_ <= copies_; ++copy_) {
            sheetsPrinted_ = 0;
            if (!PrintOne())
                break;
            // Each copy of a two-sided print starts on a fresh sheet.
            bool twoSided = last_.Duplex == dmVertical || last_.Duplex == dmHorizontal;
            // last_ is written only by PrintPage. For example, three sheets of a vertical duplex
            // leave an odd count, so a blank sheet is fed.
            if (twoSided && sheetsPrinted_ % 2 == 1) {
                printer_.BeginPage();
                printer_.EndPage();
            }
            if (Terminated())
                break;
        }
    } else {
        copy_ = 1;
        sheetsPrinted_ = 0;
        PrintOne();
    }
    // AbortJob clears jobBegun_, so an aborted job gets no EndDoc here.
    if (jobBegun_)
        printer_.EndDoc();
    report.ProgressStop(ptPrinting);
}

bool TqbxPrintRun::PrintOne()
{
    switch (options_.PrintMode) {
    case pmDefault:
    case pmScale:
        return PrintPages();
    case pmSplit:
        return PrintSplit();
    case pmJoin:
        return PrintJoin();
    }
    // An unlisted mode returns false, which ends the collated loop.
    return false;
}

bool TqbxPrintRun::InRange(int pageNo) const
{
    return EveryPage || std::find(PageNumbers.begin(), PageNumbers.end(), pageNo) != PageNumbers.end();
}

// Parity is tested on the 1-based page number after the range check, so ppOdd keeps pages 1, 3, 5
// and so on.
bool TqbxPrintRun::Selected(int pageNo) const
{
    if (!InRange(pageNo))
        return false;
    if (options_.PrintPages == ppOdd)
        return pageNo % 2 == 1;
    if (options_.PrintPages == ppEven)
        return pageNo % 2 == 0;
    return true;
}

bool TqbxPrintRun::Terminated() const
{
    return pages_.Report.Terminated;
}

TqbxReportPage* TqbxPrintRun::PreparePage(int index, int copyNo)
{
    TqbxReportPage* page = pages_.GetPage(index);
    // CopyNo is set before the handler runs, and it is set even when GetPage returns null.
    pages_.CopyNo = copyNo;
    if (page && pages_.Report.OnPrintPage)
        pages_.Report.OnPrintPage(*page, copyNo);
    return page;
}

TqbxDuplexMode TqbxPrintRun::DuplexOf(const TqbxReportPage& page) const
{
    // A nonzero dialog choice overrides every page's own duplex.
    return DialogDuplex != 0 ? static_cast<TqbxDuplexMode>(DialogDuplex) : page.Duplex;
}

int TqbxPrintRun::BinOf(const TqbxReportPage& page, int index) const
{
    // Only page index 0 takes Bin. Every later page takes BinOtherPages.
    return index == 0 ? page.Bin : page.BinOtherPages;
}

bool TqbxPrintRun::AbortJob()
{
    printer_.Abort(); // ends the job too
    jobBegun_ = false;
    return false;
}

// jobBegun_ is set later by FinishSheet, once a sheet is done.
void TqbxPrintRun::BeginDocOnce()
{
    if (!jobBegun_)
        printer_.BeginDoc();
}

void TqbxPrintRun::Draw(int index, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    pages_.DrawPage(index, printer_.PrinterCanvas(), scaleX, scaleY, offsetX, offsetY);
    if (OnPageDrawn)
        OnPageDrawn(index, scaleX, scaleY, offsetX, offsetY);
}

void TqbxPrintRun::FinishSheet(int progress)
{
    // Progress is given as the 1-based page number. ProcessMessages lets the UI run between
    // sheets.
    pages_.Report.Progress(ptPrinting, progress);
    CurrentPlatform().GetUi().ProcessMessages();
    jobBegun_ = true;
    ++sheetsPrinted_;
    pages_.ClearPageCache();
}

// pmDefault: each page on its own paper; pmScale: each page stretched onto the chosen sheet.
bool TqbxPrintRun::PrintPages()
{
    return VisitPages([this](int i, TqbxReportPage* page) {
        PrintPage(i, *page);
        return true;
    });
}

void TqbxPrintRun::PrintPage(int i, TqbxReportPage& page)
{
    // With collation, Run repeats the copies itself, so the driver is asked for one.
    int driverCopies = options_.Collate ? 1 : copies_;
    Setup setup { page.PaperSize(), RoundToInt(page.PaperWidth()), RoundToInt(page.PaperHeight()), BinOf(page, i),
        DuplexOf(page), page.Orientation() };
    long double scaleX = 1, scaleY = 1;
    if (options_.PrintMode == pmDefault) {
        // The first sheet, or any change of paper, size, bin, duplex or orientation, sets the page
        // up again.
        if (!(jobBegun_ && setup == last_))
            printer_.SetupPage(page.PaperSize(), page.Orientation(), page.PaperWidth(), page.PaperHeight(), setup.Bin,
                setup.Duplex + 1, driverCopies);
    } else {
        // The paper is fixed to PrintOnSheet, so only bin, orientation and duplex are compared.
        bool same = jobBegun_ && setup.Bin == last_.Bin && setup.Orientation == last_.Orientation
            && setup.Duplex == last_.Duplex;
        if (!same) {
            printer_.SetupPage(options_.PrintOnSheet, page.Orientation(), SheetWidth, SheetHeight, setup.Bin,
                setup.Duplex + 1, driverCopies);
            // The size the printer reports is kept for the following pages until the next setup.
            SheetWidth = printer_.PaperWidth;
            SheetHeight = printer_.PaperHeight;
        }
        // The two axes are scaled separately, so the aspect can change. For example, 210×297 onto
        // 297×420 gives about 1.414 on each axis.
        scaleX = SheetWidth / page.PaperWidth();
        scaleY = SheetHeight / page.PaperHeight();
        pages_.PrintScale = std::min(scaleX, scaleY);
    }
    BeginDocOnce();
    printer_.BeginPage();
    // Page units of 96 dpi become device pixels. The margins are converted from millimetres to
    // pixels and negated, so drawing starts at the printable area. For example, at 600 dpi the
    // scale is 6.25 and a 5 mm margin gives an offset of −118.1.
    Draw(i, printer_.DpiX / 96.0L * scaleX, printer_.DpiY / 96.0L * scaleY,
        -printer_.LeftMargin * printer_.DpiX / 25.4L, -printer_.TopMargin * printer_.DpiY / 25.4L);
    printer_.EndPage();
    FinishSheet(i + 1);
    last_ = setup;
}

// pmSplit: a page larger than the sheet is cut into sheets that overlap by 3 mm.
bool TqbxPrintRun::PrintSplit()
{
    return VisitPages([this](int i, TqbxReportPage* page) { return PrintSplitPage(i, *page); });
}

bool TqbxPrintRun::VisitPages(const std::function<bool(int index, TqbxReportPage* page)>& print)
{
    int count = pages_.PageCount();
    for (int n = 0; n < count; ++n) {
        // Reverse walks from the last page to the first, and selection is still by page number.
        int i = options_.Reverse ? count - 1 - n : n;
        if (!Selected(i + 1))
            continue;
        if (Terminated())
            return AbortJob();
        // A collated pass tags each page with its copy number. Otherwise every page is tagged 1.
        TqbxReportPage* page = PreparePage(i, options_.Collate ? copy_ : 1);
        // A null page is skipped, while a false from print ends the visit.
        if (page && !print(i, page))
            return false;
    }
    return true;
}

bool TqbxPrintRun::PrintSplitPage(int index, TqbxReportPage& page)
{
    long double sw = SheetWidth, sh = SheetHeight;
    auto [columns, rows, turned] = SheetGrid(page.PaperWidth(), page.PaperHeight(), sw, sh);
    TqbxPageOrientation orientation = turned ? poLandscape : poPortrait;
    // splitTurned_ is empty before the first setup. After that, the sheet is set up again only
    // when the orientation changes.
    if (!(jobBegun_ && splitTurned_ == orientation)) {
        printer_.SetupPage(options_.PrintOnSheet, orientation, sw, sh, BinOf(page, index), DuplexOf(page) + 1,
            options_.Collate ? 1 : copies_);
        splitTurned_ = orientation;
    }
    BeginDocOnce();
    long double dpmX = printer_.DpiX / 25.4L, dpmY = printer_.DpiY / 25.4L;
    long double width = dpmX * (turned ? sh : sw), height = dpmY * (turned ? sw : sh);
    long double left = printer_.LeftMargin * dpmX, top = printer_.TopMargin * dpmY;
    long double right = printer_.RightMargin * dpmX, bottom = printer_.BottomMargin * dpmY;
    long double offsetY = -top, advanceY = 0, previousTop = 0;
    for (int row = 0; row < rows; ++row) {
        long double offsetX = -left, advanceX = 0, previousLeft = 0;
        for (int column = 0; column < columns; ++column) {
            printer_.BeginPage();
            Draw(index, printer_.DpiX / 96.0L, printer_.DpiY / 96.0L, offsetX, offsetY);
            printer_.EndPage();
            // The first step subtracts no left margin, because previousLeft is 0. For example, a
            // 210 mm sheet at 600 dpi with 5 mm margins gives 4960.6 − 0 − 118.1 − 70.9 = 4771.6,
            // then each later step adds 4653.5.
            advanceX += width - previousLeft - right - 3 * dpmX;
            offsetX = -advanceX;
            previousLeft = left;
        }
        advanceY += height - previousTop - bottom - 3 * dpmY;
        offsetY = -advanceY;
        previousTop = top;
    }
    // This runs once per page, however many sheets the page took, so sheetsPrinted_ counts pages
    // here.
    FinishSheet(index + 1);
    return true;
}

// pmJoin: several small pages on one sheet, in a grid decided by the first page.
bool TqbxPrintRun::PrintJoin()
{
    std::vector<std::pair<int, int>> cells; // page index and its repetition number, in placing order
    for (int i = 0; i < pages_.PageCount(); ++i) {
        // Only the range filters here: parity and Reverse are not applied.
        if (!InRange(i + 1))
            continue;
        // For example, pages 1 and 2 with two uncollated copies give the cells (0,1), (0,2),
        // (1,1), (1,2).
        if (options_.Collate)
            cells.push_back({ i, copy_ });
        else
            for (int repetition = 1; repetition <= copies_; ++repetition)
                cells.push_back({ i, repetition });
    }
    if (cells.empty())
        return true;
    // Every cell is placed with the size of this first page.
    TqbxReportPage* first = pages_.GetPage(cells.front().first);
    if (!first)
        return true;
    long double pw = first->PaperWidth(), ph = first->PaperHeight(), sw = SheetWidth, sh = SheetHeight;
    auto [columns, rows, turned] = SheetGrid(sw, sh, pw, ph);
    if (turned)
        std::swap(columns, rows); // the pages sit across the turned sheet
    long double cellWidth = printer_.DpiX / 25.4L * pw, cellHeight = printer_.DpiY / 25.4L * ph;
    // Without the job begun, the sheet is set up with one driver copy, because the copies are
    // already cells. A later collated pass reuses this setup.
    if (!jobBegun_) {
        printer_.SetupPage(
            options_.PrintOnSheet, turned ? poLandscape : poPortrait, sw, sh, first->Bin, DuplexOf(*first) + 1, 1);
        printer_.BeginDoc();
        jobBegun_ = true;
    }
    long double left = printer_.LeftMargin * printer_.DpiX / 25.4L, top = printer_.TopMargin * printer_.DpiY / 25.4L;
    std::size_t next = 0;
    // Each turn fills one sheet row by row until the cells run out.
    while (next < cells.size()) {
        printer_.BeginPage();
        int lastPlaced = 0;
        long double offsetY = -top;
        for (int row = 0; row < rows && next < cells.size(); ++row) {
            long double offsetX = -left;
            for (int column = 0; column < columns && next < cells.size(); ++column) {
                auto [index, repetition] = cells[next++];
                PreparePage(index, repetition);
                Draw(index, printer_.DpiX / 96.0L, printer_.DpiY / 96.0L, offsetX, offsetY);
                // Progress reports the 1-based number of the last page placed on the sheet.
                lastPlaced = index + 1;
                offsetX += cellWidth;
            }
            offsetY += cellHeight;
        }
        printer_.EndPage();
        FinishSheet(lastPlaced);
        // A stop is noticed only after a full sheet has been finished.
        if (Terminated())
            return AbortJob();
    }
    return true;
}

} // namespace qbx
