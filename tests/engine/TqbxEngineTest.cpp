// The band engine on templates built from a compact description: the band structure and its errors,
// page breaks with repeated headers and footers, records, columns, splitting, keeping and two passes.
#include "engine/TqbxEngine.h"

#include "engine/TqbxPreviewPages.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/RecordingCanvas.h"
#include "report/ClassRegistry.h"
#include "report/TqbxBands.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "views/TqbxMemoView.h"
#include "views/TqbxView.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// One band of a test template: its class, name and height, and anything else it needs.
struct BandSpec
{
    // Class is the name handed to ClassRegistry::Instance().Create, and Build casts the result to
    // TqbxBand unchecked, so it must name a registered band class.
    const char* Class;
    const char* Name;
    // Height is only the template height; Build stacks the template bands 10 apart, while the
    // prepared pages place them edge to edge, for example GH1@0 and GH2@20.
    long double Height = 20;
    // Runs after the name and bounds are set, so a setup may add child objects or change the
    // bounds; nullptr leaves the band as built.
    std::function<void(TqbxBand&)> Setup = nullptr;
};

// The returned setup casts the band to TqbxDataBand without a check, so it belongs only on data
// band classes such as TqbxMasterData or TqbxDetailData.
std::function<void(TqbxBand&)> Rows(int count)
{
    return [count](TqbxBand& b) { static_cast<TqbxDataBand&>(b).SetRowCount(count); };
}

class EngineTest : public testing::Test
{
protected:
    // Build creates bands by class name, so the standard classes must be registered before any
    // test builds a page.
    EngineTest()
    {
        RegisterStandardClasses();
        // With simSilent set, a failed run leaves its messages in report.Errors, which the tests
        // read instead.
        report.EngineOptions.NewSilentMode = simSilent;
    }

    // Every prepared report of these tests also goes through a .qp3 and comes back the same.
    void TearDown() override
    {
        // Runs after every test; a run that stopped on a structure error has no pages and is
        // skipped.
        TqbxPreviewPages& mine = report.PreviewPages();
        if (mine.PageCount() == 0)
            return;
        std::ostringstream out;
        mine.SaveToStream(out);
        TqbxReport other;
        // The pages load into a separate report, so nothing from the first report's template can
        // help them come back.
        other.PreviewPages().LoadFromStream(std::make_unique<std::istringstream>(out.str()), false);
        ASSERT_EQ(other.PreviewPages().PageCount(), mine.PageCount());
        for (int p = 0; p < mine.PageCount(); ++p) {
            SCOPED_TRACE(p);
            // Only the object count per page is compared here; the byte-for-byte check on the
            // second save below covers the content.
            std::size_t objects = mine.GetPage(p)->AllObjects().size();
            EXPECT_EQ(other.PreviewPages().GetPage(p)->AllObjects().size(), objects);
        }
        // Saving what was loaded must reproduce the first stream exactly, so load and save must
        // neither lose nor add anything.
        std::ostringstream again;
        other.PreviewPages().SaveToStream(again);
        EXPECT_EQ(again.str(), out.str()) << "saved again byte for byte";
    }

    // An A4 page with 10 mm margins (printable height 1046.93) holding the bands top to bottom.
    TqbxReportPage& Build(const std::vector<BandSpec>& bands)
    {
        // The page is created with the report as its owner, so the test never deletes it. Each
        // call adds one more page to the same template, which the subreport tests rely on.
        auto* page = new TqbxReportPage(&report);
        page->SetName("Page" + std::to_string(report.PagesCount()));
        page->SetDefaults();
        // Bands are laid out in the order given, and their vertical order decides the structure
        // the engine checks. For example, heights 30 and 20 give tops 0 and 40.
        long double top = 0;
        for (const BandSpec& spec : bands) {
            auto* band = static_cast<TqbxBand*>(ClassRegistry::Instance().Create(spec.Class, page));
            band->SetName(spec.Name);
            band->SetBounds(0, top, 700, spec.Height);
            top += spec.Height + 10;
            if (spec.Setup)
                spec.Setup(*band);
        }
        return *page;
    }
    // Searches the whole report by name and casts without a check, so the name must exist and
    // belong to a band.
    TqbxBand& Band(const char* name) { return *static_cast<TqbxBand*>(report.FindObject(name)); }

