// Recording and stretched playback of vector pictures.
#include "platform/Metafile.h"

#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "platform/Pictures.h"

#include <cstdio>

namespace qbx {
namespace {

std::string Hex(TColor c)
{
    char buffer[16];
    // Prints the colour value as upper-case hexadecimal, padded to at least six digits.
    std::snprintf(buffer, sizeof buffer, "%06X", static_cast<unsigned>(c));
    return buffer;
}

std::string RectText(const TRect& r)
{
    // Writes the rectangle as "left,top,right,bottom".
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ","
        + std::to_string(r.Bottom);
}

std::string PenText(const TPen& p)
{
    return " pen=" + Hex(p.Color) + "/" + std::to_string(p.Width) + "/" + std::to_string(p.Style);
}
std::string BrushText(const TBrush& b)
{
    return " brush=" + Hex(b.Color) + "/" + std::to_string(b.Style);
}

std::string PointsText(const std::vector<TPoint>& points)
{
    std::string out;
    // Each point becomes " x,y", with a leading space, so the result can follow a command name
    // directly.
    for (const TPoint& p : points)
        out += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
    return out;
}

// Maps frame coordinates onto the destination rectangle.
struct Mapping
{
    // Scale is the destination size divided by the frame size, and the offsets are the
    // destination's top-left corner.
    long double ScaleX = 1, ScaleY = 1;
    int OffsetX = 0, OffsetY = 0;
    int X(int x) const { return OffsetX + RoundToInt(x * ScaleX); }
    int Y(int y) const { return OffsetY + RoundToInt(y * ScaleY); }
    TPoint Point(TPoint p) const { return { X(p.X), Y(p.Y) }; }
    TRect Rect(const TRect& r) const { return { X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom) }; }
    // A non-zero length never shrinks to zero. A 1-pixel pen at scale 0.25 rounds to 0 and is
    // raised to 1.
    int Length(int n, long double scale) const { return n == 0 ? 0 : std::max(1, RoundToInt(n * scale)); }
};

void ApplyState(Canvas& target, const CanvasCommand& c, const Mapping& m)
{
    // Every command carries its whole drawing state, so it is set before each command. Pen width
    // follows the horizontal scale and font height the vertical one.
    target.Pen = c.Pen;
    target.Pen.Width = m.Length(c.Pen.Width, m.ScaleX);
    target.Brush = c.Brush;
    target.Font = c.Font;
    // The sign of the font height survives the scaling: -12 at scale 0.5 becomes -6.
    target.Font.Height
        = c.Font.Height == 0 ? 0 : (c.Font.Height < 0 ? -1 : 1) * m.Length(std::abs(c.Font.Height), m.ScaleY);
    target.BkMode = c.BkMode;
}

std::vector<TPoint> MapPoints(const std::vector<TPoint>& points, const Mapping& m)
{
    std::vector<TPoint> out;
    out.reserve(points.size());
    for (const TPoint& p : points)
        out.push_back(m.Point(p));
    return out;
}

// Scales advances so that their running sum follows the mapping without drifting by rounding.
std::vector<int> MapAdvances(const std::vector<int>& advances, long double scale)
{
    std::vector<int> out;
    out.reserve(advances.size());
    long long sum = 0;
    int placed = 0;
    for (int a : advances) {
        // Each position is rounded from the running sum, not from the single advance. With
        // advances 3, 3, 3 at scale 0.4, the sums 1.2, 2.4 and 3.6 round to 1, 2 and 4, giving 1,
        // 1, 2. Rounding each advance alone would give 1, 1, 1 and lose a pixel.
        sum += a;
        int next = RoundToInt(sum * scale);
        out.push_back(next - placed);
        placed = next;
    }
    return out;
}

void PlayOne(Canvas& target, const CanvasCommand& c, const Mapping& m)
{
    ApplyState(target, c, m);
    switch (c.Type) {
    case CanvasCommand::FillRect:
        target.FillRect(m.Rect(c.Rect));
        break;
    case CanvasCommand::Rectangle:
        target.Rectangle(m.Rect(c.Rect));
        break;
    case CanvasCommand::RoundRect:
        target.RoundRect(m.Rect(c.Rect), m.Length(c.CornerWidth, m.ScaleX), m.Length(c.CornerHeight, m.ScaleY));
        break;
    case CanvasCommand::Ellipse:
        target.Ellipse(m.Rect(c.Rect));
        break;
    case CanvasCommand::Polygon:
        target.Polygon(MapPoints(c.Points, m));
        break;
    case CanvasCommand::Polyline:
        target.Polyline(MapPoints(c.Points, m));
        break;
    case CanvasCommand::Line: {
        // DrawLine records exactly these two points.
        TPoint from = m.Point(c.Points[0]), to = m.Point(c.Points[1]);
        target.MoveTo(from.X, from.Y);
        target.LineTo(to.X, to.Y);
        break;
    }
    case CanvasCommand::TextOut: {
        std::vector<int> advances = MapAdvances(c.Advances, m.ScaleX);
        TTextOutOptions options { c.Clip ? std::optional<TRect>(m.Rect(*c.Clip)) : std::nullopt, c.RightToLeft,
            advances };
        TPoint at = m.Point(c.Points[0]);
        // The recorded point is the aligned position. Right alignment moves the start left by the
        // full text width and centring by half of it. The width comes from the scaled advances, or
        // from the target's own measurement when none were recorded.
        if (c.TextAlign & (CanvasCommand::AlignCenter | CanvasCommand::AlignRight)) {
            int width = 0;
            for (int advance : advances.empty() ? target.CharAdvances(c.Text) : advances)
                width += advance;
            at.X -= c.TextAlign & CanvasCommand::AlignCenter ? width / 2 : width;
        }
        if (c.TextAlign & (CanvasCommand::AlignBaseline | CanvasCommand::AlignBottom)) {
            // ApplyState has already set the scaled font, so these metrics are the target's. The
            // baseline rule moves the text up by the ascent and the bottom rule by the full
            // height.
            TFontMetrics metrics = target.FontMetrics();
            at.Y -= c.TextAlign & CanvasCommand::AlignBaseline ? metrics.Ascent : metrics.Height;
        }
        target.TextOut(at.X, at.Y, c.Text, options);
        break;
    }
    case CanvasCommand::TextWrapped:
        target.DrawTextWrapped(m.Rect(c.Rect), c.Text, c.Flags);
        break;
    case CanvasCommand::Image:
        target.DrawImage(m.Rect(c.Rect), *c.Picture);
        break;
    case CanvasCommand::SaveClip:
        target.SaveClip();
        break;
    case CanvasCommand::IntersectClip:
        target.IntersectClip(m.Rect(c.Rect));
        break;
    case CanvasCommand::RestoreClip:
        target.RestoreClip();
        break;
    }
}

} // namespace

