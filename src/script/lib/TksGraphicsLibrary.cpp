// The graphics library: fonts, pens, brushes, canvases over the platform's drawing surfaces, and
// bitmaps, metafiles and pictures over the platform's pictures.
#include "base/Exceptions.h"
#include "base/Unicode.h"
#include "platform/Files.h"
#include "platform/Metafile.h"
#include "platform/Pictures.h"
#include "platform/Platform.h"
#include "report/TqbxFont.h"
#include "script/TksHelpers.h"
#include "script/lib/TksClassesLibrary.h"
#include "script/lib/TksHostObjects.h"

#include <algorithm>

namespace qbx {
namespace {

// Every path that needs a real drawing surface comes through here: measuring canvases, bitmap
// canvases and metafile recording. Without an installed platform those script calls raise
// ENotSupported.
Platform& DrawingPlatform()
{
    if (!HasPlatform())
        throw ENotSupported("Drawing needs a platform, and none is installed");
    return CurrentPlatform();
}

// Pen state as scripts see it; a canvas copies Pen onto its surface each time Surface() is called.
class TksPen : public TksHostObject
{
public:
    TksPen()
        : TksHostObject("TPen")
    {
    }
    TPen Pen;
    // Kept as the plain integer the script set through the Mode property, with no clamping.
    int Mode = 4; // pmCopy
};

class TksBrush : public TksHostObject
{
public:
    TksBrush()
        : TksHostObject("TBrush")
    {
    }
    // Copied onto the surface by TksCanvas::Surface(); the Style setter keeps it within 0..7.
    TBrush Brush;
};

// A picture: a raster image, or a recorded vector picture (a metafile).
class TksGraphic : public TksHostObject
{
public:
    // The class name decides the kind: "TMetafile" makes it a vector picture using Picture, and
    // any other name makes a raster one using Image.
    explicit TksGraphic(std::string className)
        : TksHostObject(std::move(className))
    {
    }
    bool IsMetafile() const { return ScriptClassName() == "TMetafile"; }
    // The size comes from whichever store the kind uses; the other store is ignored.
    int Width() const { return IsMetafile() ? Picture.Size.Width : Image.Width(); }
    int Height() const { return IsMetafile() ? Picture.Size.Height : Image.Height(); }
    // Negative sizes become 0. A metafile only changes its declared size. A raster image is
    // rebuilt and the overlapping top-left block is copied, e.g. 4x3 resized to 2x5 copies the
    // pixels with x < 2 and y < 3.
    void SetSize(int width, int height)
    {
        width = std::max(width, 0);
        height = std::max(height, 0);
        if (IsMetafile()) {
            Picture.Size = { width, height };
            return;
        }
        RasterImage resized(width, height);
        for (int y = 0; y < std::min(height, Image.Height()); ++y)
            for (int x = 0; x < std::min(width, Image.Width()); ++x)
                resized.SetPixel(x, y, Image.Pixel(x, y));
        Image = std::move(resized);
    }
    // A metafile is always replayed into rect; an empty raster image draws nothing.
    void DrawOn(Canvas& canvas, const TRect& rect) const
    {
        if (IsMetafile())
            canvas.DrawMetafile(rect, Picture);
        else if (!Image.IsEmpty())
            canvas.DrawImage(rect, Image);
    }
    // Only raster images load; the decoded file replaces Image whole, so Width and Height follow
    // the file.
    void LoadFromFile(const std::string& fileName)
    {
        if (IsMetafile())
            throw ENotSupported("Metafiles cannot be read from files here: " + fileName);
        Image = DecodePicture(ReadWholeFile(fileName));
    }
    // The encoding follows the lowercased extension: "a.JPG" or "a.jpeg" gives JPEG, and anything
    // else, ".png" or no extension included, gives bitmap bytes. The bytes go out through
    // WriteFileAtomically.
    void SaveToFile(const std::string& fileName) const
    {
        if (IsMetafile())
            throw ENotSupported("Metafiles cannot be written to files here: " + fileName);
        std::string ext = AsciiLower(Extension(fileName));
        WriteFileAtomically(fileName, ext == ".jpg" || ext == ".jpeg" ? EncodeJpeg(Image) : EncodeBitmap(Image));
    }

