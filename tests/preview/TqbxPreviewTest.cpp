// The preview control on the offscreen platform: zoom, navigation, scrolling, search, clicks and runs.
#include "PreviewFixture.h"
#include "base/Rounding.h"
#include "base/Units.h"
#include "preview/TqbxPreviewSearch.h"
#include "preview/TqbxSearchDialog.h"
#include "report/TqbxPages.h"
#include "views/TqbxView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace qbx {
namespace {

// The links template over the three people: pages A4, A4 and A5 landscape; an outline entry per person,
// "Last page" linking to page 3 and "A landscape A5 page" on page 3. Shown at 800 x 700 without border.
class PreviewTest : public testing::Test
{
protected:
    // The control is sized and shown before Init loads the report, and processEvents lets the
    // layout settle; the zoom test reads the 700-pixel workspace height this produces.
    void SetUp() override
    {
        test::PreparePeopleReport(report, "links.qb3");
        preview.SetBorderStyle(TBorderStyle::bsNone);
        preview.resize(800, 700);
        preview.show();
        preview.Init(report);
        QApplication::processEvents();
    }

    // The workspace that shows the pages at the chosen zoom, as opposed to ThumbnailWorkspace.
    TqbxPreviewWorkspace& mainView() { return preview.Workspace(); }

