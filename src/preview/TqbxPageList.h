// TqbxPageList: where the pages of a preview workspace sit at its zoom, in rows that share the width.
#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

namespace qbx {

// One page at the workspace's zoom: its size in pixels and its place in content coordinates.
struct TqbxPageItem
{
    std::uint16_t Height = 0, Width = 0;
    int Left = 0, Top = 0;
};

// Owned by a preview workspace; holds plain values only.
class TqbxPageList
{
public:
    // Adds a page of `width` x `height` pixels at scale 1, scaled by `zoom` and rounded. A zoomed size
    // beyond 65535 pixels is kept at 65535, the most an item holds.
    void AddPage(int width, int height, long double zoom);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const TqbxPageItem& Item(int index) const { return items_[static_cast<std::size_t>(index)]; }
    int MaxWidth() const { return maxWidth_; }

    // Places the pages in rows of the available width `width`: 10 pixels between pages and rows, each
    // row centred, a page wider than the width alone at Left 10.
    void CalcBounds(int width);
    // The content extent: the widest row and the bottom of the last page, each with a 10-pixel margin.
    int HorzRange() const { return maxWidth_ + 10; }
    int VertRange() const;

    // The page at vertical position `y`: the last one whose top is less than a fifth of its height below
    // `y`; -1 when even the first lies lower.
    int FindPage(int y) const;
    // The page under the point: the page whose rectangle holds it among the 20 on each side of the one
    // at `y`, else the page at `y` as FindPage finds it without the fifth.
    int FindPage(int x, int y) const;
    // The page's rectangle; outside the list, an A4 page at `zoom` centred in `width`.
    TRect PageRect(int index, long double zoom, int width) const;

private:
    int SearchTop(int y, bool withFifth) const;

    std::vector<TqbxPageItem> items_;
    int maxWidth_ = 0;
};

} // namespace qbx
