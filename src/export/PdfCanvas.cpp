// PDF page content drawn with the screen canvas's pixel rules: state, shapes, lines and clips.
#include "export/PdfCanvas.h"

#include "base/Colors.h"
#include "export/PdfFile.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace qbx {
namespace {

// Placing the Bezier control points at this fraction of the radius approximates a quarter ellipse;
// AppendRoundRect uses it for every corner.
constexpr double kKappa = 0.5522847498; // Bezier handle length of a quarter circle

} // namespace

PdfCanvas::PdfCanvas(PdfResources& resources, int dpi)
    : resources_(resources)
    , dpi_(dpi)
{
}

void PdfCanvas::BeginPage(int width, int height, double heightPoints)
{
    width_ = width;
    height_ = height;
    content_.clear();
    fontsUsed_.clear();
    selectedResource_ = nullptr; // a page lists the fonts it uses itself
    imagesUsed_.clear();
    clip_.reset();
    savedClips_.clear();
    openStates_ = 0;
    // The cached colours and line settings of the previous page would otherwise suppress operators
    // this page's content needs.
    ForgetState();
    // Device pixels from the top-left corner, y downwards; lines end flat and join mitred, as on screen.
    double scale = 72.0 / dpi_;
    content_ += "q\n";
    // Maps device pixels to points at 72/dpi, flips y, and moves the origin to the top. At 300 dpi
    // the scale is 0.24, so pixel row 100 lies 24 points below the top. The outer "q" opened above
    // is closed by Content.
    AppendOperation(content_, { scale, 0, 0, -scale, 0, heightPoints }, "cm");
    content_ += "0 J 0 j\n";
}

std::string PdfCanvas::Content()
{
    // Closes every clip state still open and then the page's outer state, so the stream always
    // ends balanced.
    for (; openStates_ > 0; --openStates_)
        content_ += "Q\n";
    savedClips_.clear();
    content_ += "Q\n";
    std::string content;
    // The swap hands the text over and leaves content_ empty for the next BeginPage.
    content.swap(content_);
    content_.reserve(content.capacity()); // the next page is most likely about as long
    return content;
}

std::string PdfCanvas::ResourceDictionary() const
{
    std::string out = "<<";
    // A category with nothing used is left out, so a page without text or pictures gets "<<>>".
    auto entries = [&](const char* kind, const std::map<std::string, int>& used) {
        if (used.empty())
            return;
        out += kind;
        out += "<<";
        for (const auto& [name, id] : used)
            out += "/" + name + " " + Reference(id);
        out += ">>";
    };
    entries("/Font", fontsUsed_);
    entries("/XObject", imagesUsed_);
    return out + ">>";
}

void PdfCanvas::ForgetState()
{
    // Clearing the caches makes the next SetFill and SetStroke write their operators. It is needed
    // after each "Q", because restoring a state also restores the earlier colours and line.
    fill_.reset();
    stroke_.reset();
    lineWidth_ = -1;
    dash_ = psSolid;
}

void PdfCanvas::AppendColor(TColor color, const char* op)
{
    TColor rgb = ColorToRGB(color);
    // PDF takes colour components from 0 to 1, so each 8-bit channel is divided by 255.
    AppendOperation(content_, { RedOf(rgb) / 255.0, GreenOf(rgb) / 255.0, BlueOf(rgb) / 255.0 }, op);
}

void PdfCanvas::SetFill(TColor color)
{
    if (fill_ == color)
        return;
    fill_ = color;
    AppendColor(color, "rg");
}

void PdfCanvas::SetStroke(TColor color, double width, TPenStyle style)
{
    if (stroke_ != color) {
        stroke_ = color;
        AppendColor(color, "RG");
    }
    if (lineWidth_ != width) {
        lineWidth_ = width;
        AppendOperation(content_, { width }, "w");
    }
    if (dash_ != style) {
        dash_ = style;
        content_ += '[';
        // The dash array lists PenDashPattern's lengths; a solid pen writes an empty array, "[] 0
        // d".
        if (style != psSolid)
            for (int length : PenDashPattern(style)) {
                AppendNumber(content_, static_cast<long long>(length));
                content_ += ' ';
            }
        content_ += "] 0 d\n";
    }
}

void PdfCanvas::AppendRect(const TRect& rect)
{
    AppendOperation(content_,
        { static_cast<double>(rect.Left), static_cast<double>(rect.Top), static_cast<double>(rect.Width()),
            static_cast<double>(rect.Height()) },
        "re");
}