    TqbxReport report;
    TqbxPreview preview;
};

TEST_F(PreviewTest, ZoomModesAndTheirLimits)
{
    EXPECT_EQ(preview.PageNo(), 1);
    EXPECT_EQ(mainView().height(), 700);
    preview.SetZoomMode(zmWholePage);
    EXPECT_DOUBLE_EQ(static_cast<double>(preview.Zoom()), 674.0 / 1123) << "(700 - 26) / the page's 1123 pixels";
    EXPECT_EQ(mainView().PageList.Item(0).Height, 674);

    // A zoom below 0.25 is raised to 0.25, and setting a zoom directly leaves whole-page mode for
    // zmDefault.
    preview.SetZoom(0.1L);
    EXPECT_EQ(preview.Zoom(), 0.25L);
    EXPECT_EQ(preview.ZoomMode(), zmDefault);

    preview.SetZoom(0.3L);
    // With Ctrl held the wheel steps the zoom by 0.1 a notch. At 0.3 a notch down is refused, and
    // a notch up gives 0.4.
    test::TurnWheel(*mainView().viewport(), -1, true);
    EXPECT_EQ(preview.Zoom(), 0.3L) << "the wheel with Ctrl stops at 0.3";
    test::TurnWheel(*mainView().viewport(), 1, true);
    EXPECT_DOUBLE_EQ(static_cast<double>(preview.Zoom()), 0.4);

    preview.SetZoom(1);
    int top = mainView().VertPosition();
    // Two notches of -1 scroll the view down by 40 pixels at zoom 1.
    test::TurnWheel(*mainView().viewport(), -2, false);
    EXPECT_EQ(mainView().VertPosition(), top + 40) << "20 pixels a notch without Ctrl";

    preview.SetZoomMode(zmPageWidth);
    int scrollBar = mainView().style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Page width is 800 minus the scroll bar and the same 26 pixels as whole page, over the
    // 794-pixel page width. With a 16-pixel bar that gives 758 / 794, about 0.955.
    EXPECT_DOUBLE_EQ(static_cast<double>(preview.Zoom()), (800.0 - scrollBar - 26) / 794);
}

TEST_F(PreviewTest, PageNumberRulesAndDeletingPages)
{
    // Page numbers outside 1..3 are clamped into that range.
    preview.SetPageNo(0);
    EXPECT_EQ(preview.PageNo(), 1);
    preview.SetPageNo(99);
    EXPECT_EQ(preview.PageNo(), 3);

    std::vector<int> changes;
    preview.OnPageChanged = [&](TqbxPreview&, int pageNo) { changes.push_back(pageNo); };
    // Two empty pages are added and UpdatePages makes the preview see them, giving five.
    report.PreviewPages().AddEmptyPage(2);
    report.PreviewPages().AddEmptyPage(3);
    preview.UpdatePages();
    ASSERT_EQ(preview.PageCount(), 5);
    struct Row
    {
        int pageNo, pagesAfter, pageNoAfter;
    };
    // The rows run in order on the same preview. With 5 pages, deleting page 4 leaves 4 with page
    // 3 current. Deleting page 2 then leaves 3 with page 2 current. Deleting page 3, the last,
    // leaves 2 with page 2 current.
    for (Row row : { Row { 4, 4, 3 }, Row { 2, 3, 2 }, Row { 3, 2, 2 } }) {
        SCOPED_TRACE(row.pageNo);
        preview.SetPageNo(row.pageNo);
        changes.clear();
        preview.DeletePage();
        EXPECT_EQ(preview.PageCount(), row.pagesAfter);
        EXPECT_EQ(preview.PageNo(), row.pageNoAfter);
        EXPECT_FALSE(changes.empty()) << "OnPageChanged tells of the page after a deletion";
    }

    // Clear leaves zero pages and page number 0.
    preview.Clear();
    EXPECT_EQ(preview.PageCount(), 0);
    EXPECT_EQ(preview.PageNo(), 0);
    preview.SetPageNo(1);
    EXPECT_EQ(preview.PageNo(), 0) << "an empty store has no current page";
}

TEST_F(PreviewTest, TheCurrentPageFollowsTheView)
{
    // At zoom 1 each A4 page sits alone in its row: page 2 at Top 10 + 1123 + 10 = 1143, and it becomes
    // current once its top is less than a fifth of its height (225) below the view top.
    ASSERT_EQ(mainView().PageRect(1).Top, 1143);
    // At 226 pixels above page 2's top, page 1 stays current; at 225, page 2 takes over.
    mainView().SetVertPosition(1143 - 226);
    EXPECT_EQ(preview.PageNo(), 1);
    mainView().SetVertPosition(1143 - 225);
    EXPECT_EQ(preview.PageNo(), 2);
    EXPECT_EQ(mainView().VertPosition(), 1143 - 225) << "the view stays where the user put it";

    // At zoom 1 in this 700-pixel view, Home goes to the top, PageDown scrolls 300 pixels, Down
    // scrolls 8, Ctrl+PageDown goes to the next page and End goes to the last page.
    QTest::keyClick(&preview, Qt::Key_Home);
    EXPECT_EQ(preview.PageNo(), 1);
    EXPECT_EQ(mainView().VertPosition(), 0);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    EXPECT_EQ(mainView().VertPosition(), 300);
    QTest::keyClick(&preview, Qt::Key_Down);
    EXPECT_EQ(mainView().VertPosition(), 308);
    QTest::keyClick(&preview, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(preview.PageNo(), 2);
    EXPECT_EQ(mainView().VertPosition(), 1143 - 10) << "a new page's top 10 pixels below the view top";
    QTest::keyClick(&preview, Qt::Key_End);
    EXPECT_EQ(preview.PageNo(), 3);
}

TEST_F(PreviewTest, AThumbnailClickBringsTheMainViewToItsPage)
{
    // Showing the thumbnail strip after the outline hides the outline.
    preview.SetOutlineVisible(true);
    preview.SetThumbnailVisible(true);
    EXPECT_FALSE(preview.OutlineVisible()) << "the strip and the tree take turns";
    QApplication::processEvents();
    TqbxPreviewWorkspace& strip = preview.ThumbnailWorkspace();
    ASSERT_EQ(strip.PageList.Count(), 3);
    EXPECT_EQ(strip.Zoom, 0.1L);
    int stripTop = strip.VertPosition();
    // Clicks 20 pixels into the third page's thumbnail, in page pixels scaled by the strip's 0.1
    // zoom.
    QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, test::PagePoint(strip, 2, 20, 20));
    EXPECT_EQ(preview.PageNo(), 3);
    // The main view puts page 3's top 10 pixels below the view top. Near the end of the scroll
    // range it stops at the range minus the view height instead.
    EXPECT_EQ(mainView().VertPosition(),
        std::min(mainView().PageRect(2).Top - 10, mainView().VertRange() - mainView().VertPage()));
    EXPECT_EQ(strip.VertPosition(), stripTop) << "the strip stays";
}

TEST_F(PreviewTest, OutlineNodesAndLinksJumpToTheirPlace)
{
    QTreeWidget& tree = preview.OutlineTree();
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "Bob");
    std::string text;
    int page = 0, top = 0;
    TqbxCustomOutline& outline = report.PreviewPages().Outline();
    // Reads the first top-level outline entry: its page and its vertical offset on that page.
    outline.LevelRoot();
    outline.GetItem(0, text, page, top);
    ASSERT_NE(top, 0) << "the first person's band starts below the title";
    preview.SetOutlineVisible(true);
    QApplication::processEvents();
    // Moving to the last page first gives the node click somewhere to jump back from.
    preview.Last();
    QRect node = tree.visualItemRect(tree.topLevelItem(0));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, node.center());
    // The target lies the page's top margin, converted with qb01cm, plus the entry's offset down
    // the page, all scaled by the zoom. The view top lands 10 pixels above it.
    int margin = RoundToInt((report.PreviewPages().GetPage(page)->TopMargin * qb01cm + top) * mainView().Zoom);
    EXPECT_EQ(mainView().VertPosition(), mainView().PageRect(page).Top + margin - 10);

    // "Last page" (URL @3) sits 40 pixels into the title, below the 10 mm margin of page 1.
    preview.First();
    QPoint link = test::PagePoint(mainView(), 0, 10 * qb01cm + 20, 10 * qb01cm + 45);
    QTest::mouseMove(mainView().viewport(), link);
    // Hovering over a link shows the hand cursor before the click follows it.
    EXPECT_EQ(mainView().viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(mainView().viewport(), Qt::LeftButton, {}, link);
    EXPECT_EQ(preview.PageNo(), 3);
}

