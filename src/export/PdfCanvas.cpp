// PDF page content drawn with the screen canvas's pixel rules: state, shapes, lines and clips.
#include "export/PdfCanvas.h"

#include "base/Colors.h"
#include "export/PdfFile.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace qbx {
namespace {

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
    imagesUsed_.clear();
    clip_.reset();
    savedClips_.clear();
    openStates_ = 0;
    ForgetState();
    // Device pixels from the top-left corner, y downwards; lines end flat and join mitred, as on screen.
    double scale = 72.0 / dpi_;
    content_ += "q ";
    AppendNumber(content_, scale);
    content_ += " 0 0 ";
    AppendNumber(content_, -scale);
    content_ += " 0 ";
    AppendNumber(content_, heightPoints);
    content_ += " cm 0 J 0 j\n";
}

std::string PdfCanvas::Content()
{
    for (; openStates_ > 0; --openStates_)
        content_ += "Q\n";
    savedClips_.clear();
    return content_ + "Q\n";
}

std::string PdfCanvas::ResourceDictionary() const
{
    std::string out = "<<";
    auto entries = [&](const char* kind, const std::map<std::string, int>& used) {
        if (used.empty())
            return;
        out += kind;
        out += "<<";
        for (const auto& [name, id] : used)
            out += "/" + name + " " + std::to_string(id) + " 0 R";
        out += ">>";
    };
    entries("/Font", fontsUsed_);
    entries("/XObject", imagesUsed_);
    return out + ">>";
}

void PdfCanvas::ForgetState()
{
    fill_.reset();
    stroke_.reset();
    lineWidth_ = -1;
    dash_ = psSolid;
}

void PdfCanvas::AppendColor(TColor color, const char* op)
{
    TColor rgb = ColorToRGB(color);
    AppendNumber(content_, RedOf(rgb) / 255.0);
    content_ += ' ';
    AppendNumber(content_, GreenOf(rgb) / 255.0);
    content_ += ' ';
    AppendNumber(content_, BlueOf(rgb) / 255.0);
    content_ += op;
}

void PdfCanvas::SetFill(TColor color)
{
    if (fill_ == color)
        return;
    fill_ = color;
    AppendColor(color, " rg\n");
}

void PdfCanvas::SetStroke(TColor color, double width, TPenStyle style)
{
    if (stroke_ != color) {
        stroke_ = color;
        AppendColor(color, " RG\n");
    }
    if (lineWidth_ != width) {
        lineWidth_ = width;
        AppendNumber(content_, width);
        content_ += " w\n";
    }
    if (dash_ != style) {
        dash_ = style;
        content_ += '[';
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
    AppendNumber(content_, static_cast<long long>(rect.Left));
    content_ += ' ';
    AppendNumber(content_, static_cast<long long>(rect.Top));
    content_ += ' ';
    AppendNumber(content_, static_cast<long long>(rect.Width()));
    content_ += ' ';
    AppendNumber(content_, static_cast<long long>(rect.Height()));
    content_ += " re\n";
}

void PdfCanvas::AppendRoundRect(double left, double top, double right, double bottom, double rx, double ry)
{
    rx = std::min(rx, (right - left) / 2);
    ry = std::min(ry, (bottom - top) / 2);
    double kx = rx * kKappa, ky = ry * kKappa;
    auto point = [&](double x, double y) {
        AppendNumber(content_, x);
        content_ += ' ';
        AppendNumber(content_, y);
        content_ += ' ';
    };
    auto curve = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        point(x1, y1);
        point(x2, y2);
        point(x3, y3);
        content_ += "c\n";
    };
    point(left + rx, top);
    content_ += "m\n";
    point(right - rx, top);
    content_ += "l\n";
    curve(right - rx + kx, top, right, top + ry - ky, right, top + ry);
    point(right, bottom - ry);
    content_ += "l\n";
    curve(right, bottom - ry + ky, right - rx + kx, bottom, right - rx, bottom);
    point(left + rx, bottom);
    content_ += "l\n";
    curve(left + rx - kx, bottom, left, bottom - ry + ky, left, bottom - ry);
    point(left, top + ry);
    content_ += "l\n";
    curve(left, top + ry - ky, left + rx - kx, top, left + rx, top);
    content_ += "h\n";
}

