// The prepared pages store, filled as the band engine fills it: short names, differences, rebuilt pages,
// the page cache and the file cache, passes, logical page numbers, anchors, outline and kept objects.
#include "engine/TqbxPreviewPages.h"

#include "engine/TqbxCustomExportFilter.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/RecordingCanvas.h"
#include "report/ClassRegistry.h"
#include "report/TqbxBands.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "views/TqbxGraphicViews.h"
#include "views/TqbxMemoView.h"

#include <sstream>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// A template of one page with a master data band holding one memo, and a store to fill with it.
class StoreTest : public testing::Test
{
protected:
    // Every test starts from this one template: classes are registered before any component is
    // created, then a master data band at top 20, 20 high, holds a 200 x 18 memo reading "same
    // text". Tests change the band's top or the memo's text or URL between AddObject calls.
    StoreTest()
    {
        RegisterStandardClasses();
        page = new TqbxReportPage(&report);
        page->SetName("Page1");
        band = new TqbxMasterData(page);
        band->SetName("MasterData1");
        band->SetBounds(0, 20, 700, 20);
        memo = new TqbxMemoView(band);
        memo->SetName("Memo1");
        memo->SetBounds(10, 0, 200, 18);
        memo->Memo.SetText(u"same text");
    }

    // Adds `records` bands, one under the other, as the engine prints them.
    void Print(int records, long double firstTop = 0)
    {
        // AddObject stores the band where it stands, so the template is moved before each call.
        // With firstTop 500 and two records the stored tops are 500 and 520.
        for (int i = 0; i < records; ++i) {
            band->SetTop(firstTop + i * 20);
            store.AddObject(*band);
        }
    }
    // The item is loaded before it is written, so a page the store has unloaded still yields its
    // full content. The writer is flushed before the string is taken.
    std::string PageXml(int index)
    {
        TqbxXMLItem& item = *store.PagesItem().Items(index);
        store.Document().LoadItem(item);
        std::ostringstream out;
        TqbxXMLWriter writer(out, false);
        writer.WriteItem(item);
        writer.Flush();
        return out.str();
    }

    // Members are built in declaration order, so the fake platform exists before the report and is
    // destroyed after it.
    fake::FakePlatform platform;
    TqbxReport report;
    // A reference into the report's own store; it is declared after `report`, which it needs to be
    // initialised.
    TqbxPreviewPages& store = report.PreviewPages();
    TqbxReportPage* page = nullptr;
    TqbxBand* band = nullptr;
    TqbxMemoView* memo = nullptr;
};

// A hundred identical records must each store only the band's position and the memo's text, not a
// full copy of either.
TEST_F(StoreTest, RepeatedRecordsStoreOnlyTheirPosition)
{
    // The template is registered as a source page before any prepared page is added; every test
    // keeps this order.
    store.AddSourcePage(*page);
    store.AddPage(*page);
    Print(100);
    TqbxXMLItem& stored = *store.PagesItem().Items(0);
    EXPECT_EQ(stored.Name, "page0");
    ASSERT_EQ(stored.Count(), 100);
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        const TqbxXMLItem& b = *stored.Items(i);
        EXPECT_EQ(b.Name, "b1");
        // Record i sits at i * 20, so record 3 is stored as " t=\"60\"".
        EXPECT_EQ(b.Text, " t=\"" + std::to_string(i * 20) + "\"") << "a band always carries t";
        ASSERT_EQ(b.Count(), 1);
        EXPECT_EQ(b.Items(0)->Name, "m1");
        EXPECT_EQ(b.Items(0)->Text, " u=\"same text\"") << "the memo differs from its copy only by its text";
    }
}

