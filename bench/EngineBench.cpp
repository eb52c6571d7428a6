// Benchmark of the band engine: a list report of RowCount records with five memos a row, a page header
// with "Page [Page#] of [TotalPages#]", a page footer, two passes, measured on Qt with the shipped fonts.
// Prints pages per second and the process's peak memory; run it once per size and mode:
//   build/bench/bin/qbx_engine_bench 10000 [--cache]
// With --expressions it also runs a list of sales grouped by region twice: with bare names only, and
// with three compiled expressions a row and COUNT and SUM in the group footers, and prints what the
// expressions and totals cost against the bare names.
#include "ProcessUsage.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/qt/QtPlatform.h"
#include "report/ClassRegistry.h"
#include "report/TqbxBands.h"
#include "report/TqbxDataSets.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "views/TqbxMemoView.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>

namespace {

qbx::TqbxMemoView& Memo(qbx::TqbxBand& band, long double left, const char16_t* text)
{
    auto* memo = new qbx::TqbxMemoView(&band);
    memo->SetBounds(left, 0, 130, 18);
    memo->Memo.SetText(text);
    return *memo;
}

// An A4 report page with the page header "Page N of M".
qbx::TqbxReportPage* PageWithHeader(qbx::TqbxReport& report)
{
    auto* page = new qbx::TqbxReportPage(&report);
    page->SetName("Page1");
    page->SetDefaults();
    auto* header = new qbx::TqbxPageHeader(page);
    header->SetBounds(0, 0, 700, 20);
    Memo(*header, 0, u"Page [Page#] of [TotalPages#]");
    return page;
}

// A data set of `records` sales: a region per hundred records and an amount.
qbx::TqbxUserDataSet& Sales(qbx::TqbxReport& report, int records)
{
    report.EnsureDataPage();
    auto* sales = new qbx::TqbxUserDataSet(report.FindObject("Data"));
    sales->SetName("SalesData");
    sales->SetUserName("Sales");
    sales->RangeEnd = qbx::reCount;
    sales->RangeEndCount = records;
    sales->Fields = { "Region", "Amount" };
    sales->OnGetValue = [sales](const std::string& field, qbx::Variant& value) {
        int record = sales->RecNo;
        value = field == "Region" ? qbx::Variant("Region " + std::to_string(record / 100))
                                  : qbx::Variant(static_cast<double>(record % 997) * 1.25);
    };
    report.DataSets.Add();
    report.DataSets.Item(report.DataSets.Count() - 1)->SetDataSet(sales);
    return *sales;
}

// The grouped list by region: rows of bare names, or with three expressions a row and COUNT and SUM in
// the group footers.
void BuildGroupedReport(qbx::TqbxReport& report, int records, bool expressions)
{
    qbx::TqbxUserDataSet& sales = Sales(report, records);
    qbx::TqbxReportPage* page = PageWithHeader(report);
    auto* group = new qbx::TqbxGroupHeader(page);
    group->SetBounds(0, 30, 700, 20);
    group->Condition = "Sales.\"Region\"";
    Memo(*group, 0, u"[Sales.\"Region\"]");
    auto* rows = new qbx::TqbxMasterData(page);
    rows->SetName("Rows");
    rows->SetBounds(0, 60, 700, 20);
    rows->SetDataSet(&sales);
    Memo(*rows, 0, u"[Line#]");
    Memo(*rows, 140, u"[Sales.\"Amount\"]");
    if (expressions) {
        Memo(*rows, 280, u"[<Sales.\"Amount\"> * 1.19]");
        Memo(*rows, 420, u"[IIF(<Sales.\"Amount\"> > 500, 'large', 'small')]");
        Memo(*rows, 560, u"[FormatFloat('#,##0.00', <Sales.\"Amount\"> / 3)]");
    } else {
        Memo(*rows, 280, u"[Sales.\"Region\"]");
        Memo(*rows, 420, u"[Line]");
        Memo(*rows, 560, u"[Page#]");
    }
    auto* groupFooter = new qbx::TqbxGroupFooter(page);
    groupFooter->SetBounds(0, 90, 700, 20);
    Memo(*groupFooter, 0,
        expressions ? u"[COUNT(Rows)] sales, total [SUM(<Sales.\"Amount\">, Rows)]" : u"End of [Sales.\"Region\"]");
    auto* footer = new qbx::TqbxPageFooter(page);
    footer->SetBounds(0, 120, 700, 20);
    Memo(*footer, 0, u"Printed by qbx");
    report.EngineOptions.DoublePass = true;
}

void BuildGroupedBareReport(qbx::TqbxReport& report, int records)
{
    BuildGroupedReport(report, records, false);
}

void BuildGroupedExpressionReport(qbx::TqbxReport& report, int records)
{
    BuildGroupedReport(report, records, true);
}

void BuildListReport(qbx::TqbxReport& report, int records)
{
    qbx::TqbxReportPage* page = PageWithHeader(report);
    auto* rows = new qbx::TqbxMasterData(page);
    rows->SetBounds(0, 40, 700, 20);
    rows->SetRowCount(records);
    Memo(*rows, 0, u"Row [Line]");
    Memo(*rows, 140, u"Customer name");
    Memo(*rows, 280, u"Street and number");
    Memo(*rows, 420, u"12345 City");
    Memo(*rows, 560, u"[Line#]");
    auto* footer = new qbx::TqbxPageFooter(page);
    footer->SetBounds(0, 80, 700, 20);
    Memo(*footer, 0, u"Printed by qbx");
    report.EngineOptions.DoublePass = true;
}

// Prepares a report built by `build` and prints its figures; the pages per second, or 0 on failure.
double Measure(const char* what, void (*build)(qbx::TqbxReport&, int), int records, bool cache)
{
    qbx::TqbxReport report;
    report.EngineOptions.UseFileCache = cache;
    report.SetShowProgress(false);
    build(report, records);
    auto start = std::chrono::steady_clock::now();
    bool ok = report.PrepareReport(true);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int pages = report.PreviewPages().PageCount();
    std::printf("%s, %d records, %s: %d pages in %.3f s (two passes), %.0f pages per second, peak memory %ld MiB%s\n",
        what, records, cache ? "file cache" : "in memory", pages, seconds, pages / seconds, qbx::bench::PeakMemoryMiB(),
        ok ? "" : ", FAILED");
    if (!ok)
        std::printf("%s\n", report.Errors.Text().c_str());
    return ok ? pages / seconds : 0;
}

} // namespace

int main(int argc, char** argv)
{
    int records = argc > 1 ? std::atoi(argv[1]) : 10000;
    bool cache = false, expressions = false;
    for (int i = 2; i < argc; ++i) {
        cache = cache || std::strcmp(argv[i], "--cache") == 0;
        expressions = expressions || std::strcmp(argv[i], "--expressions") == 0;
    }
    std::unique_ptr<QApplication> app = qbx::CreateApplication(argc, argv);
    qbx::QtPlatform platform;
    qbx::RegisterStandardClasses();
    double bare = Measure("bare names", BuildListReport, records, cache);
    if (!expressions)
        return bare > 0 ? 0 : 1;
    double grouped = Measure("grouped, bare names", BuildGroupedBareReport, records, cache);
    double computed = Measure("grouped, expressions and totals", BuildGroupedExpressionReport, records, cache);
    if (grouped > 0 && computed > 0)
        std::printf("expressions and totals cost %.2f times the bare names (pages per second %.0f against %.0f)\n",
            grouped / computed, computed, grouped);
    return bare > 0 && grouped > 0 && computed > 0 ? 0 : 1;
}