    // The bands of a prepared page as "Name@top".
    std::vector<std::string> Layout(int index)
    {
        TqbxPreviewPages& store = report.PreviewPages();
        // The page items of the prepared store are read from its XML tree; LoadItem fills the
        // page's children before they are counted.
        TqbxXMLItem& page = *store.PagesItem().Items(index);
        store.Document().LoadItem(page);
        std::vector<std::string> bands;
        for (int i = 0; i < page.Count(); ++i) {
            // SourceObject maps a prepared item back to the template band it came from, so the
            // layout shows "MD" rather than the item's own name. If there is no source, the item
            // name is used.
            TqbxComponent* source = store.SourceObject(page.Items(i)->Name);
            // "t" is the top as written to the store, so a value such as "1026.92981" is compared
            // as text, digits included.
            bands.push_back((source ? source->Name() : page.Items(i)->Name) + "@" + page.Items(i)->Prop("t"));
        }
        return bands;
    }
    int Pages() { return report.PreviewPages().PageCount(); }
    std::size_t Count(int page, const std::string& band)
    {
        std::size_t n = 0;
        // rfind with position 0 is a prefix test; the trailing "@" keeps "MD" from also counting
        // "MD2".
        for (const std::string& b : Layout(page))
            n += b.rfind(band + "@", 0) == 0;
        return n;
    }

    fake::FakePlatform platform;
    TqbxReport report;
};

TEST_F(EngineTest, StructureErrorsStopTheRunWithoutPages)
{
    struct Row
    {
        const char* name;
        std::vector<BandSpec> bands;
        const char* error;
    };
    const Row rows[] = {
        { "a header not above a data band",
            { { "TqbxMasterData", "MasterData1", 20, Rows(1) }, { "TqbxHeader", "Header1" } },
            "Unconnected header/footer Header1" },
        { "a detail above every master",
            { { "TqbxDetailData", "DetailData1", 20, Rows(1) }, { "TqbxMasterData", "MasterData1", 20, Rows(1) } },
            "Incorrect band position: DetailData1" },
        { "a group footer without header",
            { { "TqbxMasterData", "MasterData1", 20, Rows(1) }, { "TqbxGroupFooter", "GroupFooter1" } },
            "No group header for GroupFooter1" },
        { "a group without data band", { { "TqbxGroupHeader", "GroupHeader1" } },
            "No data band for the group GroupHeader1" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty report, so the previous row's bands cannot change the
        // structure being checked.
        report.Clear();
        Build(row.bands);
        // Besides returning false, the run must leave exactly the one expected message and no
        // prepared pages.
        EXPECT_FALSE(report.PrepareReport(true));
        EXPECT_EQ(report.Errors.Items(), (std::vector<std::string> { row.error }));
        EXPECT_EQ(Pages(), 0);
    }
}

TEST_F(EngineTest, NestedGroupsPairFootersWithTheirHeaders)
{
    Build({ { "TqbxGroupHeader", "GH1" }, { "TqbxGroupHeader", "GH2" }, { "TqbxMasterData", "MD", 20, Rows(2) },
        { "TqbxGroupFooter", "GF2" }, { "TqbxGroupFooter", "GF1" } });
    // Both groups use the same condition, which does not change between the two records, so each
    // header prints once. The footers then close in reverse order: GF2 first, then GF1.
    static_cast<TqbxGroupHeader&>(Band("GH1")).Condition = "Page#";
    static_cast<TqbxGroupHeader&>(Band("GH2")).Condition = "Page#";
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "GH1@0", "GH2@20", "MD@40", "MD@60", "GF2@80", "GF1@100" }));
}

TEST_F(EngineTest, ListsBreakPagesWithRepeatedHeadersAndFooters)
{
    // A title of 30 on page 1, a page header and footer of 20 on every page, 100 rows of 20, then
    // the summary after the last row.
    Build({ { "TqbxReportTitle", "Title", 30 }, { "TqbxPageHeader", "PH" }, { "TqbxMasterData", "MD", 20, Rows(100) },
        { "TqbxReportSummary", "Summary" }, { "TqbxPageFooter", "PF" } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    // The title, then the page header; rows while 20 fit above the footer: CurY <= 1046.93 - 40.
    ASSERT_EQ(Pages(), 3);
    std::vector<std::string> first = Layout(0);
    EXPECT_EQ(first.front(), "Title@0");
    EXPECT_EQ(first[1], "PH@30");
    // Rows start at 50, below the title and page header. The 48th row is at 50 + 47·20 = 990; the
    // next would be at 1010, which is above the limit of 1006.93.
    EXPECT_EQ(Count(0, "MD"), 48u); // at 50 .. 990
    // The footer sits on the bottom: 1046.93 − 20 = 1026.93, written as 1026.92981.
    EXPECT_EQ(first.back(), "PF@1026.92981");
    std::vector<std::string> second = Layout(1);
    EXPECT_EQ(second.front(), "PH@0") << "the title prints once";
    // With the page header at 0, rows run from 20 to 1000 (50 rows), leaving 100 − 48 − 50 = 2
    // rows for the third page.
    EXPECT_EQ(Count(1, "MD"), 50u);
    std::vector<std::string> last = Layout(2);
    EXPECT_EQ(Count(2, "MD"), 2u);
    // last[3] comes after PH@0, MD@20 and MD@40, so the summary lands at 60.
    EXPECT_EQ(last[3], "Summary@60") << "the summary follows the last record";
    EXPECT_EQ(last.back(), "PF@1026.92981");
}

TEST_F(EngineTest, PageFooterRulesAndStartNewPage)
{
    Build({ { "TqbxMasterData", "MD", 20,
                [](TqbxBand& b) {
                    static_cast<TqbxDataBand&>(b).SetRowCount(3);
                    // StartNewPage on the data band breaks before every record except the first,
                    // so 3 rows give 3 pages.
                    b.StartNewPage = true;
                } },
        { "TqbxPageFooter", "PF", 20,
            [](TqbxBand& b) { static_cast<TqbxPageFooter&>(b).PrintOnFirstPage = false; } } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 3) << "the first record on the current page, every other on a new one";
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "MD@0" })) << "no footer on the first page";
    EXPECT_EQ(Layout(1), (std::vector<std::string> { "MD@0", "PF@1026.92981" }));
    EXPECT_EQ(Layout(2), (std::vector<std::string> { "MD@0", "PF@1026.92981" }));
}

