// The barcode view's published properties and its registration.
#include "barcode/TqbxBarCodeView.h"

#include "report/ClassBuilder.h"
#include "report/ClassRegistry.h"
#include "script/TksScript.h"

namespace qbx {

TqbxBarCodeView::TqbxBarCodeView(TqbxComponent* parent)
    : TqbxView(parent)
{
}

// Builds the description once, on the first call. The function-local static is initialised from
// the lambda, which C++ runs only once even when threads race. Every call returns that same
// object, so its address, handed to the registry and to scripts, stays valid for the whole run.
const ClassInfo& TqbxBarCodeView::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using B = TqbxBarCodeView;
        using K = TPropKind;
        // The description names the class, points to TqbxView's description as its parent, and
        // holds a factory that creates a barcode view under the given parent component.
        ClassInfo c("TqbxBarCodeView", &TqbxView::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxBarCodeView(parent); });
        // Each Field, Reference, String or Object call publishes one property bound to a member,
        // and a following Names or Default belongs to the property just before it, e.g.
        // Default(Variant(true)) right after ShowText. Names lists the enum names by position:
        // bcCode_2_5_interleaved first, bcCodeEAN128C twenty-third.
        ClassBuilder<B>(c)
            .Field("BarType", K::Enum, "TqbxBarcodeType", &B::BarType)
            .Names({ "bcCode_2_5_interleaved", "bcCode_2_5_industrial", "bcCode_2_5_matrix", "bcCode39",
                "bcCode39Extended", "bcCode128A", "bcCode128B", "bcCode128C", "bcCode93", "bcCode93Extended",
                "bcCodeMSI", "bcCodePostNet", "bcCodeCodabar", "bcCodeEAN8", "bcCodeEAN13", "bcCodeUPC_A",
                "bcCodeUPC_E0", "bcCodeUPC_E1", "bcCodeUPC_Supp2", "bcCodeUPC_Supp5", "bcCodeEAN128A", "bcCodeEAN128B",
                "bcCodeEAN128C" })
            .Field("BrushStyle", K::Enum, "TBrushStyle", &B::BrushStyle)
            .Names({ "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
                "bsDiagCross" })
            .Default(Variant(0))
            .Field("CalcCheckSum", K::Boolean, "Boolean", &B::CalcCheckSum)
            .Default(Variant(false))
            .Field("Color", K::Integer, "TColor", &B::Color)
            .Default(Variant(clNone))
            .Field("Cursor", K::Integer, "Integer", &B::Cursor)
            .Default(Variant(0))
            .Field("DataField", K::String, "String", &B::DataField)
            .Reference("DataSet", "TqbxDataSet", &B::DataSet, &B::SetDataSet)
            .String("DataSetName", &B::DataSetName, &B::SetDataSetName)
            .Field("Expression", K::String, "String", &B::Expression)
            .Object("Frame", "TqbxFrame", &B::Frame)
            .Field("HAlign", K::Enum, "TqbxHAlign", &B::HAlign)
            .Names({ "haLeft", "haRight", "haCenter", "haBlock" })
            .Default(Variant(0))
            .Field("Rotation", K::Integer, "Integer", &B::Rotation)
            .Field("ShowText", K::Boolean, "Boolean", &B::ShowText)
            .Default(Variant(true))
            .Field("TagStr", K::String, "String", &B::TagStr)
            .Field("Text", K::String, "String", &B::Text)
            .Field("URL", K::String, "String", &B::URL)
            .Field("WideBarRatio", K::Float, "Extended", &B::WideBarRatio)
            .Field("Zoom", K::Float, "Extended", &B::Zoom);
        return c;
    }();
    return info;
}

namespace {

// What scripts know of barcodes: the symbologies and the barcode view.
class TqbxBarcodeLibrary : public TksRTTIModule
{
public:
    explicit TqbxBarcodeLibrary(TksScript& s)
        : TksRTTIModule(s)
    {
        // Declares to scripts the same 23 barcode names, in the same order, as the BarType
        // property's Names above; keep the two lists in step when a symbology is added.
        s.DeclareEnum("TqbxBarcodeType",
            "bcCode_2_5_interleaved, bcCode_2_5_industrial, bcCode_2_5_matrix, bcCode39, bcCode39Extended, "
            "bcCode128A, bcCode128B, bcCode128C, bcCode93, bcCode93Extended, bcCodeMSI, bcCodePostNet, "
            "bcCodeCodabar, bcCodeEAN8, bcCodeEAN13, bcCodeUPC_A, bcCodeUPC_E0, bcCodeUPC_E1, bcCodeUPC_Supp2, "
            "bcCodeUPC_Supp5, bcCodeEAN128A, bcCodeEAN128B, bcCodeEAN128C");
        // Passes the same ClassInfo, so scripts see the properties published in StaticClassInfo,
        // with TqbxView as the base class.
        s.DeclareClass("TqbxBarCodeView", "TqbxView", &TqbxBarCodeView::StaticClassInfo());
    }
};

} // namespace

void RegisterBarcodeClasses()
{
    // Registers the class description with the shared object registry under the name Barcode.
    ObjectRegistry::Instance().Register({ &TqbxBarCodeView::StaticClassInfo(), "", -1, "Barcode", "", 0 });
    // Stores a factory rather than a module: each script given to it gets its own
    // TqbxBarcodeLibrary, whose constructor declares the enum and the class in that script.
    RegisterScriptModule("Barcode", [](TksScript& s) { return std::make_unique<TqbxBarcodeLibrary>(s); });
}

} // namespace qbx