TEST_F(PreviewTest, AnAnchorLinkJumpsToTheAnchor)
{
    // "Last page" links to the anchor "Totals", 100 pixels into page 2's printable area.
    TqbxReport anchored;
    RegisterStandardClasses();
    anchored.LoadFromFile(QBX_TEST_DATA "/templates-run/links.qb3", true);
    // Points the object named "ToLast" at an anchor instead of a page number.
    static_cast<TqbxView&>(*anchored.FindObject("ToLast")).URL = "#Totals";
    cli::AttachCsvData(anchored, { { "People", QBX_TEST_DATA "/templates-run/people.csv" } });
    ASSERT_TRUE(anchored.PrepareReport(true)) << anchored.Errors.Text();
    TqbxPreviewPages& pages = anchored.PreviewPages();
    // CurPage selects the page the anchor goes on, index 1 for page 2, and is set back to -1
    // afterwards.
    pages.CurPage = 1;
    pages.AddAnchor("Totals", 100);
    pages.CurPage = -1;
    // Init with the second report replaces the one SetUp loaded.
    preview.Init(anchored);
    QTest::mouseClick(
        mainView().viewport(), Qt::LeftButton, {}, test::PagePoint(mainView(), 0, 10 * qb01cm + 20, 10 * qb01cm + 45));
    int margin = RoundToInt((pages.GetPage(1)->TopMargin * qb01cm + 100) * mainView().Zoom);
    EXPECT_EQ(mainView().VertPosition(), mainView().PageRect(1).Top + margin - 10);
    EXPECT_EQ(preview.PageNo(), 2);
}

TEST_F(PreviewTest, SearchFindsTextOnALaterPageAndF3WaitsForAFind)
{
    TqbxSearchState& state = SearchState();
    // F3 with no earlier search leaves the state unfound and the view on page 1.
    QTest::keyClick(&preview, Qt::Key_F3);
    EXPECT_FALSE(state.Found) << "F3 before any search does nothing";
    EXPECT_EQ(preview.PageNo(), 1);

    test::AnswerNextDialog([](QDialog& dialog) {
        auto& search = static_cast<TqbxSearchDialog&>(dialog);
        search.TextE->setText("LANDSCAPE");
        search.TopCB->setChecked(true);
        return true;
    });
    // Searching from the top finds the match on the third page (index 2) and scrolls it into view.
    preview.Find();
    EXPECT_TRUE(state.Found);
    EXPECT_EQ(mainView().LastSearchedPage, 2);
    TRect match = mainView().PageRect(2);
    EXPECT_GE(match.Top + state.Rect.Top, mainView().VertPosition());
    EXPECT_LE(match.Top + state.Rect.Bottom, mainView().VertPosition() + mainView().VertPage())
        << "the view scrolled to the match";
    EXPECT_TRUE(preview.SearchActive());

    // F3 continues after the first match and finds none.
    QTest::keyClick(&preview, Qt::Key_F3);
    EXPECT_FALSE(state.Found) << "no second match";
    preview.SetZoom(0.5L);
    EXPECT_FALSE(preview.SearchActive()) << "a new layout ends the search";

    test::AnswerNextDialog([](QDialog& dialog) {
        auto& search = static_cast<TqbxSearchDialog&>(dialog);
        EXPECT_EQ(search.TextE->text(), "LANDSCAPE") << "the last confirmed text comes back";
        // The dialog refills its last confirmed text; now case matters as well.
        search.CaseCB->setChecked(true);
        search.TopCB->setChecked(true);
        return true;
    });
    preview.Find();
    EXPECT_FALSE(state.Found) << "case-sensitive, LANDSCAPE is nowhere";
}