TEST_F(EngineTest, PageHeadersTitlesAndManualBuilds)
{
    TqbxReportPage& page = Build({ { "TqbxReportTitle", "Title" },
        { "TqbxPageHeader", "PH", 20, [](TqbxBand& b) { static_cast<TqbxPageHeader&>(b).PrintOnFirstPage = false; } },
        { "TqbxMasterData", "MD", 500, Rows(3) } });
    // The title and page header are set up together with PrintOnFirstPage = false on the header,
    // so page 1 starts with the title alone.
    page.TitleBeforeHeader = false;
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 2);
    // Rows of 500 fit at 20 and 520; a third at 1020 would end at 1520, past 1046.93, so it moves
    // to page 2 under the page header.
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "Title@0", "MD@20", "MD@520" })) << "no page header on page 1";
    EXPECT_EQ(Layout(1), (std::vector<std::string> { "PH@0", "MD@20" }));

    int built = 0;
    // A host OnManualBuild takes the place of the band loop for the page. The handler places MD
    // itself, forces a page break with NewPage, then places MD again, while the engine still
    // prints the title and the page header around these bands.
    report.OnManualBuild = [&](TqbxComponent& p) {
        ++built;
        auto& engine = report.Engine();
        engine.ShowBand(static_cast<TqbxBand*>(p.FindObject("MD")));
        engine.NewPage();
        engine.ShowBand(static_cast<TqbxBand*>(p.FindObject("MD")));
    };
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    // One call for the one template page, even though the handler produced two prepared pages.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "Title@0", "MD@20" })) << "the host's bands instead of the loop";
    EXPECT_EQ(Layout(1), (std::vector<std::string> { "PH@0", "MD@20" }));
}

TEST_F(EngineTest, ATallBandMovesOnceAndOverflowsThePage)
{
    // The detail of 1500 is taller than the 1046.93 printable height, so no page can hold it;
    // after one move to a fresh page it prints anyway.
    Build({ { "TqbxMasterData", "Small", 20, Rows(1) }, { "TqbxDetailData", "Tall", 1500, Rows(1) } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 2);
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "Small@0" }));
    EXPECT_EQ(Layout(1), (std::vector<std::string> { "Tall@0" })) << "printed regardless, past the bottom";
}

TEST_F(EngineTest, AHeaderTallerThanThePageBreaksNoMoreThanOnce)
{
    // Found by fuzzing: the reprinted header did not fit its new page either and broke it again, without end.
    Build({ { "TqbxPageHeader", "PH", 1200 }, { "TqbxMasterData", "MD", 20, Rows(3) } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    // Page 1 holds only the header of 1200. Each of the 3 rows then gets its own page, with the
    // header reprinted above it, which makes 4 pages.
    ASSERT_EQ(Pages(), 4);
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "PH@0" }));
    EXPECT_EQ(Layout(1), (std::vector<std::string> { "PH@0", "MD@1200" })) << "printed below the bottom, once";
}

TEST_F(EngineTest, ColumnsFillLeftToRightThenBreakThePage)
{
    TqbxReportPage& page = Build({ { "TqbxColumnHeader", "CH" }, { "TqbxMasterData", "MD", 500, Rows(5) } });
    // Two page columns: each column is (210 − 20) / 2 = 95 mm of the A4 width less its margins.
    // Rows of 500 fit two per column, so 5 rows become 2 + 2 on page 1 and 1 on page 2.
    page.SetColumns(2);
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 2);
    // Each column repeats the column header at the top, at 0.
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "CH@0", "MD@20", "MD@520", "CH@0", "MD@20", "MD@520" }));
    TqbxXMLItem& first = *report.PreviewPages().PagesItem().Items(0);
    // Item 3 is the second CH, the first object of the right-hand column.
    EXPECT_EQ(first.Items(3)->Prop("l"), "359.05535") << "the second column starts 95 mm to the right";
    EXPECT_EQ(Layout(1), (std::vector<std::string> { "CH@0", "MD@20" }));
}

