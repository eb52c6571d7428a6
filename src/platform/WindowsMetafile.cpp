// Windows metafiles (the placeable form) read into a recorded picture: the drawing state of the
// records (objects, window, colours, alignment, saved states) is followed, and each drawing record
// becomes a canvas command in the picture's frame.
#include "base/Exceptions.h"
#include "base/LittleEndian.h"
#include "base/Rounding.h"
#include "platform/Metafile.h"
#include "platform/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

namespace qbx {
namespace {

// Frame coordinates are finer than pixels: each pixel of the picture's size becomes 8 frame units,
// so a picture 200 pixels wide gets a frame 1600 units wide.
constexpr int kFrameUnitsPerPixel = 8;

// The record functions converted or followed.
enum WmfFunction : int {
    // Only these codes are handled by name; Record rejects any other code unless it is in
    // StateRecord's list of ignored records.
    SaveDC = 0x001E,
    SetBkMode = 0x0102,
    RestoreDC = 0x0127,
    SelectObjectRecord = 0x012D,
    SetTextAlign = 0x012E,
    CreateDibPatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    CreatePalette = 0x00F7,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePen = 0x02FA,
    CreateFont = 0x02FB,
    CreateBrush = 0x02FC,
    PolygonRecord = 0x0324,
    PolylineRecord = 0x0325,
    IntersectClipRect = 0x0416,
    EllipseRecord = 0x0418,
    RectangleRecord = 0x041B,
    TextOutRecord = 0x0521,
    PolyPolygon = 0x0538,
    RoundRectRecord = 0x061C,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    StretchDib = 0x0F43,
};

// Every parse failure goes through here, so callers always see an EConvertError whose message
// starts with the same prefix.
[[noreturn]] void Bad(const std::string& what)
{
    throw EConvertError("Invalid Windows metafile: " + what);
}

// The parameters of one record, 16-bit words read in order.
class Params
{
public:
    // Holds a view of one record body, after its six-byte size-and-function header; the function
    // code is kept only for error messages, and the view must not outlive the metafile bytes.
    Params(std::string_view data, int function)
        : data_(data)
        , function_(function)
    {
    }
    std::size_t Size() const { return data_.size(); }
    std::uint16_t Word(std::size_t index) const
    {
        // Word `index` covers bytes 2*index and 2*index+1; Word(3), for example, needs at least 8
        // bytes, otherwise the record is rejected instead of being read past its end.
        if (2 * index + 2 > data_.size())
            Bad("record " + Name() + " is cut short");
        return ReadLE16(data_, 2 * index);
    }
    // A signed view of a word: 0xFFFF reads as -1, since coordinates in these records are signed
    // 16-bit values.
    int Int(std::size_t index) const { return static_cast<std::int16_t>(Word(index)); }
    // A colour spans two words, low word first, and the top byte is dropped; words 0x00FF and
    // 0x0100 give 0x010000FF, which is masked to 0x0000FF.
    std::uint32_t Colour(std::size_t index) const
    {
        return (Word(index) | std::uint32_t { Word(index + 1) } << 16) & 0xFFFFFF;
    }
    std::string_view Bytes(std::size_t fromWord, std::size_t count) const
    {
        // The start is checked before count is compared with what remains after it, so 2*fromWord
        // + count is never computed and cannot overflow.
        if (2 * fromWord > data_.size() || count > data_.size() - 2 * fromWord)
            Bad("record " + Name() + " is cut short");
        return data_.substr(2 * fromWord, count);
    }
    // Formats the function code as four hex digits, such as "0x0A32", for error messages only.
    std::string Name() const
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%04X", function_);
        return buffer;
    }

private:
    std::string_view data_;
    int function_;
};

// Text of 8-bit records in the Windows Western code page: its 0x80..0x9F differ from Latin-1.
std::u16string WesternText(std::string_view bytes)
{
    static const char16_t high[32] = { 0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178 };
    std::u16string text;
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x80 and from 0xA0 up become the code point of the same value; only
        // 0x80..0x9F are looked up in the table, at index byte - 0x80.
        text += byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return text;
}

// One slot of the metafile's object table; only the value that matches Type is used. None marks a
// free slot that CreateObject reuses, and Other keeps the slot of a kind that is not drawn.
struct GdiObject
{
    enum Kind { None, Pen, Brush, Font, Other };
    explicit GdiObject(Kind type = None)
        : Type(type)
    {
    }
    Kind Type;
    TPen PenValue;
    TBrush BrushValue;
    TFontDesc FontValue;
};

// The current drawing state. SaveDC copies it onto saved_ and RestoreDC copies it back; Emit
// stamps its pen, brush, font, text colour and background mode onto each command.
struct DrawingState
{
    TPen Pen;
    TBrush Brush;
    TFontDesc Font;
    TColor TextColour = clBlack;
    TBkMode BkMode = bkOpaque;
    int TextAlign = 0;
    // The window maps logical coordinates onto the frame; the constructor overwrites both values
    // from the header bounds.
    TPoint WindowOrigin, WindowExtent { 1, 1 };
    // The current point, set by MoveTo and LineTo. It is kept in logical units and mapped only
    // when a line is emitted.
    TPoint Position;
};

// The constructor takes the window and frame size from the header, Read walks the records and
// passes each one to Record, and Read moves the finished picture out when it reaches the end
// record or the end of the data.
class WmfReader
{
public:
    explicit WmfReader(std::string_view bytes);
    Metafile Read();

private:
    TPoint Map(int x, int y) const;
    int MapLength(int length, bool vertical) const;
    TRect MapRect(const Params& p, std::size_t at) const; // bottom, right, top, left at `at`
    CanvasCommand& Emit(CanvasCommand::Kind kind);
    void Record(int function, const Params& p);
    bool StateRecord(int function, const Params& p);
    bool ShapeRecord(int function, const Params& p);
    bool TextOrPictureRecord(int function, const Params& p);
    void CreateObject(const GdiObject& object);
    void SelectObject(int index);
    void Polygons(const Params& p);
    // `count` points, x and y words from word `at` on.
    void AddPoints(CanvasCommand& c, const Params& p, std::size_t at, std::size_t count) const;
    void Text(int x, int y, std::u16string text, std::optional<TRect> clip);
    void ArcFigure(int function, const Params& p);
    void Picture(const Params& p, std::size_t destAt, std::size_t dibAt);