std::string DescribeCommand(const CanvasCommand& c)
{
    // Gives one line of text per command, in frame coordinates, with its colours, pen and font as
    // hexadecimal and numbers.
    switch (c.Type) {
    case CanvasCommand::FillRect:
        return "FillRect " + RectText(c.Rect) + BrushText(c.Brush);
    case CanvasCommand::Rectangle:
        return "Rectangle " + RectText(c.Rect) + PenText(c.Pen) + BrushText(c.Brush);
    case CanvasCommand::RoundRect:
        return "RoundRect " + RectText(c.Rect) + " " + std::to_string(c.CornerWidth) + ","
            + std::to_string(c.CornerHeight) + PenText(c.Pen) + BrushText(c.Brush);
    case CanvasCommand::Ellipse:
        return "Ellipse " + RectText(c.Rect) + PenText(c.Pen) + BrushText(c.Brush);
    case CanvasCommand::Polygon:
        return "Polygon" + PointsText(c.Points) + PenText(c.Pen) + BrushText(c.Brush);
    case CanvasCommand::Polyline:
        return "Polyline" + PointsText(c.Points) + PenText(c.Pen);
    case CanvasCommand::Line:
        return "Line" + PointsText(c.Points) + PenText(c.Pen);
    case CanvasCommand::TextOut:
        return "TextOut" + PointsText(c.Points) + " \"" + Utf16ToUtf8(c.Text) + "\" font=" + c.Font.Name + "/"
            + std::to_string(c.Font.Height) + "/" + std::to_string(c.Font.Style) + "/" + Hex(c.Font.Color)
            + (c.Font.Escapement ? "/esc" + std::to_string(c.Font.Escapement) : "");
    case CanvasCommand::TextWrapped:
        return "TextWrapped " + RectText(c.Rect) + " \"" + Utf16ToUtf8(c.Text) + "\"";
    case CanvasCommand::Image:
        return "Image " + RectText(c.Rect) + " " + std::to_string(c.Picture->Width()) + "x"
            + std::to_string(c.Picture->Height());
    case CanvasCommand::SaveClip:
        return "SaveClip";
    case CanvasCommand::IntersectClip:
        return "IntersectClip " + RectText(c.Rect);
    case CanvasCommand::RestoreClip:
        return "RestoreClip";
    }
    // Reached only for a kind value outside the cases above.
    return "?";
}

