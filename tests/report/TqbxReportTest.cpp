// The report root: defaults, Clear, error delivery, progress and the lifecycle steps not built yet.
#include "report/TqbxReport.h"

#include "base/Exceptions.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

namespace qbx {
namespace {

// The platform is declared before the report, so it is built first and destroyed last. The
// scripted UI records the messages, progress windows and timers that the report asks for.
class TqbxReportTest : public testing::Test
{
protected:
    fake::FakePlatform platform;
    fake::ScriptedUi& ui = platform.TestUi;
    TqbxReport report;
};

TEST_F(TqbxReportTest, DefaultsOfTheRoot)
{
    EXPECT_EQ(report.Version(), "4.3");
    EXPECT_EQ(report.ScriptLanguage(), "VeradaZurezi");
    // The default script is a UTF-16 string with CRLF line ends.
    EXPECT_EQ(report.ScriptText().Text(), u"begin\r\n\r\nend.\r\n");
    EXPECT_TRUE(report.ShowProgress());
    EXPECT_TRUE(report.StoreInDFM());
    EXPECT_EQ(report.IniFile(), "\\Software\\Lantorra");
    // There are nine system variables, and the fourth one is "Page#".
    EXPECT_EQ(report.SystemVariables().size(), 9u);
    EXPECT_EQ(report.SystemVariables()[3], "Page#");
    EXPECT_EQ(report.PrintOptions.Printer, "Default");
    EXPECT_EQ(report.PreviewOptions.Buttons, 4095);
    EXPECT_EQ(report.GetDescription(), "obReport");
}

TEST_F(TqbxReportTest, ClearResetsExactlyItsOptions)
{
    report.EngineOptions.ConvertNulls = false;
    report.EngineOptions.DoublePass = true;
    report.EngineOptions.MaxMemSize = 99;
    report.PreviewOptions.OutlineWidth = 300;
    report.PreviewOptions.OutlineVisible = true;
    report.PreviewOptions.Modal = false;
    report.PreviewOptions.Zoom = 2;
    report.PrintOptions.Copies = 5;
    report.PrintOptions.Printer = "Office";
    report.ReportOptions.Author = "Ann";
    report.ReportOptions.Password = "abc";
    report.SetIniFile("custom.ini");
    report.SetShowProgress(false);
    report.SetScriptLanguage("JScript");
    report.SetDataSetName("Orders");
    report.SetDotMatrixReport(true);
    report.SetOnStartReport("Start");
    // After Clear, some options return to their defaults, while MaxMemSize, Zoom, Modal, IniFile
    // and ShowProgress keep their set values.
    report.Clear();

    EXPECT_TRUE(report.EngineOptions.ConvertNulls);
    EXPECT_FALSE(report.EngineOptions.DoublePass);
    EXPECT_EQ(report.EngineOptions.MaxMemSize, 99) << "other engine options are kept";
    EXPECT_EQ(report.PreviewOptions.OutlineWidth, 120);
    EXPECT_FALSE(report.PreviewOptions.OutlineVisible);
    EXPECT_FALSE(report.PreviewOptions.Modal) << "Modal is kept";
    EXPECT_EQ(report.PreviewOptions.Zoom, 2);
    EXPECT_EQ(report.PrintOptions.Copies, 1) << "print options all return to their defaults";
    EXPECT_EQ(report.PrintOptions.Printer, "Default");
    EXPECT_EQ(report.ReportOptions.Author, "");
    EXPECT_EQ(report.ReportOptions.Password, "");
    EXPECT_EQ(report.IniFile(), "custom.ini") << "IniFile is not a template setting";
    EXPECT_FALSE(report.ShowProgress());
    // The script language returns to its default, while ShowProgress keeps false.
    EXPECT_EQ(report.ScriptLanguage(), "VeradaZurezi");
    EXPECT_EQ(report.DataSetName(), "");
    EXPECT_FALSE(report.DotMatrixReport());
    EXPECT_EQ(report.OnStartReport(), "");
}

TEST_F(TqbxReportTest, ErrorsStaySortedWithoutDuplicates)
{
    report.Errors.Add("b: second");
    report.Errors.Add("a: first");
    // The repeated text is dropped, and the items stay sorted whatever order they were added in.
    report.Errors.Add("b: second");
    EXPECT_EQ(report.Errors.Items(), (std::vector<std::string> { "a: first", "b: second" }));
    // Text ends every item, the last one included, with CRLF.
    EXPECT_EQ(report.Errors.Text(), "a: first\r\nb: second\r\n");
}

TEST_F(TqbxReportTest, ErrorsAreDeliveredAsTheSilentModeSays)
{
    report.Errors.Add("Dataset \"X\" does not exist");
    // The delivered text is a fixed header line followed by the items' Text.
    const std::string text = "The following error(s) have occured:\r\nDataset \"X\" does not exist\r\n";

    // In the default silent mode, the errors are shown in one error message box.
    report.ShowErrors();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, text);
    EXPECT_EQ(ui.Messages[0].Caption, "Error");
    EXPECT_EQ(ui.Messages[0].Type, mtError);

