// Printing on a recording printer: page ranges, parity and order, copies and collation, the printer set
// up only when the paper changes, bins, the four print modes' sheet arithmetic, and the store's Print.
#include "base/Exceptions.h"
#include "engine/TqbxPreviewPages.h"
#include "engine/TqbxPrintRun.h"
#include "engine/TqbxPrinters.h"
#include "platform/Printers.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/RecordingPrinters.h"
#include "report/ClassRegistry.h"
#include "report/PaperSizes.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Prepared pages of chosen sizes, each a copy of its own template page.
class PrintTest : public testing::Test
{
protected:
    // TqbxPrinters is pointed at the recording printer system, and the print dialog is switched
    // off.
    PrintTest()
    {
        RegisterStandardClasses();
        TqbxPrinters::UsePrinterSystem(&printers);
        report.PrintOptions.ShowDialog = false;
    }
    // The printer system is set back to none, so later tests do not reach this fixture's recording
    // printers.
    ~PrintTest() override { TqbxPrinters::UsePrinterSystem(nullptr); }

    // Adds `count` pages of paper `code` (or custom `width` x `height` mm) in `orientation`.
    TqbxReportPage& AddPages(int count, int code, long double width = 0, long double height = 0,
        TqbxPageOrientation orientation = poPortrait)
    {
        // Each call makes a new template page, named after the report's page count.
        auto* page = new TqbxReportPage(&report);
        page->SetName("Page" + std::to_string(report.PagesCount()));
        page->SetOrientation(orientation);
        if (code == kCustomPaperSize) {
            page->SetPaperWidth(width);
            page->SetPaperHeight(height);
        } else {
            page->SetPaperSize(code);
        }
        store.AddSourcePage(*page);
        for (int i = 0; i < count; ++i) {
            store.AddMode = TqbxAddMode::amAdd;
            store.AddPage(*page);
        }
        return *page;
    }

    // Runs a print in the report's print options; returns the 1-based numbers of the pages drawn.
    std::vector<int> Run(const std::string& range = "")
    {
        // Printer 0 is selected before every run.
        TqbxPrinters::Instance().SetPrinterIndex(0);
        TqbxPrintRun run(store, TqbxPrinters::Instance().Current(), report.PrintOptions);
        // An empty range prints every page; otherwise only the parsed page numbers are printed.
        run.PageNumbers = PrintPageNumbers(range, store.PageCount());
        run.EveryPage = range.empty();
        // Modes other than the default need the sheet size. It is read from the printer after it
        // selects the PrintOnSheet paper upright.
        if (report.PrintOptions.PrintMode != pmDefault) {
            TqbxCustomPrinter& printer = TqbxPrinters::Instance().Current();
            printer.SelectPaper(report.PrintOptions.PrintOnSheet, poPortrait, 0, 0);
            run.SheetWidth = printer.PaperWidth;
            run.SheetHeight = printer.PaperHeight;
        }
        std::vector<int> drawn;
        // Records the 1-based page number and the scale and offsets of each drawn piece. A page
        // split over sheets is recorded once per sheet.
        run.OnPageDrawn = [&](int index, long double sx, long double sy, long double ox, long double oy) {
            drawn.push_back(index + 1);
            draws.push_back({ sx, sy, ox, oy });
        };
        // The log is cleared, so Count and Setups see only this run.
        printers.Log.clear();
        run.Run();
        return drawn;
    }

    int Count(const std::string& entry) const
    {
        // Counts the log entries that equal `entry` exactly.
        return static_cast<int>(std::count(printers.Log.begin(), printers.Log.end(), entry));
    }
    std::vector<std::string> Setups() const
    {
        std::vector<std::string> setups;
        for (const std::string& entry : printers.Log)
            if (entry.rfind("Setup", 0) == 0)
                setups.push_back(entry);
        return setups;
    }

    struct Draw
    {
        long double ScaleX, ScaleY, OffsetX, OffsetY;
    };
    fake::FakePlatform platform;
    fake::RecordingPrinters printers;
    TqbxReport report;
    TqbxPreviewPages& store = report.PreviewPages();
    std::vector<Draw> draws;
};

