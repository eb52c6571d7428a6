// Drawing lines with their arrow heads, the seven shapes, and pictures.
#include "base/Exceptions.h"
#include "base/LittleEndian.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "platform/Files.h"
#include "report/TqbxReport.h"
#include "views/TqbxGraphicViews.h"

#include <algorithm>
#include <cmath>

namespace qbx {

// ---- lines ----

namespace {

// The three corners of an arrow head in canvas pixels: the tip on the line's end and the two barb
// ends beside the base point.
struct ArrowHead
{
    TPoint Tip, Left, Right;
};

// The head of an arrow with its tip at `tip` pointing away from `other`, L long and w wide on each side.
ArrowHead MakeArrow(TPoint tip, TPoint other, long double length, long double width)
{
    // Rounded copies serve only the near-vertical case, which works in whole pixels.
    int L = RoundToInt(length), w = RoundToInt(width);
    // Ends less than 9 pixels apart horizontally count as vertical, which keeps the slope division
    // below away from a tiny dx. The base goes L below the tip when that stays within the line's Y
    // range, else L above. Example: tip (100,50), other (102,200), L 20, w 5: down = 70 lies in
    // [50,200], so the barbs are (95,70) and (105,70).
    if (std::abs(tip.X - other.X) < 9) {
        int down = tip.Y + L;
        bool between = (down >= std::min(tip.Y, other.Y) && down <= std::max(tip.Y, other.Y));
        TPoint base { tip.X, between ? down : tip.Y - L };
        return { tip, { base.X - w, base.Y }, { base.X + w, base.Y } };
    }
    // The base point lies `length` along the unit vector from the tip toward the other end;
    // distance is at least 9 here, so it is never zero.
    long double dx = other.X - tip.X, dy = other.Y - tip.Y, distance = std::hypot(dx, dy);
    long double bx = tip.X + dx / distance * length, by = tip.Y + dy / distance * length;
    // A horizontal line gets its barbs straight above and below the base.
    if (tip.Y == other.Y)
        return { tip, { RoundToInt(bx), RoundToInt(by - width) }, { RoundToInt(bx), RoundToInt(by + width) } };
    // (sin θ, −cos θ) is perpendicular to the line. atan loses the sign of dx, but that only swaps
    // the two barbs.
    long double theta = std::atan(dy / dx);
    long double px = std::sin(theta) * width, py = -std::cos(theta) * width;
    return { tip, { RoundToInt(bx + px), RoundToInt(by + py) }, { RoundToInt(bx - px), RoundToInt(by - py) } };
}

} // namespace

void TqbxCustomLineView::Draw(
    Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    // A straight line is made exactly vertical or horizontal, and stays so; its frame line draws it.
    if (Width() <= Height()) {
        // Zeroing a side changes the stored size, so the line stays straight after drawing. A
        // square counts as vertical. The frame type makes DrawFrame draw only the left or the top
        // edge.
        SetWidth(0);
        Frame.Typ = ftLeft;
    } else {
        SetHeight(0);
        Frame.Typ = ftTop;
    }
    // BeginDraw comes after the resize so that the pixel coordinates it sets reflect the zero
    // side.
    BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
    DrawFrame();
}

void TqbxLineView::Draw(
    Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    // Only a diagonal line keeps both sides; it runs from (FX,FY) to (FX1,FY1).
    if (!Diagonal) {
        TqbxCustomLineView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
    } else {
        BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
        // With no colour or a zero frame width the diagonal is not drawn. A double style is drawn
        // solid, and the pen stays 1 wide because DrawThickLine gets the thickness itself.
        if (Frame.Color() != clNone && Frame.Width() != 0) {
            UseGapBrush();
            TqbxFrameStyle style = Frame.Style() == fsDouble ? fsSolid : Frame.Style();
            canvas.Pen = { Frame.Color(), 1, static_cast<TPenStyle>(style) };
            DrawThickLine(FX, FY, FX1, FY1, FFrameWidth);
        }
    }
    // The start is handled first, then the end. Only a missing colour or an unset flag skips a
    // head, so heads appear even with a zero frame width.
    for (bool atStart : { true, false }) {
        if (!(atStart ? ArrowStart : ArrowEnd) || Frame.Color() == clNone)
            continue;
        TPoint start { FX, FY }, end { FX1, FY1 };
        // Length and width are both scaled by scaleX, and the tip points away from the opposite
        // end.
        ArrowHead head
            = MakeArrow(atStart ? start : end, atStart ? end : start, ArrowLength * scaleX, ArrowWidth * scaleX);
        // A solid head is a filled triangle with a 1-pixel outline; an open head is two strokes,
        // Left–Tip–Right, in the frame width.
        if (ArrowSolid) {
            canvas.Pen = { Frame.Color(), 1, psSolid };
            canvas.Brush = { Frame.Color(), bsSolid };
            TPoint triangle[3] = { head.Tip, head.Left, head.Right };
            canvas.Polygon(triangle);
        } else {
            canvas.Pen = { Frame.Color(), FFrameWidth, psSolid };
            TPoint strokes[3] = { head.Left, head.Tip, head.Right };
            canvas.Polyline(strokes);
        }
    }
}

// ---- shapes ----

void TqbxShapeView::DrawFigure()
{
    // Uses the canvas and pixel coordinates set by BeginDraw, so it is only valid after it. The
    // rectangle runs one past FX1 and FY1.
    Canvas& c = *canvas_;
    TRect r { FX, FY, FX1 + 1, FY1 + 1 };
    switch (Shape) {
    case skRectangle:
        c.Rectangle(r);
        break;
    case skRoundRectangle: {
        // Curve 0 gives a quarter of the smaller side (200×80 → 20); otherwise Curve·scaleX·10
        // (Curve 2 at scale 1 → 20).
        int corner = Curve == 0 ? std::min(FDX, FDY) / 4 : RoundToInt(Curve * scaleX_ * 10);
        c.RoundRect(r, corner, corner);
        break;
    }
    case skEllipse:
        c.Ellipse(r);
        break;
    case skTriangle: {
        // The apex sits at the top middle, with the base along the bottom edge.
        TPoint p[3] = { { FX1, FY1 }, { FX, FY1 }, { FX + FDX / 2, FY } };
        c.Polygon(p);
        break;
    }
    case skDiamond: {
        // The four side midpoints, clockwise from the top.
        TPoint p[4] = { { FX + FDX / 2, FY }, { FX1, FY + FDY / 2 }, { FX + FDX / 2, FY1 }, { FX, FY + FDY / 2 } };
        c.Polygon(p);
        break;
    }
    case skDiagonal1:
    case skDiagonal2: {
        // The pen is narrowed to 1 because DrawThickLine applies FFrameWidth itself, and it is
        // restored afterwards. skDiagonal1 runs from bottom-left to top-right, skDiagonal2 from
        // top-left to bottom-right.
        TPen pen = c.Pen;
        c.Pen.Width = 1;
        if (Shape == skDiagonal1)
            DrawThickLine(FX, FY1, FX1, FY, FFrameWidth);
        else
            DrawThickLine(FX, FY, FX1, FY1, FFrameWidth);
        c.Pen = pen;
        break;
    }
    }
}

void TqbxShapeView::Draw(
    Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    // A double outline is drawn as two solid passes: the outer one at the stored bounds, then an
    // inner one inset. The bounds and style are saved first and restored at the end.
    bool twice = Frame.Style() == fsDouble;
    TqbxFrameStyle style = Frame.Style();
    long double left = Left(), top = Top(), width = Width(), height = Height(), f = Frame.Width();
    if (twice)
        Frame.SetStyle(fsSolid);
    for (int pass = 0; pass < (twice ? 2 : 1); ++pass) {
        if (pass == 1) {
            // The inner copy of a double outline, inset by multiples of the frame width.
            struct Inset
            {
                long double l, t, w, h;
            };
            // Insets are in frame widths f. Example, rectangle with f 1: left+2, top+2, width−4,
            // height−4, so the copy is 2 inside on every side. Triangle: 4f in from the top and
            // left, 8f narrower and 6f shorter. Diagonals only shift 2f right.
            Inset in = Shape == skTriangle                       ? Inset { 4 * f, 4 * f, 8 * f, 6 * f }
                : Shape == skDiamond                             ? Inset { 3 * f, 3 * f, 6 * f, 6 * f }
                : (Shape == skDiagonal1 || Shape == skDiagonal2) ? Inset { 2 * f, 0, 0, 0 }
                                                                 : Inset { 2 * f, 2 * f, 4 * f, 4 * f };
            SetBounds(left + in.l, top + in.t, width - in.w, height - in.h);
        }
        // Called again on each pass so the pixel coordinates follow the inset bounds.
        BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
        canvas.Pen = { Frame.Color(), FFrameWidth, static_cast<TPenStyle>(Frame.Style()) };
        canvas.BkMode = bkOpaque;
        // Solid or clear takes one fill, which is clear when Color is clNone. A hatch first fills
        // with Color if one is set, then draws the hatch in the frame colour over it.
        if (BrushStyle == bsSolid || BrushStyle == bsClear) {
            canvas.Brush
                = { Color == clNone ? clWhite : Color, Color == clNone || BrushStyle == bsClear ? bsClear : bsSolid };
            DrawFigure();
        } else {
            if (Color != clNone) {
                canvas.Brush = { Color, bsSolid };
                DrawFigure();
            }
            canvas.Brush = { Frame.Color(), BrushStyle };
            DrawFigure();
        }
    }
    if (twice) {
        Frame.SetStyle(style);
        SetBounds(left, top, width, height);
    }
}

// ---- pictures ----

TqbxPictureView::Decoded TqbxPictureView::Decode(const std::string& bytes)
{
    // A Windows metafile becomes a drawing, an enhanced metafile stays undecoded with only its
    // size, and any other format is decoded to pixels.
    Decoded decoded;
    PictureFormat format = DetectPictureFormat(bytes);
    if (format == PictureFormat::Metafile)
        decoded.Drawing = std::make_shared<const Metafile>(ReadWindowsMetafile(bytes));
    else if (format != PictureFormat::EnhancedMetafile)
        decoded.Pixels = std::make_shared<const RasterImage>(DecodePicture(bytes));
    decoded.Size = decoded.Pixels ? TPoint { decoded.Pixels->Width(), decoded.Pixels->Height() } : PictureSize(bytes);
    return decoded;
}

const TqbxPictureView::Decoded* TqbxPictureView::DecodedPicture()
{
    // Decoding happens once and is cached until SetPicture empties decoded_. When Decode throws,
    // nothing is cached, so the next draw tries again.
    if (picture_.empty())
        return nullptr;
    if (!decoded_) {
        try {
            decoded_ = Decode(picture_);
        } catch (const EConvertError& e) { // a damaged picture stops the drawing: say which one
            throw EConvertError(Named(e.what()));
        }
    }
    return &*decoded_;
}

std::string TqbxPictureView::Named(const std::string& message) const
{
    // Example: name "Pic1" and message "bad data" give "Pic1: bad data".
    return Name().empty() ? message : Name() + ": " + message;
}

void TqbxPictureView::Draw(
    Canvas& canvas, long double scaleX, long double scaleY, long double offsetX, long double offsetY)
{
    BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
    DrawBackground();
    const Decoded* picture = DecodedPicture();
    // An enhanced metafile decodes to neither pixels nor a drawing, so drawing it raises instead
    // of silently showing nothing.
    if (picture && !picture->Pixels && !picture->Drawing)
        throw EConvertError(Named(kEnhancedMetafilesNotDrawn));
    // A picture with a zero side gets only the background and frame.
    if (picture && picture->Size.X > 0 && picture->Size.Y > 0) {
        TRect r { FX, FY, FX1, FY1 };
        bool clip = false;
        // Stretched without KeepAspectRatio fills the whole box. Keeping the ratio uses the
        // smaller scale. Example: box 200×100, picture 400×100: kx 0.5 < ky 1, so the bottom
        // becomes top+50, giving 200×50; Center then moves it 25 down.
        if (Stretched) {
            if (KeepAspectRatio) {
                long double kx = static_cast<long double>(FDX) / picture->Size.X;
                long double ky = static_cast<long double>(FDY) / picture->Size.Y;
                if (ky > kx)
                    r.Bottom = r.Top + RoundToInt(picture->Size.Y * kx);
                else
                    r.Right = r.Left + RoundToInt(picture->Size.X * ky);
                if (Center) {
                    int dx = (FX1 - r.Right) / 2, dy = (FY1 - r.Bottom) / 2;
                    r = { r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy };
                }
            }
        } else {
            // Unstretched pictures take their natural size times the scale and may exceed the box,
            // hence the clip; centring then gives negative offsets.
            int w = RoundToInt(scaleX * picture->Size.X), h = RoundToInt(scaleY * picture->Size.Y);
            int dx = Center ? (FDX - w) / 2 : 0, dy = Center ? (FDY - h) / 2 : 0;
            r = { FX + dx, FY + dy, FX + dx + w, FY + dy + h };
            clip = true;
        }
        if (clip) {
            canvas.SaveClip();
            canvas.IntersectClip({ FX, FY, FX1, FY1 });
        }
        if (picture->Drawing)
            picture->Drawing->PlayOn(canvas, r);
        else
            canvas.DrawImage(r, *picture->Pixels);
        if (clip)
            canvas.RestoreClip();
    }
    // The frame is drawn last so it lies over the picture.
    DrawFrame();
}

// Example: 108 bytes starting with the words 1 and 256 and the length 100 leave the last 100. The
// data is only recognised here, not decoded, so damage shows up at drawing.
bool TqbxPictureView::LoadFromData(std::string_view data)
{
    // An 8-byte header of the words 1 and 256 and the length of what follows is skipped.
    if (data.size() >= 8 && ReadLE16(data, 0) == 1 && ReadLE16(data, 2) == 256 && ReadLE32(data, 4) == data.size() - 8)
        data.remove_prefix(8);
    if (DetectPictureFormat(data) == PictureFormat::Unknown) {
        SetPicture({});
        return false;
    }
    SetPicture(std::string(data));
    return true;
}

void TqbxPictureView::GetData()
{
    TqbxView::GetData();
    TqbxReport* report = Report();
    if (!FileLink.empty()) {
        // Expressions are expanded and the name resolved beside the template only when there is a
        // report; otherwise FileLink is used as written. Unrecognised data also clears the
        // picture. With neither a link nor a blob field the picture is left as it was.
        std::string name = report ? report->FileBesideTemplate(ExpandExpressions(FileLink, *report)) : FileLink;
        if (FileExists(name))
            LoadFromData(ReadWholeFile(name));
        else
            SetPicture({});
    } else if (IsDataField() && DataSet()->IsBlobField(DataField)) {
        LoadFromData(DataSet()->GetValue(DataField).ToText());
    }
}

void TqbxPictureView::LoadFromFile(const std::string& fileName)
{
    // With no dot, find_last_of gives npos, which min turns into an empty extension that is
    // rejected. "photo.JPG" gives ".jpg".
    std::string extension = AsciiLower(fileName.substr(std::min(fileName.size(), fileName.find_last_of('.'))));
    static const char* readable[] = { ".bmp", ".jpg", ".jpeg", ".ico", ".wmf" };
    if (std::find(std::begin(readable), std::end(readable), extension) == std::end(readable))
        throw EConvertError(
            "Cannot load picture " + fileName + ": only .bmp, .jpg, .jpeg, .ico and .wmf files are read");
    // Decoding here rejects damaged files and enhanced metafiles at load time, naming the file;
    // read errors pass through unchanged.
    std::string bytes = ReadWholeFile(fileName);
    Decoded decoded;
    try {
        decoded = Decode(bytes);
        if (!decoded.Pixels && !decoded.Drawing)
            throw EConvertError(kEnhancedMetafilesNotDrawn);
    } catch (const EConvertError& e) {
        throw EConvertError("Cannot load picture " + fileName + ": " + e.what());
    }
    // Passing the decoded result spares the first draw a second decode.
    Install(std::move(bytes), std::move(decoded)); // checked by decoding: kept for drawing
}

} // namespace qbx
