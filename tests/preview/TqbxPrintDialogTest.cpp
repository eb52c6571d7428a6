// The print dialog on the offscreen platform: its choices reach the print job on the recording printers.
#include "preview/TqbxPrintDialog.h"

#include "PreviewFixture.h"
#include "engine/TqbxPrinters.h"
#include "platform/fake/RecordingPrinters.h"
#include "preview/TqbxPreviewForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace qbx {
namespace {

class PrintDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TqbxPrinters::UsePrinterSystem(&printers);
        test::PreparePeopleReport(report, "links.qb3");
        SetPrintDialog([](TqbxReport& r, int& duplex) { return TqbxPrintDialog::Execute(r, duplex); });
    }
    void TearDown() override
    {
        SetPrintDialog(nullptr);
        TqbxPrinters::UsePrinterSystem(nullptr);
    }

    int Count(const std::string& entry) const
    {
        return static_cast<int>(std::count(printers.Log.begin(), printers.Log.end(), entry));
    }

    fake::RecordingPrinters printers;
    TqbxReport report;
};

// Prints pages 2 to 3 as two uncollated copies on the first printer, with the second duplex
// choice, and checks that each choice reaches the recording printers' log. It then cancels a
// second dialog, which must leave the log empty and put the earlier printer back.
TEST_F(PrintDialogTest, RangeCopiesCollationAndPrinterReachTheJob)
{
    std::vector<int> copyNumbers;
    // One entry is recorded per page the engine renders. Two entries of 1 show that the engine
    // rendered each page once and left the second copy to the driver.
    report.OnPrintPage = [&](TqbxReportPage&, int copyNo) { copyNumbers.push_back(copyNo); };
    test::AnswerNextDialog([](QDialog& dialog) {
        auto& print = static_cast<TqbxPrintDialog&>(dialog);
        EXPECT_EQ(print.PrinterCB->currentText(), "Lab") << "the default printer is current";
        EXPECT_TRUE(print.AllRB->isChecked());
        EXPECT_FALSE(print.SheetCB->isEnabled()) << "the default mode prints each page on its own paper";
        print.PrinterCB->setCurrentIndex(0);
        // In Qt, setCurrentIndex does not emit activated. The signal is emitted by hand so that
        // the dialog's own handler runs, as it would for a user's choice, and updates the location
        // label.
        emit print.PrinterCB->activated(0);
        EXPECT_EQ(print.WhereL->text(), "Room 6");
        // A widget only gets focus events while its window is active. The dialog is made active
        // first, so that focusing the range box can select the Pages: button.
        QApplication::setActiveWindow(&print);
        print.PageNumbersE->setFocus();
        EXPECT_TRUE(print.PageNumbersRB->isChecked()) << "entering the range box chooses Pages:";
        QTest::keyClicks(print.PageNumbersE, "2-3");
        print.CopiesE->setValue(2);
        print.CollateCB->setChecked(false);
        // Duplex index 1 shows up as "duplex 2" in the Setup entry below. Copies 2 is passed on
        // unchanged.
        print.DuplexCB->setCurrentIndex(1);
        return true;
    });
    ASSERT_TRUE(report.PreviewPages().Print());
    // The Setup entry is logged before BeginDoc, so the choices are already fixed when the
    // document starts.
    EXPECT_EQ(printers.Log.front(), "Setup 9 portrait bin 7 duplex 2 copies 2");
    EXPECT_EQ(Count("BeginDoc Office"), 1) << "the chosen printer prints";
    EXPECT_EQ(Count("BeginPage"), 2) << "pages 2 and 3, the copies made by the driver";
    EXPECT_EQ(copyNumbers, (std::vector<int> { 1, 1 }));
    EXPECT_EQ(report.PrintOptions.Copies, 1) << "the choices were for this print";
    // The printer choice from a dialog that returned true stays current after the print. The
    // copies choice does not stay; the line above checks that the report's own Copies is back to
    // 1.
    EXPECT_EQ(TqbxPrinters::Instance().Current().Name, "Office") << "the printer choice stays";

    printers.Log.clear();
    test::AnswerNextDialog([](QDialog& dialog) {
        auto& print = static_cast<TqbxPrintDialog&>(dialog);
        print.PrinterCB->setCurrentIndex(1);
        emit print.PrinterCB->activated(1);
        print.PrintModeCB->setCurrentIndex(pmScale);
        // Emitted by hand for the same reason as the printer box, so that the mode handler enables
        // the sheet box and picks its first paper.
        emit print.PrintModeCB->activated(pmScale);
        EXPECT_TRUE(print.SheetCB->isEnabled());
        EXPECT_EQ(print.SheetCB->currentData().toInt(), 9) << "a scaling mode starts on A4";
        // Returning false cancels the dialog. Print then returns false, nothing reaches the
        // printers, and the printer switch made in this dialog is undone.
        return false;
    });
    EXPECT_FALSE(report.PreviewPages().Print());
    EXPECT_TRUE(printers.Log.empty());
    EXPECT_EQ(TqbxPrinters::Instance().Current().Name, "Office") << "cancelling gives the printer back";
}

TEST_F(PrintDialogTest, ThePreviewsPrintButtonPrintsTheCurrentPage)
{
    TqbxPreviewForm window(report);
    window.Init();
    window.show();
    // Page 3 becomes the current page, so the Current page button prints only that page.
    window.Preview->SetPageNo(3);
    test::AnswerNextDialog([](QDialog& dialog) {
        static_cast<TqbxPrintDialog&>(dialog).CurPageRB->setChecked(true);
        return true;
    });
    window.PrintB->click();
    EXPECT_EQ(Count("BeginPage"), 1);
    // Page 3 is the landscape A5 page (its template gives the size in millimetres, a custom paper).
    EXPECT_EQ(printers.Log.front(), "Setup 256 landscape bin 7 duplex 1 copies 1");
    EXPECT_EQ(TqbxPrinters::Instance().Current().PaperWidth, 210);
    EXPECT_FALSE(window.Preview->Locked()) << "the preview unlocks after printing";
}

} // namespace
} // namespace qbx
