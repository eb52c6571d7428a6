// The run and its pages: passes, report pages and their instances, starting and ending output pages
// with titles, headers, footers and overlays, columns, page breaks that carry a kept block along.
#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "base/Units.h"
#include "engine/TqbxAggregate.h"
#include "engine/TqbxEngine.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/DialogWindows.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "report/TqbxBands.h"
#include "report/TqbxDialogPage.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"

#include <algorithm>
#include <cmath>

namespace qbx {
namespace {

std::vector<TqbxReportPage*> ReportPages(const TqbxReport& report)
{
    std::vector<TqbxReportPage*> pages;
    for (int i = 0; i < report.PagesCount(); ++i)
        if (auto* page = dynamic_cast<TqbxReportPage*>(report.Pages(i)))
            pages.push_back(page);
    return pages;
}

} // namespace

TqbxEngine::TqbxEngine(TqbxReport& report)
    : TqbxCustomEngine(report)
    , aggregates_(std::make_unique<TqbxAggregateList>(report))
{
}

TqbxEngine::~TqbxEngine() = default;

bool TqbxEngine::Run()
{
    pages_.Initialize();
    // StartDate keeps the whole part of Now() and StartTime the fraction left over. If Now()
    // returned 45000.75, StartDate would be 45000 and StartTime 0.75.
    StartDate = std::trunc(Now());
    StartTime = Now() - StartDate;
    Running = report_.EngineRunning = true;
    keeping_ = false;
    CurVColumn = 0;
    aggregates_->Clear();
    bands_.clear();
    objects_.clear();
    masterBands_.clear();
    vMasterBands_.clear();
    curHBand_ = nullptr;
    report_.RunCounters = {};
    // The lambda reads CurY each time the outline asks, not once here, so outline items get the
    // vertical position current at that moment, rounded to an integer.
    pages_.Outline().ScriptTop = [this] { return RoundToInt(CurY); };
    report_.RunCounters.StartDate = StartDate;
    report_.RunCounters.StartTime = StartTime;
    bool result = false;
    // finish runs on every way out after this point: the dialog cancel, the normal end (also when
    // errors or the data set check stopped the run) and a thrown exception. It always leaves
    // FinalPass set.
    auto finish = [&] {
        report_.DataSets.Finalize();
        pages_.Finish();
        Running = report_.EngineRunning = false;
        report_.FinalPass = true;
    };
    bool started = false;
    try {
        for (TqbxReportPage* page : ReportPages(report_)) {
            BuildBandStructure(*page, false);
            BuildBandStructure(*page, true);
        }
        // When the report has errors or CheckDataSets fails, no page is run and Run returns false.
        if (report_.Errors.Empty() && CheckDataSets()) {
            report_.DataSets.Initialize();
            started = true;
            CallHandler(report_, report_.OnStartReport());
            if (!RunDialogs()) {
                CallHandler(report_, report_.OnStopReport());
                finish();
                return false;
            }
            result = true;
            for (TqbxReportPage* page : ReportPages(report_)) {
                pages_.AddSourcePage(*page);
                CollectAggregates(*page);
            }
            // With DoublePass, the first pass runs with FinalPass false and TotalPages 0. Its page
            // count then becomes TotalPages, its output and aggregate values are cleared, and the
            // second pass runs with FinalPass true, so expressions there can use the total.
            FinalPass = report_.FinalPass = !DoublePass();
            TotalPages = report_.RunCounters.TotalPages = 0;
            pages_.BeginPass();
            RunPages();
            if (DoublePass()) {
                TotalPages = report_.RunCounters.TotalPages = pages_.PageCount();
                pages_.ClearFirstPass();
                aggregates_->ClearValues();
                countersPage_ = -2;
                FinalPass = report_.FinalPass = true;
                RunPages();
            }
            CallHandler(report_, report_.OnStopReport());
        }
    } catch (...) {
        // OnStopReport runs once the engine has started, also when the run fails; the first error is
        // the one reported.
        if (started)
            try {
                CallHandler(report_, report_.OnStopReport());
            } catch (...) {
            }
        finish();
        throw;
    }
    finish();
    return result;
}

// An OnRunDialogs script, when set, decides alone, and no dialog page is shown. Otherwise each
// visible dialog page in Objects order gets its border style, pages without controls are not
// shown, and the first mrCancel stops the loop and the run.
bool TqbxEngine::RunDialogs()
{
    if (!report_.OnRunDialogs().empty()) {
        // The array has one element, preset to true, so a script that never writes to it lets the
        // run go on.
        Variant answer = Variant::CreateArray({ { 0, 0 } });
        answer.Element(0) = Variant(true);
        report_.RunScriptEventWithParams(report_.OnRunDialogs(), answer, false);
        return answer.Element(0).AsBoolean();
    }
    for (TqbxComponent* c : report_.Objects()) {
        auto* dialog = dynamic_cast<TqbxDialogPage*>(c);
        if (!dialog || !dialog->Visible())
            continue;
        if (DialogWindow* window = dialog->Window())
            window->SetBorderStyle(dialog->BorderStyle);
        if (!dialog->HasControls())
            continue;
        int result = 0;
        if (DialogRunner) {
            result = DialogRunner(*dialog);
        } else if (!CanShowModalWindows()) {
            // A window nobody sees would wait forever.
            throw Exception("The report asks for input in its dialog " + dialog->Name()
                + " and cannot run without a display (on the command line, --var gives the answers)");
        } else {
            result = dialog->ShowModal();
        }
        if (result == mrCancel)
            return false;
    }
    return true;
}

// With a report data set, all pages run once per record, and an empty data set yields no pages at
// all. firstReportPage_ is set again on each pass, so FirstReportPageIndex is recorded on both
// passes.
void TqbxEngine::RunPages()
{
    firstReportPage_ = true;
    TqbxDataSet* data = report_.DataSet();
    if (!data) {
        RunAllPages();
        return;
    }
    data->First();
    while (!data->Eof() && !report_.Terminated) {
        RunAllPages();
        data->Next();
    }
}

void TqbxEngine::RunAllPages()
{
    // firstReportPage_ is cleared after every page in the list, whether that page was run or not.
    for (TqbxReportPage* page : ReportPages(report_)) {
        page_ = page;
        if (!page->IsSubreport() && page->Visible())
            RunPage(*page);
        if (report_.Terminated)
            return;
        firstReportPage_ = false;
    }
}

// A subreport page prints its master bands at the current position. A normal page runs
// OnBeforePrint, then one instance per record of its own data set (or one without), then
// OnAfterPrint.
void TqbxEngine::RunPage(TqbxReportPage& page)
{
    if (page.IsSubreport()) {
        RunBands(masterBands_[&page]); // at the current position, within the page being run
        return;
    }
    page_ = &page;
    pageStarting_ = true;
    CallHandler(page, page.OnBeforePrint);
    if (TqbxDataSet* data = page.DataSet()) {
        data->First();
        while (!data->Eof() && !report_.Terminated) {
            RunPageInstance();
            data->Next();
        }
    } else {
        RunPageInstance();
    }
    CallHandler(page, page.OnAfterPrint);
}

void TqbxEngine::RunPageInstance()
{
    // An instance whose master bands have no data is dropped unless PrintIfEmpty is set.
    if (!HasData(masterBands_[page_], false, report_.EngineOptions.PrintIfEmpty))
        return;
    StartPage();
    ShowPageObjects();
    if (report_.OnManualBuild)
        report_.OnManualBuild(*page_);
    else if (!page_->OnManualBuild.empty())
        CallHandler(*page_, page_->OnManualBuild);
    else
        RunBands(masterBands_[page_]);
    // isLastPage_ is true only around the closing EndPage, so the report summary prints there and
    // not on pages broken earlier.
    isLastPage_ = true;
    if (page_->EndlessHeight || page_->EndlessWidth) {
        long double width = page_->EndlessWidth ? page_->LeftMargin * qb01cm + PageWidth + page_->RightMargin * qb01cm
                                                : page_->PaperWidth() * qb01cm;
        long double height = page_->PaperHeight() * qb01cm;
        // An endless page ends right after its content. With footers 50 and CurY 400, PageHeight
        // becomes 450 and the paper height is 450 plus both margins scaled by qb01cm.
        if (page_->EndlessHeight) {
            PageHeight = FooterHeight() + CurY;
            height = page_->TopMargin * qb01cm + PageHeight + page_->BottomMargin * qb01cm;
        }
        pages_.ModifyPageSize(*page_, height, width);
    }
    EndPage();
    isLastPage_ = false;
}

void TqbxEngine::SetPageMetrics()
{
    // The printable area is paper minus margins. A paper height of 297 with margins of 10 and 10
    // gives 277 * qb01cm.
    PageHeight = (page_->PaperHeight() - page_->TopMargin - page_->BottomMargin) * qb01cm;
    PageWidth = (page_->PaperWidth() - page_->LeftMargin - page_->RightMargin) * qb01cm;
}

// Only the exact class name matches, so subclasses are not found. The first such object on the
// current page is cast to a band, and nullptr is returned when there is none.
TqbxBand* TqbxEngine::FindBand(std::string_view className) const
{
    for (TqbxComponent* c : page_->Objects())
        if (c->ClassName() == className)
            return static_cast<TqbxBand*>(c);
    return nullptr;
}

void TqbxEngine::StartPage()
{
    headerList_.clear();
    TqbxBand* title = FindBand("TqbxReportTitle");
    TqbxBand* header = FindBand("TqbxPageHeader");
    // StartOutputPage prints headerList_ in order, so this order decides whether the title or the
    // page header comes first.
    if (page_->TitleBeforeHeader)
        headerList_ = { { title }, { header } };
    else
        headerList_ = { { header }, { title } };
    SetPageMetrics();
    CurX = CurY = 0;
    CurColumn = 1;
    originX_ = 0;
    isFirstPage_ = true;
    isLastPage_ = false;
    if (page_->ResetPageNumbers)
        pages_.ResetLogicalPageNumber();
    countersPage_ = -2;
    // Entries are nulled rather than erased, so the column header appended later stays at its
    // index. With the title gone, it prints only once per page instance.
    auto dropTitle = [&] {
        for (HeaderEntry& e : headerList_)
            if (e.Band == title)
                e.Band = nullptr;
    };
    // Continuing on the previous output page starts at its last Y. The title is shown directly,
    // and no page header or overlay is added.
    if (pages_.PageCount() > 0 && page_->PrintOnPreviousPage) {
        pages_.CurPage = pages_.PageCount() - 1;
        CurY = pages_.GetLastY();
        dropTitle();
        ShowBand(title);
    } else {
        StartOutputPage();
    }
    if (firstReportPage_)
        pages_.FirstReportPageIndex = pages_.CurPage;
    // Later columns on this page restart at this height, below the titles and headers.
    columnTopY_ = CurY;
    TqbxBand* columnHeader = FindBand("TqbxColumnHeader");
    ShowBand(columnHeader);
    // The column header is added to headerList_ so that StartColumn and StartOutputPage print it
    // again on each new column and page.
    headerList_.push_back({ columnHeader, 0, false });
    dropTitle();
    pages_.Outline().LevelRoot();
    AddPageOutline();
}

void TqbxEngine::StartOutputPage()
{
    pages_.AddPage(*page_);
    countersPage_ = -2;
    CurY = 0;
    // An overlay printed beneath the content resets CurY to 0, so it takes up no room.
    if (auto* overlay = dynamic_cast<TqbxOverlay*>(FindBand("TqbxOverlay")); overlay && !overlay->PrintOnTop) {
        ShowBand(overlay);
        CurY = 0;
    }
    columnTopY_ = 0;
    long double savedX = CurX;
    for (HeaderEntry& entry : headerList_) {
        TqbxBand* band = entry.Band;
        CurX = entry.Left;
        // The band whose page break caused this page is not reprinted here.
        if (!band || band == startNewPageBand_)
            continue;
        if (auto* pageHeader = dynamic_cast<TqbxPageHeader*>(band);
            pageHeader && isFirstPage_ && !pageHeader->PrintOnFirstPage) {
            if (!pageHeader->PrintChildIfInvisible || !pageHeader->Child())
                continue;
            band = pageHeader->Child();
        }
        // Headers shown while the current keep is open belong to the kept block, which NewPage
        // pastes onto this page afterwards.
        if ((entry.AddedWhileKeeping && keeping_) || (hideHeaders_ && dynamic_cast<TqbxHeader*>(band)))
            continue;
        // Overflow and the header's own line counters are set only for this reprint and restored
        // after it, also when ShowBand throws, so the running line numbers are not disturbed.
        band->Overflow = true;
        int line = CurLine, lineThrough = CurLineThrough;
        CurLine = State(*band).BandLine;
        CurLineThrough = State(*band).BandLineThrough;
        reprintingHeaders_ = true;
        if (dynamic_cast<TqbxReportTitle*>(band))
            entry.Band = nullptr;
        // Columns start below the page header.
        if (dynamic_cast<TqbxPageHeader*>(band))
            columnTopY_ = band->Height();
        try {
            ShowBand(band);
        } catch (...) {
            reprintingHeaders_ = band->Overflow = false;
            throw;
        }
        reprintingHeaders_ = false;
        band->Overflow = false;
        CurLine = line;
        CurLineThrough = lineThrough;
    }
    CurX = savedX;
}

void TqbxEngine::EndPage()
{
    ShowColumnFooter();
    if (!isLastPage_) {
        CurX = originX_;
        CurColumn = 1;
    }
    // printingSummary_ stops a second summary when the summary itself overflows and EndPage is
    // reached again from inside it.
    if (isLastPage_ && !printingSummary_) {
        printingSummary_ = true;
        try {
            ShowBandOfClass("TqbxReportSummary");
        } catch (...) {
            printingSummary_ = false;
            throw;
        }
        printingSummary_ = false;
    }
    if (TqbxBand* footer = FindBand("TqbxPageFooter")) {
        // The footer sits at the bottom of the printable area. With PageHeight 1000 and a footer
        // 40 high, it starts at 960.
        CurY = PageHeight - footer->Height();
        ShowFooter(*footer);
    }
    if (auto* overlay = dynamic_cast<TqbxOverlay*>(FindBand("TqbxOverlay")); overlay && overlay->PrintOnTop) {
        CurY = 0;
        ShowFooter(*overlay);
    }
    isFirstPage_ = false;
}

void TqbxEngine::NewColumn()
{
    // A new column is used while one is left, otherwise a new page.
    if (CurColumn < page_->Columns()) {
        ShowColumnFooter();
        StartColumn();
    } else {
        NewPage();
    }
}

long double TqbxEngine::ColumnLeft(int column) const
{
    long double mm = 0;
    // Columns are 1-based, and their positions are stored as text. mm starts at 0 and is scaled by
    // qb01cm.
    TryTextToFloat(Utf16ToUtf8(page_->ColumnPositions.Strings(column - 1)), mm);
    return mm * qb01cm;
}

void TqbxEngine::StartColumn()
{
    ++CurColumn;
    long double x = ColumnLeft(CurColumn);
    CurY = columnTopY_;
    // Page headers span the whole page and are not repeated per column. The other header entries,
    // with their visible children, are printed again at their own Left plus the column offset.
    for (const HeaderEntry& entry : headerList_) {
        if (!entry.Band || dynamic_cast<TqbxPageHeader*>(entry.Band))
            continue;
        CurX = entry.Left + x;
        for (TqbxBand* band = entry.Band; band;) {
            band->Overflow = true;
            PrepareBand(*band);
            if (band->Visible()) {
                band->SetLeft(CurX);
                band->SetTop(CurY);
                pages_.AddObject(*band);
                CurY += band->Height();
            }
            FinishBand(*band);
            band->Overflow = false;
            // The child chain is followed past an invisible band only when PrintChildIfInvisible
            // is set.
            band = band->Visible() || band->PrintChildIfInvisible ? band->Child() : nullptr;
        }
    }
    CurX = originX_ + x;
}

void TqbxEngine::NewPage()
{
    // The kept block is cut from the old page first, so that page ends at the content left above
    // the block. Aggregates of a kept footer are rolled back before the cut and added again after
    // the paste.
    if (keeping_) {
        if (showingKeptFooter_)
            aggregates_->RollBack(*keepBand_);
        pages_.CutObjects(keepPosition_);
        CurY = pages_.GetLastY();
    }
    EndPage();
    StartOutputPage();
    if (keeping_) {
        aggregates_->EndKeep();
        // The block is pasted at the top of the new content, and its outline items and anchors are
        // moved down by the same CurY.
        pages_.PasteObjects(0, CurY);
        pages_.Outline().ShiftItems(keepOutline_, RoundToInt(CurY));
        pages_.ShiftAnchors(keepAnchor_, RoundToInt(CurY));
        CurY = pages_.GetLastY();
        if (showingKeptFooter_)
            aggregates_->AddValues(*keepBand_, 0);
    }
    // A keep moves at most once. After the paste, the block may break normally.
    keeping_ = false;
    AddPageOutline();
}

Variant TqbxEngine::Aggregate(
    const std::string& function, const std::string& expression, TqbxComponent* band, int flags)
{
    return aggregates_->GetValue(curBand_, CurVColumn, function, expression, band, flags);
}

long double TqbxEngine::FreeSpace()
{
    // Endless pages report a fixed 1000000 so that nothing breaks. Otherwise, with PageHeight
    // 1000, footers 60 and CurY 700, the result is 240.
    return page_->EndlessHeight ? 1000000 : PageHeight - FooterHeight() - CurY;
}

long double TqbxEngine::HeaderHeight()
{
    long double height = 0;
    static constexpr std::string_view kinds[] = { "TqbxColumnHeader", "TqbxPageHeader" };
    for (std::string_view kind : kinds)
        for (TqbxBand* band = FindBand(kind); band; band = band->Child())
            height += band->Height();
    return height;
}

long double TqbxEngine::FooterHeight()
{
    long double height = 0;
    static constexpr std::string_view kinds[] = { "TqbxColumnFooter", "TqbxPageFooter" };
    for (std::string_view kind : kinds)
        if (TqbxBand* band = FindBand(kind))
            height += band->Height();
    return height;
}

} // namespace qbx
