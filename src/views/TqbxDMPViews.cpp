// Dot-matrix pages and objects: printer fonts and snapping to the character grid.
#include "views/TqbxDMPViews.h"

#include "base/Rounding.h"
#include "base/Units.h"
#include "formats/TqbxResources.h"
#include "formats/XmlEscape.h"
#include "report/ClassBuilder.h"
#include "report/ClassRegistry.h"

#include <cmath>

namespace qbx {
namespace {

using K = TPropKind;
// X and Y are the width and height of one printer character cell, and every snap in this file goes
// to multiples of them.
constexpr long double X = qb1CharX, Y = qb1CharY;

// Rounds to the nearest multiple of step, and ties go to the even multiple. With a step of 2.5, 7
// is 2.8 steps, so 3 steps, which gives 7.5. 6.25 is exactly 2.5 steps, so it becomes 2 steps,
// which gives 5.
long double RoundTo(long double v, long double step)
{
    return RoundHalfEven(v / step) * step;
}
long double TruncTo(long double v, long double step)
{
    return std::trunc(v / step) * step;
}

// Null when the object's page is not a dot-matrix page, because dynamic_cast yields null there.
const TqbxDMPPage* DMPPageOf(const TqbxComponent& c)
{
    return dynamic_cast<const TqbxDMPPage*>(c.Page());
}

// An object that follows its parent's font on a dot-matrix page takes the page's printer styles.
void FollowPageStyles(DMPStyleHolder& styles, const TqbxComponent& object, bool parentFont)
{
    // When parentFont is false, or when the object is not on a dot-matrix page, the styles stay as
    // they are.
    if (const TqbxDMPPage* page = parentFont ? DMPPageOf(object) : nullptr)
        styles.FontStyle = page->FontStyle();
}

// ` FontStyle="n"` when the reference has other printer styles (or none).
std::string FontStyleDiff(const DMPStyleHolder& mine, const TqbxComponent& reference)
{
    // A reference that holds no printer styles counts as different, so the attribute is written
    // for it.
    const auto* theirs = dynamic_cast<const DMPStyleHolder*>(&reference);
    return !theirs || theirs->FontStyle != mine.FontStyle ? XmlAttribute("FontStyle", std::to_string(mine.FontStyle))
                                                          : std::string();
}

} // namespace

// The font is always Courier New at size 12. Only bold, italic and underline among the printer
// styles reach the font, and each maps to its own font flag.
TqbxFont DMPFont(TqbxDMPFontStyles styles)
{
    TqbxFont font;
    font.SetName("Courier New");
    font.SetSize(12);
    font.SetStyle(((styles & fsxBold) ? fsBold : 0) | ((styles & fsxItalic) ? fsItalic : 0)
        | ((styles & fsxUnderline) ? fsUnderline : 0));
    return font;
}

TqbxDMPPage::TqbxDMPPage(TqbxComponent* parent)
    : TqbxReportPage(parent)
{
    // A new page starts with the printer font and no styles.
    SetFont(DMPFont(0));
}

const ClassInfo& TqbxDMPPage::StaticClassInfo()
{
    // Built once, on the first call, as a function-local static and shared after that. The
    // ClassInfo names its parent class and carries a factory that creates a page under a given
    // parent.
    static const ClassInfo info = [] {
        ClassInfo c("TqbxDMPPage", &TqbxReportPage::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxDMPPage(parent); });
        ClassBuilder<TqbxDMPPage>(c)
            .Set("FontStyle", "TqbxDMPFontStyles", &TqbxDMPPage::FontStyle, &TqbxDMPPage::SetFontStyle)
            .Flags(9);
        return c;
    }();
    return info;
}

// Converts each side from millimetres to a count of cells, rounds or truncates that count, and
// converts back, so the paper holds whole cells. A side of 10.6 cells becomes 11 cells with Round
// and 10 cells with Trunc.
void TqbxDMPPage::SnapPaper(CellFit fit)
{
    auto cells = [fit](long double mm, long double cell) {
        long double n = mm * qb01cm / cell;
        return (fit == CellFit::Round ? RoundHalfEven(n) : std::trunc(n)) * cell / qb01cm;
    };
    int code = PaperSize();
    // Calls the base setters directly, because this class's overrides snap again and would recurse
    // back into SnapPaper.
    TqbxReportPage::SetPaperWidth(cells(PaperWidth(), qb1CharX));
    TqbxReportPage::SetPaperHeight(cells(PaperHeight(), qb1CharY));
    SetPaperSizeCode(code); // snapping keeps the paper's name
}