// Short names take a prefix per kind (b, m, p) and their numbers run on across source pages. Long
// names use the source page's index, not its name.
TEST_F(StoreTest, ShortNamesFollowPrefixesAndContinueOnTheNextSourcePage)
{
    auto* second = new TqbxMemoView(band);
    second->SetName("Memo2");
    auto* picture = new TqbxPictureView(band);
    picture->SetName("Picture1");
    store.AddSourcePage(*page);
    auto* page2 = new TqbxReportPage(&report);
    page2->SetName("Page2");
    auto* band2 = new TqbxMasterData(page2);
    band2->SetName("MasterData2");
    auto* memo3 = new TqbxMemoView(band2);
    memo3->SetName("Memo3");
    store.AddSourcePage(*page2);

    std::vector<std::pair<std::string, std::string>> names;
    // The expected list below is in short-name order, the order Entries() yields.
    for (const auto& [shortName, entry] : store.Dictionary().Entries())
        names.emplace_back(shortName, entry->LongName);
    EXPECT_EQ(names,
        (std::vector<std::pair<std::string, std::string>> { { "b1", "Page0.MasterData1" },
            { "b2", "Page1.MasterData2" }, { "m1", "Page0.Memo1" }, { "m2", "Page0.Memo2" }, { "m3", "Page1.Memo3" },
            { "p1", "Page0.Picture1" } }));
    // The template memo gets its short name as alias, and its source component points back to it.
    EXPECT_EQ(memo->AliasName(), "m1");
    EXPECT_EQ(memo->SourceComponent()->SourceComponent(), memo);

    // A standalone dictionary holds m1, m2, m3 and m5 with no long names or objects, to test
    // NextName by itself.
    TqbxDictionary dictionary;
    for (int n : { 1, 2, 3, 5 })
        dictionary.Add("m" + std::to_string(n), "", nullptr);
    EXPECT_EQ(dictionary.NextName("m"), "m4") << "probing finds 2, counting on finds the gap at 4";
    // With no name of that prefix yet, numbering starts at 1.
    EXPECT_EQ(dictionary.NextName("s"), "s1");
    dictionary.Add("m2", "Page0.Memo9", memo);
    ASSERT_NE(dictionary.Find("m2"), nullptr);
    EXPECT_EQ(dictionary.Find("m2")->LongName, "Page0.Memo9") << "adding a name again replaces its entry";
    EXPECT_EQ(dictionary.Find("m2")->Object, memo);
    // m4 was only proposed by NextName, never added.
    EXPECT_EQ(dictionary.Find("m4"), nullptr);
    dictionary.Clear();
    EXPECT_EQ(dictionary.Find("m1"), nullptr);
    EXPECT_EQ(dictionary.Count(), 0);
}

// Drawing a prepared page must rebuild its bands from the stored differences and draw them exactly
// as the template drew them at print time.
TEST_F(StoreTest, ARebuiltPageDrawsWhatWasAdded)
{
    memo->Frame.Typ = 15;
    store.AddSourcePage(*page);
    store.AddPage(*page);
    fake::RecordingCanvas direct;
    for (int i = 0; i < 3; ++i) {
        band->SetTop(i * 20);
        memo->Memo.SetText(u"record " + std::u16string(1, static_cast<char16_t>(u'1' + i)));
        store.AddObject(*band);
        // The reference drawing is offset by the page margins times 3.77953, which must match the
        // rebuilt page drawn at offset 0.
        memo->Draw(direct, 1, 1, page->LeftMargin * 3.77953L, page->TopMargin * 3.77953L);
    }
    fake::RecordingCanvas rebuilt;
    store.DrawPage(0, rebuilt, 1, 1, 0, 0);
    std::vector<std::string> drawn = rebuilt.Log();
    // The rebuilt page clips to the paper first; then the memos draw exactly as the template memo did.
    ASSERT_GT(drawn.size(), 2u);
    // The first two entries and the last one of the rebuilt log come from the page itself, not
    // from the memos.
    std::vector<std::string> inner(drawn.begin() + 2, drawn.end() - 1);
    EXPECT_EQ(inner, direct.Log());
    TqbxReportPage* built = store.GetPage(0);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Objects().size(), 3u);
    // The third rebuilt band's first child keeps the template memo's long name, Memo1.
    EXPECT_EQ(built->Objects()[2]->Objects()[0]->Name(), "Memo1");
}

