// Defaults of the view classes that templates rely on.
#include "barcode/TqbxBarCodeView.h"
#include "report/ClassRegistry.h"
#include "report/TqbxDialogPage.h"
#include "report/TqbxReport.h"
#include "views/TqbxDMPViews.h"
#include "views/TqbxGraphicViews.h"
#include "views/TqbxMemoView.h"

#include <gtest/gtest.h>

namespace qbx {
namespace {

// The test checks the default values that templates leave unwritten. The style flag separates
// views saved by their difference text (memos) from views saved with every attribute (barcodes).
// Each expected value is read straight off a freshly constructed object, with no owner.
TEST(ViewClasses, DefaultsAndStyleFlags)
{
    TqbxMemoView memo;
    EXPECT_EQ(memo.StyleFlags() & sfFullAttributes, 0) << "memos are recorded by their Diff";
    EXPECT_EQ(memo.GapX, 2);
    EXPECT_EQ(memo.ExpressionDelimiters, "[,]");
    EXPECT_EQ(memo.Highlight.Font.Color(), clRed);
    EXPECT_EQ(memo.BaseName(), "Memo");
    TqbxBarCodeView barcode;
    EXPECT_NE(barcode.StyleFlags() & sfFullAttributes, 0) << "barcodes keep their full attribute text";
    EXPECT_EQ(barcode.Text, "12345678");
    EXPECT_EQ(barcode.BarType, bcCode39);
    EXPECT_EQ(barcode.BaseName(), "BarCode");
    TqbxPictureView picture;
    EXPECT_EQ(picture.Color, clWhite);
    TqbxDialogPage dialog;
    // The dialog colour is compared as a raw signed integer, not as a named colour constant.
    EXPECT_EQ(dialog.Color(), -16777201);
    EXPECT_EQ(dialog.Font().Name(), "Tahoma");
    EXPECT_TRUE(dialog.IsDialogPage());
}

// GetDescription returns the text looked up for a resource key, so equality with the key shows
// that the lookup fell back to the key itself.
TEST(ViewClasses, DesignerDescriptionsAreResourceKeys)
{
    // The resource table has no texts for these keys, so each shows as its key.
    TqbxMemoView memo;
    TqbxSysMemoView sysMemo;
    TqbxLineView line;
    TqbxShapeView shape;
    TqbxPictureView picture;
    TqbxDMPMemoView dmpMemo;
    TqbxDMPLineView dmpLine;
    TqbxDMPCommand command;
    // Each view is stored through its TqbxComponent base pointer, so the call at the loop goes
    // through the base interface. The objects live on the stack for the whole loop.
    const std::pair<const TqbxComponent*, const char*> cases[] = { { &memo, "obText" }, { &sysMemo, "obSysText" },
        { &line, "obLine" }, { &shape, "obShape" }, { &picture, "obPicture" }, { &dmpMemo, "obDMPText" },
        { &dmpLine, "obDMPLine" }, { &command, "obDMPCmd" } };
    for (const auto& [object, key] : cases)
        EXPECT_EQ(object->GetDescription(), key);
}

TEST(ViewClasses, MemoStylesApplyByName)
{
    TqbxReport report;
    // Styles.Add returns a base item that is cast to TqbxStyleItem. The style must be named and
    // filled in before any memo refers to it.
    auto* style = static_cast<TqbxStyleItem*>(report.Styles.Add());
    style->SetName("Heading");
    style->SetColor(clYellow);
    style->Font().SetSize(16);
    style->Frame().Typ = 15;
    auto* memo = new TqbxMemoView(&report);
    // The style was created as "Heading", so applying it by "HEADING" shows that the name lookup
    // ignores case.
    memo->SetStyle("HEADING");
    EXPECT_EQ(memo->Color, clYellow);
    EXPECT_EQ(memo->Font().Size(), 16);
    // Setting the font from a style clears ParentFont, so the memo keeps size 16 instead of taking
    // its parent's font.
    EXPECT_FALSE(memo->ParentFont());
    EXPECT_EQ(memo->Frame.Typ, 15);
}

TEST(ViewClasses, EveryCoreClassIsRegistered)
{
    // Find only sees classes added here, so registration has to come before the lookups.
    RegisterStandardClasses();
    for (const char* name : { "TqbxChild", "TqbxColumnFooter", "TqbxColumnHeader", "TqbxCustomMemoView",
             "TqbxMasterData", "TqbxDetailData", "TqbxSubdetailData", "TqbxDataBand4", "TqbxDataBand5", "TqbxDataBand6",
             "TqbxDialogPage", "TqbxFooter", "TqbxFrame", "TqbxGroupFooter", "TqbxGroupHeader", "TqbxHeader",
             "TqbxHighlight", "TqbxLineView", "TqbxMemoView", "TqbxOverlay", "TqbxPageFooter", "TqbxPageHeader",
             "TqbxPictureView", "TqbxReport", "TqbxReportPage", "TqbxReportSummary", "TqbxReportTitle", "TqbxShapeView",
             "TqbxSubreport", "TqbxSysMemoView", "TqbxStyleItem", "TqbxNullBand", "TqbxCustomLineView", "TqbxDataPage",
             "TqbxDMPPage", "TqbxDMPMemoView", "TqbxDMPLineView", "TqbxDMPCommand", "TqbxBarCodeView" })
        EXPECT_NE(ClassRegistry::Instance().Find(name), nullptr) << name;
    // Find is dereferenced directly, which relies on the check above having found the class. The
    // image index is looked up in the object registry, separately from the class registry.
    EXPECT_EQ(ObjectRegistry::Instance().ImageIndexOf(*ClassRegistry::Instance().Find("TqbxDMPCommand")), 21);
}

} // namespace
} // namespace qbx
