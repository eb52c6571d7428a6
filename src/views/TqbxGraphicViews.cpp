// Published properties of lines, shapes and pictures.
#include "views/TqbxGraphicViews.h"

#include "base/Exceptions.h"
#include "formats/TqbxResources.h"
#include "formats/XmlEscape.h"
#include "platform/Pictures.h"
#include "report/ClassBuilder.h"

namespace qbx {
namespace {

using K = TPropKind;

} // namespace

TqbxCustomLineView::TqbxCustomLineView(TqbxComponent* parent)
    : TqbxStretcheable(parent)
{
    // The flags inherited from the base are kept, except sfFullAttributes.
    SetStyleFlags(StyleFlags() & ~sfFullAttributes);
}

const ClassInfo& TqbxCustomLineView::StaticClassInfo()
{
    static const ClassInfo info = [] {
        // The class is registered with its parent's info and a factory that builds a line view
        // owned by `parent`. Only TagStr is added here.
        ClassInfo c("TqbxCustomLineView", &TqbxStretcheable::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxCustomLineView(parent); });
        ClassBuilder<TqbxCustomLineView>(c).Field("TagStr", K::String, "String", &TqbxCustomLineView::TagStr);
        return c;
    }();
    return info;
}

const ClassInfo& TqbxLineView::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using L = TqbxLineView;
        // A line view publishes its own Frame object beside the arrow settings.
        ClassInfo c("TqbxLineView", &TqbxCustomLineView::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxLineView(parent); });
        ClassBuilder<L>(c)
            .Field("ArrowEnd", K::Boolean, "Boolean", &L::ArrowEnd)
            .Default(Variant(false))
            .Field("ArrowLength", K::Integer, "Integer", &L::ArrowLength)
            .Default(Variant(20))
            .Field("ArrowSolid", K::Boolean, "Boolean", &L::ArrowSolid)
            .Default(Variant(false))
            .Field("ArrowStart", K::Boolean, "Boolean", &L::ArrowStart)
            .Default(Variant(false))
            .Field("ArrowWidth", K::Integer, "Integer", &L::ArrowWidth)
            .Default(Variant(5))
            .Object("Frame", "TqbxFrame", &L::Frame)
            .Field("Diagonal", K::Boolean, "Boolean", &L::Diagonal)
            .Default(Variant(false));
        return c;
    }();
    return info;
}

TqbxShapeView::TqbxShapeView(TqbxComponent* parent)
    : TqbxView(parent)
{
    SetStyleFlags(StyleFlags() & ~sfFullAttributes);
}

const ClassInfo& TqbxShapeView::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using S = TqbxShapeView;
        // The order of the Names lists gives the enum ordinals, so skRectangle is 0. Color
        // defaults to clNone.
        ClassInfo c("TqbxShapeView", &TqbxView::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxShapeView(parent); });
        ClassBuilder<S>(c)
            .Field("BrushStyle", K::Enum, "TBrushStyle", &S::BrushStyle)
            .Names({ "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
                "bsDiagCross" })
            .Default(Variant(0))
            .Field("Color", K::Integer, "TColor", &S::Color)
            .Default(Variant(clNone))
            .Field("Cursor", K::Integer, "Integer", &S::Cursor)
            .Default(Variant(0))
            .Field("Curve", K::Integer, "Integer", &S::Curve)
            .Default(Variant(0))
            .Object("Frame", "TqbxFrame", &S::Frame)
            .Field("Shape", K::Enum, "TqbxShapeKind", &S::Shape)
            .Names({ "skRectangle", "skRoundRectangle", "skEllipse", "skTriangle", "skDiamond", "skDiagonal1",
                "skDiagonal2" })
            .Default(Variant(0))
            .Field("TagStr", K::String, "String", &S::TagStr)
            .Field("URL", K::String, "String", &S::URL);
        return c;
    }();
    return info;
}

TqbxPictureView::TqbxPictureView(TqbxComponent* parent)
    : TqbxView(parent)
{
    Color = clWhite; // a picture always has a white background
    SetStyleFlags(StyleFlags() & ~sfFullAttributes);
}