TEST_F(StoreTest, ThePageCacheKeepsItsBoundAndTheFileCacheGivesTheSamePages)
{
    // At most three rebuilt pages may be held at once.
    report.PreviewOptions.PagesInCache = 3;
    store.AddSourcePage(*page);
    for (int p = 0; p < 12; ++p) {
        store.AddPage(*page);
        memo->Memo.SetText(u"page " + std::u16string(1, static_cast<char16_t>(u'a' + p)));
        Print(5);
    }
    std::vector<std::string> inMemory;
    for (int p = 0; p < 12; ++p)
        inMemory.push_back(PageXml(p));
    for (int p = 0; p < 12; ++p) {
        store.GetPage(p);
        // Walking all twelve pages in turn must never let the page cache grow past its bound of
        // three.
        EXPECT_LE(store.CachedPages(), 3);
    }

    // Past the memory allowed, finished pages are unloaded: to the temporary file with the file cache,
    // to their text form in memory without it. Either way they rebuild as they were.
    for (bool fileCache : { true, false }) {
        SCOPED_TRACE(fileCache ? "file cache" : "in memory");
        TqbxReport cached;
        cached.EngineOptions.UseFileCache = fileCache;
        cached.EngineOptions.MaxMemSize = 0; // every page but the last is unloaded when the next starts
        // Only two rebuilt pages may be held while the pages are read back.
        cached.PreviewOptions.PagesInCache = 2;
        auto* cachedPage = new TqbxReportPage(&cached);
        auto* cachedBand = new TqbxMasterData(cachedPage);
        auto* cachedMemo = new TqbxMemoView(cachedBand);
        TqbxPreviewPages& second = cached.PreviewPages();
        second.AddSourcePage(*cachedPage);
        for (int p = 0; p < 12; ++p) {
            second.AddPage(*cachedPage);
            cachedMemo->Memo.SetText(u"page " + std::u16string(1, static_cast<char16_t>(u'a' + p)));
            for (int i = 0; i < 5; ++i) {
                cachedBand->SetTop(i * 20);
                second.AddObject(*cachedBand);
            }
        }
        // The Loaded flags count the pages that were unloaded while the next page was being
        // filled.
        int unloaded = 0;
        for (int p = 0; p < 12; ++p)
            unloaded += !second.PagesItem().Items(p)->Loaded;
        EXPECT_GE(unloaded, 8) << "pages beyond the second were unloaded";
        // A temporary file name exists only when the file cache is on.
        EXPECT_EQ(second.Document().TempFileName().empty(), !fileCache);
        std::ostringstream saved;
        // Saved once before any page is read back; this is compared with a save made after every
        // page has been rebuilt and evicted.
        second.SaveToStream(saved);
        for (int p = 0; p < 12; ++p) {
            SCOPED_TRACE(p);
            TqbxReportPage* rebuilt = second.GetPage(p);
            ASSERT_NE(rebuilt, nullptr);
            ASSERT_EQ(rebuilt->Objects().size(), 5u);
            auto* m = static_cast<TqbxMemoView*>(rebuilt->Objects()[4]->Objects()[0]);
            // The fifth band's memo reads back its page's text with a line break added; page 11
            // reads "page l".
            EXPECT_EQ(m->Memo.Text(), u"page " + std::u16string(1, static_cast<char16_t>(u'a' + p)) + u"\r\n");
            EXPECT_LE(second.CachedPages(), 2);
        }
        std::ostringstream again;
        second.SaveToStream(again);
        EXPECT_EQ(again.str(), saved.str()) << "pages read back and evicted again save the same";
        // 'a' + 11 is 'l', so the last page's text must be in the saved stream.
        EXPECT_NE(saved.str().find("page l"), std::string::npos);

        // An export reads every page once and leaves each it rebuilt for itself (here all but the two
        // in the page cache) as loaded or unloaded as it found it.
        std::vector<bool> loaded;
        // The flags are taken before the export, to compare with those after it.
        for (int p = 0; p < 12; ++p)
            loaded.push_back(second.PagesItem().Items(p)->Loaded);
        TqbxCustomExportFilter visitor;
        ASSERT_TRUE(second.Export(visitor));
        for (int p = 0; p < 10; ++p)
            EXPECT_EQ(second.PagesItem().Items(p)->Loaded, loaded[static_cast<std::size_t>(p)]) << p;
    }
}