void Metafile::PlayOn(Canvas& target, const TRect& dest) const
{
    // An empty frame or destination draws nothing. This also keeps the division below away from
    // zero.
    if (Size.Width <= 0 || Size.Height <= 0 || dest.IsEmpty())
        return;
    // A 200 x 100 frame played into (10,20,110,70) gets scale 0.5 on both axes and offset (10,20).
    // Point (40,60) lands at (30,50).
    Mapping m { static_cast<long double>(dest.Width()) / Size.Width,
        static_cast<long double>(dest.Height()) / Size.Height, dest.Left, dest.Top };
    // The commands overwrite the pen, brush, font and background mode, so the target's own values
    // are saved here and restored after playback.
    TPen pen = target.Pen;
    TBrush brush = target.Brush;
    TFontDesc font = target.Font;
    TBkMode mode = target.BkMode;
    // Drawing is clipped to the destination. Save and restore pairs recorded in the picture nest
    // inside this pair.
    target.SaveClip();
    target.IntersectClip(dest);
    for (const CanvasCommand& c : Commands)
        PlayOne(target, c, m);
    target.RestoreClip();
    target.Pen = pen;
    target.Brush = brush;
    target.Font = font;
    target.BkMode = mode;
}

// The measuring canvas supplies font metrics and text advances while recording. It is held by
// pointer, so it must outlive this canvas.
MetafileCanvas::MetafileCanvas(TSize size, Canvas& measuring)
    : measuring_(&measuring)
    , dpi_(measuring.DpiX())
    , printer_(measuring.IsPrinter())
{
    picture_.Size = size;
    picture_.Dpi = dpi_;
}

// Takes the resolution and printer flag as given, with no measuring canvas.
MetafileCanvas::MetafileCanvas(TSize size, int dpi, bool printer)
    : dpi_(dpi)
    , printer_(printer)
{
    picture_.Size = size;
    picture_.Dpi = dpi;
}

Metafile MetafileCanvas::TakePicture()
{
    // After the move, the picture is reset to the same size and resolution with no commands, so
    // recording can go on into a fresh picture.
    Metafile out = std::move(picture_);
    picture_ = Metafile { out.Size, out.Dpi, {} };
    return out;
}

