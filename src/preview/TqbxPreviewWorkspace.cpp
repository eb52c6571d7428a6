// Painting, scrolling and the mouse of a preview workspace.
#include "preview/TqbxPreviewWorkspace.h"

#include "base/Rounding.h"
#include "base/Unicode.h"
#include "base/Units.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtConvert_p.h"
#include "preview/TqbxPreview.h"
#include "report/TqbxPages.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace qbx {

TqbxPreviewWorkspace::TqbxPreviewWorkspace(TqbxPreview& preview, bool isThumbnail, QWidget* parent)
    : TqbxScrollWin(parent)
    , IsThumbnail(isThumbnail)
    , preview_(preview)
{
    SmallChange = 8;
    LargeChange = 300;
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent); // the background is painted around the pages
    // Tracking delivers moves without a pressed button, which mouseMoveEvent passes on as
    // hovering.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

int TqbxPreviewWorkspace::LayoutWidth() const
{
    // With an 800-pixel-wide workspace and a 16-pixel scroll bar, pages are laid out in 758
    // pixels.
    return width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 26;
}

void TqbxPreviewWorkspace::LayOut()
{
    PageList.CalcBounds(LayoutWidth());
}

void TqbxPreviewWorkspace::TakeRanges()
{
    SetHorzRange(PageList.HorzRange());
    SetVertRange(PageList.VertRange());
}

TRect TqbxPreviewWorkspace::PageRect(int index) const
{
    return PageList.PageRect(index, Zoom, LayoutWidth());
}

TRect TqbxPreviewWorkspace::ClientRect(int index) const
{
    TRect r = PageRect(index);
    // Content to client coordinates: a page whose top is at 1200 shows at 200 when the view is
    // scrolled to 1000.
    return { r.Left - HorzPosition(), r.Top - VertPosition(), r.Right - HorzPosition(), r.Bottom - VertPosition() };
}

int TqbxPreviewWorkspace::PageAtClientPoint(int x, int y) const
{
    return PageList.FindPage(x + HorzPosition(), y + VertPosition());
}

void TqbxPreviewWorkspace::SetPageNo(int pageNo)
{
    if (pageNo == pageNo_)
        return;
    // Both rings are taken before pageNo_ changes, so only the old and the new frame repaint,
    // never the pages.
    QRegion frames = FrameRing(pageNo_) + FrameRing(pageNo);
    pageNo_ = pageNo;
    viewport()->update(frames);
}

void TqbxPreviewWorkspace::ScrollToPage(int pageNo)
{
    if (DisableUpdate)
        return;
    // The page is already current: the scroll must not make the page at the view top current instead
    // (the last pages cannot reach the top of the view).
    scrollingToPage_ = true;
    SetVertPosition(PageRect(pageNo - 1).Top - 10);
    scrollingToPage_ = false;
}

void TqbxPreviewWorkspace::SetPosition(int pageNo, int top)
{
    int offset = 0;
    // With top 0, or no pages, the page's own top goes 10 pixels below the view top; otherwise the
    // margin (TopMargin times qb01cm) plus top is scaled by Zoom, so 40 and 100 at zoom 1.5 move
    // the view 210 pixels further.
    if (top != 0 && Pages) {
        TqbxReportPage* page = Pages->GetPage(pageNo - 1);
        long double margin = page ? page->TopMargin * qb01cm : 0;
        offset = RoundToInt((margin + top) * Zoom);
    }
    SetVertPosition(PageRect(pageNo - 1).Top + offset - 10);
}

void TqbxPreviewWorkspace::ClampKeepingPage()
{
    scrollingToPage_ = true;
    ClampPositions();
    scrollingToPage_ = false;
}

void TqbxPreviewWorkspace::PositionChanged(bool vertical)
{
    // Only vertical scrolls of the main view follow the page at the view top, and not while the
    // view is being moved to a page on purpose.
    if (!vertical || IsThumbnail || PageList.Count() == 0 || scrollingToPage_)
        return;
    // DisableUpdate makes any ScrollToPage reached from the preview return, so the view being
    // scrolled is not pulled back to the page top.
    DisableUpdate = true;
    preview_.SetPageNo(PageList.FindPage(VertPosition()) + 1);
    DisableUpdate = false;
}

