// The preview window and the dialogs on the offscreen platform, with screenshots for a person to look at.
#include "preview/TqbxPreviewForm.h"

#include "OutputFolder.h"
#include "PreviewFixture.h"
#include "RunProgram.h"
#include "base/Rounding.h"
#include "engine/TqbxExportFilters.h"
#include "export/PageExportFilter.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "preview/TqbxPageSettingsForm.h"
#include "preview/TqbxPasswordForm.h"
#include "preview/TqbxProgress.h"
#include "preview/TqbxSearchDialog.h"
#include "report/TqbxPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace qbx {
namespace {

// Builds the path of a PNG named `name` in the preview output folder, where the screenshots are
// left for a person to look at after the run.
std::string Shot(const std::string& name)
{
    return test::OutputFolder("preview") + "/" + name + ".png";
}

// Asks relative to the widget's own window rather than calling isVisible, so a toolbar button the
// options hide counts as not shown, and one they keep counts as shown, whether or not the window
// itself is on screen.
bool Shown(QWidget* widget)
{
    return widget->isVisibleTo(widget->window());
}

// Each test starts from the links template prepared over the people data. Open builds a window
// over that same `report`, so report options changed between two Open calls shape the second
// window.
class PreviewFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::PreparePeopleReport(report, "links.qb3");
        // Keeps the window unmaximized so the 900 x 760 size set in Open holds for the layout
        // checks and the screenshots.
        report.PreviewOptions.Maximized = false;
    }

    // Assigning to `form` destroys any earlier window first, so a second call gives a fresh
    // window. Init runs after the resize and before show, and processEvents lets the shown window
    // lay itself out before the caller reads its controls.
    TqbxPreviewForm& Open()
    {
        form = std::make_unique<TqbxPreviewForm>(report);
        form->resize(900, 760);
        form->Init();
        form->show();
        QApplication::processEvents();
        return *form;
    }

    TqbxReport report;
    // Declared after `report`, so on teardown the window is destroyed before the report it shows.
    std::unique_ptr<TqbxPreviewForm> form;
};

