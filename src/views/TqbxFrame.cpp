// Frames and their side lines.
#include "views/TqbxFrame.h"

#include "base/Rounding.h"
#include "report/ClassBuilder.h"

namespace qbx {

const ClassInfo& TqbxFrameLine::StaticClassInfo()
{
    // The static local is built once, on first use. Each line property is stored only when it
    // differs from its frame's value; widths are compared within kStoredTolerance.
    static const ClassInfo info = [] {
        using L = TqbxFrameLine;
        ClassInfo c("TqbxFrameLine", nullptr, nullptr);
        ClassBuilder<L>(c)
            .Field("Color", TPropKind::Integer, "TColor", &L::Color)
            .StoredWhen([](const L& l) { return l.Color != l.Frame().Color(); })
            .Field("Style", TPropKind::Enum, "TqbxFrameStyle", &L::Style)
            .Names({ "fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble" })
            .StoredWhen([](const L& l) { return l.Style != l.Frame().Style(); })
            .Field("Width", TPropKind::Float, "Extended", &L::Width)
            .StoredWhen([](const L& l) { return Differ(l.Width, l.Frame().Width(), kStoredTolerance); });
        return c;
    }();
    return info;
}

TqbxFrame::TqbxFrame()
    : LeftLine(*this)
    , TopLine(*this)
    , RightLine(*this)
    , BottomLine(*this)
{
}

// Delegating to the default constructor points the new lines at this frame. Assign then copies
// values only, never a line's frame pointer.
TqbxFrame::TqbxFrame(const TqbxFrame& other)
    : TqbxFrame()
{
    Assign(other);
}

// Assigning keeps the lines pointing at this frame. Self-assignment is caught in Assign.
TqbxFrame& TqbxFrame::operator=(const TqbxFrame& other)
{
    Assign(other);
    return *this;
}

const ClassInfo& TqbxFrame::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using F = TqbxFrame;
        ClassInfo c("TqbxFrame", nullptr, nullptr);
        // Typ is a set of four flags, ftLeft to ftBottom. ShadowWidth is stored only when it is
        // not 4, and Width only when it is not 1.
        ClassBuilder<F>(c)
            .Integer("Color", &F::Color, &F::SetColor)
            .Default(Variant(0))
            .Field("DropShadow", TPropKind::Boolean, "Boolean", &F::DropShadow)
            .Default(Variant(false))
            .Field("ShadowColor", TPropKind::Integer, "TColor", &F::ShadowColor)
            .Default(Variant(0))
            .Field("ShadowWidth", TPropKind::Float, "Extended", &F::ShadowWidth)
            .StoredWhen([](const F& f) { return Differ(f.ShadowWidth, 4, kStoredTolerance); })
            .Enum("Style", "TqbxFrameStyle", { "fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble" },
                &F::Style, &F::SetStyle)
            .Default(Variant(0))
            .Field("Typ", TPropKind::Set, "TqbxFrameTypes", &F::Typ)
            .Flags(4)
            .Default(Variant(0))
            .Float("Width", &F::Width, &F::SetWidth)
            .StoredWhen([](const F& f) { return Differ(f.Width(), 1, kStoredTolerance); })
            // The lines come after the frame's own values, which they are compared with.
            .Object("LeftLine", "TqbxFrameLine", &F::LeftLine)
            .Object("TopLine", "TqbxFrameLine", &F::TopLine)
            .Object("RightLine", "TqbxFrameLine", &F::RightLine)
            .Object("BottomLine", "TqbxFrameLine", &F::BottomLine);
        return c;
    }();
    return info;
}

void TqbxFrame::Assign(const TqbxPersistent& source)
{
    const auto* f = dynamic_cast<const TqbxFrame*>(&source);
    // A source of another class is left to the base Assign.
    if (!f) {
        TqbxPersistent::Assign(source);
        return;
    }
    if (f == this)
        return;
    // ValuesOf ties references to the 19 values, so one tuple assignment copies the frame's own
    // values and those of its four lines.
    ValuesOf(*this) = ValuesOf(*f);
}

bool TqbxFrame::SameAs(const TqbxFrame& other) const
{
    return ValuesOf(*this) == ValuesOf(other);
}

// Each setter overwrites all four lines, dropping their own values. Because the lines load after
// the frame's values, stored line values set later survive.
void TqbxFrame::SetColor(TColor color)
{
    color_ = color;
    for (TqbxFrameLine* l : { &LeftLine, &TopLine, &RightLine, &BottomLine })
        l->Color = color;
}

void TqbxFrame::SetStyle(TqbxFrameStyle style)
{
    style_ = style;
    for (TqbxFrameLine* l : { &LeftLine, &TopLine, &RightLine, &BottomLine })
        l->Style = style;
}

void TqbxFrame::SetWidth(long double width)
{
    width_ = width;
    for (TqbxFrameLine* l : { &LeftLine, &TopLine, &RightLine, &BottomLine })
        l->Width = width;
}

} // namespace qbx
