// Band kinds: their published properties, the child chain, snapping and the classification.
#include "report/TqbxBands.h"

#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "base/Units.h"
#include "formats/TqbxResources.h"
#include "formats/XmlEscape.h"
#include "report/ClassBuilder.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"

#include <string_view>

namespace qbx {
namespace {

using K = TPropKind;

// The band fields several kinds publish, added in the order a kind lists them.
template <class T> void Publish(ClassBuilder<T>& b, std::initializer_list<std::string_view> names)
{
    // The names are published in the order given, so callers interleave Publish with their own
    // fields to fix the published order. A misspelt name throws EConvertError when the class
    // description is first built, not when a template is read. Child goes through SetChild, so a
    // loaded template is also checked for circular chains.
    for (std::string_view name : names) {
        if (name == "AllowSplit")
            b.Field("AllowSplit", K::Boolean, "Boolean", &T::AllowSplit).Default(Variant(false));
        else if (name == "Child")
            b.Reference("Child", "TqbxChild", &T::Child, &T::SetChild);
        else if (name == "KeepChild")
            b.Field("KeepChild", K::Boolean, "Boolean", &T::KeepChild).Default(Variant(false));
        else if (name == "PrintChildIfInvisible")
            b.Field("PrintChildIfInvisible", K::Boolean, "Boolean", &T::PrintChildIfInvisible).Default(Variant(false));
        else if (name == "StartNewPage")
            b.Field("StartNewPage", K::Boolean, "Boolean", &T::StartNewPage).Default(Variant(false));
        else if (name == "Stretched")
            b.Field("Stretched", K::Boolean, "Boolean", &T::Stretched).Default(Variant(false));
        else if (name == "OutlineText")
            b.Field("OutlineText", K::String, "String", &T::OutlineText);
        else
            throw EConvertError("No band field " + std::string(name));
    }
}

// A kind that publishes only common fields.
template <class T>
ClassInfo Kind(const char* name, const ClassInfo& base, std::initializer_list<std::string_view> fields)
{
    // The factory makes a T under the given parent. Linking base as the parent description is what
    // lets InheritsFrom, and so BandNumber, see the kind as a band.
    ClassInfo c(name, &base, [](TqbxComponent* parent) -> TqbxComponent* { return new T(parent); });
    ClassBuilder<T> b(c);
    Publish(b, fields);
    return c;
}

// These six common fields are shared by the report title, summary and child bands. None of the
// three publishes OutlineText.
const std::initializer_list<std::string_view> kTitleFields
    = { "AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible", "StartNewPage", "Stretched" };

} // namespace

const ClassInfo& TqbxBand::StaticClassInfo()
{
    // The description is built once, on first use. Its null factory means ClassRegistry::Create
    // cannot make a plain TqbxBand by name; the kinds below supply factories. In this chain, each
    // Stored, Default or Flags call follows the property it qualifies. Font is marked for storing
    // only when ParentFont is false.
    static const ClassInfo info = [] {
        using B = TqbxBand;
        ClassInfo c("TqbxBand", &TqbxReportComponent::StaticClassInfo(), nullptr);
        ClassBuilder<B>(c)
            .Object("Font", "TFont", static_cast<TqbxFont& (TqbxComponent::*)()>(&TqbxComponent::Font))
            .Stored([](const B& b) { return !b.ParentFont(); })
            .Float("Height", &B::Height, &B::SetHeight)
            .Float("Left", &B::Left, &B::SetLeft)
            .Boolean("ParentFont", &B::ParentFont, &B::SetParentFont)
            .Default(Variant(true))
            .Set("Restrictions", "TqbxRestrictions", &B::Restrictions, &B::SetRestrictions)
            .Flags(5)
            .Default(Variant(0))
            .Float("Top", &B::Top, &B::SetTop)
            .Field("Vertical", K::Boolean, "Boolean", &B::Vertical)
            .Default(Variant(false))
            .Boolean("Visible", &B::Visible, &B::SetVisible)
            .Default(Variant(true))
            .Float("Width", &B::Width, &B::SetWidth)
            .Field("OnAfterCalcHeight", K::Event, "TNotifyEvent", &B::OnAfterCalcHeight)
            .Event("OnAfterPrint", &B::OnAfterPrint, &B::SetOnAfterPrint)
            .Event("OnBeforePrint", &B::OnBeforePrint, &B::SetOnBeforePrint);
        return c;
    }();
    return info;
}

std::string TqbxBand::GetDescription() const
{
    return TqbxResources::Instance().Get("obBand");
}

bool TqbxBand::SnapsToCharacterGrid() const
{
    // Only pages answer IsPage, which Page() asks: no cast to check (bands are moved on every record).
    const TqbxComponent* page = Page();
    // A band with no page, such as one not yet parented, does not snap, so the setters below pass
    // values through unchanged.
    return page && static_cast<const TqbxPage*>(page)->IsDotMatrixPage();
}

void TqbxBand::SetLeft(long double value)
{
    // Left is rounded to a whole number of character widths, with halves going to the even count.
    // For example, 2.5 widths becomes 2 * qb1CharX and 3.5 widths becomes 4 * qb1CharX.
    TqbxComponent::SetLeft(SnapsToCharacterGrid() ? RoundHalfEven(value / qb1CharX) * qb1CharX : value);
}

void TqbxBand::SetTop(long double value)
{
    // Top and Height use the character height, qb1CharY, rounded half-even the same way.
    TqbxComponent::SetTop(SnapsToCharacterGrid() ? RoundHalfEven(value / qb1CharY) * qb1CharY : value);
}

void TqbxBand::SetHeight(long double value)
{
    TqbxComponent::SetHeight(SnapsToCharacterGrid() ? RoundHalfEven(value / qb1CharY) * qb1CharY : value);
}

void TqbxBand::SetChild(TqbxBand* child)
{
    // The loop walks the chain from the new child. If it meets this band, it throws before
    // assigning, so Child stays as it was. For example, with A.Child = B, calling B.SetChild(A)
    // walks A and then B, meets B and throws. SetChild(this) throws at once, and a null child
    // simply clears the link. Since every link passes this check, existing chains are acyclic and
    // the walk ends.
    for (const TqbxBand* b = child; b; b = b->child_)
        if (b == this)
            throw EConvertError("Circular child reference is not allowed");
    child_ = child;
}

void TqbxBand::ReferenceRemoved(TqbxComponent* removed)
{
    // This drops the pointer to a child that is being removed, so Child never refers to a
    // destroyed band.
    if (child_ == removed)
        child_ = nullptr;
}

const std::vector<const ClassInfo*>& BandKinds()
{
    // The position in this list is the band number. The six data band kinds sit at indices 6 to
    // 11, and TqbxNullBand is not in the list.
    static const std::vector<const ClassInfo*> kinds = {
        &TqbxReportTitle::StaticClassInfo(),
        &TqbxReportSummary::StaticClassInfo(),
        &TqbxPageHeader::StaticClassInfo(),
        &TqbxPageFooter::StaticClassInfo(),
        &TqbxHeader::StaticClassInfo(),
        &TqbxFooter::StaticClassInfo(),
        &TqbxMasterData::StaticClassInfo(),
        &TqbxDetailData::StaticClassInfo(),
        &TqbxSubdetailData::StaticClassInfo(),
        &TqbxDataBand4::StaticClassInfo(),
        &TqbxDataBand5::StaticClassInfo(),
        &TqbxDataBand6::StaticClassInfo(),
        &TqbxGroupHeader::StaticClassInfo(),
        &TqbxGroupFooter::StaticClassInfo(),
        &TqbxChild::StaticClassInfo(),
        &TqbxColumnHeader::StaticClassInfo(),
        &TqbxColumnFooter::StaticClassInfo(),
        &TqbxOverlay::StaticClassInfo(),
    };
    return kinds;
}

int TqbxBand::BandNumber() const
{
    int number = 0;
    const std::vector<const ClassInfo*>& kinds = BandKinds();
    // Every entry is tested and the last matching index is kept. A TqbxDetailData matches only
    // entry 7 and gets 7. A band matching no kind, such as TqbxNullBand, gets 0, the same number
    // as TqbxReportTitle.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (GetClassInfo().InheritsFrom(*kinds[i]))
            number = static_cast<int>(i);
    return number;
}

const ClassInfo& TqbxNullBand::StaticClassInfo()
{
    // The null band publishes only the properties common to all bands.
    static const ClassInfo info = Kind<TqbxNullBand>("TqbxNullBand", TqbxBand::StaticClassInfo(), {});
    return info;
}

const ClassInfo& TqbxReportTitle::StaticClassInfo()
{
    static const ClassInfo info = Kind<TqbxReportTitle>("TqbxReportTitle", TqbxBand::StaticClassInfo(), kTitleFields);
    return info;
}

const ClassInfo& TqbxReportSummary::StaticClassInfo()
{
    static const ClassInfo info
        = Kind<TqbxReportSummary>("TqbxReportSummary", TqbxBand::StaticClassInfo(), kTitleFields);
    return info;
}

const ClassInfo& TqbxChild::StaticClassInfo()
{
    static const ClassInfo info = Kind<TqbxChild>("TqbxChild", TqbxBand::StaticClassInfo(), kTitleFields);
    return info;
}

const ClassInfo& TqbxHeader::StaticClassInfo()
{
    static const ClassInfo info = [] {
        // The common fields are split into two Publish calls so that ReprintOnNewPage falls
        // between PrintChildIfInvisible and StartNewPage, keeping the published names in
        // alphabetical order.
        ClassInfo c = Kind<TqbxHeader>(
            "TqbxHeader", TqbxBand::StaticClassInfo(), { "AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible" });
        ClassBuilder<TqbxHeader> b(c);
        // This property is published through getter and setter lambdas over the plain field. The
        // Default on the next statement applies to it.
        b.Property(
            "ReprintOnNewPage", K::Boolean, "Boolean", [](const TqbxHeader& h) { return h.ReprintOnNewPage; },
            [](TqbxHeader& h, bool v) { h.ReprintOnNewPage = v; });
        b.Default(Variant(false));
        Publish(b, { "StartNewPage", "Stretched" });
        return c;
    }();
    return info;
}

const ClassInfo& TqbxFooter::StaticClassInfo()
{
    static const ClassInfo info = Kind<TqbxFooter>("TqbxFooter", TqbxBand::StaticClassInfo(),
        { "AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible", "Stretched" });
    return info;
}

const ClassInfo& TqbxColumnHeader::StaticClassInfo()
{
    // The column header publishes only Child and Stretched.
    static const ClassInfo info
        = Kind<TqbxColumnHeader>("TqbxColumnHeader", TqbxBand::StaticClassInfo(), { "Child", "Stretched" });
    return info;
}

const ClassInfo& TqbxColumnFooter::StaticClassInfo()
{
    // The column footer publishes none of the common fields.
    static const ClassInfo info = Kind<TqbxColumnFooter>("TqbxColumnFooter", TqbxBand::StaticClassInfo(), {});
    return info;
}

const ClassInfo& TqbxGroupFooter::StaticClassInfo()
{
    static const ClassInfo info = [] {
        // As with TqbxHeader, the calls are split so that HideIfSingleDataRecord lands in
        // alphabetical order among the common fields.
        ClassInfo c = Kind<TqbxGroupFooter>("TqbxGroupFooter", TqbxBand::StaticClassInfo(), { "AllowSplit", "Child" });
        ClassBuilder<TqbxGroupFooter> b(c);
        b.Property(
            "HideIfSingleDataRecord", K::Boolean, "Boolean",
            [](const TqbxGroupFooter& f) { return f.HideIfSingleDataRecord; },
            [](TqbxGroupFooter& f, bool v) { f.HideIfSingleDataRecord = v; });
        b.Default(Variant(false));
        Publish(b, { "KeepChild", "PrintChildIfInvisible", "Stretched" });
        return c;
    }();
    return info;
}

const ClassInfo& TqbxPageHeader::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using P = TqbxPageHeader;
        ClassInfo c = Kind<P>("TqbxPageHeader", TqbxBand::StaticClassInfo(), { "Child", "PrintChildIfInvisible" });
        ClassBuilder<P> b(c);
        // Default(true) matches the field's initial value in the class.
        b.Field("PrintOnFirstPage", K::Boolean, "Boolean", &P::PrintOnFirstPage).Default(Variant(true));
        Publish(b, { "Stretched" });
        return c;
    }();
    return info;
}