void TqbxPreviewWorkspace::ShowFound()
{
    const TqbxSearchState& state = SearchState();
    TRect page = PageRect(LastSearchedPage);
    TRect r { RoundToInt(state.Rect.Left * Zoom), RoundToInt(state.Rect.Top * Zoom),
        RoundToInt(state.Rect.Right * Zoom), RoundToInt(state.Rect.Bottom * Zoom) };
    // Only a match outside the view moves it, leaving the match bottom 20 pixels above the view
    // bottom (the same for the right edge).
    if (page.Top + r.Top < VertPosition() || page.Top + r.Bottom > VertPosition() + VertPage())
        SetVertPosition(page.Top + r.Bottom - VertPage() + 20);
    if (page.Left + r.Left < HorzPosition() || page.Left + r.Right > HorzPosition() + HorzPage())
        SetHorzPosition(page.Left + r.Right - HorzPage() + 20);
    viewport()->update();
}

// Painting.

bool TqbxPreviewWorkspace::Inactive() const
{
    return Locked || PageList.Count() == 0 || !Pages;
}

QRegion TqbxPreviewWorkspace::FrameRing(int pageNo) const
{
    if (pageNo < 1 || pageNo > PageList.Count())
        return {};
    TRect r = ClientRect(pageNo - 1);
    QRegion outer(r.Left - 2, r.Top - 2, r.Width() + 4, r.Height() + 4);
    return outer - QRegion(ToQRect(r));
}

std::vector<int> TqbxPreviewWorkspace::VisiblePages() const
{
    std::vector<int> visible;
    int top = PageList.FindPage(VertPosition());
    int clientHeight = VertPage();
    // Only pages within 40 of the one at the view top are tested, at most 81 per paint.
    for (int i = std::max(0, top - 40); i <= std::min(PageList.Count() - 1, top + 40); ++i) {
        TRect r = ClientRect(i);
        if (r.Top <= clientHeight && r.Bottom >= 0)
            visible.push_back(i);
    }
    return visible;
}

void TqbxPreviewWorkspace::paintEvent(QPaintEvent* event)
{
    if (!isVisible())
        return;
    if (Inactive()) {
        // The viewport is opaque-painted, so without pages it must still be filled completely.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), ToQColor(BackColor));
        return;
    }
    std::vector<int> visible = VisiblePages();
    PaintBackground(event->region(), visible);
    PaintPages(event->region(), visible);
    if (!IsThumbnail)
        PaintHighlight(visible);
}

void TqbxPreviewWorkspace::PaintBackground(const QRegion& exposed, const std::vector<int>& visible)
{
    QRegion background = exposed;
    // Page rectangles are cut out of the exposed region so the back colour never overdraws page
    // content; the frame ring lies outside them.
    for (int i : visible)
        background -= QRegion(ToQRect(ClientRect(i)));
    QPainter painter(viewport());
    for (const QRect& r : background)
        painter.fillRect(r, ToQColor(BackColor));
    PaintFrame(painter);
}

void TqbxPreviewWorkspace::PaintFrame(QPainter& painter)
{
    if (pageNo_ < 1 || pageNo_ > PageList.Count())
        return;
    TRect r = ClientRect(pageNo_ - 1);
    // A 2-pixel pen centred on the path covers the two pixel rings just outside the page.
    QPen pen(ToQColor(ActiveFrameColor), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(r.Left - 1, r.Top - 1, r.Width() + 2, r.Height() + 2));
}