    RasterImage Image;
    Metafile Picture;
};

// A drawing surface with the pen, brush and font scripts set; draws on a canvas it owns (a bitmap's, a
// metafile's or a measuring one) or on one it only borrows.
class TksCanvas : public TksHostObject
{
public:
    explicit TksCanvas(std::string className = "TCanvas")
        : TksHostObject(std::move(className))
    {
        font_.SetName("Arial");
    }
    // Takes ownership of `canvas`.
    void Own(std::unique_ptr<Canvas> canvas)
    {
        // Replacing owned_ destroys any previously owned canvas, so canvas_ is pointed at the new
        // one straight after.
        owned_ = std::move(canvas);
        canvas_ = owned_.get();
    }
    // With no canvas yet, a 96-dpi measuring canvas is created, so text measuring works on a bare
    // TCanvas. Pen, brush and font are re-applied on every call, which is how changes made through
    // the Pen, Brush and Font properties reach the next drawing. The font is resolved at the
    // surface's vertical DPI.
    Canvas& Surface()
    {
        if (!canvas_)
            Own(DrawingPlatform().CreateMeasuringCanvas(96));
        canvas_->Pen = pen_.Pen;
        canvas_->Brush = brush_.Brush;
        canvas_->Font = font_.ToDesc(canvas_->DpiY());
        return *canvas_;
    }
    TksPen& Pen() { return pen_; }
    TksBrush& Brush() { return brush_; }
    TqbxFont& Font() { return font_; }
    // Called after drawing, so that a bitmap sees what was drawn on its canvas.
    std::function<void()> AfterDrawing;
    // Every drawing method and the Pixels setter call this after drawing. Bitmaps and metafile
    // canvases hook it to copy the result into their picture.
    void Drawn()
    {
        if (AfterDrawing)
            AfterDrawing();
    }

private:
    std::unique_ptr<Canvas> owned_;
    // Points at owned_ once Own has been called, and is null before that.
    Canvas* canvas_ = nullptr;
    TksPen pen_;
    TksBrush brush_;
    TqbxFont font_;
};

// A bitmap draws through a canvas over its own pixels.
class TksBitmap : public TksGraphic
{
public:
    TksBitmap()
        : TksGraphic("TBitmap")
    {
        // Copies the drawn pixels back into Image after each drawing call; while there is no
        // surface, Image stays as it is. The lambda holds this, so the bitmap must stay at its
        // address after construction.
        canvas_.AfterDrawing = [this] { Image = surface_ ? surface_->Snapshot() : Image; };
    }
    // Reuses the surface while Image keeps the size it had when the surface was made. After
    // SetSize or LoadFromFile it builds a new bitmap canvas of at least 1x1, paints the current
    // Image onto it and hands it to the canvas object, which frees the old one. The same TksCanvas
    // is returned every time, so its pen, brush and font survive the rebuild.
    TksCanvas& CanvasObject()
    {
        if (!surface_ || surfaceWidth_ != Image.Width() || surfaceHeight_ != Image.Height()) {
            auto surface
                = DrawingPlatform().CreateBitmapCanvas(std::max(Image.Width(), 1), std::max(Image.Height(), 1));
            if (!Image.IsEmpty())
                surface->DrawImage({ 0, 0, Image.Width(), Image.Height() }, Image);
            surface_ = surface.get();
            // Records Image's size, not the clamped canvas size, so a 0x0 image does not cause a
            // rebuild on every call.
            surfaceWidth_ = Image.Width();
            surfaceHeight_ = Image.Height();
            canvas_.Own(std::move(surface));
        }
        return canvas_;
    }

private:
    TksCanvas canvas_;
    BitmapCanvas* surface_ = nullptr;
    // Start at -1 so they match no image size before the first build.
    int surfaceWidth_ = -1, surfaceHeight_ = -1;
};

// Arguments are read by position in the script call, 0 being the first.
std::string Text(const TksMethodHelper& call, int index)
{
    return call.ArgumentAt(index).ToText();
}

int Int(const TksMethodHelper& call, int index)
{
    return call.ArgumentAt(index).AsInteger();
}

// Scripts see host objects by their handle, so properties return this Variant rather than the
// object itself.
Variant Ref(const HandleTarget& object)
{
    return Variant(object.Handle());
}

// Raises through HostObject, using the method's name, when the receiver is missing or of another
// class.
template <typename T> T& Self(HandleTarget* object, const TksMethodHelper& call)
{
    return HostObject<T>(object, call.Name);
}

using Draw = std::function<void(Canvas&, TksMethodHelper&)>;

// Declares a canvas method whose body only draws. It resolves the receiver and hands draw the
// surface with the current pen, brush and font applied. It then calls Drawn so bitmaps and
// metafiles pick up the result; if draw throws, Drawn is skipped. Each such method returns Null.
void Drawing(TksScript& s, TksClassVariable& cls, const char* declaration, Draw draw)
{
    cls.DeclareMethod(s, declaration, [draw](HandleTarget* object, TksMethodHelper& call, const std::string&) {
        TksCanvas& canvas = Self<TksCanvas>(object, call);
        draw(canvas.Surface(), call);
        canvas.Drawn();
        return Variant::Null();
    });
}

// Takes four consecutive integer arguments from index first as left, top, right, bottom; e.g.
// Rectangle(10, 20, 50, 60) gives {10, 20, 50, 60}.
TRect RectOf(TksMethodHelper& call, int first)
{
    return { Int(call, first), Int(call, first + 1), Int(call, first + 2), Int(call, first + 3) };
}

// The argument may be an object or a handle number; it must resolve to a TksGraphic or the call
// raises.
TksGraphic& GraphicArg(TksMethodHelper& call, int index)
{
    return HostObject<TksGraphic>(ObjectOfValue(call.ArgumentAt(index)), call.Name);
}

void DeclarePenAndBrush(TksScript& s)
{
    // One constructor body serves TFont, TPen and TBrush.
    auto constructor
        = [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); };
    // TFont is backed by TqbxFont's class info, so its members come from there rather than from
    // declarations in this file.
    TksClassVariable& font = *s.DeclareClass("TFont", "TPersistent", &TqbxFont::StaticClassInfo());
    font.DeclareConstructor(s, "constructor Create", constructor);
    TksClassVariable& pen = *s.DeclareClass("TPen", "TPersistent");
    pen.DeclareConstructor(s, "constructor Create", constructor);
    auto penOf = [](HandleTarget* o, const TksCustomHelper& m) -> TksPen& { return HostObject<TksPen>(o, m.Name); };
    pen.DeclareProperty(
        s, "Color", "TColor",
        [penOf](HandleTarget* o, const TksCustomHelper& m) { return Variant(penOf(o, m).Pen.Color); },
        [penOf](
            HandleTarget* o, const TksCustomHelper& m, const Variant& v) { penOf(o, m).Pen.Color = v.AsInteger(); });
    pen.DeclareProperty(
        s, "Width", "Integer",
        [penOf](HandleTarget* o, const TksCustomHelper& m) { return Variant(penOf(o, m).Pen.Width); },
        [penOf](
            HandleTarget* o, const TksCustomHelper& m, const Variant& v) { penOf(o, m).Pen.Width = v.AsInteger(); });
    pen.DeclareProperty(
        s, "Style", "TPenStyle",
        [penOf](HandleTarget* o, const TksCustomHelper& m) { return Variant(static_cast<int>(penOf(o, m).Pen.Style)); },
        [penOf](HandleTarget* o, const TksCustomHelper& m, const Variant& v) {
            // Out-of-range styles are clamped, e.g. 9 becomes 4 and -3 becomes 0.
            penOf(o, m).Pen.Style = static_cast<TPenStyle>(std::clamp(v.AsInteger(), 0, 4));
        });
    pen.DeclareProperty(
        s, "Mode", "TPenMode", [penOf](HandleTarget* o, const TksCustomHelper& m) { return Variant(penOf(o, m).Mode); },
        [penOf](HandleTarget* o, const TksCustomHelper& m, const Variant& v) { penOf(o, m).Mode = v.AsInteger(); });
    TksClassVariable& brush = *s.DeclareClass("TBrush", "TPersistent");
    brush.DeclareConstructor(s, "constructor Create", constructor);
    auto brushOf
        = [](HandleTarget* o, const TksCustomHelper& m) -> TksBrush& { return HostObject<TksBrush>(o, m.Name); };
    brush.DeclareProperty(
        s, "Color", "TColor",
        [brushOf](HandleTarget* o, const TksCustomHelper& m) { return Variant(brushOf(o, m).Brush.Color); },
        [brushOf](HandleTarget* o, const TksCustomHelper& m, const Variant& v) {
            brushOf(o, m).Brush.Color = v.AsInteger();
        });
    brush.DeclareProperty(
        s, "Style", "TBrushStyle",
        [brushOf](
            HandleTarget* o, const TksCustomHelper& m) { return Variant(static_cast<int>(brushOf(o, m).Brush.Style)); },
        [brushOf](HandleTarget* o, const TksCustomHelper& m, const Variant& v) {
            // Clamped to 0..7, the eight TBrushStyle values, e.g. 12 becomes bsDiagCross.
            brushOf(o, m).Brush.Style = static_cast<TBrushStyle>(std::clamp(v.AsInteger(), 0, 7));
        });
}

void DeclareCanvas(TksScript& s)
{
    TksClassVariable& canvas = *s.DeclareClass("TCanvas", "TPersistent");
    canvas.DeclareConstructor(s, "constructor Create",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); });
    // The picture keeps its own size: X=10, Y=20 with a 30x40 graphic draws into {10, 20, 40, 60}.
    Drawing(s, canvas, "procedure Draw(X, Y: Integer; Graphic: TGraphic)", [](Canvas& c, TksMethodHelper& call) {
        TksGraphic& g = GraphicArg(call, 2);
        g.DrawOn(c, { Int(call, 0), Int(call, 1), Int(call, 0) + g.Width(), Int(call, 1) + g.Height() });
    });
    Drawing(s, canvas, "procedure Ellipse(X1, Y1, X2, Y2: Integer)",
        [](Canvas& c, TksMethodHelper& call) { c.Ellipse(RectOf(call, 0)); });
    Drawing(s, canvas, "procedure LineTo(X, Y: Integer)",
        [](Canvas& c, TksMethodHelper& call) { c.LineTo(Int(call, 0), Int(call, 1)); });
    Drawing(s, canvas, "procedure MoveTo(X, Y: Integer)",
        [](Canvas& c, TksMethodHelper& call) { c.MoveTo(Int(call, 0), Int(call, 1)); });
    Drawing(s, canvas, "procedure Rectangle(X1, Y1, X2, Y2: Integer)",
        [](Canvas& c, TksMethodHelper& call) { c.Rectangle(RectOf(call, 0)); });
    Drawing(s, canvas, "procedure RoundRect(X1, Y1, X2, Y2, X3, Y3: Integer)",
        [](Canvas& c, TksMethodHelper& call) { c.RoundRect(RectOf(call, 0), Int(call, 4), Int(call, 5)); });
    // Unlike Draw, this draws the graphic into the given rectangle instead of at its own size; the
    // graphic is argument 4.
    Drawing(s, canvas, "procedure StretchDraw(X1, Y1, X2, Y2: Integer; Graphic: TGraphic)",
        [](Canvas& c, TksMethodHelper& call) { GraphicArg(call, 4).DrawOn(c, RectOf(call, 0)); });
    // Script strings are UTF-8 and the platform canvas takes UTF-16, so the text is converted
    // first; the same holds for the two measuring functions below.
    Drawing(s, canvas, "procedure TextOut(X, Y: Integer; const Text: string)",
        [](Canvas& c, TksMethodHelper& call) { c.TextOut(Int(call, 0), Int(call, 1), Utf8ToUtf16(Text(call, 2))); });
    // Measures with the canvas's current font through Surface. Nothing is drawn, so Drawn is not
    // called.
    canvas.DeclareMethod(s, "function TextHeight(const Text: string): Integer",
        [](HandleTarget* o, TksMethodHelper& call, const std::string&) {
            return Variant(Self<TksCanvas>(o, call).Surface().TextExtent(Utf8ToUtf16(Text(call, 0))).Height);
        });
    canvas.DeclareMethod(s, "function TextWidth(const Text: string): Integer",
        [](HandleTarget* o, TksMethodHelper& call, const std::string&) {
            return Variant(Self<TksCanvas>(o, call).Surface().TextExtent(Utf8ToUtf16(Text(call, 0))).Width);
        });
    // One accessor serves both reading and writing. The helper's name ends in ".SET" for writes,
    // which carry the colour as argument 2.
    canvas.DeclareIndexedProperty(
        s, "Pixels", "Integer, Integer", "TColor",
        [](HandleTarget* o, TksMethodHelper& call, const std::string& name) {
            TksCanvas& self = Self<TksCanvas>(o, call);
            Canvas& surface = self.Surface();
            int x = Int(call, 0), y = Int(call, 1);
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".SET") == 0) {
                // The pixel is painted as a 1x1 solid fill in the given colour, so the pen plays
                // no part.
                BrushScope brush(surface, { static_cast<TColor>(call.ArgumentAt(2).AsInteger()), bsSolid });
                surface.FillRect({ x, y, x + 1, y + 1 });
                self.Drawn();
                return Variant::Null();
            }
            // Reading works only on bitmap canvases. Any other surface yields an empty image, so
            // every coordinate falls outside it and -1 is returned, as for out-of-range
            // coordinates on a bitmap.
            auto* bitmap = dynamic_cast<BitmapCanvas*>(&surface);
            RasterImage image = bitmap ? bitmap->Snapshot() : RasterImage();
            if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height())
                return Variant(-1);
            return Variant(static_cast<int>(image.PixelColor(x, y)));
        },
        false);
    // Declares a read-only property that returns the handle of one of the canvas's own member
    // objects. Each read gives the same object, so setting, say, Pen.Color changes what Surface
    // applies next.
    auto part = [&](const char* name, const char* type, std::function<HandleTarget&(TksCanvas&)> get) {
        canvas.DeclareProperty(s, name, type,
            [get](HandleTarget* o, const TksCustomHelper& m) { return Ref(get(HostObject<TksCanvas>(o, m.Name))); });
    };
    part("Font", "TFont", [](TksCanvas& c) -> HandleTarget& { return c.Font(); });
    part("Pen", "TPen", [](TksCanvas& c) -> HandleTarget& { return c.Pen(); });
    part("Brush", "TBrush", [](TksCanvas& c) -> HandleTarget& { return c.Brush(); });
}