    report.EngineOptions.NewSilentMode = simSilent;
    // In silent mode nothing is shown, and the message count stays 1.
    report.ShowErrors();
    EXPECT_EQ(ui.Messages.size(), 1u);

    // In rethrow mode the same text is thrown as an Exception, and no message box is shown.
    report.EngineOptions.NewSilentMode = simReThrow;
    try {
        report.ShowErrors();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), text);
    }
    EXPECT_EQ(ui.Messages.size(), 1u);
}

TEST_F(TqbxReportTest, ProgressForwardsTheLocalizedTexts)
{
    std::vector<int> values;
    // The handler gets every progress value, with or without a window, so the first call below
    // also adds its 1.
    report.OnProgress = [&](TqbxReport&, TqbxProgressType, int v) { values.push_back(v); };

    // Without old-style progress, a run opens no progress window.
    report.ProgressStart(ptRunning); // a run shows no progress window unless old-style
    report.Progress(ptRunning, 1);
    EXPECT_EQ(ui.ProgressWindowsOpened, 0);
    report.ProgressStop(ptRunning);

    report.SetOldStyleProgress(true);
    report.ProgressStart(ptRunning);
    // FinalPass false gives the first-pass text, and true gives the preparing text, for the same
    // progress type.
    report.FinalPass = false;
    report.Progress(ptRunning, 1);
    report.FinalPass = true;
    report.Progress(ptRunning, 2);
    report.ProgressStop(ptRunning);
    report.ProgressStart(ptPrinting);
    report.Progress(ptPrinting, 3);
    // Exporting progress reuses the printing window, so only one window is open.
    report.Progress(ptExporting, 4);
    EXPECT_EQ(ui.ProgressWindowsOpen, 1);
    report.ProgressStop(ptPrinting);

    EXPECT_EQ(ui.ProgressMessages,
        (std::vector<std::string> { "First pass: page 1", "Preparing page 2", "Printing page 3", "Exporting page 4" }));
    EXPECT_EQ(values, (std::vector<int> { 1, 1, 2, 3, 4 }));
    EXPECT_EQ(ui.ProgressWindowsOpen, 0);
    // The count is at least 8 because the report has the UI process messages while progress runs.
    EXPECT_GE(ui.ProcessMessagesCalls, 8);

    report.ProgressStart(ptPrinting);
    // With the cancel flag set, the next Progress call marks the report as terminated.
    ui.CancelProgress = true;
    report.Progress(ptPrinting, 1);
    EXPECT_TRUE(report.Terminated) << "the cancel button stops the run";
}

