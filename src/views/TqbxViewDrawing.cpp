// The view drawing sequence: device rectangle, fill and hatch, drop shadow and the frame lines.
#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "platform/Fonts.h"
#include "views/TqbxView.h"

namespace qbx {

void TqbxView::Draw(Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    // BeginDraw must come first: it sets canvas_ and FX..FY1, which DrawBackground and DrawFrame
    // read.
    BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
    DrawBackground();
    DrawFrame();
}

void TqbxView::BeginDraw(
    Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    canvas_ = &canvas;
    SetDeviceRect(scaleX, scaleY, offsetX, offsetY);
}

void TqbxView::SetDeviceRect(long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    long double left = AbsLeft(), top = AbsTop(); // each a walk up the parents
    // Each edge is rounded separately rather than the width. For example, with left 10.4, width
    // 10.4, scale 1 and offset 0, FX is 10 and FX1 is 21 (from 20.8), so FDX is 11.
    FX = RoundToInt(offsetX + scaleX * left);
    FY = RoundToInt(offsetY + scaleY * top);
    FX1 = RoundToInt(offsetX + scaleX * (left + Width()));
    FY1 = RoundToInt(offsetY + scaleY * (top + Height()));
    if (Frame.DropShadow) {
        // The shadow lies inside the object's bounds.
        FX1 -= RoundToInt(scaleX * Frame.ShadowWidth);
        FY1 -= RoundToInt(scaleY * Frame.ShadowWidth);
    }
    FDX = FX1 - FX;
    FDY = FY1 - FY;
    // The frame width is scaled by scaleX only, including for top and bottom lines.
    FFrameWidth = RoundToInt(scaleX * Frame.Width());
}

void TqbxView::DrawBackground()
{
    Canvas& c = *canvas_;
    if (Color != clNone) {
        BrushScope fill(c, { Color, bsSolid });
        c.FillRect({ FX, FY, FX1, FY1 });
    }
    // Only the hatch styles get this second fill; solid and clear fills depend on Color alone.
    if (BrushStyle >= bsHorizontal && BrushStyle <= bsDiagCross) {
        BrushScope hatch(c, { Frame.Color(), BrushStyle }); // hatches take the frame's colour
        c.FillRect({ FX, FY, FX1 + 1, FY1 + 1 }); // the hatch reaches the far edges, where the frame lies
    }
}

void TqbxView::DrawThickLine(int x1, int y1, int x2, int y2, int w)
{
    if (w <= 0)
        w = 1;
    // Offsets run from -(w/2) through the computed end. For w=3 that is -1..1; for w=4 it is
    // -2..1, so an even width reaches one pixel further on the negative side.
    int from = -(w / 2), to = w % 2 == 0 ? w / 2 - 1 : w / 2;
    // A mostly horizontal line is thickened by copies shifted in y; any other line by copies
    // shifted in x.
    bool shiftY = std::abs(x2 - x1) > std::abs(y2 - y1);
    for (int d = from; d <= to; ++d) {
        canvas_->MoveTo(x1 + (shiftY ? 0 : d), y1 + (shiftY ? d : 0));
        canvas_->LineTo(x2 + (shiftY ? 0 : d), y2 + (shiftY ? d : 0));
    }
}

void TqbxView::DrawFrameLine(
    int x1, int y1, int x2, int y2, const TqbxFrameLine& line, Side side, bool firstFramed, bool secondFramed)
{
    Canvas& c = *canvas_;
    int w = RoundToInt(line.Width * scaleX_);
    // A solid line is drawn once, because DrawFrame's pen already has the full scaled width.
    if (line.Style == fsSolid) {
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
        return;
    }
    // Dashed styles use a one-pixel pen, so their thickness comes from parallel copies.
    if (line.Style != fsDouble) {
        DrawThickLine(x1, y1, x2, y2, w);
        return;
    }
    // Two lines at distance w on either side; at a framed corner the outer one is longer, the inner shorter.
    int a = firstFramed ? w : 0, b = secondFramed ? w : 0;
    // s is -1 for the left and top sides. For a left line with top and bottom framed and w=2, the
    // first segment runs at x-2 from y1-2 to y2+2, and the last at x+2 from y1+2 to y2-2.
    int s = side == Side::Left || side == Side::Top ? -1 : 1;
    bool vertical = side == Side::Left || side == Side::Right;
    auto segment = [&](int dx1, int dy1, int dx2, int dy2) {
        c.MoveTo(x1 + dx1, y1 + dy1);
        c.LineTo(x2 + dx2, y2 + dy2);
    };
    if (vertical)
        segment(-w, s * a, -w, -s * b);
    else
        segment(s * a, -w, -s * b, -w);
    if (Color != clNone) {
        c.Pen.Color = Color; // clears the middle between the two lines
        segment(0, 0, 0, 0);
        // The line's own colour is restored for the second segment.
        c.Pen.Color = line.Color;
    }
    if (vertical)
        segment(w, -s * a, w, s * b);
    else
        segment(-s * a, w, s * b, w);
}

void TqbxView::UseGapBrush()
{
    // With no fill colour the gaps stay transparent; otherwise they are filled with Color.
    canvas_->Brush = { Color == clNone ? clWhite : Color, Color == clNone ? bsClear : bsSolid };
    canvas_->BkMode = Color == clNone ? bkTransparent : bkOpaque;
}

void TqbxView::DrawFrame()
{
    Canvas& c = *canvas_;
    if (Frame.DropShadow) {
        c.Pen = { Frame.ShadowColor, 1, psSolid };
        int d = RoundToInt(Frame.ShadowWidth * scaleX_);
        // With ShadowWidth 4 at scale 1, d is 4 and the centre is at FX1+2, so the band covers
        // FX1..FX1+3 and starts 4 pixels below the top.
        DrawThickLine(FX1 + d / 2, FY + d, FX1 + d / 2, FY1, d);
        int e = RoundToInt(Frame.ShadowWidth * scaleY_);
        DrawThickLine(FX + e, FY1 + e / 2, FX1 + e, FY1 + e / 2, e);
    }
    // With no framed side, no frame colour or zero width, only the shadow is drawn.
    if (Frame.Typ == 0 || Frame.Color() == clNone || Frame.Width() == 0)
        return;
    // The brush and background fill the gaps of dashed lines.
    BrushScope gaps(
        c, { Color == clNone ? clWhite : Color, Frame.Style() != fsSolid && Color == clNone ? bsClear : bsSolid });
    // The background mode is changed below for dashed gaps and is put back at the end.
    TBkMode savedMode = c.BkMode;
    c.BkMode = Frame.Style() != fsSolid && Color != clNone ? bkOpaque : bkTransparent;
    auto pen = [&](const TqbxFrameLine& line) {
        // Solid and double lines get a pen as wide as the scaled line; dashed styles get a
        // one-pixel pen in their own style.
        bool solid = line.Style == fsSolid || line.Style == fsDouble;
        c.Pen = { line.Color, solid ? RoundToInt(line.Width * scaleX_) : 1,
            solid ? psSolid : static_cast<TPenStyle>(line.Style) };
    };
    bool left = Frame.Typ & ftLeft, right = Frame.Typ & ftRight, top = Frame.Typ & ftTop, bottom = Frame.Typ & ftBottom;
    if (left) {
        pen(Frame.LeftLine);
        int k = c.Pen.Width == 2 ? 1 : 0;
        DrawFrameLine(FX, FY - k, FX, FY1, Frame.LeftLine, Side::Left, top, bottom);
    }
    if (right) {
        pen(Frame.RightLine);
        DrawFrameLine(FX1, FY, FX1, FY1, Frame.RightLine, Side::Right, top, bottom);
    }
    if (top) {
        pen(Frame.TopLine);
        DrawFrameLine(FX, FY, FX1, FY, Frame.TopLine, Side::Top, left, right);
    }
    if (bottom) {
        pen(Frame.BottomLine);
        int k = c.Pen.Width == 1 ? 1 : 0;
        DrawFrameLine(FX, FY1, FX1 + k, FY1, Frame.BottomLine, Side::Bottom, left, right);
    }
    c.BkMode = savedMode;
}

void TqbxSubreport::Draw(
    Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    TqbxView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
    TFontDesc font = Font().ToDesc();
    // The font height is computed for 96 dots per inch scaled by scaleY, so the name grows with
    // the zoom.
    font.Height = FontHeightForSize(Font().Size(), scaleY * 96);
    canvas.Font = font;
    // The name is drawn last, so it appears over the fill and the frame.
    canvas.TextOut(FX + 2, FY + 2, Utf8ToUtf16(Name()));
}

} // namespace qbx