void DeclarePictures(TksScript& s)
{
    auto constructor
        = [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); };
    // Adds LoadFromFile and SaveToFile to cls, reaching the receiver through graphicOf.
    auto files = [&](TksClassVariable& cls, auto graphicOf) {
        cls.DeclareMethod(s, "procedure LoadFromFile(const Filename: string)",
            [graphicOf](HandleTarget* o, TksMethodHelper& call, const std::string&) {
                graphicOf(o, call).LoadFromFile(Text(call, 0));
                return Variant::Null();
            });
        cls.DeclareMethod(s, "procedure SaveToFile(const Filename: string)",
            [graphicOf](HandleTarget* o, TksMethodHelper& call, const std::string&) {
                graphicOf(o, call).SaveToFile(Text(call, 0));
                return Variant::Null();
            });
    };
    TksClassVariable& graphic = *s.DeclareClass("TGraphic", "TPersistent");
    graphic.DeclareConstructor(s, "constructor Create", constructor);
    auto graphicOf
        = [](HandleTarget* o, const TksMethodHelper& call) -> TksGraphic& { return Self<TksGraphic>(o, call); };
    files(graphic, graphicOf);
    // The Height setter keeps the current width, and Width below keeps the current height. Both go
    // through SetSize, so negative values become 0.
    graphic.DeclareProperty(
        s, "Height", "Integer",
        [](HandleTarget* o, const TksCustomHelper& m) { return Variant(HostObject<TksGraphic>(o, m.Name).Height()); },
        [](HandleTarget* o, const TksCustomHelper& m, const Variant& v) {
            TksGraphic& g = HostObject<TksGraphic>(o, m.Name);
            g.SetSize(g.Width(), v.AsInteger());
        });
    graphic.DeclareProperty(
        s, "Width", "Integer",
        [](HandleTarget* o, const TksCustomHelper& m) { return Variant(HostObject<TksGraphic>(o, m.Name).Width()); },
        [](HandleTarget* o, const TksCustomHelper& m, const Variant& v) {
            TksGraphic& g = HostObject<TksGraphic>(o, m.Name);
            g.SetSize(v.AsInteger(), g.Height());
        });

    // TPicture shares TGraphic's file methods and receiver type, but its size properties have no
    // setter.
    TksClassVariable& picture = *s.DeclareClass("TPicture", "TPersistent");
    files(picture, graphicOf);
    picture.DeclareProperty(s, "Height", "Integer",
        [](HandleTarget* o, const TksCustomHelper& m) { return Variant(HostObject<TksGraphic>(o, m.Name).Height()); });
    picture.DeclareProperty(s, "Width", "Integer",
        [](HandleTarget* o, const TksCustomHelper& m) { return Variant(HostObject<TksGraphic>(o, m.Name).Width()); });

    // TMetafile only inherits TGraphic's members; the TGraphic factory below gives it a
    // metafile-backed object.
    s.DeclareClass("TMetafile", "TGraphic");
    TksClassVariable& metafileCanvas = *s.DeclareClass("TMetafileCanvas", "TCanvas");
    metafileCanvas.DeclareConstructor(
        s, "constructor Create(AMetafile: TMetafile; ReferenceDevice: Integer)", constructor);
    TksClassVariable& bitmap = *s.DeclareClass("TBitmap", "TGraphic");
    // Each read returns the same canvas object, rebuilt underneath when the bitmap's size changed
    // since the last read.
    bitmap.DeclareProperty(s, "Canvas", "TCanvas",
        [](HandleTarget* o, const TksCustomHelper& m) { return Ref(HostObject<TksBitmap>(o, m.Name).CanvasObject()); });
}