void TqbxPreviewWorkspace::PaintPages(const QRegion& exposed, const std::vector<int>& visible)
{
    QtCanvas canvas(*viewport(), 96, false);
    for (int i : visible) {
        TRect r = ClientRect(i);
        // Pages outside the exposed region are not redrawn.
        if (!exposed.intersects(ToQRect(r)))
            continue;
        // A white sheet with a 1-pixel frame goes down first, then the page is drawn over it at
        // Zoom on both axes from the page's corner.
        canvas.Pen = { FrameColor, 1, psSolid };
        canvas.Brush = { clWhite, bsSolid };
        canvas.Rectangle(r);
        Pages->DrawPage(i, canvas, Zoom, Zoom, r.Left, r.Top);
        if (IsThumbnail) {
            // Thumbnails get their 1-based number in white on the back colour at the top-left
            // corner; the background mode goes back to transparent afterwards.
            canvas.Font = { "Arial", FontHeightForSize(8, 96), 0, DEFAULT_CHARSET, clWhite, 0 };
            canvas.Brush = { BackColor, bsSolid };
            canvas.BkMode = bkOpaque;
            canvas.TextOut(r.Left + 1, r.Top + 1, Utf8ToUtf16(" " + std::to_string(i + 1) + " "));
            canvas.BkMode = bkTransparent;
        }
    }
}

void TqbxPreviewWorkspace::PaintHighlight(const std::vector<int>& visible)
{
    const TqbxSearchState& state = SearchState();
    if (!state.Found || std::find(visible.begin(), visible.end(), LastSearchedPage) == visible.end())
        return;
    TRect page = ClientRect(LastSearchedPage);
    int left = RoundToInt(state.Rect.Left * Zoom), right = RoundToInt(state.Rect.Right * Zoom);
    int top = RoundToInt(state.Rect.Top * Zoom), bottom = RoundToInt(state.Rect.Bottom * Zoom);
    QPainter painter(viewport());
    // XOR with white inverts each pixel, so the highlight shows over any page colours.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    // Every row from top to bottom inclusive is inverted, 1 pixel wider than the match on each
    // side.
    for (int y = top; y <= bottom; ++y)
        painter.drawLine(page.Left + left - 1, page.Top + y, page.Left + right + 1, page.Top + y);
}

// The mouse.

void TqbxPreviewWorkspace::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a drag; the point is the anchor for the moves that follow.
    if (Inactive() || event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    lastPoint_ = event->position().toPoint();
}

void TqbxPreviewWorkspace::mouseMoveEvent(QMouseEvent* event)
{
    if (Inactive() || IsThumbnail)
        return;
    QPoint point = event->position().toPoint();
    if (dragging_) {
        // Dragging moves the content with the pointer: 10 pixels to the right lowers the
        // horizontal position by 10.
        SetHorzPosition(HorzPosition() - (point.x() - lastPoint_.x()));
        SetVertPosition(VertPosition() - (point.y() - lastPoint_.y()));
        lastPoint_ = point;
        return;
    }
    preview_.ObjectOver(*this, point, Qt::NoButton, event->modifiers(), false);
}

void TqbxPreviewWorkspace::mouseReleaseEvent(QMouseEvent* event)
{
    // OnClick fires on every release in the main view, even while the workspace is inactive.
    if (!IsThumbnail && preview_.OnClick)
        preview_.OnClick();
    if (Inactive())
        return;
    dragging_ = false;
    QPoint point = event->position().toPoint();
    // The page under the pointer becomes current; DisableUpdate keeps any ScrollToPage from moving
    // the view to it.
    int index = PageAtClientPoint(point.x(), point.y());
    DisableUpdate = true;
    preview_.SetPageNo(index + 1);
    DisableUpdate = false;
    if (!IsThumbnail && event->button() != Qt::RightButton)
        preview_.ObjectOver(*this, point, event->button(), event->modifiers(), true);
}

void TqbxPreviewWorkspace::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!IsThumbnail && preview_.OnWorkspaceDoubleClick)
        preview_.OnWorkspaceDoubleClick();
    TqbxScrollWin::mouseDoubleClickEvent(event);
}

void TqbxPreviewWorkspace::wheelEvent(QWheelEvent* event)
{
    if (IsThumbnail) {
        // Thumbnails scroll themselves 20 pixels per 120-unit notch; the delta is divided first,
        // so 240 up moves the view 40 pixels toward the top.
        SetVertPosition(VertPosition() - event->angleDelta().y() / 120 * 20);
        return;
    }
    // The main view leaves wheel handling to the preview, telling it whether Ctrl is held.
    preview_.MouseWheel(event->angleDelta().y(), (event->modifiers() & Qt::ControlModifier) != 0);
}

} // namespace qbx