const ClassInfo& TqbxPageFooter::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using P = TqbxPageFooter;
        // The page footer publishes no common fields, not even Child.
        ClassInfo c = Kind<P>("TqbxPageFooter", TqbxBand::StaticClassInfo(), {});
        ClassBuilder<P>(c)
            .Field("PrintOnFirstPage", K::Boolean, "Boolean", &P::PrintOnFirstPage)
            .Default(Variant(true))
            .Field("PrintOnLastPage", K::Boolean, "Boolean", &P::PrintOnLastPage)
            .Default(Variant(true));
        return c;
    }();
    return info;
}

const ClassInfo& TqbxOverlay::StaticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c = Kind<TqbxOverlay>("TqbxOverlay", TqbxBand::StaticClassInfo(), {});
        ClassBuilder<TqbxOverlay>(c)
            .Field("PrintOnTop", K::Boolean, "Boolean", &TqbxOverlay::PrintOnTop)
            .Default(Variant(false));
        return c;
    }();
    return info;
}

const ClassInfo& TqbxGroupHeader::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using G = TqbxGroupHeader;
        // The common fields and this kind's own fields are interleaved to keep the published names
        // in alphabetical order. Condition is published without a default.
        ClassInfo c = Kind<G>("TqbxGroupHeader", TqbxBand::StaticClassInfo(), { "AllowSplit", "Child" });
        ClassBuilder<G> b(c);
        b.Field("Condition", K::String, "String", &G::Condition);
        b.Field("DrillDown", K::Boolean, "Boolean", &G::DrillDown).Default(Variant(false));
        b.Field("ExpandDrillDown", K::Boolean, "Boolean", &G::ExpandDrillDown).Default(Variant(false));
        Publish(b, { "KeepChild" });
        b.Field("KeepTogether", K::Boolean, "Boolean", &G::KeepTogether).Default(Variant(false));
        b.Field("ReprintOnNewPage", K::Boolean, "Boolean", &G::ReprintOnNewPage).Default(Variant(false));
        Publish(b, { "OutlineText", "PrintChildIfInvisible" });
        b.Field("ResetPageNumbers", K::Boolean, "Boolean", &G::ResetPageNumbers).Default(Variant(false));
        b.Field("ShowFooterIfDrillDown", K::Boolean, "Boolean", &G::ShowFooterIfDrillDown).Default(Variant(false));
        Publish(b, { "StartNewPage", "Stretched" });
        return c;
    }();
    return info;
}

