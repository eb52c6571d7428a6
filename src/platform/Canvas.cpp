// The canvas operations that every implementation shares.
#include "platform/Canvas.h"

#include "platform/Metafile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

namespace qbx {

// The end point is not painted, so in a chain of LineTo calls each joint is painted once, as the
// start of the next line.
void Canvas::LineTo(int x, int y)
{
    DrawLine(penPos_, { x, y });
    penPos_ = { x, y };
}

void Canvas::Rectangle(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    bool outline = Pen.Color != clNone;
    // With an outline, the fill stops one pixel short on every side, so the fill and the outline
    // never overlap.
    TRect inner = outline ? TRect { rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1 } : rect;
    FillRect(inner);
    if (!outline)
        return;
    // A one-pixel-wide or one-pixel-high rectangle has no inside, so it is filled whole with the
    // pen colour through a solid brush, which BrushScope restores on return.
    if (rect.Width() == 1 || rect.Height() == 1) {
        BrushScope pen(*this, { Pen.Color, bsSolid });
        FillRect(rect);
        return;
    }
    // Fills exclude the right and bottom edges, so the outline runs along Right - 1 and Bottom -
    // 1. Because each line leaves out its end, each corner is painted once, by the line that
    // starts there.
    TPoint corners[5] = { { rect.Left, rect.Top }, { rect.Right - 1, rect.Top }, { rect.Right - 1, rect.Bottom - 1 },
        { rect.Left, rect.Bottom - 1 }, { rect.Left, rect.Top } };
    Polyline(corners);
}

void Canvas::Polyline(std::span<const TPoint> points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1], points[i]);
    if (!points.empty())
        MoveTo(points.back().X, points.back().Y);
}

void Canvas::OutlinePolygon(std::span<const TPoint> points)
{
    if (points.size() < 2)
        return;
    // The modulo joins the last point back to the first, closing the outline.
    for (std::size_t i = 0; i < points.size(); ++i)
        DrawLine(points[i], points[(i + 1) % points.size()]);
}

std::vector<int> Canvas::CumulativeExtents(std::u16string_view text)
{
    std::vector<int> extents = CharAdvances(text);
    // Running sums turn advances into extents: 5, 6, 4 become 5, 11, 15.
    std::partial_sum(extents.begin(), extents.end(), extents.begin());
    return extents;
}

TSize Canvas::TextExtent(std::u16string_view text)
{
    std::vector<int> advances = CharAdvances(text);
    return { std::accumulate(advances.begin(), advances.end(), 0), FontMetrics().Height };
}

void Canvas::DrawMetafile(const TRect& dest, const Metafile& picture)
{
    picture.PlayOn(*this, dest);
}

std::span<const int> PenDashPattern(TPenStyle style)
{
    static constexpr std::array<int, 1> kSolid = { 1 };
    static constexpr std::array<int, 2> kDash = { 18, 6 };
    static constexpr std::array<int, 2> kDot = { 3, 3 };
    static constexpr std::array<int, 4> kDashDot = { 9, 6, 3, 6 };
    static constexpr std::array<int, 6> kDashDotDot = { 9, 3, 3, 3, 3, 3 };
    switch (style) {
    case psSolid:
        return kSolid;
    case psDash:
        return kDash;
    case psDot:
        return kDot;
    case psDashDot:
        return kDashDot;
    case psDashDotDot:
        return kDashDotDot;
    }
    // A value outside the enumeration draws solid.
    return kSolid;
}

TextRunPlacement PlaceTextRun(
    Canvas& canvas, int x, int y, std::u16string_view text, const TTextOutOptions& options, int cellHeight)
{
    TextRunPlacement run;
    run.Advances = options.Advances; // not copied: every memo line drawn passes here
    // The given advances are used only when there is one per UTF-16 unit; otherwise the text is
    // measured and Advances points at Measured.
    if (run.Advances.size() != text.size()) {
        run.Measured = canvas.CharAdvances(text);
        run.Advances = run.Measured;
    }
    run.Total = std::accumulate(run.Advances.begin(), run.Advances.end(), 0);
    const std::optional<TRect>& clip = options.Clip;
    // When a clip is given, text with any escapement always counts as clipped, as does a cell that
    // reaches past any edge.
    bool inside = clip && canvas.Font.Escapement == 0 && x >= clip->Left && y >= clip->Top
        && x + run.Total <= clip->Right && y + cellHeight <= clip->Bottom;
    run.Clipped = clip && !inside;
    return run;
}

std::vector<TPoint> LinePixels(TPoint from, TPoint to)
{
    std::vector<TPoint> pixels;
    int dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
    int sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
    int error = dx + dy;
    TPoint p = from;
    // From (0,0) to (3,1), error starts at 2 and the walk yields (0,0), (1,0), (2,1), stopping on
    // the end point; equal points give no pixels.
    while (p != to) {
        pixels.push_back(p);
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.X += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.Y += sy;
        }
    }
    return pixels;
}

TRect StraightLineRect(TPoint from, TPoint to, int width)
{
    // Horizontal (10,5) to (20,5) with width 3 gives {10, 4, 20, 7}. Reversed, (20,5) to (10,5)
    // gives {11, 4, 21, 7}, again leaving out the end point. Widths below 1 count as 1.
    width = std::max(1, width);
    int across = -(width / 2);
    int x0 = from.X == to.X ? from.X + across : std::min(from.X, to.X + 1);
    int y0 = from.Y == to.Y ? from.Y + across : std::min(from.Y, to.Y + 1);
    int w = from.X == to.X ? width : std::abs(to.X - from.X);
    int h = from.Y == to.Y ? width : std::abs(to.Y - from.Y);
    if (from.X < to.X)
        x0 = from.X;
    if (from.Y < to.Y)
        y0 = from.Y;
    return { x0, y0, x0 + w, y0 + h };
}

} // namespace qbx