void PdfCanvas::AppendRoundRect(double left, double top, double right, double bottom, double rx, double ry)
{
    // The radii are clamped to half the size, so corners never overlap. With half the width and
    // half the height as radii, the path is an ellipse.
    rx = std::min(rx, (right - left) / 2);
    ry = std::min(ry, (bottom - top) / 2);
    double kx = rx * kKappa, ky = ry * kKappa;
    AppendOperation(content_, { left + rx, top }, "m");
    AppendOperation(content_, { right - rx, top }, "l");
    AppendOperation(content_, { right - rx + kx, top, right, top + ry - ky, right, top + ry }, "c");
    AppendOperation(content_, { right, bottom - ry }, "l");
    AppendOperation(content_, { right, bottom - ry + ky, right - rx + kx, bottom, right - rx, bottom }, "c");
    AppendOperation(content_, { left + rx, bottom }, "l");
    AppendOperation(content_, { left + rx - kx, bottom, left, bottom - ry + ky, left, bottom - ry }, "c");
    AppendOperation(content_, { left, top + ry }, "l");
    AppendOperation(content_, { left, top + ry - ky, left + rx - kx, top, left + rx, top }, "c");
    content_ += "h\n";
}

// Hatched brushes: lines of the brush colour every 8 screen pixels, over what lies below.
void PdfCanvas::HatchClipped(const TRect& bounds, bool evenOdd)
{
    // At 96 dpi the step is 8 and the width 1; at 600 dpi they are 50 and 6.25.
    double step = 8.0 * dpi_ / 96, width = std::max(1.0, dpi_ / 96.0);
    // The caller's path becomes the clip without being painted, and the "Q" written at the end
    // removes the clip again.
    content_ += evenOdd ? "q W* n\n" : "q W n\n"; // the path the caller built is the clip
    SetStroke(Brush.Color, width, psSolid);
    double h = bounds.Height();
    auto line = [&](double x1, double y1, double x2, double y2) {
        AppendOperation(content_, { x1, y1 }, "m");
        AppendOperation(content_, { x2, y2 }, "l");
    };
    bool horizontal = Brush.Style == bsHorizontal || Brush.Style == bsCross;
    bool vertical = Brush.Style == bsVertical || Brush.Style == bsCross;
    bool forward = Brush.Style == bsFDiagonal || Brush.Style == bsDiagCross;
    bool backward = Brush.Style == bsBDiagonal || Brush.Style == bsDiagCross;
    // The lines lie on the screen's hatch grid, counted from the page's corner: rows 3 and columns 4
    // of every 8 pixels.
    double unit = dpi_ / 96.0;
    // Gives the first grid line at or after `from`, offset plus a whole number of steps: at 96
    // dpi, from 10 with offset 3.5 gives 11.5.
    auto first = [&](double from, double offset) { return std::ceil((from - offset) / step) * step + offset; };
    for (double y = first(bounds.Top, 3.5 * unit); horizontal && y < bounds.Bottom; y += step)
        line(bounds.Left, y, bounds.Right, y);
    for (double x = first(bounds.Left, 4.5 * unit); vertical && x < bounds.Right; x += step)
        line(x, bounds.Top, x, bounds.Bottom);
    // Diagonals start h to the left of the bounds, so that lines which enter through the left edge
    // still cross the lower-left part.
    for (double d = first(bounds.Left - h, 0); (forward || backward) && d < bounds.Right; d += step) {
        if (forward)
            line(d, bounds.Top, d + h, bounds.Bottom);
        if (backward)
            line(d, bounds.Bottom, d + h, bounds.Top);
    }
    content_ += "S\nQ\n";
    // The "Q" dropped the stroke settings chosen here, so the caches must no longer be trusted.
    ForgetState();
}

void PdfCanvas::FillWithBrush(const std::function<void()>& path, const TRect& bounds, bool evenOdd)
{
    // A hatched brush only draws lines over what lies below, with no background fill; a solid
    // brush fills using the nonzero or the even-odd rule.
    if (Brush.Style == bsClear || Brush.Color == clNone)
        return;
    if (Brush.Style != bsSolid) {
        path();
        HatchClipped(bounds, evenOdd);
        return;
    }
    SetFill(Brush.Color);
    path();
    content_ += evenOdd ? "f*\n" : "f\n";
}

void PdfCanvas::StrokeWithPen(const std::function<void()>& path)
{
    if (Pen.Color == clNone || Pen.Width < 0)
        return;
    // A width of 0 draws as 1 pixel. Only 1-pixel pens keep their style; wider pens draw solid.
    int width = std::max(1, Pen.Width);
    TPenStyle style = width <= 1 ? Pen.Style : psSolid;
    // With an opaque background, a solid stroke in the brush colour goes down first, so that the
    // gaps of the dashed pen drawn over it show the brush colour.
    if (style != psSolid && BkMode == bkOpaque && Brush.Color != clNone) {
        SetStroke(Brush.Color, width, psSolid);
        path();
        content_ += "S\n";
    }
    SetStroke(Pen.Color, width, style);
    path();
    content_ += "S\n";
}

void PdfCanvas::FillRect(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    FillWithBrush([&] { AppendRect(rect); }, rect);
}

