// Pages: the data page and the report page with its paper geometry.
#include "report/TqbxPages.h"

#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "base/Units.h"
#include "engine/TqbxPrinters.h"
#include "formats/TqbxResources.h"
#include "report/ClassBuilder.h"
#include "report/PaperSizes.h"
#include "report/TqbxReport.h"

#include <algorithm>

namespace qbx {

// Built once, on first call, by the lambda, and shared by every page class as their base. There is
// no factory (nullptr), unlike the two derived page classes below. Font is written only when the
// page does not take its parent's font, and Visible defaults to true.
const ClassInfo& TqbxPage::StaticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c("TqbxPage", &TqbxComponent::StaticClassInfo(), nullptr);
        ClassBuilder<TqbxPage>(c)
            .Object("Font", "TFont", static_cast<TqbxFont& (TqbxComponent::*)()>(&TqbxComponent::Font))
            .Stored([](const TqbxPage& p) { return !p.ParentFont(); })
            .Boolean("Visible", &TqbxPage::Visible, &TqbxPage::SetVisible)
            .Default(Variant(true));
        return c;
    }();
    return info;
}

TqbxDataPage::TqbxDataPage(TqbxComponent* parent)
    : TqbxPage(parent)
{
    // A data page starts with a fixed 1000 by 1000 area; unlike a report page, no paper size
    // drives it.
    SetBounds(0, 0, 1000, 1000);
}

const ClassInfo& TqbxDataPage::StaticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c("TqbxDataPage", &TqbxPage::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxDataPage(parent); });
        using P = TqbxDataPage;
        // Only the data page publishes Left, Top, Width and Height. A report page's size comes
        // from its paper instead.
        ClassBuilder<P>(c)
            .Float("Height", &P::Height, &P::SetHeight)
            .Float("Left", &P::Left, &P::SetLeft)
            .Float("Top", &P::Top, &P::SetTop)
            .Float("Width", &P::Width, &P::SetWidth);
        return c;
    }();
    return info;
}

std::string TqbxDataPage::GetDescription() const
{
    return TqbxResources::Instance().Get("obDataPage");
}

TqbxReportPage::TqbxReportPage(TqbxComponent* parent)
    : TqbxPage(parent)
{
    // The component's width and height follow paperWidth_ and paperHeight_ from the moment of
    // construction.
    UpdateDimensions();
}

TqbxReportPage::~TqbxReportPage()
{
    // No subreport may keep pointing at this page, even while a whole report is being cleared and
    // references are not cleared one by one.
    std::vector<TqbxComponent*> linked;
    // The loop walks a local vector and leaves subreports_ empty. Any UnlinkSubreport reached from
    // ReferenceRemoved then erases from the empty member and cannot invalidate the iteration.
    linked.swap(subreports_);
    for (TqbxComponent* subreport : linked)
        subreport->ReferenceRemoved(this);
}

void TqbxReportPage::LinkSubreport(TqbxComponent* subreport)
{
    // Unlinking first keeps each subreport at most once in the list. Linking A, B, then A again
    // leaves [B, A], with Subreport A.
    UnlinkSubreport(subreport);
    subreports_.push_back(subreport);
    Subreport = subreport;
}

void TqbxReportPage::UnlinkSubreport(TqbxComponent* subreport)
{
    // Removes every occurrence; a pointer not in the list changes nothing there. Subreport falls
    // back to the most recently linked one left: unlinking B from [A, B] makes it A, and unlinking
    // the last one makes it nullptr.
    subreports_.erase(std::remove(subreports_.begin(), subreports_.end(), subreport), subreports_.end());
    Subreport = subreports_.empty() ? nullptr : subreports_.back();
}

std::string TqbxReportPage::GetDescription() const
{
    return TqbxResources::Instance().Get("obRepPage");
}

namespace {

long double RoundTo8Places(long double mm)
{
    // Example: 210.123456789 becomes 21012345678.9, which RoundHalfEven turns into 21012345679,
    // giving 210.12345679.
    return RoundHalfEven(mm * 1e8L) / 1e8L;
}

} // namespace

// Rounds to eight decimals and sets the paper size code to kCustomPaperSize, so a width set by
// hand never keeps a named paper's code; the component is then resized to match.
void TqbxReportPage::SetPaperWidth(long double mm)
{
    paperWidth_ = RoundTo8Places(mm);
    paperSize_ = kCustomPaperSize;
    UpdateDimensions();
}

void TqbxReportPage::SetPaperHeight(long double mm)
{
    paperHeight_ = RoundTo8Places(mm);
    paperSize_ = kCustomPaperSize;
    UpdateDimensions();
}