TEST_F(PreviewTest, ADrillDownClickPreparesAgainAndKeepsThePlace)
{
    TqbxReport drill;
    TqbxPreview view;
    test::PreparePeopleReport(drill, "drilldown.qb3");
    view.SetBorderStyle(TBorderStyle::bsNone);
    view.resize(800, 700);
    view.show();
    view.Init(drill);
    // The view is scrolled so page 2's top sits 10 pixels below the view top, making page 2
    // current.
    ASSERT_EQ(view.PageCount(), 2) << "three collapsed 500-pixel groups fill two pages";
    TqbxPreviewWorkspace& w = view.Workspace();
    w.SetVertPosition(w.PageRect(1).Top - 10);
    ASSERT_EQ(view.PageNo(), 2);
    int place = w.VertPosition();
    // Clicks near the top of page 2's printable area, on the collapsed group header.
    QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, test::PagePoint(w, 1, 10 * qb01cm + 50, 10 * qb01cm + 5));
    ASSERT_EQ(drill.DrillDownList.size(), 1u);
    // rfind with position 0 only matches at the start, so this checks that the entry begins with
    // "GroupHeader1.".
    EXPECT_EQ(drill.DrillDownList[0].rfind("GroupHeader1.", 0), 0u) << drill.DrillDownList[0];
    EXPECT_EQ(view.PageNo(), 2);
    // After preparing again, the same page and scroll position remain, and the view is neither
    // refreshing nor locked.
    EXPECT_EQ(w.VertPosition(), place);
    EXPECT_FALSE(view.Refreshing());
    EXPECT_FALSE(w.Locked);
    drill.PreviewPages().CurPage = -1;
    TqbxReportPage* page = drill.PreviewPages().GetPage(1);
    std::size_t objects = page->AllObjects().size();
    EXPECT_GT(objects, 2u) << "the expanded group shows its person";
}

TEST_F(PreviewTest, TheViewFillsWhileTheReportIsPrepared)
{
    TqbxReport rows;
    RegisterStandardClasses();
    // The view is initialized before PrepareReport runs, so it fills page by page during the run.
    rows.LoadFromFile(QBX_TEST_DATA "/templates-run/rows.qb3", true);
    TqbxPreview view;
    view.resize(800, 700);
    view.show();
    view.Init(rows);
    int seenAtPage = 0;
    bool runningThen = false, firstShownThen = false;
    // Records state only once, the first time progress reports the value 10.
    rows.OnProgress = [&](TqbxReport&, TqbxProgressType, int value) {
        if (value == 10 && seenAtPage == 0) {
            seenAtPage = value;
            runningThen = view.Running();
            // Page 10 starts: the first page is current and laid out while the engine still works.
            firstShownThen = view.PageNo() == 1 && view.Workspace().PageList.Count() >= 1;
        }
    };
    ASSERT_TRUE(rows.PrepareReport(true)) << rows.Errors.Text();
    EXPECT_EQ(seenAtPage, 10);
    EXPECT_TRUE(runningThen);
    EXPECT_TRUE(firstShownThen);
    EXPECT_FALSE(view.Running());
    EXPECT_GT(view.PageCount(), 50);
    EXPECT_EQ(view.Workspace().PageList.Count(), view.PageCount()) << "every page laid out after the run";
    // The strip matches the page count once the run ends.
    EXPECT_EQ(view.ThumbnailWorkspace().PageList.Count(), view.PageCount()) << "the strip is filled once, at the end";
}

} // namespace
} // namespace qbx
