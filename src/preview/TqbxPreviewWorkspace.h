// TqbxPreviewWorkspace: a scroll window that draws the pages of its page list at its zoom.
#pragma once

#include "base/Colors.h"
#include "preview/TqbxPageList.h"
#include "preview/TqbxPreviewSearch.h"
#include "preview/TqbxScrollWin.h"

namespace qbx {

class TqbxPreview;
class TqbxPreviewPages;

// The custom pointing hand shown over pages (cursor number 150).
inline constexpr int crHand = 150;

// A child widget of its preview (the main view, or the thumbnail strip at zoom 0.1).
class TqbxPreviewWorkspace : public TqbxScrollWin
{
public:
    TqbxPreviewWorkspace(TqbxPreview& preview, bool isThumbnail, QWidget* parent);

    TqbxPageList PageList;
    TColor BackColor = 8421504;
    TColor FrameColor = clBlack;
    TColor ActiveFrameColor = 8405024;
    long double Zoom = 1;
    bool IsThumbnail = false;
    bool Locked = false;
    bool DisableUpdate = false; // set while this workspace itself changes the current page
    TqbxPreviewPages* Pages = nullptr;
    int LastSearchedPage = 0;
    TqbxPageTextSearch Search;

    int PageNo() const { return pageNo_; }
    // Takes the preview's current page; the frames of the old and the new page repaint.
    void SetPageNo(int pageNo);
    // The page's top 10 pixels below the view top (skipped while DisableUpdate is set).
    void ScrollToPage(int pageNo);
    // The point `top` pixels below the page's top margin 10 pixels below the view top.
    void SetPosition(int pageNo, int top);
    // The width the pages are laid out in: the workspace less a vertical scroll bar and 26 pixels.
    int LayoutWidth() const;
    void LayOut();
    void TakeRanges();
    // Puts the view back inside the content after a new layout, leaving the current page as it is.
    void ClampKeepingPage();
    // The page's rectangle in content coordinates.
    TRect PageRect(int index) const;
    // The page under a point of the client area (-1 when none).
    int PageAtClientPoint(int x, int y) const;
    // Scrolls a found text into view and repaints.
    void ShowFound();

protected:
    void PositionChanged(bool vertical) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PaintBackground(const QRegion& exposed, const std::vector<int>& visible);
    void PaintFrame(QPainter& painter);
    void PaintPages(const QRegion& exposed, const std::vector<int>& visible);
    void PaintHighlight(const std::vector<int>& visible);
    std::vector<int> VisiblePages() const;
    TRect ClientRect(int index) const; // the page's rectangle moved by the view offset
    QRegion FrameRing(int pageNo) const;
    bool Inactive() const;

    TqbxPreview& preview_;
    int pageNo_ = 0;
    bool dragging_ = false;
    bool scrollingToPage_ = false;
    QPoint lastPoint_;
};

} // namespace qbx