TEST_F(PreviewFormTest, ToolbarStatusAndBoxesComeFromTheTableAndTheOptions)
{
    TqbxPreviewForm& w = Open();
    EXPECT_EQ(w.windowTitle(), "Preview");
    EXPECT_EQ(w.PrintB->toolTip(), "Print");
    EXPECT_EQ(w.ZoomPlusB->toolTip(), "Zoom In");
    EXPECT_EQ(w.OutlineB->toolTip(), "Report outline");
    // Eight zoom items; the last two are the fit modes, checked next by their text.
    ASSERT_EQ(w.ZoomCB->count(), 8);
    EXPECT_EQ(w.ZoomCB->itemText(6), "Page width");
    EXPECT_EQ(w.ZoomCB->itemText(7), "Whole page");
    EXPECT_EQ(w.StatusPanels[0]->text(), "Page 1 of 3");
    EXPECT_EQ(w.PageE->text(), "1");
    EXPECT_EQ(w.CancelB->text(), "Close");
    EXPECT_EQ(w.ZoomCB->currentText(), "100%");
    EXPECT_TRUE(w.PrintB->isEnabled());
    EXPECT_EQ(Shown(w.PdfB), !ExportFilters().empty()) << "PdfB shows when a PDF filter is registered";

    // Zoom box: a typed percentage with blanks and a comma, then the whole-page item.
    w.ZoomCB->setEditText(" 62,5 % ");
    QTest::keyClick(w.ZoomCB->lineEdit(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(static_cast<double>(w.Preview->Zoom()), 0.625);
    // Calls the box's handler directly with item 7, which switches to whole-page mode. The box
    // then shows the computed zoom as a whole percentage: a zoom of 0.6 reads "60%".
    w.ApplyZoomText(7, w.ZoomCB->itemText(7));
    EXPECT_EQ(w.Preview->ZoomMode(), zmWholePage);
    QApplication::processEvents();
    EXPECT_EQ(w.ZoomCB->currentText(), QString::number(RoundToInt(w.Preview->Zoom() * 100)) + "%");

    w.PageE->setText("3");
    QTest::keyClick(w.PageE, Qt::Key_Return);
    EXPECT_EQ(w.Preview->PageNo(), 3);
    EXPECT_EQ(w.StatusPanels[0]->text(), "Page 3 of 3");
    // Page 3 is the last, so Next leaves the page number at 3.
    w.NextB->click();
    EXPECT_EQ(w.Preview->PageNo(), 3);
    w.FirstB->click();
    EXPECT_EQ(w.Preview->PageNo(), 1);

    // A second window with only the print and navigator buttons, where pbNoClose hides Close; the
    // report's name replaces "Preview" as the title.
    report.PreviewOptions.Buttons = pbPrint | pbNavigator | pbNoClose;
    report.ReportOptions.Name = "People";
    // Open destroys the first window, so `w` refers to freed memory from here on and the checks go
    // through `form`.
    Open();
    EXPECT_EQ(form->windowTitle(), "People");
    EXPECT_TRUE(Shown(form->PrintB));
    EXPECT_TRUE(Shown(form->FirstB));
    EXPECT_FALSE(Shown(form->FindB));
    EXPECT_FALSE(Shown(form->ZoomCB));
    EXPECT_FALSE(Shown(form->OutlineB));
    EXPECT_FALSE(Shown(form->CancelB));
    EXPECT_FALSE(Shown(form->ExportB));
}

// The page export filters are registered before Open so the window can build its export menu and
// PDF button from them.
TEST_F(PreviewFormTest, ExportSaveAndLoadThroughTheWindow)
{
    RegisterPageExportFilters();
    TqbxPreviewForm& w = Open();
    EXPECT_TRUE(Shown(w.ExportB));
    EXPECT_TRUE(Shown(w.PdfB)) << "a PDF filter is registered";
    EXPECT_FALSE(Shown(w.EmailB));
    ASSERT_NE(w.ExportB->menu(), nullptr);
    QStringList names;
    for (QAction* action : w.ExportB->menu()->actions())
        names << action->text();
    EXPECT_EQ(names, (QStringList { "PDF file", "PNG images", "SVG pictures" }));

    std::string pdf = test::OutputFolder("preview") + "/from-window.pdf";
    // Removes a file left by an earlier run so the page count below comes from this export.
    std::remove(pdf.c_str());
    w.Preview->Export(ExportFilters()[0], pdf);
    // pdfinfo prints a "Pages:" line; three pages match the prepared report.
    EXPECT_NE(test::ProgramOutput("pdfinfo " + pdf).find("Pages:           3"), std::string::npos);

    std::string saved = test::OutputFolder("preview") + "/from-window.qp3";
    w.Preview->SaveToFile(saved);
    EXPECT_FALSE(w.Preview->Locked()) << "unlocked after saving";
    // Clear empties the store and the status panel follows. Loading the saved file then restores
    // three pages, page 1 as current, and one outline entry per person.
    w.Preview->Clear();
    EXPECT_EQ(w.Preview->PageCount(), 0);
    EXPECT_EQ(w.StatusPanels[0]->text(), "Page 0 of 0");
    w.Preview->LoadFromFile(saved);
    EXPECT_EQ(w.Preview->PageCount(), 3);
    EXPECT_EQ(w.Preview->PageNo(), 1);
    EXPECT_EQ(w.Preview->OutlineTree().topLevelItemCount(), 3);
}

TEST_F(PreviewFormTest, ClosingIsRefusedWhileARunGoesOnAndCancelStopsIt)
{
    TqbxPreviewForm& w = Open();
    // RunStart puts the preview into its running state by hand, with no engine run behind it.
    w.Preview->RunStart();
    EXPECT_TRUE(w.Preview->Running());
    EXPECT_FALSE(w.PrintB->isEnabled()) << "commands wait for the run";
    // close() answers false because closing is refused while running.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    // Cleared first so the next check shows that Cancel set the flag.
    report.Terminated = false;
    w.CancelB->click();
    EXPECT_TRUE(report.Terminated);
    // After RunStop the Cancel button takes back its Close label, and closing succeeds and calls
    // OnClosePreview.
    w.Preview->RunStop();
    EXPECT_EQ(w.CancelB->text(), "Close");
    bool told = false;
    report.OnClosePreview = [&](TqbxReport&) { told = true; };
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(told);
}

TEST_F(PreviewFormTest, AWindowOutlivesItsReport)
{
    auto gone = std::make_unique<TqbxReport>();
    test::PreparePeopleReport(*gone, "links.qb3");
    gone->PreviewOptions.Maximized = false;
    TqbxPreviewForm window(*gone);
    window.Init();
    window.show();
    ASSERT_EQ(window.Preview->PageCount(), 3);
    // Destroying the report leaves the preview with no report and no pages. The calls after it
    // check that updating, navigating and the thumbnail button still run on that empty preview.
    gone.reset();
    EXPECT_EQ(window.Preview->Report(), nullptr);
    EXPECT_EQ(window.Preview->PageCount(), 0);
    window.UpdateControls();
    window.Preview->Next();
    window.ThumbB->click();
    QApplication::processEvents();
    EXPECT_TRUE(window.close());
}

TEST_F(PreviewFormTest, ShowingAReportOpensTheWindowOrSaysWhyItCannot)
{
    RegisterPreviewWindow();
    // A modal preview on a real display would block the test waiting for input.
    if (CanShowModalWindows())
        GTEST_SKIP() << "a modal preview on a display would wait for a user";
    // Silent mode records the failure in Errors instead of throwing as simReThrow from SetUp
    // would, so the message can be read below.
    report.EngineOptions.NewSilentMode = simSilent;
    report.ShowPreparedReport(); // modal, on a platform without a display
    EXPECT_NE(report.Errors.Text().find("cannot be shown without a display"), std::string::npos)
        << report.Errors.Text();
    EXPECT_EQ(report.Preview(), nullptr);

    // A non-modal preview opens without a display. report.Preview() returns the shown control
    // until its window closes, then null again.
    report.PreviewOptions.Modal = false;
    report.ShowPreparedReport();
    auto* shown = dynamic_cast<TqbxPreview*>(report.Preview());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->window()->isVisible());
    EXPECT_EQ(shown->PageCount(), 3);
    shown->window()->close();
    QApplication::processEvents();
    EXPECT_EQ(report.Preview(), nullptr);
}

TEST_F(PreviewFormTest, PageSettingsApplyToTheCurrentPage)
{
    TqbxPreviewForm& w = Open();
    // Page 0's size before the dialog, compared below with the turned size.
    TPoint before = report.PreviewPages().GetPageSize(0);
    test::AnswerNextDialog([](QDialog& dialog) {
        auto& settings = static_cast<TqbxPageSettingsForm&>(dialog);
        EXPECT_EQ(settings.WidthE->text(), "21") << "centimetres, whole numbers without decimals";
        EXPECT_EQ(settings.HeightE->text(), "29.70");
        EXPECT_EQ(settings.PaperCB->currentData().toInt(), 9);
        settings.grab().save(QString::fromStdString(Shot("page-settings")));
        settings.LandscapeRB->setChecked(true);
        EXPECT_EQ(settings.WidthE->text(), "29.70") << "the paper turned";
        // A margin typed in centimetres with a comma; it is read back below as LeftMargin 25.
        settings.MarginE[0]->setText("2,5");
        return true;
    });
    w.PageSettingsB->click();
    TPoint after = report.PreviewPages().GetPageSize(0);
    // Landscape swaps page 0's width and height, while page 1 keeps its size.
    EXPECT_EQ(after.X, before.Y);
    EXPECT_EQ(after.Y, before.X);
    EXPECT_EQ(report.PreviewPages().GetPage(0)->LeftMargin, 25);
    EXPECT_EQ(report.PreviewPages().GetPageSize(1).X, before.X) << "only the current page";
}

TEST_F(PreviewFormTest, ScreenshotsOfTheWindow)
{
    TqbxPreviewForm& w = Open();
    w.Preview->SetZoomMode(zmWholePage);
    // The outline is shown first. Turning the thumbnail strip on then hides the tree and unchecks
    // its button.
    w.OutlineB->click();
    EXPECT_TRUE(w.Preview->OutlineVisible());
    QApplication::processEvents();
    ASSERT_TRUE(w.grab().save(QString::fromStdString(Shot("whole-page-outline"))));
    w.ThumbB->click();
    EXPECT_TRUE(w.Preview->ThumbnailVisible());
    EXPECT_FALSE(w.OutlineB->isChecked()) << "the outline button shows the tree's state";
    QApplication::processEvents();
    ASSERT_TRUE(w.grab().save(QString::fromStdString(Shot("whole-page-thumbnails"))));

    // At zoom 1.5 the search dialog is answered with "Bob" from the top, and a screenshot is taken
    // with the hit drawn.
    w.Preview->SetZoom(1.5L);
    test::AnswerNextDialog([](QDialog& dialog) {
        static_cast<TqbxSearchDialog&>(dialog).TextE->setText("Bob");
        static_cast<TqbxSearchDialog&>(dialog).TopCB->setChecked(true);
        return true;
    });
    w.FindB->click();
    ASSERT_TRUE(SearchState().Found);
    QApplication::processEvents();
    QImage shot = w.grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(Shot("search-hit"))));
    // The hit is inverted: its white paper turned black somewhere inside the match's rectangle.
    TqbxPreviewWorkspace& main = w.Preview->Workspace();
    // Scales the match rectangle's bottom-right corner by the zoom, shifts it by the page's place
    // and the scroll, maps it into window coordinates, then steps one pixel back so the sample
    // lies inside the match. For example, r.Right 200 at zoom 1.5 lands 300 pixels into the page
    // and is sampled at 299.
    TRect page = main.PageRect(main.LastSearchedPage);
    const TRect& r = SearchState().Rect;
    QPoint inside = main.viewport()->mapTo(&w,
        QPoint(page.Left - main.HorzPosition() + RoundToInt(r.Right * main.Zoom) - 1,
            page.Top - main.VertPosition() + RoundToInt(r.Bottom * main.Zoom) - 1));
    EXPECT_EQ(shot.pixelColor(inside), QColor(Qt::black));
}