    // A view only: the caller's buffer must stay alive until Read returns.
    std::string_view bytes_;
    Metafile picture_;
    DrawingState state_;
    // A stack of states pushed by SaveDC; RestoreDC pops it back to a chosen depth.
    std::vector<DrawingState> saved_;
    // Records refer to objects by slot index, so deleted slots stay in place and are refilled
    // rather than erased.
    std::vector<GdiObject> objects_;
};

WmfReader::WmfReader(std::string_view bytes)
    : bytes_(bytes)
{
    // The header is the first 22 bytes, clamped to the data. Words 3..6 are the bounds (left, top,
    // right, bottom) and word 7 is the units per inch; a zero in any of these is rejected.
    Params header(bytes.substr(0, std::min<std::size_t>(bytes.size(), 22)), 0);
    TRect bounds { header.Int(3), header.Int(4), header.Int(5), header.Int(6) };
    if (bounds.Width() == 0 || bounds.Height() == 0 || header.Word(7) == 0)
        Bad("its bounds or units per inch are zero");
    // The frame size is PictureSize of the whole data, at least 1 pixel on each axis, times 8; 200
    // by 100 pixels gives a 1600 by 800 frame.
    TPoint size = PictureSize(bytes);
    picture_.Size = { std::max(1, size.X) * kFrameUnitsPerPixel, std::max(1, size.Y) * kFrameUnitsPerPixel };
    // The window starts as the header bounds, so until SetWindowOrg or SetWindowExt arrive, the
    // bounds' top-left maps to frame (0,0) and their bottom-right maps to the frame's far corner.
    state_.WindowOrigin = { bounds.Left, bounds.Top };
    state_.WindowExtent = { bounds.Width(), bounds.Height() };
}

TPoint WmfReader::Map(int x, int y) const
{
    // Each axis scales linearly as (v - origin) * frame / extent, then rounds; with origin 0,
    // extent 1000 and frame 1600, the value 500 maps to 800. A zero extent counts as 1, and a
    // negative extent flips the axis.
    auto axis = [](int v, int origin, int extent, int frame) {
        return RoundToInt(static_cast<long double>(v - origin) * frame / (extent ? extent : 1));
    };
    return { axis(x, state_.WindowOrigin.X, state_.WindowExtent.X, picture_.Size.Width),
        axis(y, state_.WindowOrigin.Y, state_.WindowExtent.Y, picture_.Size.Height) };
}

int WmfReader::MapLength(int length, bool vertical) const
{
    // Lengths use Map's scale without the origin, and the result is made positive, so a flipped
    // axis or a negative font height still gives a size; length 20 with extent 1000 and frame 1600
    // gives 32.
    long double scale = vertical
        ? static_cast<long double>(picture_.Size.Height) / (state_.WindowExtent.Y ? state_.WindowExtent.Y : 1)
        : static_cast<long double>(picture_.Size.Width) / (state_.WindowExtent.X ? state_.WindowExtent.X : 1);
    return RoundToInt(std::abs(length * scale));
}

TRect WmfReader::MapRect(const Params& p, std::size_t at) const
{
    // Words at..at+3 are bottom, right, top, left, so the first corner is read from at+3 and at+2.
    // Min and max normalise the rectangle when an axis is flipped.
    TPoint a = Map(p.Int(at + 3), p.Int(at + 2)), b = Map(p.Int(at + 1), p.Int(at));
    return { std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y) };
}