void TqbxPictureView::SetPicture(const std::string& bytes)
{
    // Passing no decoded form makes DecodedPicture decode the new bytes when they are needed.
    Install(bytes, std::nullopt);
}

// Bytes and any decoded form are replaced together, so a decoded picture never belongs to older
// bytes. PictureChanged is raised on every install.
void TqbxPictureView::Install(std::string bytes, std::optional<Decoded> decoded)
{
    picture_ = std::move(bytes);
    decoded_ = std::move(decoded);
    PictureChanged = true;
    // With AutoSize, the view takes the picture's pixel size, width first. An empty picture leaves
    // the size as it was.
    if (AutoSize && !picture_.empty()) {
        TPoint size = DecodedPicture()->Size; // decoded once, for drawing too
        SetWidth(size.X);
        SetHeight(size.Y);
    }
}

TqbxPictureView* TqbxPictureView::Of(TqbxComponent& object)
{
    // The check uses the class info rather than a C++ cast. Subclasses match, and any other class
    // gives nullptr.
    return object.GetClassInfo().InheritsFrom(StaticClassInfo()) ? static_cast<TqbxPictureView*>(&object) : nullptr;
}

const ClassInfo& TqbxPictureView::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using P = TqbxPictureView;
        ClassInfo c("TqbxPictureView", &TqbxView::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxPictureView(parent); });
        // ImageIndex is stored only when it is 0 or more. Picture is stored only when it holds
        // bytes.
        ClassBuilder<P>(c)
            .Field("Cursor", K::Integer, "Integer", &P::Cursor)
            .Default(Variant(0))
            .Field("AutoSize", K::Boolean, "Boolean", &P::AutoSize)
            .Default(Variant(false))
            .Field("Center", K::Boolean, "Boolean", &P::Center)
            .Default(Variant(false))
            .Field("DataField", K::String, "String", &P::DataField)
            .Reference("DataSet", "TqbxDataSet", &P::DataSet, &P::SetDataSet)
            .String("DataSetName", &P::DataSetName, &P::SetDataSetName)
            .Object("Frame", "TqbxFrame", &P::Frame)
            .Field("FileLink", K::String, "String", &P::FileLink)
            .Field("ImageIndex", K::Integer, "Integer", &P::ImageIndex)
            .StoredWhen([](const P& p) { return p.ImageIndex >= 0; })
            .Field("KeepAspectRatio", K::Boolean, "Boolean", &P::KeepAspectRatio)
            .Default(Variant(true))
            .Property("Picture", K::Picture, "TPicture", &P::Picture, &P::SetPicture)
            .Stored([](const P& p) { return !p.Picture().empty(); })
            .Field("Stretched", K::Boolean, "Boolean", &P::Stretched)
            .Default(Variant(true))
            .Field("TagStr", K::String, "String", &P::TagStr)
            .Field("URL", K::String, "String", &P::URL);
        return c;
    }();
    return info;
}

std::string TqbxShapeView::Diff(const TqbxComponent& reference) const
{
    // Shape is added as its ordinal, and only when the reference is also a shape view with another
    // shape. Otherwise the base difference stands alone.
    std::string out = TqbxView::Diff(reference);
    const auto* r = dynamic_cast<const TqbxShapeView*>(&reference);
    if (r && Shape != r->Shape)
        AppendXmlAttribute(out, "Shape", std::to_string(Shape));
    return out;
}

std::string TqbxPictureView::Diff(const TqbxComponent& reference) const
{
    // ImageIndex is always appended, even when the reference has the same index or is not a
    // picture view.
    return TqbxView::Diff(reference) + XmlAttribute("ImageIndex", std::to_string(ImageIndex));
}

std::string TqbxCustomLineView::GetDescription() const
{
    // Descriptions are localized strings looked up by key in the shared resources.
    return TqbxResources::Instance().Get("obLine");
}

std::string TqbxShapeView::GetDescription() const
{
    return TqbxResources::Instance().Get("obShape");
}

std::string TqbxPictureView::GetDescription() const
{
    return TqbxResources::Instance().Get("obPicture");
}

} // namespace qbx
