// QPainter-backed canvas obeying the pixel rules of the drawing surface.
#include "platform/qt/QtCanvas.h"

#include "base/Exceptions.h"
#include "platform/Pictures.h"
#include "platform/qt/QtConvert_p.h"
#include "platform/qt/QtGlyphs.h"

#include <cmath>
#include <cstdlib>

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPolygon>

namespace qbx {
namespace {

Qt::BrushStyle ToQtBrushStyle(TBrushStyle style)
{
    // Each listed brush style maps to its Qt pattern; any other value draws nothing.
    switch (style) {
    case bsSolid:
        return Qt::SolidPattern;
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

} // namespace

QFont ToQFont(const TFontDesc& font)
{
    QFont q(QString::fromStdString(font.Name));
    // The pixel size is the magnitude of the height, at least 1, so a negative height is used
    // directly as the em size.
    q.setPixelSize(std::max(1, std::abs(font.Height)));
    q.setBold((font.Style & fsBold) != 0);
    q.setItalic((font.Style & fsItalic) != 0);
    q.setUnderline((font.Style & fsUnderline) != 0);
    q.setStrikeOut((font.Style & fsStrikeOut) != 0);
    // With kerning off, a character's advance does not depend on its neighbours.
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferFullHinting);
    if (font.Height > 0) {
        // A positive height is the cell height: scale the em size so that ascent + descent fits it.
        QFontMetrics metrics(q);
        int cell = metrics.ascent() + metrics.descent();
        if (cell > 0)
            q.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Height * double(font.Height) / cell))));
    }
    return q;
}

QtCanvas::QtCanvas(int width, int height, int dpi)
    : image_(QImage(std::max(1, width), std::max(1, height), QImage::Format_ARGB32))
    , dpi_(dpi)
{
    // The image starts white and records its resolution in dots per metre (dpi / 0.0254), so 96
    // dpi is stored as 3780.
    image_->fill(Qt::white);
    image_->setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image_->setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    Begin(*image_);
}

QtCanvas::QtCanvas(QPaintDevice& device, int dpi, bool printer)
    : dpi_(dpi)
    , printer_(printer)
{
    // A device canvas has no image of its own, so Snapshot refuses it; `printer` turns on smooth
    // image scaling.
    Begin(device);
}

QtCanvas::~QtCanvas()
{
    // The painter is ended here only if it is still active, which finishes drawing on the device.
    if (painter_.isActive())
        painter_.end();
}

void QtCanvas::Begin(QPaintDevice& device)
{
    // A device that cannot be painted on fails when the canvas is built, not at the first drawing
    // call.
    if (!painter_.begin(&device))
        throw EFileError("Cannot start drawing on the output device");
    // Shapes are drawn without antialiasing so that edges land on whole pixels; text antialiasing
    // starts on and can be changed with SetTextAntialiasing.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, printer_);
}

void QtCanvas::SetTextAntialiasing(bool on)
{
    painter_.setRenderHint(QPainter::TextAntialiasing, on);
}

void QtCanvas::FillRect(const TRect& rect)
{
    // Clear or colourless brushes and empty rectangles are skipped; the fill uses the brush
    // pattern only and draws no outline.
    if (Brush.Style == bsClear || Brush.Color == clNone || rect.IsEmpty())
        return;
    painter_.fillRect(ToQRect(rect), QBrush(ToQColor(Brush.Color), ToQtBrushStyle(Brush.Style)));
}

void QtCanvas::FillShape(const std::function<void()>& draw)
{
    if (Brush.Style == bsClear || Brush.Color == clNone)
        return;
    // The fill pass removes the pen so only the interior is painted, and uses transparent mode so
    // the gaps in a hatch stay unpainted.
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(QBrush(ToQColor(Brush.Color), ToQtBrushStyle(Brush.Style)));
    painter_.setBackgroundMode(Qt::TransparentMode);
    draw();
}