// In the first pass of a double pass, only the geometry of objects is kept. Clearing that pass
// drops its pages but keeps its anchors.
TEST_F(StoreTest, FirstPassKeepsGeometryAndIsClearedWithItsPages)
{
    report.EngineOptions.DoublePass = true;
    // DoublePass with FinalPass false puts the store in its first pass.
    report.FinalPass = false;
    store.AddSourcePage(*page);
    store.BeginPass();
    store.AddPage(*page);
    // Moving the memo makes its left edge the only stored difference; its text is left out in this
    // pass.
    memo->SetLeft(33);
    Print(2);
    EXPECT_EQ(store.PagesItem().Items(0)->Items(0)->Items(0)->Text, " l=\"33\"") << "only the base difference";
    store.AddAnchor("first", 40);
    store.ClearFirstPass();
    EXPECT_EQ(store.PageCount(), 0);
    EXPECT_EQ(store.AnchorsItem().Count(), 1) << "anchors of the first pass remain";
    // "FIRST" finds "first", so anchors match without case. An unknown name also gives 1 here, so
    // the two calls cannot be told apart.
    EXPECT_EQ(store.GetAnchorPage("FIRST"), 1);
    EXPECT_EQ(store.GetAnchorPage("unknown"), 1);

    // In the final pass the memo's text is stored again.
    report.FinalPass = true;
    store.AddPage(*page);
    Print(1);
    EXPECT_NE(store.PagesItem().Items(0)->Items(0)->Items(0)->Text.find("u=\"same text\""), std::string::npos);
}

// Logical page numbers count up within a group. Resetting starts a new group and writes the total
// into each page of the group just closed.
TEST_F(StoreTest, LogicalPageNumbersRestartAndCloseTheirGroups)
{
    store.AddSourcePage(*page);
    for (int p = 0; p < 3; ++p)
        store.AddPage(*page);
    // Three pages in the first group; the group is still open, so it has no total yet.
    EXPECT_EQ(store.GetLogicalPageNumber(), 3);
    EXPECT_EQ(store.GetLogicalTotalPages(), 0) << "a group still open has no total";
    store.ResetLogicalPageNumber(); // a page with ResetPageNumbers starts
    store.AddPage(*page);
    store.AddPage(*page);
    EXPECT_EQ(store.GetLogicalPageNumber(), 2);
    TqbxXMLItem& numbers = store.LogicalPagesItem();
    // Five pages: three in the closed group, two in the open one.
    ASSERT_EQ(numbers.Count(), 5);
    std::vector<std::string> written;
    for (int i = 0; i < numbers.Count(); ++i)
        written.push_back(numbers.Items(i)->Text);
    EXPECT_EQ(written,
        (std::vector<std::string> { "n=\"1\" t=\"3\"", "n=\"2\" t=\"3\"", "n=\"3\" t=\"3\"", "n=\"1\"", "n=\"2\"" }));
    // Page index 1 lies in the closed first group, so its total of 3 is known.
    store.CurPage = 1;
    EXPECT_EQ(store.GetLogicalTotalPages(), 3);
}