TEST_F(EngineTest, EndlessHeightGrowsThePageToWhatIsUsed)
{
    TqbxReportPage& page = Build({ { "TqbxMasterData", "MD", 20, Rows(100) }, { "TqbxPageFooter", "PF" } });
    // With EndlessHeight the page never breaks; its height is taken from what the bands used.
    page.EndlessHeight = true;
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 1);
    // margins + footer + 100 rows of 20 pixels.
    EXPECT_EQ(report.PreviewPages().GetPageSize(0).Y, 2096);
}

// A one-record band with AllowSplit that holds the stretching memo "Long" of `lines` lines.
std::function<void(TqbxBand&)> SplitMemo(int lines)
{
    // The band and the memo both stretch, and AllowSplit lets the band be cut across pages. Each
    // line of the text ends in "\r\n", so `lines` sets the memo's height.
    return [lines](TqbxBand& b) {
        static_cast<TqbxDataBand&>(b).SetRowCount(1);
        b.AllowSplit = true;
        b.Stretched = true;
        auto* memo = new TqbxMemoView(&b);
        memo->SetName("Long");
        memo->SetBounds(0, 0, 300, 20);
        memo->StretchMode = smActualHeight;
        std::u16string text;
        for (int i = 0; i < lines; ++i)
            text += u"line\r\n";
        memo->Memo.SetText(text);
    };
}

TEST_F(EngineTest, ASplitMemoGoesOutInPiecesAndWhatIsBelowFollows)
{
    Build({ { "TqbxMasterData", "MD", 60, [](TqbxBand& b) {
                 // 170 lines · 15.28 ≈ 2598, about 2.5 pages of 1046.93, hence 3 pages with one
                 // piece each.
                 SplitMemo(170)(b); // 15.28 units a line with the test font: about 2.5 pages
                 auto* below = new TqbxMemoView(&b);
                 below->SetName("Below");
                 // Starts at 30, below the memo's first 20, so it is pushed down as the memo grows
                 // and must come out after the memo's last piece.
                 below->SetBounds(0, 30, 300, 20);
                 below->Memo.SetText(u"after");
             } } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(Count(p, "MD"), 1u) << p;
    TqbxReportPage* last = report.PreviewPages().GetPage(2);
    // The last page holds a single prepared band, the final piece of MD.
    ASSERT_EQ(last->Objects().size(), 1u);
    std::vector<std::string> names;
    for (TqbxComponent* c : last->Objects()[0]->Objects())
        names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string> { "Long", "Below" })) << "the object below follows the last piece";
}

// A page header that leaves room for less than a line: no page will ever take a piece, so the rest of
// the band goes out whole on the next page instead of pages being added without end.
TEST_F(EngineTest, ASplitBandThatNoPageCanTakeGoesOutWhole)
{
    // The header of 1040 leaves 6.93 on each page, less than one line of 15.28, so no page can
    // take a piece.
    Build({ { "TqbxPageHeader", "PH", 1040 }, { "TqbxMasterData", "MD", 60, SplitMemo(40) } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 2) << "the first page's sliver, then the whole rest";
    TqbxReportPage* last = report.PreviewPages().GetPage(1);
    auto* memo = dynamic_cast<TqbxMemoView*>(last->FindObject("Long"));
    ASSERT_NE(memo, nullptr);
    // All 40 lines must reach the second page, even though the first page only took a sliver.
    EXPECT_EQ(memo->Memo.Count(), 40) << "no line lost";
}

TEST_F(EngineTest, TwoPassesKnowTheTotalOnTheFirstPage)
{
    // DoublePass runs the report twice, so [TotalPages#] is known while page 1 is built.
    report.EngineOptions.DoublePass = true;
    Build({ { "TqbxPageHeader", "PH", 20,
                [](TqbxBand& b) {
                    auto* memo = new TqbxMemoView(&b);
                    memo->SetName("Of");
                    memo->SetBounds(0, 0, 200, 18);
                    // Both forms of the page number and the page total are expected to give the
                    // same numbers.
                    memo->Memo.SetText(u"Page [Page#] of [TotalPages#] ([Page]/[TotalPages])");
                } },
        { "TqbxMasterData", "MD", 20, Rows(120) } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    // The header of 20 leaves room for rows at 20 through 1020, so 51 per page: 51 + 51 + 18 =
    // 120.
    ASSERT_EQ(Pages(), 3);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        fake::RecordingCanvas canvas;
        // Each page is drawn onto a canvas that records its calls, and the expected text is
        // searched for among the logged lines.
        report.PreviewPages().DrawPage(p, canvas, 1, 1, 0, 0);
        std::string expected = "\"Page " + std::to_string(p + 1) + " of 3 (" + std::to_string(p + 1) + "/3)\"";
        std::vector<std::string> log = canvas.Log();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(expected) != std::string::npos;
        })) << expected;
    }
}