void TqbxDMPPage::SetPaperWidth(long double mm)
{
    TqbxReportPage::SetPaperWidth(mm);
    // The width, height and paper-size setters each snap after every change, except while
    // SetDefaults holds the flag.
    if (!settingDefaults_)
        SnapPaper(CellFit::Round);
}

void TqbxDMPPage::SetPaperHeight(long double mm)
{
    TqbxReportPage::SetPaperHeight(mm);
    if (!settingDefaults_)
        SnapPaper(CellFit::Round);
}

void TqbxDMPPage::SetPaperSize(int code)
{
    TqbxReportPage::SetPaperSize(code);
    if (!settingDefaults_)
        SnapPaper(CellFit::Round);
}

void TqbxDMPPage::SetDefaults()
{
    // While the flag is set, any overridden paper setter that runs during the base defaults skips
    // its snap. The catch clears the flag before rethrowing, so a failed call does not leave
    // snapping switched off.
    settingDefaults_ = true;
    try {
        TqbxReportPage::SetDefaults();
    } catch (...) {
        settingDefaults_ = false;
        throw;
    }
    settingDefaults_ = false;
    // Margins are one cell on each side, converted to millimetres with the same qb01cm factor that
    // SnapPaper uses.
    LeftMargin = RightMargin = qb1CharX / qb01cm;
    TopMargin = BottomMargin = qb1CharY / qb01cm;
    // Truncates rather than rounds, so the default paper never grows past the size the base
    // defaults gave it.
    SnapPaper(CellFit::Trunc);
}

// Stores the styles and rebuilds the page font. It then re-applies ParentFont on every object that
// follows its parent's font, so each object takes up the new font.
void TqbxDMPPage::SetFontStyle(TqbxDMPFontStyles styles)
{
    fontStyle_ = styles;
    SetFont(DMPFont(styles));
    for (TqbxComponent* c : AllObjects())
        if (c->ParentFont())
            c->SetParentFont(true);
}

TqbxDMPMemoView::TqbxDMPMemoView(TqbxComponent* parent)
    : TqbxCustomMemoView(parent)
{
    ApplyPrinterFont();
}

// The character grid allows no extra room, so character spacing and both gaps are zero and line
// spacing is one.
void TqbxDMPMemoView::ApplyPrinterFont()
{
    CharSpacing = 0;
    LineSpacing = 1;
    GapX = 0;
    GapY = 0;
}

// Giving the memo its own styles stops it from following the page font. The font is rebuilt from
// the styles, and the grid spacing is applied again after SetFont.
void TqbxDMPMemoView::SetFontStyle(TqbxDMPFontStyles styles)
{
    FontStyle = styles;
    TqbxCustomMemoView::SetParentFont(false);
    SetFont(DMPFont(styles));
    ApplyPrinterFont();
}

// Turning ParentFont on copies a dot-matrix page's FontStyle into this memo. Turning it off keeps
// the current styles.
void TqbxDMPMemoView::SetParentFont(bool value)
{
    TqbxCustomMemoView::SetParentFont(value);
    FollowPageStyles(*this, *this, value);
}

// A right-aligned memo truncates its left edge toward zero; any other memo rounds it. With a cell
// 10 wide, 27 becomes 20 when truncated and 30 when rounded.
void TqbxDMPMemoView::SetLeft(long double v)
{
    TqbxCustomMemoView::SetLeft(Align == baRight ? TruncTo(v, X) : RoundTo(v, X));
}
// Top, width and height round to the nearest cell multiple, and half-way values go to the even
// multiple.
void TqbxDMPMemoView::SetTop(long double v)
{
    TqbxCustomMemoView::SetTop(RoundTo(v, Y));
}
void TqbxDMPMemoView::SetWidth(long double v)
{
    TqbxCustomMemoView::SetWidth(RoundTo(v, X));
}
void TqbxDMPMemoView::SetHeight(long double v)
{
    TqbxCustomMemoView::SetHeight(RoundTo(v, Y));
}

// The memo's own differences, plus FontStyle when it differs from the reference's.
std::string TqbxDMPMemoView::Diff(const TqbxComponent& reference) const
{
    return TqbxCustomMemoView::Diff(reference) + FontStyleDiff(*this, reference);
}