// Bands cut from a page and pasted on the next one must carry with them the anchors and outline
// items that point into them.
TEST_F(StoreTest, KeptObjectsMoveWithTheirAnchorsAndOutline)
{
    store.AddSourcePage(*page);
    store.AddPage(*page);
    // One band at 500 stays on the first page; the position is taken after it.
    Print(1, 500);
    int position = store.GetCurPosition();
    // These two bands, at 700 and 730, come after the saved position and are the ones to be kept
    // together.
    band->SetTop(700);
    store.AddObject(*band);
    band->SetTop(730);
    store.AddObject(*band);
    store.AddAnchor("before", 100);
    store.AddAnchor("kept", 700);
    store.AddAnchor("after", 730);
    // "Group" is a root item. "Kept group" is another root item, and "Kept detail" becomes its
    // child because no LevelRoot call comes between them.
    store.Outline().AddItem("Group", 100);
    store.Outline().LevelRoot();
    TqbxXMLItem* group = store.Outline().GetCurPosition();
    store.Outline().AddItem("Kept group", 700);
    store.Outline().AddItem("Kept detail", 730);
    store.Outline().LevelRoot();

    // Only the two bands after the saved position are cut, leaving the one band at 500.
    store.CutObjects(position);
    EXPECT_EQ(store.GetCurPosition(), 1);
    // The anchors in the cut area move onto the next page: 700 lands at 120 and 730 at 150, while
    // "before" stays at 0@100.
    store.ShiftAnchors(0, 120);
    store.Outline().ShiftItems(store.OutlineItem().Items(0), 120);
    store.AddPage(*page);
    // The pasted bands keep their 30-unit distance: 700 becomes 120 and 730 becomes 150.
    store.PasteObjects(0, 120);
    TqbxXMLItem& next = *store.PagesItem().Items(1);
    ASSERT_EQ(next.Count(), 2);
    EXPECT_EQ(next.Items(0)->Prop("t"), "120");
    EXPECT_EQ(next.Items(1)->Prop("t"), "150");
    // After the paste, no "cutted" element is left in the document root.
    EXPECT_EQ(store.Document().Root().Find("cutted"), -1);

    auto anchor = [&](int i) {
        return store.AnchorsItem().Items(i)->Prop("page") + "@" + store.AnchorsItem().Items(i)->Prop("top");
    };
    EXPECT_EQ(anchor(0), "0@100");
    EXPECT_EQ(anchor(1), "1@120");
    EXPECT_EQ(anchor(2), "1@150");
    // GetAnchorPage answers 1-based, so page index 1 gives 2.
    EXPECT_EQ(store.GetAnchorPage("kept"), 2);
    TqbxXMLItem& kept = *store.OutlineItem().Items(1);
    EXPECT_EQ(group->Prop("page"), "0");
    EXPECT_EQ(kept.Prop("page") + "@" + kept.Prop("top"), "1@120");
    EXPECT_EQ(kept.Items(0)->Prop("page") + "@" + kept.Items(0)->Prop("top"), "1@150") << "descendants move too";
    // 170 is the second pasted band's top, 150, plus its height of 20.
    EXPECT_NEAR(static_cast<double>(store.GetLastY()), 170, 1e-9) << "the pasted bands on the new page";
}

TEST_F(StoreTest, PageEditsAndSizes)
{
    store.AddSourcePage(*page);
    store.AddPage(*page);
    Print(2);
    store.AddPage(*page);
    Print(1);
    // An index past the last page gives a zero size.
    EXPECT_EQ(store.GetPageSize(0).X, page->Width());
    EXPECT_EQ(store.GetPageSize(7).X, 0);
    // An empty page is inserted at index 1, giving three pages.
    store.AddEmptyPage(1);
    ASSERT_EQ(store.PageCount(), 3);
    EXPECT_EQ(store.GetPage(1)->Objects().size(), 0u);
    TqbxReportPage* first = store.GetPage(0);
    first->Objects()[0]->SetTop(333);
    // A modified page is stored whole under its class name instead of as differences, and reads
    // back with its edit.
    store.ModifyPage(0, *first);
    EXPECT_EQ(store.PagesItem().Items(0)->Name, "TqbxReportPage");
    EXPECT_EQ(store.GetPage(0)->Objects()[0]->Top(), 333);
    // Three deletions on three pages leave one: the store never deletes its last page.
    store.DeletePage(0);
    store.DeletePage(0);
    store.DeletePage(0);
    EXPECT_EQ(store.PageCount(), 1) << "the last page stays";
    // The checked paper width is 500 / 3.77953, about 132.29; the paper size becomes 256.
    store.ModifyPageSize(*page, 1000, 500);
    EXPECT_EQ(store.SourcePages()[0]->PaperSize(), 256);
    EXPECT_NEAR(static_cast<double>(store.SourcePages()[0]->PaperWidth()), 500 / 3.77953, 1e-6);
}