// A canvas recording into a script's metafile; what it records lands in the metafile when it is freed.
class TksMetafileCanvas : public TksCanvas
{
public:
    // Holds the metafile by handle rather than by reference. Drawing after the script frees the
    // metafile then finds no TksGraphic and copies nothing.
    TksMetafileCanvas(TksGraphic& metafile)
        : TksCanvas("TMetafileCanvas")
        , metafile_(metafile.Handle())
    {
        // The recorder measures text through this canvas, which is kept alive as a member.
        measuring_ = DrawingPlatform().CreateMeasuringCanvas(96);
        TSize size = metafile.Picture.Size;
        // A metafile with no positive width is recorded at 100x100.
        auto recorder = std::make_unique<MetafileCanvas>(size.Width > 0 ? size : TSize { 100, 100 }, *measuring_);
        recorder_ = recorder.get();
        Own(std::move(recorder));
        // After every drawing call, the picture recorded so far replaces the metafile's Picture,
        // provided the handle still resolves to a graphic.
        AfterDrawing = [this] {
            if (auto* target = dynamic_cast<TksGraphic*>(ObjectFromHandle(metafile_)))
                target->Picture = recorder_->Picture();
        };
    }

private:
    std::int32_t metafile_;
    std::unique_ptr<Canvas> measuring_;
    MetafileCanvas* recorder_ = nullptr;
};

} // namespace