// The frame is drawn half a cell outside the text on every side. Each corner is scaled and offset
// to device pixels and rounded, and FDX and FDY come from the rounded corners, so the size always
// matches them.
void TqbxDMPMemoView::DrawFrame()
{
    FX = RoundToInt((AbsLeft() - X / 2) * scaleX_ + offsetX_);
    FY = RoundToInt((AbsTop() - Y / 2) * scaleY_ + offsetY_);
    FX1 = RoundToInt((AbsLeft() + Width() + X / 2) * scaleX_ + offsetX_);
    FY1 = RoundToInt((AbsTop() + Height() + Y / 2) * scaleY_ + offsetY_);
    FDX = FX1 - FX;
    FDY = FY1 - FY;
    TqbxCustomMemoView::DrawFrame();
}

// Auto-sized heights and widths also land on the grid, so a memo that grows still covers whole
// cells.
long double TqbxDMPMemoView::CalcHeight()
{
    return RoundTo(TqbxCustomMemoView::CalcHeight(), Y);
}

long double TqbxDMPMemoView::CalcWidth()
{
    return RoundTo(TqbxCustomMemoView::CalcWidth(), X);
}

const ClassInfo& TqbxDMPMemoView::StaticClassInfo()
{
    // Only the properties listed here are published for this class. ExpressionDelimiters is stored
    // only when it differs from "[,]", and FontStyle only when the memo does not follow its
    // parent's font.
    static const ClassInfo info = [] {
        using D = TqbxDMPMemoView;
        using M = TqbxCustomMemoView;
        ClassInfo c("TqbxDMPMemoView", &TqbxCustomMemoView::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxDMPMemoView(parent); });
        ClassBuilder<D>(c)
            .Field("AutoWidth", K::Boolean, "Boolean", &M::AutoWidth)
            .Default(Variant(false))
            .Field("AllowExpressions", K::Boolean, "Boolean", &M::AllowExpressions)
            .Default(Variant(true))
            .Field("DataField", K::String, "String", &M::DataField)
            .Reference("DataSet", "TqbxDataSet", &D::DataSet, &D::SetDataSet)
            .String("DataSetName", &D::DataSetName, &D::SetDataSetName)
            .Object("DisplayFormat", "TqbxFormat", &M::DisplayFormat)
            .Field("ExpressionDelimiters", K::String, "String", &M::ExpressionDelimiters)
            .StoredWhen([](const D& d) { return d.ExpressionDelimiters != "[,]"; })
            .Reference("FlowTo", "TqbxCustomMemoView", &D::FlowTo, &D::SetFlowTo)
            .Set("FontStyle", "TqbxDMPFontStyles", &D::GetFontStyle, &D::SetFontStyle)
            .Flags(9)
            .Stored([](const D& d) { return !d.ParentFont(); })
            .Object("Frame", "TqbxFrame", &M::Frame)
            .Field("HAlign", K::Enum, "TqbxHAlign", &M::HAlign)
            .Names({ "haLeft", "haRight", "haCenter", "haBlock" })
            .Default(Variant(0))
            .Field("HideZeros", K::Boolean, "Boolean", &M::HideZeros)
            .Default(Variant(false))
            .Boolean("ParentFont", &D::ParentFont, &D::SetParentFont)
            .Default(Variant(true))
            .Field("RTLReading", K::Boolean, "Boolean", &M::RTLReading)
            .Default(Variant(false))
            .Field("SuppressRepeated", K::Boolean, "Boolean", &M::SuppressRepeated)
            .Default(Variant(false))
            .Field("WordWrap", K::Boolean, "Boolean", &M::WordWrap)
            .Default(Variant(true))
            .Field("VAlign", K::Enum, "TqbxVAlign", &M::VAlign)
            .Names({ "vaTop", "vaBottom", "vaCenter" })
            .Default(Variant(0));
        return c;
    }();
    return info;
}

// Works like the memo's setter but rebuilds no font: it records the styles and stops following the
// page.
void TqbxDMPLineView::SetFontStyle(TqbxDMPFontStyles styles)
{
    FontStyle = styles;
    TqbxCustomLineView::SetParentFont(false);
}

void TqbxDMPLineView::SetParentFont(bool value)
{
    TqbxCustomLineView::SetParentFont(value);
    FollowPageStyles(*this, *this, value);
}