TEST(PreviewDialogs, ProgressAndPassword)
{
    QWidget owner;
    owner.show();
    // The owner is made the active window so the progress window has a window to disable while it
    // shows.
    QApplication::setActiveWindow(&owner);
    {
        TqbxProgress progress("Preview");
        EXPECT_FALSE(owner.isEnabled()) << "the active window waits while the progress window shows";
        // The message sits at y 15 here. After a Start with a zero maximum and both flags false,
        // it moves to y 35 and the bar hides.
        progress.Start(10, "Preparing page 1", true, true);
        EXPECT_EQ(progress.MessageL->y(), 15);
        EXPECT_EQ(progress.Bar->maximum(), 10);
        progress.Start(0, "Saving", false, false);
        EXPECT_EQ(progress.MessageL->y(), 35);
        EXPECT_FALSE(progress.Bar->isVisible());
        progress.Start(0, "Saving", false, true);
        // Cancel marks the progress as cancelled and closes it, which enables the owner again.
        progress.CancelB->click();
        EXPECT_TRUE(progress.Cancelled());
        EXPECT_TRUE(owner.isEnabled()) << "closing gives the window back";
    }
    // The password form sets its title and masks what is typed.
    TqbxPasswordForm password("Password", "Enter the password:");
    EXPECT_EQ(password.windowTitle(), "Password");
    EXPECT_EQ(password.PasswordE->echoMode(), QLineEdit::Password);
}

} // namespace
} // namespace qbx
