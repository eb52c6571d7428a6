// Page rows of a preview workspace and the page under a point.
#include "preview/TqbxPageList.h"

#include "base/Rounding.h"

#include <algorithm>

namespace qbx {
namespace {

std::uint16_t ItemSize(int pixels, long double zoom)
{
    // Rounding happens before the clamp and the clamp before narrowing, so an oversized page
    // cannot wrap round. For example, 794 pixels at zoom 100 is 79400, which is kept at 65535.
    return static_cast<std::uint16_t>(std::clamp<long long>(RoundToInt(pixels * zoom), 0, 65535));
}

} // namespace

void TqbxPageList::AddPage(int width, int height, long double zoom)
{
    TqbxPageItem item;
    item.Width = ItemSize(width, zoom);
    item.Height = ItemSize(height, zoom);
    items_.push_back(item);
}

void TqbxPageList::Clear()
{
    items_.clear();
    maxWidth_ = 0;
}

void TqbxPageList::CalcBounds(int width)
{
    maxWidth_ = 0;
    // The first row starts 10 pixels below the content top.
    int rowTop = 10;
    std::size_t next = 0;
    while (next < items_.size()) {
        int x = 0, rowHeight = 0;
        std::size_t rowStart = next;
        for (; next < items_.size(); ++next) {
            TqbxPageItem& item = items_[next];
            // The first page of a row is always placed, even one wider than `width`. So every row
            // holds at least one page and the outer loop always advances.
            if (x > 0 && x + item.Width > width)
                break;
            item.Left = x;
            item.Top = rowTop;
            x += item.Width + 10;
            rowHeight = std::max(rowHeight, static_cast<int>(item.Height));
        }
        maxWidth_ = std::max(maxWidth_, x);
        // `x` ends with a trailing 10-pixel gap, so `width - x + 10` is the free space. For width
        // 500 and one page of 200, x is 210 and d is (500 - 210 + 10) / 2 = 150, so the page moves
        // to Left 160. An overfull row gives a negative d and only the 10-pixel margin.
        int d = (width - x + 10) / 2; // C++ division truncates toward zero, as the rule asks
        int shift = d < 0 ? 10 : d + 10;
        for (std::size_t i = rowStart; i < next; ++i)
            items_[i].Left += shift;
        rowTop += rowHeight + 10;
    }
}

int TqbxPageList::VertRange() const
{
    if (items_.empty())
        return 10;
    // Only the last page's bottom counts. A taller page earlier in the last row is not measured.
    return items_.back().Top + items_.back().Height + 10;
}

int TqbxPageList::SearchTop(int y, bool withFifth) const
{
    // The binary search needs Top to grow with the index, which CalcBounds gives. It must
    // therefore run after the pages are added.
    int low = 0, high = Count() - 1, found = -1;
    while (low <= high) {
        int middle = (low + high) / 2;
        const TqbxPageItem& item = items_[static_cast<std::size_t>(middle)];
        // For a page 1123 pixels high, the fifth is 225. The page counts as at `y` while its top
        // is at most 225 pixels below `y`.
        int limit = y + (withFifth ? RoundToInt(item.Height / 5.0L) : 0);
        if (item.Top <= limit) {
            found = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return found;
}

int TqbxPageList::FindPage(int y) const
{
    return SearchTop(y, true);
}

int TqbxPageList::FindPage(int x, int y) const
{
    if (x == 0)
        return FindPage(y);
    int found = SearchTop(y, false);
    // At most 41 pages are checked. When `found` is -1, the window is pages 0 to 19.
    for (int i = std::max(0, found - 20); i <= std::min(Count() - 1, found + 20); ++i) {
        const TqbxPageItem& item = items_[static_cast<std::size_t>(i)];
        if (x >= item.Left && x < item.Left + item.Width && y >= item.Top && y < item.Top + item.Height)
            return i;
    }
    return found;
}

TRect TqbxPageList::PageRect(int index, long double zoom, int width) const
{
    if (index >= 0 && index < Count()) {
        const TqbxPageItem& item = Item(index);
        return { item.Left, item.Top, item.Left + item.Width, item.Top + item.Height };
    }
    // Outside the list, a 794 by 1123 pixel page is scaled by `zoom`. At zoom 1 in a width of
    // 1000, left is round(206 / 2) = 103. When the width is narrower than the page, left is 10.
    int w = RoundToInt(794 * zoom), h = RoundToInt(1123 * zoom), top = RoundToInt(10 * zoom);
    int left = width >= 794 * zoom ? RoundToInt((width - 794 * zoom) / 2) : 10;
    return { left, top, left + w, top + h };
}

} // namespace qbx