void PdfCanvas::PlotPixels(const std::vector<TPoint>& pixels)
{
    // Styled one-pixel pens follow the dash pattern pixel by pixel; gaps take the brush colour when opaque.
    bool paintGaps = Pen.Style != psSolid && BkMode == bkOpaque && Brush.Color != clNone;
    // The first pass fills the drawn pixels in the pen colour, the second the gaps in the brush
    // colour, and the second runs only when gaps are painted. Each pixel is a 1 x 1 rectangle.
    for (bool drawnPass : { true, false }) {
        if (!drawnPass && !paintGaps)
            break;
        std::string rects;
        ForEachPenPixel(pixels, Pen.Style, [&](TPoint p, bool drawn) {
            if (drawn != drawnPass)
                return;
            AppendOperation(rects, { static_cast<double>(p.X), static_cast<double>(p.Y), 1, 1 }, "re");
        });
        if (rects.empty())
            continue;
        SetFill(drawnPass ? Pen.Color : Brush.Color);
        content_ += rects + "f\n";
    }
}

void PdfCanvas::DrawLine(TPoint from, TPoint to)
{
    if (Pen.Color == clNone || from == to)
        return;
    bool straight = from.X == to.X || from.Y == to.Y;
    // A horizontal or vertical line, if solid or wider than 1, is filled as a rectangle. Thin
    // styled or thin slanted lines are plotted pixel by pixel. Wide slanted lines are stroked
    // through pixel centres (+0.5).
    if (straight && (Pen.Style == psSolid || Pen.Width > 1)) {
        SetFill(Pen.Color);
        AppendRect(StraightLineRect(from, to, Pen.Width));
        content_ += "f\n";
        return;
    }
    if (Pen.Width <= 1) {
        PlotPixels(LinePixels(from, to));
        return;
    }
    StrokeWithPen([&] {
        AppendOperation(content_, { from.X + 0.5, from.Y + 0.5 }, "m");
        AppendOperation(content_, { to.X + 0.5, to.Y + 0.5 }, "l");
    });
}

void PdfCanvas::RoundRect(const TRect& rect, int cornerWidth, int cornerHeight)
{
    // The corner sizes are full ellipse sizes, halved to radii. The fill follows the pixel edges,
    // while the stroke is inset by half a pixel so a 1-pixel line covers the outermost pixels.
    double rx = cornerWidth / 2.0, ry = cornerHeight / 2.0;
    FillWithBrush([&] { AppendRoundRect(rect.Left, rect.Top, rect.Right, rect.Bottom, rx, ry); }, rect);
    StrokeWithPen(
        [&] { AppendRoundRect(rect.Left + 0.5, rect.Top + 0.5, rect.Right - 0.5, rect.Bottom - 0.5, rx, ry); });
}

void PdfCanvas::Ellipse(const TRect& rect)
{
    FillWithBrush(
        [&] { AppendRoundRect(rect.Left, rect.Top, rect.Right, rect.Bottom, rect.Width() / 2.0, rect.Height() / 2.0); },
        rect);
    StrokeWithPen([&] {
        AppendRoundRect(rect.Left + 0.5, rect.Top + 0.5, rect.Right - 0.5, rect.Bottom - 0.5, rect.Width() / 2.0,
            rect.Height() / 2.0);
    });
}

void PdfCanvas::Polygon(std::span<const TPoint> points)
{
    if (points.empty())
        return;
    FillWithBrush(
        [&] {
            for (std::size_t i = 0; i < points.size(); ++i)
                AppendOperation(content_, { static_cast<double>(points[i].X), static_cast<double>(points[i].Y) },
                    i == 0 ? "m" : "l");
            content_ += "h\n";
        },
        { 0, 0, width_, height_ }, true);
    OutlinePolygon(points);
}

void PdfCanvas::SaveClip()
{
    // Records the clip and how many states were open, so RestoreClip can close exactly those
    // opened since.
    savedClips_.emplace_back(clip_, openStates_);
}

void PdfCanvas::IntersectClip(const TRect& rect)
{
    // clip_ keeps the intersection for RectVisible, while each call opens its own "q" that only
    // RestoreClip or Content closes.
    clip_ = clip_ ? TRect { std::max(clip_->Left, rect.Left), std::max(clip_->Top, rect.Top),
        std::min(clip_->Right, rect.Right), std::min(clip_->Bottom, rect.Bottom) }
                  : rect;
    content_ += "q\n";
    AppendRect(rect);
    content_ += "W n\n";
    ++openStates_;
}

void PdfCanvas::RestoreClip()
{
    // Without a matching SaveClip this does nothing, leaving the clip in force.
    if (savedClips_.empty())
        return;
    auto [clip, states] = savedClips_.back();
    savedClips_.pop_back();
    for (; openStates_ > states; --openStates_)
        content_ += "Q\n";
    clip_ = clip;
    ForgetState();
}

bool PdfCanvas::RectVisible(const TRect& rect) const
{
    auto meets = [&](const TRect& other) {
        // The overlap is strict, so a rectangle that only touches an edge counts as not visible:
        // one starting at x = width_ does not meet the page.
        return rect.Left < other.Right && other.Left < rect.Right && rect.Top < other.Bottom && other.Top < rect.Bottom;
    };
    return meets({ 0, 0, width_, height_ }) && (!clip_ || meets(*clip_));
}

} // namespace qbx