std::string TqbxGroupHeader::Diff(const TqbxComponent& reference) const
{
    std::string out = TqbxBand::Diff(reference);
    // For example, with DrillDown set and DrillDownNumber 3, the attribute Tag="3" is added to the
    // base difference. With DrillDown unset, the base difference is returned unchanged.
    if (DrillDown)
        AppendXmlAttribute(out, "Tag", std::to_string(DrillDownNumber));
    return out;
}

const ClassInfo& TqbxDataBand::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using D = TqbxDataBand;
        // This description also has a null factory, so only the six concrete kinds can be created
        // by name. Columns is restricted to the range 0 to kMaxColumns. The data set is published
        // both as a reference and by name, and SetDataSetName resolves the name through Report().
        ClassInfo c("TqbxDataBand", &TqbxBand::StaticClassInfo(), nullptr);
        ClassBuilder<D> b(c);
        Publish(b, { "AllowSplit", "Child" });
        b.Field("Columns", K::Integer, "Integer", &D::Columns).Default(Variant(0)).Range(0, kMaxColumns);
        b.Field("ColumnWidth", K::Float, "Extended", &D::ColumnWidth);
        b.Field("ColumnGap", K::Float, "Extended", &D::ColumnGap);
        b.Reference("DataSet", "TqbxDataSet", &D::DataSet, &D::SetDataSet);
        b.String("DataSetName", &D::DataSetName, &D::SetDataSetName);
        b.Field("FooterAfterEach", K::Boolean, "Boolean", &D::FooterAfterEach).Default(Variant(false));
        Publish(b, { "KeepChild" });
        b.Field("KeepFooter", K::Boolean, "Boolean", &D::KeepFooter).Default(Variant(false));
        b.Field("KeepHeader", K::Boolean, "Boolean", &D::KeepHeader).Default(Variant(false));
        b.Field("KeepTogether", K::Boolean, "Boolean", &D::KeepTogether).Default(Variant(false));
        Publish(b, { "OutlineText", "PrintChildIfInvisible" });
        b.Field("PrintIfDetailEmpty", K::Boolean, "Boolean", &D::PrintIfDetailEmpty).Default(Variant(false));
        // RowCount goes through SetRowCount so that a counter that already exists follows the
        // change.
        b.Integer("RowCount", &D::RowCount, &D::SetRowCount);
        Publish(b, { "StartNewPage", "Stretched" });
        b.Field("OnMasterDetail", K::Event, "TNotifyEvent", &D::OnMasterDetail);
        return c;
    }();
    return info;
}

