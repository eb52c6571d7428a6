// The host window opens headless with the geometry, colours and button of its form.
#include "host/TForm1.h"

#include "base/Colors.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/Ui.h"
#include "preview/TqbxPreviewForm.h"
#include "report/ClassRegistry.h"

#include <filesystem>

#include <QApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Shows the form, then checks its title, geometry, window colour, font size and its focused
// button.
TEST(TForm1, HasTheFormsGeometryAndButton)
{
    TForm1 form;
    form.show();
    // Lets the show events run before visibility and geometry are read.
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Form1");
    EXPECT_EQ(form.geometry(), QRect(207, 131, 609, 325));
    QColor face = form.palette().color(QPalette::Window);
    // Both sides are reduced to red, green and blue, so only those components are compared.
    EXPECT_EQ(RGBColor(face.red(), face.green(), face.blue()), ColorToRGB(clBtnFace));
    EXPECT_EQ(form.font().pixelSize(), 11);

    QPushButton* button = form.findChild<QPushButton*>("Button1");
    // ASSERT stops the test if no child is named Button1 or the accessor returns another widget,
    // so no wrong pointer is used below.
    ASSERT_EQ(button, form.Button1());
    EXPECT_EQ(button->text(), "Button1");
    EXPECT_EQ(button->geometry(), QRect(320, 88, 75, 25));
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(form.focusWidget(), button);
}

TEST(TForm1, ReportStartsWithTheDesignTimeTemplate)
{
    TForm1 form;
    TqbxReport& report = form.qbxReport1();
    // Asserted so Pages(1) is never asked for on a report with fewer pages.
    ASSERT_EQ(report.PagesCount(), 2);
    EXPECT_EQ(report.Pages(0)->Name(), "Data");
    EXPECT_EQ(report.Pages(1)->Name(), "Page1");
    EXPECT_EQ(report.Pages(1)->Width(), 378); // 100 mm
    ASSERT_NE(report.FindObject("BarCode1"), nullptr);
    EXPECT_EQ(report.FindObject("BarCode1")->Parent(), report.Pages(1));
    EXPECT_EQ(report.ReportOptions.CreateDate, 39880.6655121528);
    EXPECT_EQ(report.PrintOptions.Printer, "Default");
}

TEST(TForm1, ButtonEndsInThePreviewWindowShowingThePages)
{
    RegisterStandardClasses();
    RegisterPreviewWindow();
    std::filesystem::path before = std::filesystem::current_path();
    // Relative to the test data folder; the old directory is restored before any assertion,
    // because a failing ASSERT returns at once and would leave the process in the examples folder.
    std::filesystem::current_path(QBX_TEST_DATA "/../../examples");
    TForm1 form;
    form.qbxReport1().PreviewOptions.Modal = false; // a modal window would wait for a user
    form.Button1()->click();
    TqbxPreviewForm* window = nullptr;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        // Each pass looks at all top-level widgets and keeps the last preview form found.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = dynamic_cast<TqbxPreviewForm*>(widget))
                window = found;
        // Leaves early only once the window has pages, its preview has stopped and the prepare
        // timer is off; otherwise the 20 seconds run out and the checks below report what is
        // missing.
        if (window && window->Preview->PageCount() > 0 && !window->Preview->Running()
            && !form.qbxReport1().PrepareTimer().Enabled())
            break;
    }
    std::filesystem::current_path(before);
    ASSERT_NE(window, nullptr) << "the button opened no preview window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Preview->PageCount(), form.qbxReport1().PreviewPages().PageCount());
    EXPECT_GT(window->Preview->PageCount(), 0);
    EXPECT_EQ(window->Preview->PageNo(), 1);
    window->close(); // frees itself
    // Lets the close be handled before the report's Preview is checked.
    QApplication::processEvents();
    EXPECT_EQ(form.qbxReport1().Preview(), nullptr) << "the closed window's control unbound itself";
}

} // namespace
} // namespace qbx