TEST_F(TqbxReportTest, LoadingAMissingFileLeavesAnEmptyReport)
{
    // By default a missing file gives false and no message. With the second argument true, it
    // throws EFileError.
    EXPECT_FALSE(report.LoadFromFile("/nonexistent/1.qb3"));
    EXPECT_TRUE(report.Objects().empty());
    EXPECT_TRUE(ui.Messages.empty()) << "a missing template is no error";
    EXPECT_THROW(report.LoadFromFile("/nonexistent/1.qb3", true), EFileError);

    EXPECT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    EXPECT_TRUE(ui.Messages.empty()) << "an empty report prepares, without pages";
    // The script's main block runs before the pages are made; a script that does not compile stops the run.
    report.SetScriptTextValue("begin\r\n  ShowMessage('x');\r\nend.");
    EXPECT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "x");
    report.SetScriptTextValue("begin\r\n  ShowMessage('x')\r\n  x := ;\r\nend.");
    EXPECT_FALSE(report.PrepareReport(true));
    ASSERT_EQ(ui.Messages.size(), 2u);
    EXPECT_NE(ui.Messages[1].Text.find("Script error at 3:3: ';' expected"), std::string::npos) << ui.Messages[1].Text;
}

// The preview counts Init and RunStart calls and records progress indexes. Its other overrides do
// nothing.
struct FakePreview : TqbxCustomPreview
{
    int Inits = 0, Starts = 0;
    std::vector<int> Values;
    void Init(TqbxReport&) override { ++Inits; }
    void Lock() override { }
    void Unlock() override { }
    void Rebuild() override { }
    void RunStart() override { ++Starts; }
    void RunProgress(int index) override { Values.push_back(index); }
    void RunStop() override { }
    void ProgressMessage(const std::string&) override { }
    void ReportDestroyed() override { }
};

TEST_F(TqbxReportTest, ShowReportArmsTheTimerAndPreparesWhenItFires)
{
    FakePreview preview;
    report.SetPreview(&preview);
    report.EngineOptions.NewSilentMode = simSilent;
    // ShowReport initialises the preview but does not prepare at once. It arms a 50 ms timer, and
    // firing the timers then prepares the report.
    report.ShowReport(true);
    EXPECT_EQ(preview.Inits, 1);
    EXPECT_TRUE(report.PrepareTimer().Enabled());
    EXPECT_EQ(report.PrepareTimer().Interval(), 50);
    ui.FireTimers();
    EXPECT_FALSE(report.PrepareTimer().Enabled());
    EXPECT_EQ(preview.Starts, 1) << "the tick prepared the report";
    EXPECT_TRUE(report.Errors.Empty()) << report.Errors.Text();

    report.Progress(ptRunning, 3);
    // Progress value 3 reaches the preview as index 2.
    EXPECT_EQ(preview.Values, (std::vector<int> { 2 })) << "the preview counts pages from 0";

    report.SetPreview(nullptr);
    report.ShowReport(true);
    // With no preview set, ShowReport arms no timer.
    EXPECT_FALSE(report.PrepareTimer().Enabled()) << "with nothing to show the pages in, nothing is prepared";
}

TEST_F(TqbxReportTest, DestroyedDataSetIsForgotten)
{
    TqbxReport root;
    auto* page = new TqbxComponent(&root); // a plain component stands in for the data page
    auto* dataSet = new TqbxUserDataSet(page);
    // An item in DataSets points at the data set, and so does the report's own DataSet.
    root.DataSets.Add();
    root.DataSets.Item(0)->SetDataSet(dataSet);
    root.SetDataSet(dataSet);
    // The component that owns the data set counts as the report's only page. An index past the end
    // gives nullptr.
    EXPECT_EQ(root.PagesCount(), 1);
    EXPECT_EQ(root.Pages(0), page);
    EXPECT_EQ(root.Pages(1), nullptr);
    // Deleting the data set clears the report's DataSet and removes its DataSets item.
    delete dataSet;
    EXPECT_EQ(root.DataSet(), nullptr);
    EXPECT_EQ(root.DataSets.Count(), 0) << "its item leaves the report's DataSets";
}

TEST_F(TqbxReportTest, SettingsStoreIsNamedByIniFile)
{
    report.SetIniFile("\\Software\\Lantorra");
    // The settings store's file is the one that SettingsFileFor derives from the IniFile value.
    EXPECT_EQ(report.OpenSettingsStore()->FileName(), SettingsFileFor("\\Software\\Lantorra"));
}

} // namespace
} // namespace qbx
