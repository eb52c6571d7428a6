// Benchmark of the preview: drawing one page of a memo-heavy report at zoom 1 and at whole-page zoom, and
// scrolling through 1,000 pages, each page drawn through the prepared pages store and its page cache.
// The goal is under 16 ms a page, so that scrolling stays fluid. Run it as
//   build/bench/bin/qbx_preview_bench [PAGES]
#include "engine/TqbxPreviewPages.h"
#include "platform/qt/QtPlatform.h"
#include "preview/TqbxPreview.h"
#include "preview/TqbxPreviewWorkspace.h"
#include "report/ClassRegistry.h"
#include "report/TqbxBands.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "views/TqbxMemoView.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QApplication>

namespace {

// About 50 rows a page of six memos each, two of them wrapping over two lines: some 300 memos a page.
void BuildMemoReport(qbx::TqbxReport& report, int pages)
{
    auto* page = new qbx::TqbxReportPage(&report);
    page->SetName("Page1");
    page->SetDefaults();
    auto* rows = new qbx::TqbxMasterData(page);
    rows->SetBounds(0, 0, 700, 20);
    rows->SetRowCount(pages * 52);
    const char16_t* texts[] = { u"Row [Line#]", u"Customer name and a longer text that wraps", u"Street and number",
        u"12345 City", u"[Line#] items, shipped and invoiced", u"Total 1,234.56" };
    for (int i = 0; i < 6; ++i) {
        auto* memo = new qbx::TqbxMemoView(rows);
        memo->SetBounds(i * 116, 0, 112, 20);
        memo->Memo.SetText(texts[i]);
        memo->Font().SetSize(7);
    }
}

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Shows every page from the first to `count` in turn, each one repainted at once; milliseconds a page.
double ScrollThrough(qbx::TqbxPreview& preview, int count)
{
    auto start = std::chrono::steady_clock::now();
    for (int page = 1; page <= count; ++page) {
        preview.SetPageNo(page);
        preview.Workspace().viewport()->repaint();
    }
    return Milliseconds(start) / count;
}

// Repaints the view on one page `times` times with the page already rebuilt; milliseconds a repaint.
double DrawOnePage(qbx::TqbxPreview& preview, int times)
{
    preview.SetPageNo(preview.PageCount() / 2);
    preview.Workspace().viewport()->repaint();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        preview.Workspace().viewport()->repaint();
    return Milliseconds(start) / times;
}

} // namespace

int main(int argc, char** argv)
{
    int pages = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::unique_ptr<QApplication> app = qbx::CreateApplication(argc, argv);
    qbx::QtPlatform platform;
    qbx::RegisterStandardClasses();
    qbx::TqbxReport report;
    report.SetShowProgress(false);
    BuildMemoReport(report, pages);
    auto start = std::chrono::steady_clock::now();
    if (!report.PrepareReport(true)) {
        std::fprintf(stderr, "the report did not prepare: %s\n", report.Errors.Text().c_str());
        return 1;
    }
    std::printf("prepared %d pages of %zu objects in %.2f s\n", report.PreviewPages().PageCount(),
        report.PreviewPages().GetPage(0)->AllObjects().size(), Milliseconds(start) / 1000);
    qbx::TqbxPreview preview;
    preview.resize(1000, 800);
    preview.show();
    preview.Init(report);
    QApplication::processEvents();
    int count = std::min(pages, report.PreviewPages().PageCount());

    std::printf("zoom 1: one page drawn in %.2f ms\n", DrawOnePage(preview, 20));
    std::printf("zoom 1: %d pages scrolled through, %.2f ms a page\n", count, ScrollThrough(preview, count));
    preview.SetZoomMode(qbx::zmWholePage);
    std::printf("whole page (zoom %.2f): one page drawn in %.2f ms\n", static_cast<double>(preview.Zoom()),
        DrawOnePage(preview, 20));
    std::printf("whole page: %d pages scrolled through, %.2f ms a page (goal under 16)\n", count,
        ScrollThrough(preview, count));
    return 0;
}