void GiveGroups(TqbxUserDataSet& orders)
{
    // Every field is answered from the record number, whatever name is asked for. Clamping to 0..5
    // gives any record past the end the last group, "C".
    orders.OnGetValue = [&orders](const std::string&, Variant& value) {
        static const char* groups[] = { "A", "A", "B", "C", "C", "C" };
        value = Variant(groups[std::clamp(orders.RecNo, 0, 5)]);
    };
}

// A data set on the report's data page whose records carry the field "Group" (A A B C C C).
TqbxUserDataSet& Orders(TqbxReport& report)
{
    // The data page must exist before the set is created under the object named "Data".
    report.EnsureDataPage();
    auto* orders = new TqbxUserDataSet(report.FindObject("Data"));
    orders->SetName("Orders");
    // The range ends after RangeEndCount records: six records, one per entry of the groups table.
    orders->RangeEnd = reCount;
    orders->RangeEndCount = 6;
    orders->Fields = { "Group" };
    GiveGroups(*orders);
    // Added to report.DataSets so the report lists the set.
    report.DataSets.Add();
    report.DataSets.Item(report.DataSets.Count() - 1)->SetDataSetName("Orders");
    return *orders;
}

TEST_F(EngineTest, GroupsBreakOnTheirConditionAndHideSingleRecordFooters)
{
    TqbxUserDataSet& orders = Orders(report);
    Build({ { "TqbxGroupHeader", "GH", 20,
                [](TqbxBand& b) { static_cast<TqbxGroupHeader&>(b).Condition = "Orders.\"Group\""; } },
        { "TqbxMasterData", "MD", 20, [&](TqbxBand& b) { static_cast<TqbxDataBand&>(b).SetDataSet(&orders); } },
        { "TqbxGroupFooter", "GF", 20,
            [](TqbxBand& b) { static_cast<TqbxGroupFooter&>(b).HideIfSingleDataRecord = true; } } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    EXPECT_EQ(Layout(0),
        (std::vector<std::string> {
            "GH@0", "MD@20", "MD@40", "GF@60", "GH@80", "MD@100", "GH@120", "MD@140", "MD@160", "MD@180", "GF@200" }));
}

TEST_F(EngineTest, DrillDownGroupsShowOnlyTheExpandedGroups)
{
    TqbxUserDataSet& orders = Orders(report);
    Build({ { "TqbxGroupHeader", "GH", 20,
                [](TqbxBand& b) {
                    static_cast<TqbxGroupHeader&>(b).Condition = "Orders.\"Group\"";
                    // With DrillDown the groups start collapsed, showing only their headers: one
                    // each for A, B and C at 0, 20 and 40.
                    static_cast<TqbxGroupHeader&>(b).DrillDown = true;
                } },
        { "TqbxMasterData", "MD", 20, [&](TqbxBand& b) { static_cast<TqbxDataBand&>(b).SetDataSet(&orders); } },
        { "TqbxGroupFooter", "GF" } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "GH@0", "GH@20", "GH@40" })) << "every group collapsed";
    // Expanding the second group (B) prints its single record and its footer between the B and C
    // headers.
    report.DrillDownList = { "GH.2" };
    // The run gave the report back its template: the data set is a new object without the host's callback.
    GiveGroups(static_cast<TqbxUserDataSet&>(*report.FindObject("Orders")));
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "GH@0", "GH@20", "MD@40", "GF@60", "GH@80" }))
        << "the second group expanded";
}

TEST_F(EngineTest, MultiColumnBandsFillRowsAndHeadersReprintOnNewPages)
{
    Build({ { "TqbxMasterData", "MD", 20, [](TqbxBand& b) {
                 auto& data = static_cast<TqbxDataBand&>(b);
                 data.SetRowCount(7);
                 // Three columns of 200 with a gap of 10 give lefts 0, 210 and 420. Records 1–3
                 // share top 0, 4–6 top 20, and 7 top 40.
                 data.Columns = 3;
                 data.ColumnWidth = 200;
                 data.ColumnGap = 10;
             } } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "MD@0", "MD@0", "MD@0", "MD@20", "MD@20", "MD@20", "MD@40" }));
    TqbxXMLItem& page = *report.PreviewPages().PagesItem().Items(0);
    // Item 6, the seventh record back in the first column, has no "l" at all, so the joined string
    // ends in a space.
    EXPECT_EQ(page.Items(1)->Prop("l") + " " + page.Items(2)->Prop("l") + " " + page.Items(6)->Prop("l"), "210 420 ");

    report.Clear();
    // Rows of 20 under the header fit at 20 through 1020, so 51 fit; the other 9 go to page 2
    // under the reprinted header.
    Build({ { "TqbxHeader", "H", 20, [](TqbxBand& b) { static_cast<TqbxHeader&>(b).ReprintOnNewPage = true; } },
        { "TqbxMasterData", "Rows", 20, Rows(60) } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 2);
    EXPECT_EQ(Count(0, "Rows"), 51u);
    EXPECT_EQ(Layout(1).front(), "H@0") << "the header is shown again on the new page";
    EXPECT_EQ(Count(1, "Rows"), 9u);
}