void QtCanvas::StrokeShape(const std::function<void()>& draw)
{
    // A negative width or no colour skips the outline. Widths of 0 and 1 become a cosmetic
    // one-pixel pen, and dash patterns apply only to such pens.
    if (Pen.Color == clNone || Pen.Width < 0)
        return;
    QPen pen(ToQColor(Pen.Color), std::max(1, Pen.Width), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(Pen.Width <= 1);
    if (Pen.Style != psSolid && Pen.Width <= 1) {
        std::span<const int> pattern = PenDashPattern(Pen.Style);
        pen.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
    }
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    // In opaque mode the gaps between dashes take the brush colour; the mode is reset afterwards
    // so that later fills do not inherit it.
    painter_.setBackgroundMode(BkMode == bkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(QBrush(ToQColor(Brush.Color)));
    draw();
    painter_.setBackgroundMode(Qt::TransparentMode);
}

void QtCanvas::PlotPixels(const std::vector<TPoint>& pixels)
{
    // Styled one-pixel pens follow the dash pattern pixel by pixel; gaps take the brush colour when opaque.
    QColor on = ToQColor(Pen.Color), off = ToQColor(Brush.Color);
    // Gaps are painted only for a dashed style in opaque mode with a brush colour; otherwise only
    // the pixels of the dashes are set.
    bool paintGaps = Pen.Style != psSolid && BkMode == bkOpaque && Brush.Color != clNone;
    ForEachPenPixel(pixels, Pen.Style, [&](TPoint p, bool drawn) {
        if (drawn || paintGaps)
            painter_.fillRect(p.X, p.Y, 1, 1, drawn ? on : off);
    });
}

void QtCanvas::DrawLine(TPoint from, TPoint to)
{
    // A line of zero length draws nothing.
    if (Pen.Color == clNone || from == to)
        return;
    bool straight = from.X == to.X || from.Y == to.Y;
    if (straight && (Pen.Style == psSolid || Pen.Width > 1)) {
        // A straight run is one fill from the start up to, not including, the end point; a wide pen
        // spreads across the line, centred on it (dash styles apply to one-pixel pens only).
        painter_.fillRect(ToQRect(StraightLineRect(from, to, Pen.Width)), ToQColor(Pen.Color));
        return;
    }
    // One-pixel lines that are sloped or dashed go pixel by pixel through LinePixels. Wider sloped
    // lines are stroked through pixel centres, hence the +0.5.
    if (Pen.Width <= 1) {
        PlotPixels(LinePixels(from, to));
        return;
    }
    StrokeShape([&] { painter_.drawLine(QPointF(from.X + 0.5, from.Y + 0.5), QPointF(to.X + 0.5, to.Y + 0.5)); });
}

void QtCanvas::RoundRect(const TRect& rect, int cornerWidth, int cornerHeight)
{
    // A one-pixel outline through pixel centres covers the right and bottom columns, so it is
    // drawn one pixel smaller while the fill uses the full size. Corner radii are half the corner
    // width and height.
    QRectF r(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
    FillShape([&] { painter_.drawRoundedRect(r.adjusted(0, 0, 1, 1), cornerWidth / 2.0, cornerHeight / 2.0); });
    StrokeShape([&] { painter_.drawRoundedRect(r, cornerWidth / 2.0, cornerHeight / 2.0); });
}

void QtCanvas::Ellipse(const TRect& rect)
{
    // Same geometry as RoundRect: the fill covers the full rectangle and the outline is drawn one
    // pixel smaller.
    QRectF r(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
    FillShape([&] { painter_.drawEllipse(r.adjusted(0, 0, 1, 1)); });
    StrokeShape([&] { painter_.drawEllipse(r); });
}

void QtCanvas::Polygon(std::span<const TPoint> points)
{
    QPolygon polygon;
    for (const TPoint& p : points)
        polygon << QPoint(p.X, p.Y);
    FillShape([&] { painter_.drawPolygon(polygon); });
    // The outline goes through OutlinePolygon instead of a Qt stroke, after the fill.
    OutlinePolygon(points);
}

void QtCanvas::TextOut(int x, int y, std::u16string_view text, const TTextOutOptions& options)
{
    if (text.empty())
        return;
    // Glyphs and metrics come from the font's QtGlyphs. PlaceTextRun provides each character's
    // advance, the total width and whether a clip applies.
    QtGlyphs& glyphs = QtGlyphs::Of(Font);
    const TFontMetrics& metrics = glyphs.Metrics();
    // Plain text is placed at its origin directly, without saving and restoring the painter.
    TextRunPlacement run = PlaceTextRun(*this, x, y, text, options, metrics.Height);
    std::span<const int> advances = run.Advances;
    int total = run.Total;
    bool clipped = run.Clipped;
    // The painter is saved and restored only when a clip or a rotation changes it; drawing then
    // happens at (0,0) in the translated coordinates.
    bool transformed = clipped || Font.Escapement != 0;
    QPoint origin(x, y);
    if (transformed) {
        painter_.save();
        if (clipped)
            painter_.setClipRect(ToQRect(*options.Clip), clip_ ? Qt::IntersectClip : Qt::ReplaceClip);
        painter_.translate(x, y);
        if (Font.Escapement != 0)
            painter_.rotate(-Font.Escapement / 10.0);
        origin = QPoint(0, 0);
    }
    if (BkMode == bkOpaque && Brush.Color != clNone)
        painter_.fillRect(origin.x(), origin.y(), total, metrics.Height, ToQColor(Brush.Color));
    QColor color = ToQColor(Font.Color);
    // The pen is set only when its colour or style differs from the wanted text pen.
    if (painter_.pen().color() != color || painter_.pen().style() != Qt::SolidLine)
        painter_.setPen(color);
    // A right-to-left run starts at the right end of its total width.
    int start = options.RightToLeft ? total : 0;
    // The origin moves from the top of the cell down to the baseline.
    origin += QPoint(0, metrics.Ascent);
    if (textAsCharacters_)
        DrawCharacters(glyphs, text, advances, origin, start, options.RightToLeft);
    else
        DrawGlyphs(glyphs, text, advances, origin, start, options.RightToLeft);
    if (transformed)
        painter_.restore();
}

// Each character sits at its own whole-pixel position, so measured and drawn text agree exactly. The
// glyphs go out as one run per font (the font or a fallback); printer devices keep them as text.
void QtCanvas::DrawGlyphs(QtGlyphs& glyphs, std::u16string_view text, std::span<const int> advances, QPoint baseline,
    int pos, bool rightToLeft)
{
    // runFont -1 means no run has been started yet.
    int runFont = -1;
    QList<quint32> indexes;
    QList<QPointF> positions;
    auto flush = [&] {
        if (indexes.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(glyphs.Font(runFont));
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        run.setUnderline(glyphs.Font().underline());
        run.setStrikeOut(glyphs.Font().strikeOut());
        painter_.drawGlyphRun(baseline, run);
        indexes.clear();
        positions.clear();
    };
    auto put = [&](QtGlyph glyph, int x, int y) {
        // Glyph index 0 draws nothing. A glyph from a different font closes the current run first,
        // so each run uses one raw font.
        if (glyph.Index == 0)
            return;
        if (glyph.Font != runFont)
            flush();
        runFont = glyph.Font;
        indexes.append(glyph.Index);
        positions.append(QPointF(x, y));
    };
    ShapedWords words(glyphs, text);
    ForEachCharacter(text, advances, pos, rightToLeft, [&](std::size_t i, auto, char32_t c, auto, int x) {
        // A character inside a shaped word is drawn with the word's glyphs, offset from that
        // character's position. Other characters use their own glyph, and control characters get
        // an empty glyph, which put drops.
        bool shaped = words.Covers(i, [&](const ShapedWord& word, auto) {
            for (const ShapedGlyph& g : word.Glyphs)
                put(g.Glyph, x + g.X, g.Y);
        });
        if (!shaped)
            put(c < 0x20 ? QtGlyph {} : glyphs.Glyph(c), x, 0);
    });
    // This sends out the last run, which no font change closed.
    flush();
}

// One text item per character, for devices that keep text only from characters (SVG).
void QtCanvas::DrawCharacters(QtGlyphs& glyphs, std::u16string_view text, std::span<const int> advances,
    QPoint baseline, int pos, bool rightToLeft)
{
    painter_.setFont(glyphs.Font());
    ShapedWords words(glyphs, text);
    ForEachCharacter(
        text, advances, pos, rightToLeft, [&](std::size_t i, std::size_t units, char32_t shown, auto, int x) {
            if (words.Covers(i, [&](const ShapedWord& word, auto) { // one text item, laid out by the device
                    painter_.drawText(baseline + QPoint(x, 0), ToQString(word.Shown));
                }))
                return;
            // Control characters draw nothing, and the SVG device's XML could not hold them (nor U+FFFE,
            // U+FFFF or half a surrogate pair): one would leave a file that no reader opens.
            if (shown < 0x20 || shown == 0xFFFE || shown == 0xFFFF || (shown >= 0xD800 && shown <= 0xDFFF))
                return;
            std::u16string_view written = text.substr(i, units);
            // A joined form or a mirrored bracket is drawn instead of the character written.
            bool same = written.size() == 2 || written[0] == shown;
            painter_.drawText(baseline + QPoint(x, 0), same ? ToQString(written) : QString::fromUcs4(&shown, 1));
        });
}

void QtCanvas::DrawTextWrapped(const TRect& rect, std::u16string_view text, int flags)
{
    // Centre takes precedence over right, and vertical centre over bottom. This text goes through
    // Qt's own layout, not the per-character placement that TextOut uses.
    int qtFlags = (flags & tfCenter) ? Qt::AlignHCenter : (flags & tfRight) ? Qt::AlignRight : Qt::AlignLeft;
    qtFlags |= (flags & tfVCenter) ? Qt::AlignVCenter : (flags & tfBottom) ? Qt::AlignBottom : Qt::AlignTop;
    if (flags & tfWordBreak)
        qtFlags |= Qt::TextWordWrap;
    if (flags & tfSingleLine)
        qtFlags |= Qt::TextSingleLine;
    if (flags & tfNoClip)
        qtFlags |= Qt::TextDontClip;
    painter_.setFont(QtGlyphs::Of(Font).Font());
    painter_.setPen(ToQColor(Font.Color));
    painter_.drawText(ToQRect(rect), qtFlags, ToQString(text));
}

void QtCanvas::SaveClip()
{
    // Only the canvas's own record of the clip is saved; RestoreClip sets the painter's clip again
    // from it.
    savedClips_.push_back(clip_);
}

bool QtCanvas::RectVisible(const TRect& rect) const
{
    QRect r = ToQRect(rect);
    QPaintDevice* device = painter_.device();
    // A rectangle outside the device bounds or the current clip is not visible; with no clip set,
    // only the device bounds count.
    if (device && !r.intersects(QRect(0, 0, device->width(), device->height())))
        return false;
    return !clip_ || clip_->intersects(r);
}

void QtCanvas::IntersectClip(const TRect& rect)
{
    QRegion region(ToQRect(rect));
    // Clips only narrow: each call intersects the new rectangle with the current region.
    clip_ = clip_ ? clip_->intersected(region) : region;
    painter_.setClipRegion(*clip_);
}

void QtCanvas::RestoreClip()
{
    // A restore with nothing saved does nothing.
    if (savedClips_.empty())
        return;
    clip_ = savedClips_.back();
    savedClips_.pop_back();
    // An empty saved clip turns clipping off altogether.
    if (clip_)
        painter_.setClipRegion(*clip_);
    else
        painter_.setClipping(false);
}

void QtCanvas::DrawImage(const TRect& dest, const RasterImage& image)
{
    // Empty images or destinations draw nothing; otherwise the image is scaled to fit the
    // destination.
    if (image.IsEmpty() || dest.IsEmpty())
        return;
    painter_.drawImage(ToQRect(dest), ToQImage(image));
}

RasterImage QtCanvas::Snapshot() const
{
    if (!image_)
        throw ENotAvailable("This canvas draws on a device and has no pixels to read back");
    return ToRasterImage(*image_);
}

RasterImage ToRasterImage(const QImage& image)
{
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    RasterImage out(copy.width(), copy.height());
    for (int y = 0; y < copy.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(copy.constScanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            out.SetPixel(x, y, row[x]);
    }
    return out;
}

} // namespace qbx