CanvasCommand& WmfReader::Emit(CanvasCommand::Kind kind)
{
    // Each command gets its own copy of the current state, so later state records do not change
    // commands already emitted; pen width and font height are converted to frame units here.
    CanvasCommand& c = picture_.Commands.emplace_back();
    c.Type = kind;
    c.Pen = state_.Pen;
    // A nonzero pen width maps to at least 1 frame unit, and a width of 0 stays 0.
    c.Pen.Width = state_.Pen.Width ? std::max(1, MapLength(state_.Pen.Width, false)) : 0;
    c.Brush = state_.Brush;
    c.Font = state_.Font;
    // The sign of the font height is kept and only its magnitude is scaled; a height of -40 with
    // scale 0.5 becomes -20.
    c.Font.Height = (state_.Font.Height < 0 ? -1 : 1) * MapLength(state_.Font.Height, true);
    c.Font.Color = state_.TextColour;
    c.BkMode = state_.BkMode;
    return c;
}

void WmfReader::CreateObject(const GdiObject& object)
{
    // A new object takes the lowest free slot, or is appended when no slot is free.
    for (GdiObject& slot : objects_)
        if (slot.Type == GdiObject::None) {
            slot = object;
            return;
        }
    objects_.push_back(object);
}

void WmfReader::SelectObject(int index)
{
    // An index outside the table stops the read. Selecting a freed slot or an Other object leaves
    // the state unchanged.
    if (index < 0 || index >= static_cast<int>(objects_.size()))
        Bad("a record selects object " + std::to_string(index) + ", which does not exist");
    const GdiObject& object = objects_[static_cast<std::size_t>(index)];
    if (object.Type == GdiObject::Pen)
        state_.Pen = object.PenValue;
    else if (object.Type == GdiObject::Brush)
        state_.Brush = object.BrushValue;
    else if (object.Type == GdiObject::Font)
        state_.Font = object.FontValue;
}