void TqbxReportPage::SetPaperSize(int code)
{
    paperSize_ = code;
    long double w = 0, h = 0;
    // An unknown code, or one at or above kCustomPaperSize, is still stored. The old width, height
    // and component size stay as they were.
    if (code >= kCustomPaperSize || !PaperDimensions(code, w, h))
        return;
    // The stored dimensions are swapped in landscape: if PaperDimensions gives 210 and 297, a
    // landscape page gets width 297 and height 210. orientation_ must therefore already be set
    // before this call.
    paperWidth_ = orientation_ == poLandscape ? h : w;
    paperHeight_ = orientation_ == poLandscape ? w : h;
    UpdateDimensions();
}

void TqbxReportPage::SetOrientation(TqbxPageOrientation orientation)
{
    // Returning early keeps a repeated call from swapping the paper and rotating the margins a
    // second time.
    if (orientation == orientation_)
        return;
    std::swap(paperWidth_, paperHeight_);
    long double left = LeftMargin, right = RightMargin, top = TopMargin, bottom = BottomMargin;
    // The margins rotate with the paper. With L=10, R=20, T=30, B=40, going to landscape gives
    // L=30, R=40, T=20, B=10. Going back to portrait restores L=10, R=20, T=30, B=40.
    if (orientation == poLandscape) {
        LeftMargin = top;
        RightMargin = bottom;
        TopMargin = right;
        BottomMargin = left;
    } else {
        LeftMargin = bottom;
        RightMargin = top;
        TopMargin = left;
        BottomMargin = right;
    }
    UpdateDimensions();
    orientation_ = orientation;
}

void TqbxReportPage::SetDefaults()
{
    LeftMargin = RightMargin = TopMargin = BottomMargin = 10;
    // The current printer's paper; the virtual printer (A4 portrait) stands in when none is installed.
    const TqbxCustomPrinter& printer = TqbxPrinters::Instance().Current();
    // The orientation is set before the paper size, because SetPaperSize swaps the dimensions by
    // orientation_. The four equal margins are unchanged by the rotation.
    SetOrientation(printer.DefOrientation);
    long double width = 0, height = 0;
    if (PaperDimensions(printer.DefPaper, width, height)) {
        SetPaperSize(printer.DefPaper);
    } else {
        // Each of these setters sets the code to kCustomPaperSize, so SetPaperSizeCode is called
        // last to store the printer's code.
        SetPaperWidth(printer.DefPaperWidth);
        SetPaperHeight(printer.DefPaperHeight);
        SetPaperSizeCode(printer.DefPaper);
    }
    UpdateDimensions();
}

void TqbxReportPage::SetColumns(int count)
{
    // The same 0..kMaxColumns range is declared on the published Columns property.
    if (count < 0 || count > kMaxColumns)
        throw EConvertError(
            "Invalid number of columns " + std::to_string(count) + " (0.." + std::to_string(kMaxColumns) + ")");
    columns_ = count;
    ColumnPositions.Clear();
    // A count of zero clears the positions and leaves ColumnWidth as it was.
    if (count <= 0)
        return;
    // The printable width is split evenly, with positions measured from the left margin. Example:
    // paper 210 with margins of 10 and 10 and two columns gives width 95 and positions 0 and 95.
    ColumnWidth = (paperWidth_ - LeftMargin - RightMargin) / count;
    for (int i = 0; i < count; ++i)
        ColumnPositions.Add(Utf8ToUtf16(FloatToText(i * ColumnWidth)));
}

void TqbxReportPage::SetColumnPositionsText(const std::string& text)
{
    // Replaces the positions as text; columns_ and ColumnWidth are left unchanged.
    ColumnPositions.SetText(Utf8ToUtf16(text));
}

void TqbxReportPage::UpdateDimensions()
{
    // The component's size is the full paper size scaled by qb01cm and rounded with RoundHalfEven;
    // the margins are not subtracted.
    TqbxComponent::SetWidth(RoundHalfEven(paperWidth_ * qb01cm));
    TqbxComponent::SetHeight(RoundHalfEven(paperHeight_ * qb01cm));
}

void TqbxReportPage::AlignChildren()
{
    // The page is sized to the printable area only while its children are aligned. With paper 210
    // and margins of 10 and 10, that is 190 * qb01cm.
    long double width = (paperWidth_ - LeftMargin - RightMargin) * qb01cm;
    long double height = (paperHeight_ - TopMargin - BottomMargin) * qb01cm;
    TqbxComponent::SetWidth(width);
    TqbxComponent::SetHeight(height);
    TqbxComponent::AlignChildren(); // the views' own alignment
    for (TqbxComponent* child : Objects()) {
        if (!child->IsBand())
            continue;
        // Vertical bands stretch down from their own top to the printable height, and other bands
        // stretch right from their own left to the printable width. Each band then aligns its own
        // children.
        if (child->IsVerticalBand())
            child->SetHeight(height - child->Top());
        else
            child->SetWidth(width - child->Left());
        child->AlignChildren();
    }
    // Restores the full paper size that the temporary printable size replaced.
    UpdateDimensions();
}