// Hatched brushes: lines of the brush colour every 8 screen pixels, over what lies below.
void PdfCanvas::HatchClipped(const TRect& bounds, bool evenOdd)
{
    double step = 8.0 * dpi_ / 96, width = std::max(1.0, dpi_ / 96.0);
    content_ += evenOdd ? "q W* n\n" : "q W n\n"; // the path the caller built is the clip
    SetStroke(Brush.Color, width, psSolid);
    double h = bounds.Height();
    auto line = [&](double x1, double y1, double x2, double y2) {
        AppendNumber(content_, x1);
        content_ += ' ';
        AppendNumber(content_, y1);
        content_ += " m ";
        AppendNumber(content_, x2);
        content_ += ' ';
        AppendNumber(content_, y2);
        content_ += " l\n";
    };
    bool horizontal = Brush.Style == bsHorizontal || Brush.Style == bsCross;
    bool vertical = Brush.Style == bsVertical || Brush.Style == bsCross;
    bool forward = Brush.Style == bsFDiagonal || Brush.Style == bsDiagCross;
    bool backward = Brush.Style == bsBDiagonal || Brush.Style == bsDiagCross;
    // The lines lie on the screen's hatch grid, counted from the page's corner: rows 3 and columns 4
    // of every 8 pixels.
    double unit = dpi_ / 96.0;
    auto first = [&](double from, double offset) { return std::ceil((from - offset) / step) * step + offset; };
    for (double y = first(bounds.Top, 3.5 * unit); horizontal && y < bounds.Bottom; y += step)
        line(bounds.Left, y, bounds.Right, y);
    for (double x = first(bounds.Left, 4.5 * unit); vertical && x < bounds.Right; x += step)
        line(x, bounds.Top, x, bounds.Bottom);
    for (double d = first(bounds.Left - h, 0); (forward || backward) && d < bounds.Right; d += step) {
        if (forward)
            line(d, bounds.Top, d + h, bounds.Bottom);
        if (backward)
            line(d, bounds.Bottom, d + h, bounds.Top);
    }
    content_ += "S\nQ\n";
    ForgetState();
}

void PdfCanvas::FillWithBrush(const std::function<void()>& path, const TRect& bounds, bool evenOdd)
{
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
    int width = std::max(1, Pen.Width);
    TPenStyle style = width <= 1 ? Pen.Style : psSolid;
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
    for (bool drawnPass : { true, false }) {
        if (!drawnPass && !paintGaps)
            break;
        std::string rects;
        ForEachPenPixel(pixels, Pen.Style, [&](TPoint p, bool drawn) {
            if (drawn != drawnPass)
                return;
            AppendNumber(rects, static_cast<long long>(p.X));
            rects += ' ';
            AppendNumber(rects, static_cast<long long>(p.Y));
            rects += " 1 1 re\n";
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
        AppendNumber(content_, from.X + 0.5);
        content_ += ' ';
        AppendNumber(content_, from.Y + 0.5);
        content_ += " m ";
        AppendNumber(content_, to.X + 0.5);
        content_ += ' ';
        AppendNumber(content_, to.Y + 0.5);
        content_ += " l\n";
    });
}

void PdfCanvas::RoundRect(const TRect& rect, int cornerWidth, int cornerHeight)
{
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
            for (std::size_t i = 0; i < points.size(); ++i) {
                AppendNumber(content_, static_cast<long long>(points[i].X));
                content_ += ' ';
                AppendNumber(content_, static_cast<long long>(points[i].Y));
                content_ += i == 0 ? " m\n" : " l\n";
            }
            content_ += "h\n";
        },
        { 0, 0, width_, height_ }, true);
    OutlinePolygon(points);
}

void PdfCanvas::SaveClip()
{
    savedClips_.emplace_back(clip_, openStates_);
}

void PdfCanvas::IntersectClip(const TRect& rect)
{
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
        return rect.Left < other.Right && other.Left < rect.Right && rect.Top < other.Bottom && other.Top < rect.Bottom;
    };
    return meets({ 0, 0, width_, height_ }) && (!clip_ || meets(*clip_));
}

} // namespace qbx