GdiObject PenObject(const Params& p)
{
    GdiObject object(GdiObject::Pen);
    // The low four bits of word 0 are the style, word 1 is the width, and words 3 and 4 are the
    // colour. Styles 1..4 are kept, 5 gives no outline, and any other value draws solid.
    int style = p.Word(0) & 0x0F;
    object.PenValue.Width = p.Int(1);
    object.PenValue.Color = style == 5 ? clNone : p.Colour(3); // PS_NULL draws no outline
    object.PenValue.Style = style >= 1 && style <= 4 ? static_cast<TPenStyle>(style) : psSolid;
    return object;
}

GdiObject BrushObject(const Params& p)
{
    GdiObject object(GdiObject::Brush);
    int style = p.Word(0);
    object.BrushValue.Color = p.Colour(1);
    static const TBrushStyle hatches[] = { bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
    int hatch = p.Word(3);
    // Style 1 is a clear brush. Style 2 with a hatch index below 6 picks from the table; any other
    // case, including a hatch of 6 or more, fills solid.
    object.BrushValue.Style = style == 1 ? bsClear : style == 2 && hatch < 6 ? hatches[hatch] : bsSolid;
    return object;
}

GdiObject FontObject(const Params& p)
{
    GdiObject object(GdiObject::Font);
    TFontDesc& font = object.FontValue;
    // Word 0 is the height, word 2 the escapement and word 4 the weight; a weight of 600 or more
    // makes the font bold.
    font.Height = p.Int(0);
    font.Escapement = p.Int(2);
    int weight = p.Int(4);
    // Any nonzero byte among the first three flag bytes turns on that style.
    std::string_view flags = p.Bytes(5, 4); // italic, underline, strike-out, character set
    font.Style = (weight >= 600 ? fsBold : 0) | (flags[0] ? fsItalic : 0) | (flags[1] ? fsUnderline : 0)
        | (flags[2] ? fsStrikeOut : 0);
    font.Charset = static_cast<unsigned char>(flags[3]);
    // The face name starts at byte 18 and runs for up to 32 bytes or to the first NUL, so
    // "Times\0..." gives "Times". An absent or empty name falls back to Arial.
    std::string_view face = p.Size() > 18 ? p.Bytes(9, std::min<std::size_t>(32, p.Size() - 18)) : std::string_view();
    font.Name = std::string(face.substr(0, std::min(face.size(), face.find('\0'))));
    if (font.Name.empty())
        font.Name = "Arial";
    return object;
}

void WmfReader::AddPoints(CanvasCommand& c, const Params& p, std::size_t at, std::size_t count) const
{
    // Point k has its x at word at+2k and its y at word at+2k+1, and is mapped to the frame as it
    // is added.
    for (std::size_t k = 0; k < count; ++k)
        c.Points.push_back(Map(p.Int(at + 2 * k), p.Int(at + 2 * k + 1)));
}

void WmfReader::Polygons(const Params& p)
{
    // Word 0 counts the polygons and the next words hold each polygon's point count, followed by
    // all the points in order. With 2 polygons of 3 and 4 points, the points start at word 3 and
    // the second polygon starts at word 9.
    std::size_t polygons = p.Word(0), at = 1 + polygons;
    for (std::size_t i = 0; i < polygons; ++i) {
        std::size_t count = p.Word(1 + i);
        // Each polygon becomes its own command, drawn with the current pen and brush.
        AddPoints(Emit(CanvasCommand::Polygon), p, at, count);
        at += 2 * count;
    }
}

void WmfReader::Text(int x, int y, std::u16string text, std::optional<TRect> clip)
{
    // Empty text emits no command.
    if (text.empty())
        return;
    CanvasCommand& c = Emit(CanvasCommand::TextOut);
    c.Points = { Map(x, y) };
    c.Text = std::move(text);
    c.Clip = clip;
    // If (align & 6) is 6 the text is centred, if it is 2 it is right-aligned, otherwise
    // left-aligned. If (align & 24) is 24 the point is on the baseline, if 8 at the bottom,
    // otherwise at the top. 0x1E gives centre and baseline.
    int align = state_.TextAlign;
    c.TextAlign = ((align & 6) == 6          ? CanvasCommand::AlignCenter
                          : (align & 6) == 2 ? CanvasCommand::AlignRight
                                             : 0)
        | ((align & 24) == 24       ? CanvasCommand::AlignBaseline
                : (align & 24) == 8 ? CanvasCommand::AlignBottom
                                    : 0);
}

// Arcs, pies and chords on the ellipse of a rectangle, from the ray through the start point to the
// ray through the end point, counter-clockwise as the device draws them; flattened into 64 steps a turn.
void WmfReader::ArcFigure(int function, const Params& p)
{
    // The box is read from words 4..7, the start point from words 3 and 2, and the end point from
    // words 1 and 0, each given as y before x.
    TRect box = MapRect(p, 4);
    TPoint start = Map(p.Int(3), p.Int(2)), end = Map(p.Int(1), p.Int(0));
    double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    // Angles are measured with y pointing up (cy - y). When the end ray is not past the start, one
    // full turn is added, so equal rays give a whole ellipse.
    double from = std::atan2(cy - start.Y, start.X - cx), to = std::atan2(cy - end.Y, end.X - cx);
    if (to <= from)
        to += 2 * std::numbers::pi;
    bool pie = function == Pie, chord = function == Chord;
    // Pies and chords become closed polygons that the brush fills; an arc stays an open polyline.
    CanvasCommand& c = Emit(pie || chord ? CanvasCommand::Polygon : CanvasCommand::Polyline);
    // The step count is the sweep's share of 64, with at least 2 steps; a quarter turn gives 16
    // steps and 17 points.
    int steps = std::max(2, static_cast<int>(std::ceil((to - from) / (2 * std::numbers::pi) * 64)));
    for (int i = 0; i <= steps; ++i) {
        double a = from + (to - from) * i / steps;
        c.Points.push_back({ RoundToInt(cx + rx * std::cos(a)), RoundToInt(cy - ry * std::sin(a)) });
    }
    // The centre, added last, makes the closed polygon draw both radii. A chord closes straight
    // from the end back to the start.
    if (pie)
        c.Points.push_back({ RoundToInt(cx), RoundToInt(cy) });
}

void WmfReader::Picture(const Params& p, std::size_t destAt, std::size_t dibAt)
{
    // The destination words are height, width, y and x, in that order from destAt. The image goes
    // at the mapped corner with its mapped width and height.
    TPoint a = Map(p.Int(destAt + 3), p.Int(destAt + 2));
    TPoint size { MapLength(p.Int(destAt + 1), false), MapLength(p.Int(destAt), true) };
    CanvasCommand& c = Emit(CanvasCommand::Image);
    c.Rect = { a.X, a.Y, a.X + size.X, a.Y + size.Y };
    // The DIB runs from word dibAt to the end of the record; a decoding error from DecodeDib ends
    // the whole read.
    c.Picture = std::make_shared<const RasterImage>(DecodeDib(p.Bytes(dibAt, p.Size() - 2 * dibAt)));
}

// Records of the drawing state: the window, colours, modes, objects, saved states and clipping.
bool WmfReader::StateRecord(int function, const Params& p)
{
    // Returns true for each record it handles or deliberately ignores; false hands the record to
    // the next group in Record.
    switch (function) {
    case SetWindowOrg:
        // Window records give y before x.
        state_.WindowOrigin = { p.Int(1), p.Int(0) };
        return true;
    case SetWindowExt:
        state_.WindowExtent = { p.Int(1), p.Int(0) };
        return true;
    case SetTextColor:
        state_.TextColour = p.Colour(0);
        return true;
    case SetBkMode:
        // Mode 1 is transparent and any other value is opaque.
        state_.BkMode = p.Word(0) == 1 ? bkTransparent : bkOpaque;
        return true;
    case SetTextAlign:
        state_.TextAlign = p.Word(0);
        return true;
    case CreatePen:
        CreateObject(PenObject(p));
        return true;
    case CreateBrush:
        CreateObject(BrushObject(p));
        return true;
    case CreateFont:
        CreateObject(FontObject(p));
        return true;
    case CreatePalette:
    case CreatePatternBrush:
    case CreateDibPatternBrush:
    case CreateRegion:
        CreateObject(GdiObject(GdiObject::Other)); // taking their slot in the object table
        return true;
    case SelectObjectRecord:
        SelectObject(p.Word(0));
        return true;
    case DeleteObject:
        // Deleting empties the slot for the next created object; an index outside the table is
        // passed over without error.
        if (p.Word(0) < objects_.size())
            objects_[p.Word(0)] = GdiObject();
        return true;
    case SaveDC: // the clip region is saved and restored with the state
        saved_.push_back(state_);
        Emit(CanvasCommand::SaveClip);
        return true;
    case RestoreDC: {
        int which = p.Int(0); // negative: relative to the latest
        // which = -1 pops one state, and -3 with only two saved pops both. A positive which keeps
        // which-1 states, so 1 and 0 both empty the stack. The loop leaves state_ equal to
        // saved_[keep], and each popped state emits one RestoreClip so the canvas's clip stack
        // stays in step.
        std::size_t keep = which < 0
            ? saved_.size() - std::min<std::size_t>(saved_.size(), static_cast<std::size_t>(-which))
            : static_cast<std::size_t>(std::max(which - 1, 0));
        for (; keep < saved_.size(); saved_.pop_back()) {
            state_ = saved_.back();
            Emit(CanvasCommand::RestoreClip);
        }
        return true;
    }
    case IntersectClipRect:
        // In this reader only RestoreDC's RestoreClip commands widen the clip again.
        Emit(CanvasCommand::IntersectClip).Rect = MapRect(p, 0);
        return true;
    case MoveTo:
        // MoveTo only moves the current point and draws nothing.
        state_.Position = { p.Int(1), p.Int(0) };
        return true;
    }
    // Map mode (the window maps), raster operations, fill and stretch modes, palettes, viewports,
    // background colour, justification and escapes do not change what is drawn here.
    static const int ignored[] = { 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x0108, 0x0201, 0x020A, 0x020D, 0x020E,
        0x0231, 0x0234, 0x0035, 0x0626, 0x012C, 0x0149 };
    // Codes on this list pass without effect; a code in no group makes Record reject the metafile.
    return std::find(std::begin(ignored), std::end(ignored), function) != std::end(ignored);
}

// Records that draw lines and figures.
bool WmfReader::ShapeRecord(int function, const Params& p)
{
    switch (function) {
    case LineTo: {
        CanvasCommand& c = Emit(CanvasCommand::Line);
        // The line runs from the current point to the record's point, which then becomes the new
        // current point.
        c.Points = { Map(state_.Position.X, state_.Position.Y), Map(p.Int(1), p.Int(0)) };
        state_.Position = { p.Int(1), p.Int(0) };
        return true;
    }
    case RectangleRecord:
        Emit(CanvasCommand::Rectangle).Rect = MapRect(p, 0);
        return true;
    case EllipseRecord:
        Emit(CanvasCommand::Ellipse).Rect = MapRect(p, 0);
        return true;
    case RoundRectRecord: {
        CanvasCommand& c = Emit(CanvasCommand::RoundRect);
        // The rectangle is at words 2..5, the corner width at word 1 and the corner height at word
        // 0.
        c.Rect = MapRect(p, 2);
        c.CornerWidth = MapLength(p.Int(1), false);
        c.CornerHeight = MapLength(p.Int(0), true);
        return true;
    }
    case PolygonRecord:
    case PolylineRecord: {
        // Word 0 counts the points that follow from word 1.
        AddPoints(Emit(function == PolygonRecord ? CanvasCommand::Polygon : CanvasCommand::Polyline), p, 1, p.Word(0));
        return true;
    }
    case PolyPolygon:
        Polygons(p);
        return true;
    case Arc:
    case Pie:
    case Chord:
        ArcFigure(function, p);
        return true;
    }
    // Returning false tells Record that this group did not handle the code.
    return false;
}

// Records that write text or put bitmaps.
bool WmfReader::TextOrPictureRecord(int function, const Params& p)
{
    switch (function) {
    case TextOutRecord: {
        // Word 0 is the byte length and the text starts at word 1, padded to whole words, with y
        // and then x after it. For a length of 5 the text takes 3 words, so y is word 4 and x is
        // word 5.
        std::size_t length = p.Word(0), words = (length + 1) / 2;
        Text(p.Int(2 + words), p.Int(1 + words), WesternText(p.Bytes(1, length)), std::nullopt);
        return true;
    }
    case ExtTextOut: {
        // Words 0 and 1 are y and x, word 2 is the length and word 3 the options. The rectangle
        // takes words 4..7 when either flag is set, and the text starts at word 8 or word 4.
        std::size_t length = p.Word(2);
        int options = p.Word(3);
        bool hasRect = options & 0x06; // opaque or clipped
        std::optional<TRect> clip;
        // Only the clipped flag (0x04) turns the rectangle into a clip; with the opaque flag
        // alone, the rectangle words are skipped and not used.
        if (hasRect && (options & 0x04)) {
            TPoint a = Map(p.Int(4), p.Int(5)), b = Map(p.Int(6), p.Int(7));
            clip = TRect { a.X, a.Y, b.X, b.Y };
        }
        Text(p.Int(1), p.Int(0), WesternText(p.Bytes(hasRect ? 8 : 4, length)), clip);
        return true;
    }
    // The three bitmap records place the destination rectangle and the DIB at different word
    // offsets, and each call passes where those start in that record.
    case StretchDib:
        Picture(p, 7, 11);
        return true;
    case DibStretchBlt:
        Picture(p, 6, 10);
        return true;
    case DibBitBlt:
        Picture(p, 4, 8);
        return true;
    }
    return false;
}

void WmfReader::Record(int function, const Params& p)
{
    // The groups are tried in order and stop at the first match; a code that no group claims stops
    // the whole read with an error.
    if (!StateRecord(function, p) && !ShapeRecord(function, p) && !TextOrPictureRecord(function, p))
        Bad("record " + p.Name() + " is not drawn");
}

Metafile WmfReader::Read()
{
    Params header(bytes_.substr(22), 0);
    // Word 1 after the 22-byte placeable header is the size of the standard header in words, so
    // the first record starts at 22 + 2 * that.
    std::size_t at = 22 + 2 * std::size_t { header.Word(1) };
    while (at + 6 <= bytes_.size()) {
        Params sizeWords(bytes_.substr(at, 6), 0);
        // The record size is a 32-bit count of words, low word first; words 5 and 0 give 10 bytes,
        // which is the 6-byte header plus 4 bytes of parameters.
        std::size_t size = 2 * (sizeWords.Word(0) | std::size_t { sizeWords.Word(1) } << 16);
        int function = sizeWords.Word(2);
        // Function 0 ends the records, and any bytes after it are not read.
        if (function == 0)
            return std::move(picture_); // the end record
        // A size below 6 could not hold its own header and would never advance `at`; a size past
        // the remaining data is rejected.
        if (size < 6 || size > bytes_.size() - at)
            Bad("record " + Params({}, function).Name() + " at byte " + std::to_string(at) + " runs past the end");
        Record(function, Params(bytes_.substr(at + 6, size - 6), function));
        at += size;
    }
    // Running out with 1 to 5 bytes left is an error. With no bytes left and no end record, the
    // picture is still returned.
    if (at < bytes_.size())
        Bad("the data ends inside a record");
    return std::move(picture_);
}

} // namespace

Metafile ReadWindowsMetafile(std::string_view bytes)
{
    // Only data detected as a metafile and at least 40 bytes long is read: the 22-byte placeable
    // header plus the 18-byte standard header.
    if (DetectPictureFormat(bytes) != PictureFormat::Metafile || bytes.size() < 22 + 18)
        Bad("the data is not a placeable metafile");
    return WmfReader(bytes).Read();
}

} // namespace qbx