TEST_F(EngineTest, RowCountLimitsADataSet)
{
    TqbxUserDataSet& orders = Orders(report);
    Build({ { "TqbxMasterData", "MD", 20, [&](TqbxBand& b) {
                 static_cast<TqbxDataBand&>(b).SetDataSet(&orders);
                 // The row count cuts the data set off after three records.
                 static_cast<TqbxDataBand&>(b).SetRowCount(3);
             } } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    EXPECT_EQ(Count(0, "MD"), 3u) << "three of the six records";
}

TEST_F(EngineTest, KeepTogetherMovesAMasterWithItsDetails)
{
    Build({ { "TqbxMasterData", "MD", 20,
                [](TqbxBand& b) {
                    static_cast<TqbxDataBand&>(b).SetRowCount(2);
                    // Each master has 30 details: 31 bands of 20 = 620. The second master would
                    // begin at 620 and need 620 more, past 1046.93, so KeepTogether moves it and
                    // all its details to page 2.
                    static_cast<TqbxDataBand&>(b).KeepTogether = true;
                    // OutlineText gives each master an outline item, which lets the test see where
                    // the moved master ended up.
                    b.OutlineText = "Line";
                } },
        { "TqbxDetailData", "DD", 20, Rows(30) } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 2);
    EXPECT_EQ(Layout(0).size(), 31u) << "the first master and its 30 details";
    std::vector<std::string> second = Layout(1);
    ASSERT_EQ(second.size(), 31u) << "the second master moved with all its details";
    EXPECT_EQ(second[0], "MD@0");
    EXPECT_EQ(second[1], "DD@20");
    TqbxXMLItem& outline = report.PreviewPages().OutlineItem();
    ASSERT_EQ(outline.Count(), 2);
    // The second outline item points to page index 1 at top 0, not to where the master first began
    // on page 0.
    EXPECT_EQ(outline.Items(1)->Prop("page") + "@" + outline.Items(1)->Prop("top"), "1@0")
        << "the kept master's outline item moved with it";
}

TEST_F(EngineTest, AReportDataSetRunsThePagesOncePerRecord)
{
    TqbxUserDataSet& orders = Orders(report);
    // With a data set on the report, the whole template runs once per record: 6 records give 6
    // pages, each with the title and one row.
    report.SetDataSet(&orders);
    Build({ { "TqbxReportTitle", "Title" }, { "TqbxMasterData", "MD", 20, Rows(1) } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    EXPECT_EQ(Pages(), 6);
    EXPECT_EQ(Layout(5), (std::vector<std::string> { "Title@0", "MD@20" }));
}

TEST_F(EngineTest, OverlaysAndPagesPrintedOnThePreviousPage)
{
    Build({ { "TqbxMasterData", "MD", 20, Rows(2) },
        { "TqbxOverlay", "Over", 50, [](TqbxBand& b) { static_cast<TqbxOverlay&>(b).PrintOnTop = true; } } });
    TqbxReportPage& second = Build({ { "TqbxReportTitle", "Title2" }, { "TqbxMasterData", "MD2", 20, Rows(1) } });
    // The second template page does not start a new page; its title begins at 40, right below the
    // last MD.
    second.PrintOnPreviousPage = true;
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 1);
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "MD@0", "MD@20", "Over@0", "Title2@40", "MD2@60" }))
        << "the overlay is drawn over the page at its end; the next report page continues below the last band";
}

TEST_F(EngineTest, SubreportsRunSideBySideAndOutputContinuesBelowTheLonger)
{
    // Both subreports sit inside the one MD row of 40. The summary "After" must wait for the
    // longer of them.
    TqbxReportPage& main = Build({ { "TqbxMasterData", "MD", 40, Rows(1) }, { "TqbxReportSummary", "After" } });
    TqbxReportPage& longer = Build({ { "TqbxMasterData", "S1", 20, Rows(60) } });
    TqbxReportPage& shorter = Build({ { "TqbxMasterData", "S2", 20, Rows(30) } });
    auto* sub1 = new TqbxSubreport(main.FindObject("MD"));
    sub1->SetBounds(0, 0, 200, 40);
    sub1->SetPage(&longer);
    auto* sub2 = new TqbxSubreport(main.FindObject("MD"));
    sub2->SetBounds(300, 0, 200, 40);
    sub2->SetPage(&shorter);
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 2);
    // S1 rows from 0 to 1020 make 52 on page 1 and 8 on page 2, ending at 140 + 20, so After is at
    // 160.
    EXPECT_EQ(Count(0, "S1"), 52u) << "at 0 .. 1020";
    EXPECT_EQ(Count(0, "S2"), 30u) << "beside the first, from the band's top";
    EXPECT_EQ(Count(1, "S1"), 8u);
    EXPECT_EQ(Layout(1).back(), "After@160") << "below the longer one";
    TqbxXMLItem& first = *report.PreviewPages().PagesItem().Items(0);
    // Item 0 is MD and items 1–52 are S1, so item 53 is the first S2 row, at the subreport's left
    // of 300.
    EXPECT_EQ(first.Items(53)->Prop("l"), "300");
}