TEST_F(StoreTest, BandsOnTheCurrentPageAreKnownAndAnotherReportsPagesAppendWhole)
{
    auto* footer = new TqbxPageFooter(page);
    footer->SetName("PageFooter1");
    footer->SetBounds(0, 1000, 700, 20);
    store.AddSourcePage(*page);
    store.AddPage(*page);
    // The band has not been added to the current page yet.
    EXPECT_FALSE(store.BandExists(*band));
    Print(2);
    store.AddObject(*footer);
    EXPECT_TRUE(store.BandExists(*band));
    TqbxPageFooter otherFooter(nullptr);
    EXPECT_TRUE(store.BandExists(otherFooter)) << "any page footer stands for the page's footer";
    TqbxMasterData otherBand(nullptr);
    // A master data band that is not on the page is not found, unlike a page footer.
    EXPECT_FALSE(store.BandExists(otherBand));

    TqbxReport other;
    auto* otherPage = new TqbxReportPage(&other);
    otherPage->SetName("Page1");
    auto* rows = new TqbxMasterData(otherPage);
    rows->SetName("Rows");
    auto* text = new TqbxMemoView(rows);
    text->SetName("Text");
    text->SetBounds(0, 0, 100, 18);
    TqbxPreviewPages& theirs = other.PreviewPages();
    theirs.AddSourcePage(*otherPage);
    theirs.AddPage(*otherPage);
    for (int i = 0; i < 3; ++i) {
        rows->SetTop(i * 20);
        text->Memo.SetText(u"theirs " + std::u16string(1, static_cast<char16_t>(u'1' + i)));
        theirs.AddObject(*rows);
    }
    // The other report's one prepared page is appended as a page of this store.
    store.AddFrom(other);
    ASSERT_EQ(store.PageCount(), 2);
    const TqbxXMLItem& added = *store.PagesItem().Items(1);
    EXPECT_EQ(added.Name, "page0") << "named like the last page of the store";
    EXPECT_FALSE(added.Unloadable);
    TqbxReportPage* rebuilt = store.GetPage(1);
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_EQ(rebuilt->Objects().size(), 3u);
    auto* last = dynamic_cast<TqbxMemoView*>(rebuilt->Objects()[2]->Objects()[0]);
    ASSERT_NE(last, nullptr);
    // The last rebuilt band holds the third record's text, and its top is 2 * 20 = 40.
    EXPECT_EQ(last->Memo.Strings(0), u"theirs 3");
    EXPECT_EQ(rebuilt->Objects()[2]->Top(), 40);
}

