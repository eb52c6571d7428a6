// A view's print-time data (TagStr and URL) and its difference text for prepared pages.
#include "base/FloatText.h"
#include "base/Rounding.h"
#include "formats/XmlEscape.h"
#include "report/TqbxReport.h"
#include "views/ExpressionScanner.h"
#include "views/TqbxView.h"

namespace qbx {

// Each piece of text between "[" and "]" is passed to report.Calc, and the text of its value takes
// its place.
std::string ExpandExpressions(const std::string& text, TqbxReport& report)
{
    return ExpandDelimited(text, "[", "]", [&](const std::string& e) { return report.Calc(e).ToText(); });
}

void TqbxView::BeforePrint()
{
    TqbxReportComponent::BeforePrint();
    // These copies are taken after the base call. GetData overwrites TagStr and URL with expanded
    // values, so without them the next record would start from text that has no brackets left.
    savedTagStr_ = TagStr;
    savedURL_ = URL;
}

void TqbxView::GetData()
{
    TqbxReport* report = Report();
    // Without a report there is no calculator, so both texts stay as written.
    if (!report)
        return;
    // Only a text that contains '[' goes through the calculator; plain TagStr and URL values skip
    // it.
    for (std::string* text : { &TagStr, &URL })
        if (text->find('[') != std::string::npos)
            *text = ExpandExpressions(*text, *report);
}

void TqbxView::AfterPrint()
{
    TqbxReportComponent::AfterPrint();
    TagStr = savedTagStr_;
    URL = savedURL_;
}

void AppendFrameDiff(std::string& out, const TqbxFrame& mine, const TqbxFrame& theirs)
{
    // Identical frames write nothing at all.
    if (mine.SameAs(theirs)) // nearly every object keeps its source's frame
        return;
    // These three flags are computed once because the loop below also uses them to choose what
    // each line is compared with. For example, when Frame.Color is written, a line whose colour
    // equals the new frame colour writes no colour, even if it differs from the reference line's
    // colour.
    bool color = mine.Color() != theirs.Color(), style = mine.Style() != theirs.Style(),
         width = Differ(mine.Width(), theirs.Width(), TqbxComponent::kDiffTolerance);
    if (color)
        AppendXmlAttribute(out, "Frame.Color", std::to_string(mine.Color()));
    if (mine.DropShadow != theirs.DropShadow)
        AppendXmlAttribute(out, "Frame.DropShadow", mine.DropShadow ? "1" : "0");
    if (mine.ShadowColor != theirs.ShadowColor)
        AppendXmlAttribute(out, "Frame.ShadowColor", std::to_string(mine.ShadowColor));
    if (Differ(mine.ShadowWidth, theirs.ShadowWidth, TqbxComponent::kDiffTolerance))
        AppendXmlAttribute(out, "Frame.ShadowWidth", FloatToText(mine.ShadowWidth));
    if (style)
        AppendXmlAttribute(out, "Frame.Style", std::to_string(mine.Style()));
    if (mine.Typ != theirs.Typ)
        AppendXmlAttribute(out, "Frame.Typ", std::to_string(mine.Typ));
    if (width)
        AppendXmlAttribute(out, "Frame.Width", FloatToText(mine.Width()));
    // The pairs hold references into both frames, so the four sides go through one loop without
    // copying any lines.
    struct Pair
    {
        const char* name;
        const TqbxFrameLine& a;
        const TqbxFrameLine& b;
    } lines[] = { { "LeftLine", mine.LeftLine, theirs.LeftLine }, { "TopLine", mine.TopLine, theirs.TopLine },
        { "RightLine", mine.RightLine, theirs.RightLine }, { "BottomLine", mine.BottomLine, theirs.BottomLine } };
    for (const Pair& l : lines) {
        // The name is made only for a line that differs: most objects write none.
        auto name = [&](const char* property) { return std::string("Frame.") + l.name + property; };
        // When the frame's own value was written, a line is compared with the frame; otherwise with its namesake.
        if (color ? l.a.Color != mine.Color() : l.a.Color != l.b.Color)
            AppendXmlAttribute(out, name(".Color"), std::to_string(l.a.Color));
        if (style ? l.a.Style != mine.Style() : l.a.Style != l.b.Style)
            AppendXmlAttribute(out, name(".Style"), std::to_string(l.a.Style));
        // Widths are compared within kDiffTolerance, so a tiny floating-point difference does not
        // produce an attribute.
        if (Differ(l.a.Width, width ? mine.Width() : l.b.Width, TqbxComponent::kDiffTolerance))
            AppendXmlAttribute(out, name(".Width"), FloatToText(l.a.Width));
    }
}

std::string TqbxView::Diff(const TqbxComponent& reference) const
{
    std::string out = TqbxReportComponent::Diff(reference);
    // If the reference is not a view, only the component's differences can be compared.
    const TqbxView* r = reference.AsView();
    if (!r)
        return out;
    if (BrushStyle != r->BrushStyle)
        AppendXmlAttribute(out, "BrushStyle", std::to_string(BrushStyle));
    if (Align != r->Align)
        AppendXmlAttribute(out, "Align", std::to_string(Align));
    if (Color != r->Color)
        AppendXmlAttribute(out, "Color", std::to_string(Color));
    // The frame attributes are written between Color and Cursor, and they are written only when
    // something differs.
    AppendFrameDiff(out, Frame, r->Frame);
    if (Cursor != r->Cursor)
        AppendXmlAttribute(out, "Cursor", std::to_string(Cursor));
    if (Printable != r->Printable)
        AppendXmlAttribute(out, "Printable", Printable ? "1" : "0");
    if (TagStr != r->TagStr)
        AppendEscapedXmlAttribute(out, "TagStr", TagStr);
    if (URL != r->URL)
        AppendEscapedXmlAttribute(out, "URL", URL);
    return out;
}

} // namespace qbx