TEST_F(EngineTest, SubreportsPrintedOnTheirParentJoinTheBand)
{
    TqbxReportPage& main = Build({ { "TqbxMasterData", "MD", 20, [](TqbxBand& b) {
                                        static_cast<TqbxDataBand&>(b).SetRowCount(1);
                                        b.Stretched = true;
                                    } } });
    TqbxReportPage& inner = Build({ { "TqbxMasterData", "Inner", 20, [](TqbxBand& b) {
                                         static_cast<TqbxDataBand&>(b).SetRowCount(3);
                                         auto* memo = new TqbxMemoView(&b);
                                         memo->SetName("Cell");
                                         memo->SetBounds(5, 0, 100, 18);
                                         memo->Memo.SetText(u"[Line]");
                                     } } });
    auto* sub = new TqbxSubreport(main.FindObject("MD"));
    sub->SetBounds(50, 10, 200, 20);
    sub->SetPage(&inner);
    // PrintOnParent puts the inner page's objects into MD instead of printing the Inner bands.
    sub->PrintOnParent = true;
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 1);
    EXPECT_EQ(Layout(0), (std::vector<std::string> { "MD@0" })) << "the inner bands do not print on their own";
    TqbxReportPage* page = report.PreviewPages().GetPage(0);
    std::vector<std::string> cells;
    for (TqbxComponent* c : page->Objects()[0]->Objects())
        cells.push_back(static_cast<TqbxMemoView*>(c)->Memo.JoinedUtf8() + "@"
            + std::to_string(static_cast<int>(c->Left())) + "," + std::to_string(static_cast<int>(c->Top())));
    // The lefts are the subreport's 50 plus the cell's 5. The tops are the subreport's 10 plus 20
    // per inner row.
    EXPECT_EQ(cells, (std::vector<std::string> { "1@55,10", "2@55,30", "3@55,50" }));
    // The last cell ends at 50 + 18 = 68, and the stretched band grows to that.
    EXPECT_EQ(page->Objects()[0]->Height(), 68) << "the stretched band holds them";
}

// A subreport that prints a page already being printed, directly or through another page, would run
// it again without end (the stack ran out): the run stops with an error naming it.
TEST_F(EngineTest, ASubreportThatPrintsItsOwnPageStopsTheRun)
{
    TqbxReportPage& main = Build({ { "TqbxMasterData", "MD", 40, Rows(1) } });
    TqbxReportPage& inner = Build({ { "TqbxMasterData", "Inner", 40, Rows(1) } });
    TqbxReportPage& third = Build({ { "TqbxMasterData", "Third", 40, Rows(1) } });
    auto* sub = new TqbxSubreport(main.FindObject("MD"));
    sub->SetName("Sub");
    sub->SetBounds(0, 0, 200, 40);
    sub->SetPage(&inner);
    auto* onward = new TqbxSubreport(inner.FindObject("Inner"));
    onward->SetName("Onward");
    onward->SetBounds(0, 0, 200, 40);
    onward->SetPage(&third);
    auto* back = new TqbxSubreport(third.FindObject("Third"));
    back->SetName("Back");
    back->SetBounds(0, 0, 200, 40);
    // The chain main → inner → third → inner brings back a page already being printed, and the
    // error names Back, the subreport that closes the loop.
    back->SetPage(&inner);
    std::string innerName = inner.Name(); // the run reads the template back: its objects are new
    EXPECT_FALSE(report.PrepareReport(true));
    EXPECT_NE(report.Errors.Text().find(
                  "Circular subreport reference: subreport Back prints page " + innerName + ", which is already"),
        std::string::npos)
        << report.Errors.Text();
}

