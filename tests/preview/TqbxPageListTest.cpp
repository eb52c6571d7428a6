// Page rows of a preview workspace: where pages sit at a zoom and which page lies under a point.
#include "preview/TqbxPageList.h"

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Three A4 pages (794 x 1123) at zoom 0.3 in a layout width of 600: 238 x 337 each, two in the first
// row shifted by (600 - 496 + 10) div 2 + 10 = 67, the third alone shifted by (600 - 248 + 10) div 2 + 10.
TqbxPageList ThreePages()
{
    TqbxPageList list;
    for (int i = 0; i < 3; ++i)
        list.AddPage(794, 1123, 0.3L);
    list.CalcBounds(600);
    return list;
}

TEST(TqbxPageList, RowsShareTheWidthAndAreCentred)
{
    TqbxPageList list = ThreePages();
    struct Row
    {
        int left, top, width, height;
    };
    const Row expected[] = { { 67, 10, 238, 337 }, { 315, 10, 238, 337 }, { 191, 357, 238, 337 } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TqbxPageItem& item = list.Item(i);
        EXPECT_EQ(item.Left, expected[i].left);
        EXPECT_EQ(item.Top, expected[i].top);
        EXPECT_EQ(item.Width, expected[i].width);
        EXPECT_EQ(item.Height, expected[i].height);
    }
    EXPECT_EQ(list.MaxWidth(), 496);
    EXPECT_EQ(list.HorzRange(), 506);
    EXPECT_EQ(list.VertRange(), 357 + 337 + 10);

    TqbxPageList wide;
    wide.AddPage(800, 400, 1);
    wide.AddPage(100, 100, 1);
    wide.CalcBounds(600);
    EXPECT_EQ(wide.Item(0).Left, 10) << "a page wider than the view sits alone at Left 10";
    EXPECT_EQ(wide.Item(1).Top, 420) << "and the next one starts a row below it";

    TqbxPageList empty;
    empty.CalcBounds(600);
    EXPECT_EQ(empty.HorzRange(), 10);
    EXPECT_EQ(empty.VertRange(), 10);

    TqbxPageList huge;
    huge.AddPage(794, 1123, 100);
    EXPECT_EQ(huge.Item(0).Height, 65535) << "a zoomed size beyond an item's 16 bits is held at the most it takes";
}

TEST(TqbxPageList, PageUnderAPositionOrAPoint)
{
    TqbxPageList list = ThreePages();
    // The third page (Top 357, a fifth of its height 67) becomes the page at y once 357 <= y + 67.
    struct Row
    {
        const char* name;
        int x, y, page;
    };
    const Row rows[] = {
        { "above every page", 0, -60, -1 },
        { "the first row", 0, 100, 1 },
        { "a fifth below the third page's top", 0, 290, 2 },
        { "just short of that", 0, 289, 1 },
        { "a point on the first page", 70, 20, 0 },
        { "a point on the second page", 320, 20, 1 },
        { "a point beside the pages", 5, 20, 1 },
        { "a point on the third page", 200, 400, 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.x == 0 ? list.FindPage(row.y) : list.FindPage(row.x, row.y), row.page);
    }
    EXPECT_EQ(list.PageRect(1, 0.3L, 600), (TRect { 315, 10, 553, 347 }));
    // Outside the list: an A4 page at the zoom, 397 x 562 centred in 1000 at Left Round(301.5).
    EXPECT_EQ(list.PageRect(7, 0.5L, 1000), (TRect { 302, 5, 699, 567 }));
    EXPECT_EQ(list.PageRect(-1, 0.5L, 300).Left, 10);
}

} // namespace
} // namespace qbx