// "5-" runs to the page count of 20, and a falling range gives nothing. Order and repeats are kept
// as written. A non-number or an empty item between commas throws EConvertError.
TEST(PrintPageNumbers, RangeTexts)
{
    struct Row
    {
        const char* text;
        std::vector<int> pages;
    };
    const Row rows[] = {
        { "1,3,5-12", { 1, 3, 5, 6, 7, 8, 9, 10, 11, 12 } },
        { "5-", { 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 } },
        { "2 - 4", { 2, 3, 4 } },
        { "4-2", {} },
        { "", {} },
        { "3,1,1-2", { 3, 1, 1, 2 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(PrintPageNumbers(row.text, 20), row.pages);
    }
    EXPECT_THROW(PrintPageNumbers("1,x", 20), EConvertError);
    EXPECT_THROW(PrintPageNumbers("1,,2", 20), EConvertError);
}

TEST(SheetPieces, WithinElevenMillimetresOfAWholeNumber)
{
    // 430 is 10 mm over two 210 mm sheets and still counts as two; 440 is 20 mm over and needs
    // three.
    EXPECT_EQ(SheetPieces(420, 210), 2);
    EXPECT_EQ(SheetPieces(430, 210), 2) << "10 mm over two sheets still fits two";
    EXPECT_EQ(SheetPieces(440, 210), 3);
    EXPECT_EQ(SheetPieces(594, 297), 2);
    EXPECT_EQ(SheetPieces(100, 210), 1);
}

TEST_F(PrintTest, RangeParityAndOrderChooseThePages)
{
    AddPages(20, 9);
    EXPECT_EQ(Run("1,3,5-12"), (std::vector<int> { 1, 3, 5, 6, 7, 8, 9, 10, 11, 12 }));
    report.PrintOptions.PrintPages = ppOdd;
    // The odd pages in 2-5 are 3 and 5.
    EXPECT_EQ(Run("2-5"), (std::vector<int> { 3, 5 }));
    report.PrintOptions.Reverse = true;
    EXPECT_EQ(Run("2-5"), (std::vector<int> { 5, 3 }));
    report.PrintOptions.PrintPages = ppEven;
    report.PrintOptions.Reverse = false;
    // The even pages from 17 to the last page, 20, are 18 and 20.
    EXPECT_EQ(Run("17-"), (std::vector<int> { 18, 20 }));
    // Only the last run is logged, and it made a single job.
    EXPECT_EQ(Count("BeginDoc Office"), 1);
    EXPECT_EQ(Count("EndDoc"), 1);
    EXPECT_TRUE(Run("4-2").empty());
    EXPECT_EQ(Count("BeginDoc Office"), 0) << "nothing selected, no job";
}

TEST_F(PrintTest, CopiesWithAndWithoutCollation)
{
    TqbxReportPage& page = AddPages(5, 9);
    std::vector<int> copyNumbers;
    report.OnPrintPage = [&](TqbxReportPage&, int copyNo) { copyNumbers.push_back(copyNo); };
    report.PrintOptions.Copies = 3;
    report.PrintOptions.Collate = false;
    // Without collation the page list is drawn once, and the printer is set up for 3 copies.
    EXPECT_EQ(Run().size(), 5u) << "the driver makes the copies";
    EXPECT_EQ(Setups(), (std::vector<std::string> { "Setup 9 portrait bin 7 duplex 1 copies 3" }))
        << "pages alike configure the printer once";
    // Each page is reported as copy 1.
    EXPECT_EQ(copyNumbers, (std::vector<int>(5, 1)));

    copyNumbers.clear();
    report.PrintOptions.Collate = true;
    // With collation every copy is drawn here, 3 x 5 pages, numbered by copy.
    EXPECT_EQ(Run().size(), 15u);
    EXPECT_EQ(copyNumbers, (std::vector<int> { 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3 }));
    EXPECT_EQ(Count("BeginPage"), 15) << "one-sided: no empty sheets";
    EXPECT_EQ(Setups().size(), 1u);

    store.SourcePages()[0]->Duplex = dmVertical;
    page.Duplex = dmVertical;
    // The source copy prints: its duplex is what the printed pages carry.
    EXPECT_EQ(Run().size(), 15u);
    // Five pages is odd, so each of the three copies adds one empty sheet: 15 + 3 = 18.
    EXPECT_EQ(Count("BeginPage"), 18) << "an empty sheet after each odd copy of a two-sided print";
    EXPECT_EQ(Setups(), (std::vector<std::string> { "Setup 9 portrait bin 7 duplex 2 copies 1" }));
}

TEST_F(PrintTest, PaperChangesAndBinsReachThePrinter)
{
    // Two A4-coded pages (9) and one landscape page coded 11, each with its own template.
    TqbxReportPage& a4 = AddPages(2, 9);
    TqbxReportPage& a5 = AddPages(1, 11, 0, 0, poLandscape);
    for (TqbxReportPage* source : { store.SourcePages()[0].get(), store.SourcePages()[1].get() }) {
        source->Bin = 1;
        source->BinOtherPages = 2;
    }
    (void)a4, (void)a5;
    Run();
    // The printer is set up again for the second page because the bin changes, and for the third
    // because the paper changes.
    EXPECT_EQ(Setups(),
        (std::vector<std::string> { "Setup 9 portrait bin 1 duplex 1 copies 1",
            "Setup 9 portrait bin 2 duplex 1 copies 1", "Setup 11 landscape bin 2 duplex 1 copies 1" }))
        << "Bin for the first page, BinOtherPages after it";
    Run("2-3");
    EXPECT_EQ(Setups().front(), "Setup 9 portrait bin 2 duplex 1 copies 1")
        << "a print starting at page 2 still uses BinOtherPages";
    // The expected scale is 600 / 96 = 6.25, and the offset is -5 * 600 / 25.4, about -118.11.
    EXPECT_DOUBLE_EQ(static_cast<double>(draws.back().ScaleX), 600.0 / 96);
    EXPECT_DOUBLE_EQ(static_cast<double>(draws.back().OffsetX), -5 * 600 / 25.4) << "the physical margin";
}

TEST_F(PrintTest, SplitCutsBigPagesIntoOverlappingSheets)
{
    report.PrintOptions.PrintMode = pmSplit;
    report.PrintOptions.PrintOnSheet = 9;
    struct Row
    {
        long double width;
        int sheets;
    };
    // Upright A4 sheets over 594 mm high pages give two rows. The columns come from SheetPieces:
    // 420 and 430 give two (4 sheets), and 440 gives three (6 sheets).
    for (Row row : { Row { 420, 4 }, Row { 430, 4 }, Row { 440, 6 } }) {
        SCOPED_TRACE(static_cast<double>(row.width));
        store.Clear();
        AddPages(1, kCustomPaperSize, row.width, 594);
        EXPECT_EQ(Run().size(), static_cast<std::size_t>(row.sheets));
        EXPECT_EQ(Count("BeginPage"), row.sheets);
        EXPECT_EQ(Setups(), (std::vector<std::string> { "Setup 9 portrait bin 7 duplex 1 copies 1" }))
            << "the upright sheet needs fewer sheets than the turned one";
    }
    // 440 x 594 on A4 in 2 rows of 3: the second sheet starts 3 mm before the first one's printable end.
    long double dpm = 600 / 25.4L;
    long double sheet = 210 * dpm, margin = 5 * dpm;
    EXPECT_DOUBLE_EQ(static_cast<double>(draws[0].OffsetX), static_cast<double>(-margin));
    // The second column starts 210 - 5 - 3 = 202 mm into the page.
    EXPECT_NEAR(static_cast<double>(draws[1].OffsetX), static_cast<double>(-(sheet - margin - 3 * dpm)), 1e-6);
    // draws[3] is the first sheet of the second row, since a row holds three.
    EXPECT_NEAR(static_cast<double>(draws[3].OffsetY), static_cast<double>(-(297 * dpm - margin - 3 * dpm)), 1e-6);
}

TEST_F(PrintTest, JoinPutsSmallPagesOnATurnedSheet)
{
    // Five A5 pages, joined onto A4 sheets.
    AddPages(5, 11);
    report.PrintOptions.PrintMode = pmJoin;
    report.PrintOptions.PrintOnSheet = 9;
    EXPECT_EQ(Run().size(), 5u);
    EXPECT_EQ(Setups(), (std::vector<std::string> { "Setup 9 landscape bin 7 duplex 1 copies 1" }));
    // Five pages at two to a sheet need three sheets.
    EXPECT_EQ(Count("BeginPage"), 3) << "two A5 pages a sheet, the last sheet ends early";
    long double cell = 148 * 600 / 25.4L;
    // The second page sits one A5 width (148 mm) to the right of the first.
    EXPECT_NEAR(static_cast<double>(draws[1].OffsetX - draws[0].OffsetX), static_cast<double>(cell), 1e-6);
    EXPECT_EQ(draws[1].OffsetY, draws[0].OffsetY) << "side by side";

    report.PrintOptions.Copies = 2;
    report.PrintOptions.Collate = false;
    // Without collation each copy is drawn right after the one before it.
    EXPECT_EQ(Run(), (std::vector<int> { 1, 1, 2, 2, 3, 3, 4, 4, 5, 5 })) << "each page fills two cells";
}

TEST_F(PrintTest, ScaleStretchesAPageOntoTheSheet)
{
    AddPages(1, 11);
    report.PrintOptions.PrintMode = pmScale;
    report.PrintOptions.PrintOnSheet = 9;
    Run();
    ASSERT_EQ(draws.size(), 1u);
    // The printer scale is stretched by 210/148 across and 297/210 down.
    EXPECT_NEAR(static_cast<double>(draws[0].ScaleX), 600.0 / 96 * 210 / 148, 1e-9);
    EXPECT_NEAR(static_cast<double>(draws[0].ScaleY), 600.0 / 96 * 297 / 210, 1e-9);
    // The store keeps the vertical stretch, about 1.414.
    EXPECT_NEAR(static_cast<double>(store.PrintScale), 297.0 / 210, 1e-12);
}

TEST_F(PrintTest, TheStoresPrintChoosesThePrinterAndGivesTheOptionsBack)
{
    AddPages(3, 9);
    report.PrintOptions.Printer = "office";
    // Printing page "2" of three gives a single sheet.
    report.PrintOptions.PageNumbers = "2";
    int before = 0, after = 0;
    report.OnPrintReport = [&](TqbxReport&) { ++before; };
    report.OnAfterPrintReport = [&](TqbxReport&) { ++after; };
    EXPECT_TRUE(store.Print());
    EXPECT_EQ(TqbxPrinters::Instance().Current().Name, "Office") << "the configured printer, found without case";
    EXPECT_EQ(Count("BeginPage"), 1);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    // CopyNo is back at 0 after the print.
    EXPECT_EQ(store.CopyNo, 0);
    EXPECT_EQ(report.PrintOptions.PageNumbers, "2");

    report.PrintOptions.ShowDialog = true;
    // A dialog that changes the copies and duplex and then cancels must print nothing and leave
    // Copies as it was.
    SetPrintDialog([](TqbxReport& r, int& duplex) {
        r.PrintOptions.Copies = 4;
        duplex = dmHorizontal;
        return false;
    });
    EXPECT_FALSE(store.Print()) << "a cancelled dialog prints nothing";
    EXPECT_EQ(report.PrintOptions.Copies, 1);
    SetPrintDialog([](TqbxReport& r, int& duplex) {
        r.PrintOptions.Copies = 2;
        r.PrintOptions.Collate = false;
        duplex = dmHorizontal;
        return true;
    });
    printers.Log.clear();
    EXPECT_TRUE(store.Print());
    // The dialog's horizontal duplex reaches the printer as duplex 3, with 2 copies since
    // collation is off.
    EXPECT_EQ(Setups(), (std::vector<std::string> { "Setup 9 portrait bin 7 duplex 3 copies 2" }))
        << "the dialog's duplex and copies";
    EXPECT_EQ(report.PrintOptions.Copies, 1) << "dialog choices last for one print";
    SetPrintDialog(nullptr);

    report.PrintOptions.ShowDialog = false;
    // "x" is not a number, so parsing the range throws before any job begins.
    report.PrintOptions.PageNumbers = "2,x";
    printers.Log.clear();
    EXPECT_THROW(store.Print(), EConvertError);
    EXPECT_TRUE(printers.Log.empty()) << "a malformed range stops the print before it starts";
    EXPECT_EQ(report.PrintOptions.PageNumbers, "2,x");
}

TEST_F(PrintTest, WithoutPrintersNothingPrints)
{
    TqbxPrinters::UsePrinterSystem(nullptr); // the fake platform has no printers
    AddPages(1, 9);
    EXPECT_FALSE(store.Print());
    ASSERT_FALSE(platform.TestUi.Messages.empty());
    EXPECT_EQ(platform.TestUi.Messages.back().Text, "No printers installed on your system");
    EXPECT_EQ(TqbxPrinters::Instance().Current().Name, "Virtual");
    EXPECT_EQ(TqbxPrinters::Instance().Current().Papers.size(), 67u) << "custom and the 66 papers of the table";
}

} // namespace
} // namespace qbx