TqbxComponent* TqbxReportPage::FindBand(const ClassInfo& bandClass) const
{
    // Only direct children are searched, and the first band whose class is bandClass or derives
    // from it is returned.
    for (TqbxComponent* child : Objects())
        if (child->GetClassInfo().InheritsFrom(bandClass))
            return child;
    return nullptr;
}

void TqbxReportPage::SetDataSetName(const std::string& name)
{
    // The name is resolved through the owning report's data sets.
    dataSet_.SetName(name, Report());
}

void TqbxReportPage::ReferenceRemoved(TqbxComponent* removed)
{
    // Any removed component may arrive here. It is dropped from the data set binding and from the
    // subreport links; for components in neither, nothing changes.
    dataSet_.Forget(removed);
    UnlinkSubreport(removed);
}

const ClassInfo& TqbxReportPage::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using P = TqbxReportPage;
        using K = TPropKind;
        ClassInfo c("TqbxReportPage", &TqbxPage::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxReportPage(parent); });
        ClassBuilder<P>(c)
            .Enum("Orientation", "TPrinterOrientation", { "poPortrait", "poLandscape" }, &P::Orientation,
                &P::SetOrientation)
            .Default(Variant(0))
            .Float("PaperWidth", &P::PaperWidth, &P::SetPaperWidth)
            .Float("PaperHeight", &P::PaperHeight, &P::SetPaperHeight)
            .Integer("PaperSize", &P::PaperSize, &P::SetPaperSize)
            .Field("LeftMargin", K::Float, "Extended", &P::LeftMargin)
            .Field("RightMargin", K::Float, "Extended", &P::RightMargin)
            .Field("TopMargin", K::Float, "Extended", &P::TopMargin)
            .Field("BottomMargin", K::Float, "Extended", &P::BottomMargin)
            .Field("MirrorMargins", K::Boolean, "Boolean", &P::MirrorMargins)
            .Default(Variant(false))
            .Integer("Columns", &P::Columns, &P::SetColumns)
            .Range(0, kMaxColumns)
            .Default(Variant(0))
            .Field("ColumnWidth", K::Float, "Extended", &P::ColumnWidth)
            .Property("ColumnPositions", K::Lines, "TStrings", &P::ColumnPositionsText, &P::SetColumnPositionsText)
            .Field("Bin", K::Integer, "Integer", &P::Bin)
            .Default(Variant(7))
            .Field("BinOtherPages", K::Integer, "Integer", &P::BinOtherPages)
            .Default(Variant(7))
            .Field("BackPicture", K::Picture, "TPicture", &P::BackPicture)
            .Field("Color", K::Integer, "TColor", &P::Color)
            .Default(Variant(clNone))
            .Reference("DataSet", "TqbxDataSet", &P::DataSet, &P::SetDataSet)
            .String("DataSetName", &P::DataSetName, &P::SetDataSetName)
            .Field("Duplex", K::Enum, "TqbxDuplexMode", &P::Duplex)
            .Names({ "dmNone", "dmVertical", "dmHorizontal", "dmSimplex" })
            .Default(Variant(0))
            .Object("Frame", "TqbxFrame", &P::Frame)
            .Field("EndlessHeight", K::Boolean, "Boolean", &P::EndlessHeight)
            .Default(Variant(false))
            .Field("EndlessWidth", K::Boolean, "Boolean", &P::EndlessWidth)
            .Default(Variant(false))
            .Field("LargeDesignHeight", K::Boolean, "Boolean", &P::LargeDesignHeight)
            .Default(Variant(false))
            .Field("OutlineText", K::String, "String", &P::OutlineText)
            .Field("PrintIfEmpty", K::Boolean, "Boolean", &P::PrintIfEmpty)
            .Default(Variant(true))
            .Field("PrintOnPreviousPage", K::Boolean, "Boolean", &P::PrintOnPreviousPage)
            .Default(Variant(false))
            .Field("ResetPageNumbers", K::Boolean, "Boolean", &P::ResetPageNumbers)
            .Default(Variant(false))
            .Field("TitleBeforeHeader", K::Boolean, "Boolean", &P::TitleBeforeHeader)
            .Default(Variant(true))
            .Property(
                "HGuides", K::Lines, "TStrings", [](const P& p) { return p.HGuides.JoinedUtf8(); },
                [](P& p, const std::string& t) { p.HGuides.SetText(Utf8ToUtf16(t)); })
            .Property(
                "VGuides", K::Lines, "TStrings", [](const P& p) { return p.VGuides.JoinedUtf8(); },
                [](P& p, const std::string& t) { p.VGuides.SetText(Utf8ToUtf16(t)); })
            .Field("OnAfterPrint", K::Event, "TNotifyEvent", &P::OnAfterPrint)
            .Field("OnBeforePrint", K::Event, "TNotifyEvent", &P::OnBeforePrint)
            .Field("OnManualBuild", K::Event, "TNotifyEvent", &P::OnManualBuild);
        return c;
    }();
    return info;
}

} // namespace qbx