// A horizontal band "Row" (label at 0, a cell memo at 300) crossed by a vertical data band "V" at 300.
void CrossLayout(EngineTest& test, TqbxReportPage& page, int rows, int columns)
{
    (void)test;
    // The band named "Row" must already be on the page as a data band; the cast is unchecked.
    auto* row = static_cast<TqbxDataBand*>(page.FindObject("Row"));
    row->SetRowCount(rows);
    auto* label = new TqbxMemoView(row);
    label->SetName("Label");
    label->SetBounds(0, 0, 50, 18);
    label->Memo.SetText(u"row [Line]");
    auto* cell = new TqbxMemoView(row);
    cell->SetName("Cell");
    cell->SetBounds(300, 0, 80, 18);
    cell->Memo.SetText(u"c[Line]");
    // The vertical band lies over the Cell memo's horizontal span, 300 to 380. Its row count sets
    // how many cells each Row record gets, and the tests expect them at lefts 0, 80, 160 and so
    // on.
    auto* v = new TqbxMasterData(&page);
    v->SetName("V");
    v->Vertical = true;
    v->SetBounds(300, 0, 80, 100);
    v->SetRowCount(columns);
}

std::vector<std::string> Cells(TqbxReportPage& page, std::size_t band)
{
    std::vector<std::string> cells;
    // Reads the prepared band at index `band` and casts every child to a memo, so it only suits
    // pages whose bands hold memos alone.
    for (TqbxComponent* c : page.Objects()[band]->Objects())
        cells.push_back(
            static_cast<TqbxMemoView*>(c)->Memo.JoinedUtf8() + "@" + std::to_string(static_cast<int>(c->Left())));
    return cells;
}

TEST_F(EngineTest, VerticalBandsGiveEachRowItsCells)
{
    TqbxReportPage& page = Build({ { "TqbxMasterData", "Row" } });
    CrossLayout(*this, page, 2, 3);
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 1);
    TqbxReportPage* built = report.PreviewPages().GetPage(0);
    ASSERT_EQ(built->Objects().size(), 2u);
    EXPECT_EQ(Cells(*built, 0), (std::vector<std::string> { "row 1@0", "c1@0", "c2@80", "c3@160" }));
    EXPECT_EQ(Cells(*built, 1), (std::vector<std::string> { "row 2@0", "c1@0", "c2@80", "c3@160" }));
}

TEST_F(EngineTest, RowsWiderThanThePageContinueOnTheNextPageAtTheSameHeight)
{
    TqbxReportPage& page = Build({ { "TqbxMasterData", "Row" } });
    // 8·80 = 640 fits in 718 pixels but 9·80 = 720 does not, so cells 9–12 move to page 2 with
    // their lefts starting again at 0.
    CrossLayout(*this, page, 1, 12); // 12 cells of 80 on 718 pixels: 8, then 4
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(Pages(), 2);
    TqbxReportPage* first = report.PreviewPages().GetPage(0);
    EXPECT_EQ(Cells(*first, 0).size(), 9u) << "the label and eight cells";
    TqbxReportPage* second = report.PreviewPages().GetPage(1);
    EXPECT_EQ(Cells(*second, 0), (std::vector<std::string> { "c9@0", "c10@80", "c11@160", "c12@240" }));
    // The continuation keeps the row's top, 0, rather than moving down.
    EXPECT_EQ(Layout(1), (std::vector<std::string> { "Row@0" }));
}

TEST_F(EngineTest, PreparedPagesSurviveAQp3RoundTrip)
{
    // Header, footer and 70 rows span two pages, so the round trip covers more than one page.
    Build({ { "TqbxPageHeader", "PH" }, { "TqbxMasterData", "MD", 20, Rows(70) }, { "TqbxPageFooter", "PF" } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    std::ostringstream out;
    report.PreviewPages().SaveToStream(out);
    TqbxReport other;
    other.PreviewPages().LoadFromStream(std::make_unique<std::istringstream>(out.str()), false);
    ASSERT_EQ(other.PreviewPages().PageCount(), Pages());
    for (int p = 0; p < Pages(); ++p) {
        SCOPED_TRACE(p);
        TqbxReportPage* mine = report.PreviewPages().GetPage(p);
        std::size_t objects = mine->AllObjects().size();
        EXPECT_EQ(other.PreviewPages().GetPage(p)->AllObjects().size(), objects);
    }
    std::ostringstream again;
    other.PreviewPages().SaveToStream(again);
    EXPECT_EQ(again.str(), out.str());
}

TEST_F(EngineTest, TheTemplateIsUnchangedByARun)
{
    Build({ { "TqbxMasterData", "MD", 20, Rows(3) } });
    // The data page is created before the first save, so that creating it during the run does not
    // change the saved template.
    report.EnsureDataPage();
    std::ostringstream before;
    report.SaveToStream(before);
    ASSERT_TRUE(report.PrepareReport(true));
    std::ostringstream after;
    report.SaveToStream(after);
    // The template saved after the run must match the one saved before it byte for byte.
    EXPECT_EQ(after.str(), before.str());
}

} // namespace
} // namespace qbx