std::string TqbxDataBand::GetDescription() const
{
    return TqbxResources::Instance().Get("obDataBand");
}

TqbxDataBand::TqbxDataBand(TqbxComponent* parent)
    : TqbxBand(parent)
{
}

TqbxUserDataSet& TqbxDataBand::Counter()
{
    // The counter is built on first use with the current row count. From then on, SetRowCount
    // keeps RangeEndCount in step with it.
    if (!counter_) {
        counter_ = std::make_unique<TqbxUserDataSet>();
        counter_->RangeEnd = reCount;
        counter_->RangeEndCount = rowCount_;
    }
    return *counter_;
}

void TqbxDataBand::ReferenceRemoved(TqbxComponent* removed)
{
    // This clears the base's child link first, then lets the data set binding drop the removed
    // component if it refers to it.
    TqbxBand::ReferenceRemoved(removed);
    dataSet_.Forget(removed);
}

void TqbxDataBand::SetDataSetName(const std::string& name)
{
    dataSet_.SetName(name, Report());
}

void TqbxDataBand::SetRowCount(int count)
{
    rowCount_ = count;
    if (counter_)
        counter_->RangeEndCount = count;
}

void TqbxDataBand::SetCurColumn(int column)
{
    // Any column past Columns wraps back to 1, which also zeroes ColumnPositions. For example,
    // with Columns 3, ColumnWidth 50 and ColumnGap 10, column 2 gives Left = 60, while column 4
    // wraps to 1 and gives Left = 0. Left passes through SetLeft, so it still snaps on a
    // dot-matrix page. With Columns 0, every column above 0 wraps to 1.
    curColumn_ = column > Columns ? 1 : column;
    if (curColumn_ == 1)
        std::fill(ColumnPositions.begin(), ColumnPositions.end(), 0.0L);
    SetLeft((curColumn_ - 1) * (ColumnWidth + ColumnGap));
}

// #Name gives each kind its class name as the registered name. The kinds publish nothing beyond
// TqbxDataBand's fields.
#define QBX_DATA_BAND(Name)                                                                                            \
    const ClassInfo& Name::StaticClassInfo()                                                                           \
    {                                                                                                                  \
        static const ClassInfo info = Kind<Name>(#Name, TqbxDataBand::StaticClassInfo(), {});                          \
        return info;                                                                                                   \
    }
// The class here fixes the nesting level that BandNumber reports, from 6 for TqbxMasterData to 11
// for TqbxDataBand6.
QBX_DATA_BAND(TqbxMasterData)
QBX_DATA_BAND(TqbxDetailData)
QBX_DATA_BAND(TqbxSubdetailData)
QBX_DATA_BAND(TqbxDataBand4)
QBX_DATA_BAND(TqbxDataBand5)
QBX_DATA_BAND(TqbxDataBand6)
#undef QBX_DATA_BAND

} // namespace qbx
