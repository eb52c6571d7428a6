// A view's print-time data and its difference text.
#include "base/Exceptions.h"
#include "report/TqbxReport.h"
#include "views/TqbxGraphicViews.h"
#include "views/TqbxView.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Bracketed parts of TagStr and URL are evaluated through the owning report's variables and its
// OnGetValue callback, then replaced by their printed values.
TEST(ViewData, TagStrAndUrlExpandThroughTheReport)
{
    TqbxReport report;
    report.Variables.Set("Customer", Variant(17));
    // A report variable holding text would be evaluated as an expression; the host supplies plain text.
    report.OnGetValue = [](const std::string& name, Variant& value) {
        if (name == "Site")
            value = Variant("example.invalid");
    };
    auto* view = new TqbxView(&report);
    view->TagStr = "ID=[Customer]";
    view->URL = "http://[Site]/[Customer]";
    // BeforePrint must run before GetData, because it keeps the template text that AfterPrint
    // later puts back.
    view->BeforePrint();
    view->GetData();
    EXPECT_EQ(view->TagStr, "ID=17");
    EXPECT_EQ(view->URL, "http://example.invalid/17");
    view->AfterPrint();
    EXPECT_EQ(view->TagStr, "ID=[Customer]") << "AfterPrint restores the template text";

    // GetData is called again without BeforePrint, so these texts are replaced directly. Text
    // without brackets stays unchanged.
    view->TagStr = "plain text";
    view->URL = "http://example.invalid/list?[";
    view->GetData();
    EXPECT_EQ(view->TagStr, "plain text");
    EXPECT_EQ(view->URL, "http://example.invalid/list?[") << "a final [ opens no expression";
    view->TagStr = "[Missing]";
    // A name known neither to the report nor to the callback makes GetData throw EConvertError.
    // ADD_FAILURE is reached only if nothing is thrown.
    try {
        view->GetData();
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Error in expression 'Missing': Undeclared identifier: 'Missing'");
    }
    // The bracket content is a full expression, not just a name, so "[1 + 2]" prints as "3".
    view->TagStr = "[1 + 2]";
    view->GetData();
    EXPECT_EQ(view->TagStr, "3");
}

TEST(ViewData, DiffWritesWhatDiffersWithTheFrameRules)
{
    TqbxView a, b;
    a.SetBounds(1, 2, 3, 4);
    b.SetBounds(1, 2, 3, 4);
    // Identical views give an empty string. Each differing attribute is otherwise written with a
    // leading space, as Name="value".
    EXPECT_EQ(a.Diff(b), "");
    a.Color = clRed;
    a.Printable = false;
    a.TagStr = "a<b";
    a.Frame.SetColor(clBlue); // all lines follow the frame: only the frame's colour is written
    a.Frame.TopLine.Color = clLime;
    // The colours are written as integers, false as "0", and "<" inside a value as the entity
    // &#60;.
    EXPECT_EQ(a.Diff(b),
        " Color=\"255\" Frame.Color=\"16711680\" Frame.TopLine.Color=\"65280\" Printable=\"0\""
        " TagStr=\"a&#60;b\"");

    TqbxView c, d;
    c.Frame.LeftLine.Width = 3; // the frame's own width is unchanged: the line is compared with its namesake
    EXPECT_EQ(c.Diff(d), " Frame.LeftLine.Width=\"3\"");
    // Any one value of the frame changed alone is written (an equal frame is passed over as a whole).
    std::vector<std::pair<std::string, std::function<void(TqbxFrame&)>>> changes {
        { "Frame.Color", [](TqbxFrame& f) { f.SetColor(clRed); } },
        { "Frame.Style", [](TqbxFrame& f) { f.SetStyle(fsDot); } },
        { "Frame.Width", [](TqbxFrame& f) { f.SetWidth(2); } },
        { "Frame.DropShadow", [](TqbxFrame& f) { f.DropShadow = true; } },
        { "Frame.ShadowColor", [](TqbxFrame& f) { f.ShadowColor = clRed; } },
        { "Frame.ShadowWidth", [](TqbxFrame& f) { f.ShadowWidth = 5; } },
        { "Frame.Typ", [](TqbxFrame& f) { f.Typ = ftTop; } },
    };
    // Pointers to members let one loop build Color, Style and Width changes for each of the four
    // frame lines.
    std::pair<const char*, TqbxFrameLine TqbxFrame::*> lines[]
        = { { "LeftLine", &TqbxFrame::LeftLine }, { "TopLine", &TqbxFrame::TopLine },
              { "RightLine", &TqbxFrame::RightLine }, { "BottomLine", &TqbxFrame::BottomLine } };
    for (auto [name, line] : lines) {
        std::string prefix = std::string("Frame.") + name;
        changes.push_back({ prefix + ".Color", [line](TqbxFrame& f) { (f.*line).Color = clRed; } });
        changes.push_back({ prefix + ".Style", [line](TqbxFrame& f) { (f.*line).Style = fsDash; } });
        changes.push_back({ prefix + ".Width", [line](TqbxFrame& f) { (f.*line).Width = 2; } });
    }
    for (const auto& [attribute, change] : changes) {
        // A fresh pair is made for each change, so the two views differ only in that one value.
        // The check needs only that the attribute name appears somewhere in the text.
        TqbxView e, f;
        change(e.Frame);
        EXPECT_NE(e.Diff(f).find(attribute), std::string::npos) << attribute;
    }

    TqbxShapeView s1, s2;
    s1.Shape = skEllipse;
    // The shape kind is written as its numeric value.
    EXPECT_EQ(s1.Diff(s2), " Shape=\"2\"");
    TqbxPictureView p1, p2;
    // Two untouched pictures still give ImageIndex="-1", so that attribute is written even when
    // both sides hold the same value.
    EXPECT_EQ(p1.Diff(p2), " ImageIndex=\"-1\"");
}

} // namespace
} // namespace qbx