// Lines sit half a cell off the grid lines, in the middle of a cell. With a cell 10 wide, 27
// truncates to 20 and plus 5 gives 25. -27 truncates toward zero to -20, and minus 5 gives -25. A
// right-aligned 27 rounds to 30, and minus 5 gives 25.
void TqbxDMPLineView::SetLeft(long double v)
{
    long double snapped = Align == baRight ? RoundTo(v, X) - X / 2
        : v < 0                            ? TruncTo(v, X) - X / 2
                                           : TruncTo(v, X) + X / 2;
    TqbxCustomLineView::SetLeft(snapped);
}

void TqbxDMPLineView::SetTop(long double v)
{
    // Vertically a line always sits in the middle of a cell; with a cell 10 high, 27 gives 20 + 5
    // = 25.
    TqbxCustomLineView::SetTop(TruncTo(v, Y) + Y / 2);
}
void TqbxDMPLineView::SetWidth(long double v)
{
    // A line aligned baWidth truncates its width toward zero, and any other line rounds it to the
    // nearest cell.
    TqbxCustomLineView::SetWidth(Align == baWidth ? TruncTo(v, X) : RoundTo(v, X));
}

std::string TqbxDMPLineView::Diff(const TqbxComponent& reference) const
{
    // TqbxView's differences, plus the FontStyle attribute when it differs from the reference's.
    return TqbxView::Diff(reference) + FontStyleDiff(*this, reference);
}

const ClassInfo& TqbxDMPLineView::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using D = TqbxDMPLineView;
        ClassInfo c("TqbxDMPLineView", &TqbxCustomLineView::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxDMPLineView(parent); });
        ClassBuilder<D>(c)
            .Set("FontStyle", "TqbxDMPFontStyles", &D::GetFontStyle, &D::SetFontStyle)
            .Flags(9)
            .Stored([](const D& d) { return !d.ParentFont(); })
            .Boolean("ParentFont", &D::ParentFont, &D::SetParentFont)
            .Default(Variant(true));
        return c;
    }();
    return info;
}

TqbxDMPCommand::TqbxDMPCommand(TqbxComponent* parent)
    : TqbxView(parent)
{
    SetStyleFlags(StyleFlags() & ~sfFullAttributes); // prepared pages record commands by their Diff
}

// Command is written, XML-escaped, when the reference is not a command or holds a different
// Command.
std::string TqbxDMPCommand::Diff(const TqbxComponent& reference) const
{
    std::string out = TqbxView::Diff(reference);
    const auto* r = dynamic_cast<const TqbxDMPCommand*>(&reference);
    if (!r || r->Command != Command)
        AppendEscapedXmlAttribute(out, "Command", Command);
    return out;
}

// A command's position is rounded to the nearest cell on each axis; this class does not snap its
// size.
void TqbxDMPCommand::SetLeft(long double v)
{
    TqbxView::SetLeft(RoundTo(v, X));
}
void TqbxDMPCommand::SetTop(long double v)
{
    TqbxView::SetTop(RoundTo(v, Y));
}

const ClassInfo& TqbxDMPCommand::StaticClassInfo()
{
    static const ClassInfo info = [] {
        ClassInfo c("TqbxDMPCommand", &TqbxView::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxDMPCommand(parent); });
        ClassBuilder<TqbxDMPCommand>(c).Field("Command", K::String, "String", &TqbxDMPCommand::Command);
        return c;
    }();
    return info;
}

// The page class goes into the class registry, and the three objects are entered as object kinds
// together with their class info and names.
void RegisterDotMatrixClasses()
{
    ClassRegistry::Instance().Register(TqbxDMPPage::StaticClassInfo());
    ObjectRegistry& kinds = ObjectRegistry::Instance();
    kinds.Register({ &TqbxDMPMemoView::StaticClassInfo(), "", 2, "Text", "", 8 });
    kinds.Register({ &TqbxDMPLineView::StaticClassInfo(), "", 5, "Line", "", 8 });
    kinds.Register({ &TqbxDMPCommand::StaticClassInfo(), "", 21, "Command", "", 8 });
}

// Each description is looked up by key in the shared resource table.
std::string TqbxDMPMemoView::GetDescription() const
{
    return TqbxResources::Instance().Get("obDMPText");
}

std::string TqbxDMPLineView::GetDescription() const
{
    return TqbxResources::Instance().Get("obDMPLine");
}

std::string TqbxDMPCommand::GetDescription() const
{
    return TqbxResources::Instance().Get("obDMPCmd");
}

} // namespace qbx