CanvasCommand& MetafileCanvas::Record(CanvasCommand::Kind kind)
{
    // Each command copies the current pen, brush, font and background mode. The returned reference
    // is only good until the next command is recorded, so callers fill it in straight away.
    CanvasCommand& c = picture_.Commands.emplace_back();
    c.Type = kind;
    c.Pen = Pen;
    c.Brush = Brush;
    c.Font = Font;
    c.BkMode = BkMode;
    return c;
}

void MetafileCanvas::FillRect(const TRect& rect)
{
    Record(CanvasCommand::FillRect).Rect = rect;
}
void MetafileCanvas::Rectangle(const TRect& rect)
{
    Record(CanvasCommand::Rectangle).Rect = rect;
}
void MetafileCanvas::Ellipse(const TRect& rect)
{
    Record(CanvasCommand::Ellipse).Rect = rect;
}

void MetafileCanvas::RoundRect(const TRect& rect, int cornerWidth, int cornerHeight)
{
    CanvasCommand& c = Record(CanvasCommand::RoundRect);
    c.Rect = rect;
    c.CornerWidth = cornerWidth;
    c.CornerHeight = cornerHeight;
}

void MetafileCanvas::Polygon(std::span<const TPoint> points)
{
    Record(CanvasCommand::Polygon).Points.assign(points.begin(), points.end());
}

void MetafileCanvas::Polyline(std::span<const TPoint> points)
{
    Record(CanvasCommand::Polyline).Points.assign(points.begin(), points.end());
}

void MetafileCanvas::DrawLine(TPoint from, TPoint to)
{
    Record(CanvasCommand::Line).Points = { from, to };
}

TFontMetrics MetafileCanvas::FontMetrics()
{
    // Measuring sets the measuring canvas's font to the current one each time, which leaves that
    // canvas's font changed.
    measuring_->Font = Font;
    return measuring_->FontMetrics();
}

std::vector<int> MetafileCanvas::CharAdvances(std::u16string_view text)
{
    measuring_->Font = Font;
    return measuring_->CharAdvances(text);
}

void MetafileCanvas::TextOut(int x, int y, std::u16string_view text, const TTextOutOptions& options)
{
    // Advances are fixed at recording time so that playback on any device keeps the recorded layout.
    std::vector<int> advances(options.Advances.begin(), options.Advances.end());
    // Given advances are kept only when there is one per UTF-16 unit of the text. Otherwise they
    // are measured now with the current font.
    if (advances.size() != text.size())
        advances = CharAdvances(text);
    CanvasCommand& c = Record(CanvasCommand::TextOut);
    c.Points = { { x, y } };
    c.Text = std::u16string(text);
    c.Advances = std::move(advances);
    c.Clip = options.Clip;
    c.RightToLeft = options.RightToLeft;
}

void MetafileCanvas::DrawTextWrapped(const TRect& rect, std::u16string_view text, int flags)
{
    CanvasCommand& c = Record(CanvasCommand::TextWrapped);
    c.Rect = rect;
    c.Text = std::u16string(text);
    c.Flags = flags;
}

// One resolution serves both axes.
int MetafileCanvas::DpiX() const
{
    return dpi_;
}
int MetafileCanvas::DpiY() const
{
    return dpi_;
}
bool MetafileCanvas::IsPrinter() const
{
    return printer_;
}
void MetafileCanvas::SaveClip()
{
    Record(CanvasCommand::SaveClip);
}
void MetafileCanvas::IntersectClip(const TRect& rect)
{
    Record(CanvasCommand::IntersectClip).Rect = rect;
}
void MetafileCanvas::RestoreClip()
{
    Record(CanvasCommand::RestoreClip);
}

void MetafileCanvas::DrawImage(const TRect& dest, const RasterImage& image)
{
    CanvasCommand& c = Record(CanvasCommand::Image);
    c.Rect = dest;
    // The image is copied into shared storage, so the command keeps it after the caller's image is
    // gone.
    c.Picture = std::make_shared<const RasterImage>(image);
}

} // namespace qbx