graphics_library::TFunctions::TFunctions(TksScript& s)
    : TksRTTIModule(s)
{
    // Enum names are declared before the classes whose properties use them as types.
    s.DeclareEnumSet("TFontStyles", "fsBold, fsItalic, fsUnderline, fsStrikeout");
    s.DeclareEnum("TFontPitch", "fpDefault, fpVariable, fpFixed");
    s.DeclareEnum("TPenStyle", "psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame");
    s.DeclareEnum("TPenMode",
        "pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, "
        "pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor");
    s.DeclareEnum(
        "TBrushStyle", "bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross");
    DeclarePenAndBrush(s);
    DeclareCanvas(s);
    DeclarePictures(s);
    RegisterHostFactory(
        "TFont", [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<TqbxFont>(); });
    RegisterHostFactory(
        "TPen", [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<TksPen>(); });
    RegisterHostFactory(
        "TBrush", [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<TksBrush>(); });
    RegisterHostFactory(
        "TCanvas", [](TksMethodHelper&) -> std::unique_ptr<HandleTarget> { return std::make_unique<TksCanvas>(); });
    // One factory serves TGraphic and its subclasses. The class being constructed is read from
    // ParentItem and compared case-insensitively: TBitmap gets a TksBitmap, TMetafile a metafile
    // graphic, and anything else a plain TGraphic. The same plain TGraphic is made when ParentItem
    // is not a class.
    RegisterHostFactory("TGraphic", [](TksMethodHelper& call) -> std::unique_ptr<HandleTarget> {
        auto* cls = dynamic_cast<TksClassVariable*>(call.ParentItem);
        std::string name = cls ? cls->Name : "TGraphic";
        if (SameText(name, "TBitmap"))
            return std::make_unique<TksBitmap>();
        return std::make_unique<TksGraphic>(SameText(name, "TMetafile") ? "TMetafile" : "TGraphic");
    });
    // The metafile is argument 0; it must already be a TGraphic object or the call raises.
    RegisterHostFactory("TMetafileCanvas", [](TksMethodHelper& call) -> std::unique_ptr<HandleTarget> {
        return std::make_unique<TksMetafileCanvas>(GraphicArg(call, 0));
    });
}

} // namespace qbx