// Clicking a memo with a URL either jumps to an anchor, jumps to a page or opens the address.
// Clicking a drill-down header toggles its group in the report's DrillDownList and asks for a
// rebuild.
TEST_F(StoreTest, TheMouseFollowsLinksAnchorsAndDrillDowns)
{
    auto* header = new TqbxGroupHeader(page);
    header->SetName("GroupHeader1");
    header->SetBounds(0, 0, 700, 20);
    header->DrillDown = true;
    store.AddSourcePage(*page);
    store.AddPage(*page);
    store.AddAnchor("Totals", 40);
    header->SetTop(100);
    header->DrillDownNumber = 7; // the engine numbers the groups; the stored Tag carries it
    store.AddObject(*header);
    struct Row
    {
        const char* url;
        int showPage, showTop;
        const char* openURL;
    };
    // "#totals" finds the anchor "Totals" without case, at page 1, top 40. "@2" goes to the top of
    // page 2. Any other URL comes back to be opened.
    const Row rows[] = { { "#totals", 1, 40, "" }, { "@2", 2, 0, "" },
        { "https://example.invalid/", 0, 0, "https://example.invalid/" } };
    int overs = 0;
    report.OnMouseOverObject = [&](TqbxComponent&) { ++overs; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        memo->URL = row.url;
        band->SetTop(0);
        store.ClearFirstPass(); // keeps nothing of the page: add it again with this URL
        store.AddPage(*page);
        store.AddObject(*band);
        store.AddObject(*header);
        // The point (50, 5) falls inside the memo, which spans x 10 to 210 and y 0 to 18 when its
        // band is at top 0.
        TqbxObjectOverResult over = store.ObjectOver(0, 50, 5, false, 1, 0, 0, 0, 0);
        EXPECT_EQ(over.Cursor, crHandPoint);
        TqbxObjectOverResult click = store.ObjectOver(0, 50, 5, true, 1, 0, 0, 0, 0);
        EXPECT_EQ(click.ShowPage, row.showPage);
        EXPECT_EQ(click.ShowTop, row.showTop);
        EXPECT_EQ(click.OpenURL, row.openURL);
    }
    // Six ObjectOver calls over the memo, two per row, gave three mouse-over callbacks.
    EXPECT_EQ(overs, 3);
    int clickedButton = -1, clickedShift = -1;
    report.OnClickObject = [&](TqbxComponent&, int button, int shift, bool&) {
        clickedButton = button;
        clickedShift = shift;
    };
    // The last two arguments reach OnClickObject as button and shift.
    store.ObjectOver(0, 50, 5, true, 1, 0, 0, 2, 4);
    EXPECT_EQ(clickedButton, 2) << "the middle button";
    EXPECT_EQ(clickedShift, 4) << "with Ctrl";
    // y 105 falls inside the header, placed at top 100 and 20 high. The list entry is the header's
    // name, a dot and its drill-down number.
    TqbxObjectOverResult drill = store.ObjectOver(0, 50, 105, true, 1, 0, 0, 0, 0);
    EXPECT_TRUE(drill.Rebuild);
    EXPECT_EQ(report.DrillDownList, (std::vector<std::string> { "GroupHeader1.7" }));
    store.ObjectOver(0, 50, 105, true, 1, 0, 0, 0, 0);
    EXPECT_TRUE(report.DrillDownList.empty()) << "a second click collapses the group again";
    EXPECT_EQ(store.ObjectOver(0, 5, 500, true, 1, 0, 0, 0, 0).Cursor, 0) << "nothing there";
}

// A picture that is the same in every record goes into the picture cache once. Each stored picture
// refers to the cache entry by index.
TEST_F(StoreTest, PicturesGoToTheCacheOnceAndComeBackByIndex)
{
    auto* picture = new TqbxPictureView(band);
    picture->SetBounds(300, 0, 20, 20);
    // A 62-byte buffer beginning with the bitmap signature.
    std::string bmp = "BM" + std::string(60, '\0');
    picture->SetPicture(bmp);
    store.AddSourcePage(*page);
    store.AddPage(*page);
    Print(2);
    EXPECT_EQ(store.PictureCache().Count(), 1) << "an unchanged picture is stored once";
    // The template picture is given the index of its cache entry.
    EXPECT_EQ(picture->ImageIndex, 1);
    TqbxReportPage* built = store.GetPage(0);
    // The second rebuilt band's second child is the picture; the memo is its first.
    auto* rebuilt = static_cast<TqbxPictureView*>(built->Objects()[1]->Objects()[1]);
    EXPECT_EQ(rebuilt->Picture(), bmp);
}

} // namespace
} // namespace qbx
