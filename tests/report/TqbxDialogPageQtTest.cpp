// Dialog pages on the offscreen platform with a test control class: the modal display and its result,
// the close query, the key events handed to the report script and back, the window's position, the
// caption rename rule, the hidden parent of controls, round trips through templates, and the engine's
// dialog step with and without a display.
#include "OutputFolder.h"
#include "cli/CommandLine.h"
#include "cli/RunInputs.h"
#include "engine/TqbxEngine.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "platform/qt/QtDialogWindows.h"
#include "report/ClassBuilder.h"
#include "report/ClassRegistry.h"
#include "report/TqbxDialogControl.h"
#include "report/TqbxDialogPage.h"
#include "report/TqbxReport.h"
#include "report/TqbxVariables.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// A line edit that remembers the keys it was given.
class KeyRecorder : public QLineEdit
{
public:
    // The keys of each key press that reaches the edit, in the order they came.
    std::vector<int> Keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        Keys.push_back(event->key());
        // The base class still handles the key, so the recorded key still changes the text.
        QLineEdit::keyPressEvent(event);
    }
};

// The test's own control class: a line edit whose text is its caption.
class TqbxTestEditControl : public TqbxDialogControl
{
public:
    // The KeyRecorder is wrapped in a QtDialogControl. The raw pointer is kept in edit so that
    // tests can reach the widget.
    explicit TqbxTestEditControl(TqbxComponent* parent = nullptr)
        : TqbxDialogControl(parent)
        , edit(new KeyRecorder)
    {
        SetControl(std::make_unique<QtDialogControl>(edit, true));
    }
    // The class info is built once, on the first call. It registers a factory that makes this
    // control under a parent, and a Caption string property that templates read and write through
    // Caption and SetCaption.
    static const ClassInfo& StaticClassInfo()
    {
        static const ClassInfo info = [] {
            ClassInfo c("TqbxTestEditControl", &TqbxDialogControl::StaticClassInfo(),
                [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxTestEditControl(parent); });
            ClassBuilder<TqbxTestEditControl>(c).String(
                "Caption", &TqbxTestEditControl::Caption, &TqbxTestEditControl::SetCaption);
            return c;
        }();
        return info;
    }
    const ClassInfo& GetClassInfo() const override { return StaticClassInfo(); }
    // The caption is the wrapped control's caption, which for this control is the line edit's
    // text.
    std::string Caption() const { return Control()->Caption(); }
    void SetCaption(const std::string& text) { Control()->SetCaption(text); }

    KeyRecorder* edit;
};

// The dialog page Ask wires all three script handlers and holds one test edit control. The report
// page after it gives a run one page to produce.
const char* kTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TqbxReport>
  <TqbxDialogPage Name="Ask" Caption="Question" Left="30" Top="40" Width="300" Height="200"
      OnCloseQuery="CloseQuery" OnKeyDown="KeyDown" OnKeyPress="KeyPress">
    <TqbxTestEditControl Name="Answer" Left="10" Top="10" Width="120" Height="22" Caption="Answer"/>
  </TqbxDialogPage>
  <TqbxReportPage Name="Page1" PaperSize="9" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TqbxReportTitle Name="Title" Height="30" Top="0">
      <TqbxMemoView Name="Hello" Left="0" Top="0" Width="100" Height="18" Text="Hello"/>
    </TqbxReportTitle>
  </TqbxReportPage>
</TqbxReport>
)";

// The handlers read what they do from global variables: "Refusals" close queries to refuse, "DownKey"
// and "PressKey" the key to hand back (-1 and "?" leave it), and they count their calls.
const char* kScript = "procedure CloseQuery(Sender: TObject; var CanClose: Boolean);\n"
                      "begin\n"
                      "  qbxGlobalVariables['Queries'] := qbxGlobalVariables['Queries'] + 1;\n"
                      "  CanClose := qbxGlobalVariables['Queries'] > qbxGlobalVariables['Refusals'];\n"
                      "end;\n"
                      "procedure KeyDown(Sender: TObject; var Key: Word; Shift: Integer);\n"
                      "begin\n"
                      "  qbxGlobalVariables['Downs'] := qbxGlobalVariables['Downs'] + 1;\n"
                      "  if qbxGlobalVariables['DownKey'] >= 0 then Key := qbxGlobalVariables['DownKey'];\n"
                      "end;\n"
                      "procedure KeyPress(Sender: TObject; var Key: Char);\n"
                      "begin\n"
                      "  if qbxGlobalVariables['PressKey'] <> '?' then Key := qbxGlobalVariables['PressKey'];\n"
                      "end;\n"
                      "begin\nend.";

// SetUp registers the standard classes and the test control before loading, because the template
// names TqbxTestEditControl. Globals are reset for each test, so that the script's counters start
// at 0.
class DialogPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterStandardClasses();
        ClassRegistry::Instance().Register(TqbxTestEditControl::StaticClassInfo());
        std::istringstream in(kTemplate);
        report.LoadFromStream(in);
        // An ASSERT in SetUp stops the test before its body runs with a broken report.
        ASSERT_TRUE(report.Errors.Empty()) << report.Errors.Text();
        report.SetScriptTextValue(kScript);
        report.EngineOptions.NewSilentMode = simSilent;
        TqbxVariables& globals = qbxGlobalVariables();
        globals.Clear();
        // The counters are set to 0 because the script adds 1 to them and compares them.
        for (const char* counter : { "Queries", "Refusals", "Downs" })
            globals.Set(counter, Variant(0));
        globals.Set("DownKey", Variant(-1));
        globals.Set("PressKey", Variant(std::string("?")));
        // Offscreen there is no display: the test shows the dialogs itself.
        report.Engine().DialogRunner = [](TqbxDialogPage& page) { return page.ShowModal(); };
    }
    void TearDown() override { qbxGlobalVariables().Clear(); }

    // Pointers are cast without a check, because the template always holds Ask and Answer.
    TqbxDialogPage& Page() { return static_cast<TqbxDialogPage&>(*report.FindObject("Ask")); }
    TqbxDialogForm& Window() { return dynamic_cast<TqbxDialogForm&>(*Page().Window()); }
    TqbxTestEditControl& Edit() { return static_cast<TqbxTestEditControl&>(*report.FindObject("Answer")); }

    // Runs `steps` one after the other once the dialog's window is shown (earlier pending messages of
    // the run are processed before the window opens).
    void WhileShown(std::vector<std::function<void()>> steps) { (new Stepper(Window(), std::move(steps)))->Next(); }

    // Frees itself after its last step.
    struct Stepper
    {
        Stepper(QWidget& window, std::vector<std::function<void()>> steps)
            : Window(window)
            , Steps(std::move(steps))
        {
        }
        // While the window is hidden, this retries every 5 ms. Once the window is visible, it runs
        // the first step from a zero-delay timer, removes it, and schedules the next step. Each
        // step therefore runs in its own pass of the event loop, after the effects of the step
        // before have been processed.
        void Next()
        {
            QTimer::singleShot(Window.isVisible() ? 0 : 5, [this] {
                // Visibility is checked again when the timer fires, because the window may have
                // been hidden between scheduling and firing.
                if (!Window.isVisible())
                    return Next();
                Steps.front()();
                Steps.erase(Steps.begin());
                if (Steps.empty())
                    delete this;
                else
                    Next();
            });
        }
        QWidget& Window;
        std::vector<std::function<void()>> Steps;
    };

    TqbxReport report;
};

TEST_F(DialogPageTest, TheCloseBoxCancelsTheRunWithoutPages)
{
    WhileShown({ [&] {
        EXPECT_TRUE(Window().isVisible());
        EXPECT_EQ(Window().windowTitle(), "Question");
        Window().close();
    } });
    // Closing by the close box cancels the run. No pages are made, and the script's close query
    // ran once.
    EXPECT_FALSE(report.PrepareReport(true));
    EXPECT_EQ(report.PreviewPages().PageCount(), 0);
    EXPECT_EQ(qbxGlobalVariables().Get("Queries").AsInteger(), 1) << "the close asked the script";

    // Setting an OK result closes the dialog, and the same report then prepares its one page.
    WhileShown({ [&] { Page().SetModalResult(mrOk); } });
    EXPECT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    EXPECT_EQ(report.PreviewPages().PageCount(), 1);
}

TEST_F(DialogPageTest, CloseQueryKeepsTheWindowOpen)
{
    // With Refusals 1, the first query gives Queries 1 > 1, false, and the window stays open. The
    // second gives 2 > 1, true, and the window closes, so Queries ends at 2.
    qbxGlobalVariables().Set("Refusals", Variant(1));
    bool openAfterRefusal = false;
    WhileShown(
        { [&] { Window().close(); }, [&] { openAfterRefusal = Window().isVisible(); }, [&] { Window().close(); } });
    EXPECT_FALSE(report.PrepareReport(true));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(qbxGlobalVariables().Get("Queries").AsInteger(), 2);

    // A page without OnCloseQuery closes at once.
    Page().OnCloseQuery.clear();
    // The counter is reset, so that 0 afterwards shows that no query was made.
    qbxGlobalVariables().Set("Queries", Variant(0));
    WhileShown({ [&] { Window().close(); } });
    EXPECT_FALSE(report.PrepareReport(true));
    EXPECT_EQ(qbxGlobalVariables().Get("Queries").AsInteger(), 0);
}

TEST_F(DialogPageTest, KeysGoThroughTheScriptAndBack)
{
    struct Row
    {
        const char* name;
        int downKey;
        const char* pressKey;
        QString typed;
        int receivedKey; // 0: the edit got no key at all
    };
    // A PressKey of "" or "xyz" changes only the character: the edit still records Key_A. DownKey
    // 66 hands back Key_B, while the typed text stays "a". DownKey 0 keeps the key from reaching
    // the edit at all.
    const Row rows[] = {
        { "untouched", -1, "?", "a", Qt::Key_A },
        { "an empty Key swallows the character", -1, "", "", Qt::Key_A },
        { "a long Key gives its first character", -1, "xyz", "x", Qt::Key_A },
        { "a key code handed back", 66, "?", "a", Qt::Key_B },
        { "a key code of 0 swallows the key", 0, "?", "", 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qbxGlobalVariables().Set("DownKey", Variant(row.downKey));
        qbxGlobalVariables().Set("PressKey", Variant(std::string(row.pressKey)));
        KeyRecorder* edit = nullptr;
        // The first step types the key, and the second checks the result in a later event loop
        // pass, once the key has been handled.
        WhileShown({ [&] {
                        edit = Edit().edit;
                        edit->clear();
                        edit->Keys.clear();
                        edit->setFocus();
                        QTest::keyClick(edit, Qt::Key_A);
                    },
            [&] {
                EXPECT_EQ(edit->text(), row.typed);
                EXPECT_EQ(edit->Keys, row.receivedKey ? std::vector<int> { row.receivedKey } : std::vector<int> {});
                Page().SetModalResult(mrOk);
            } });
        // Each row is a full run, ended by the OK result in its second step.
        EXPECT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    }
    // Each of the five rows sent one key through KeyDown, so the count is at least 5.
    EXPECT_GE(qbxGlobalVariables().Get("Downs").AsInteger(), 5);
}

TEST_F(DialogPageTest, OutsideARunNoProcedureIsCalled)
{
    // These values would refuse the close and swallow the key if the handlers ran. Showing the
    // page directly, outside a run, must leave both as they are.
    qbxGlobalVariables().Set("Refusals", Variant(5));
    qbxGlobalVariables().Set("PressKey", Variant(std::string("")));
    QString typed;
    WhileShown({ [&] {
                    Edit().edit->clear();
                    Edit().edit->setFocus();
                    QTest::keyClick(Edit().edit, Qt::Key_Q);
                },
        [&] {
            typed = Edit().edit->text();
            Window().close();
        } });
    // ShowModal is called directly, not through PrepareReport, so no run is active.
    EXPECT_EQ(Page().ShowModal(), mrCancel) << "the close query leaves CanClose as it is";
    EXPECT_EQ(typed, "q") << "the key press left Key as it is";
    EXPECT_EQ(qbxGlobalVariables().Get("Queries").AsInteger(), 0);
    EXPECT_EQ(qbxGlobalVariables().Get("Downs").AsInteger(), 0);
}

TEST_F(DialogPageTest, TheWindowIsCentredAndItsMovesReachThePage)
{
    EXPECT_EQ(Page().Position, poScreenCenter);
    EXPECT_EQ(Window().width(), 300) << "the page's size reached its window";
    // The available geometry is the part of the screen that windows may use. Centring is measured
    // against it.
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint shownAt;
    WhileShown(
        { [&] { shownAt = Window().pos(); }, [&] { Window().move(12, 34); }, [&] { Page().SetModalResult(mrOk); } });
    EXPECT_EQ(Page().ShowModal(), mrOk);
    // For example, on an available area 800 wide starting at x 0, the x expected here is (800 -
    // 300) / 2 = 250.
    EXPECT_EQ(shownAt, QPoint(screen.x() + (screen.width() - 300) / 2, screen.y() + (screen.height() - 200) / 2))
        << "centred whatever Left and Top say";
    // Moving the shown window writes its new position back to the page's Left and Top.
    EXPECT_EQ(Page().Left(), 12);
    EXPECT_EQ(Page().Top(), 34);
}

TEST_F(DialogPageTest, CaptionsFollowRenamesAndControlsWithoutAPageHaveTheHiddenParent)
{
    TqbxTestEditControl& edit = Edit();
    ASSERT_EQ(edit.Caption(), "Answer");
    // The caption equalled the old name, so the rename carries it along.
    edit.SetName("Reply");
    EXPECT_EQ(edit.Caption(), "Reply") << "a caption that showed the name follows it";
    edit.SetCaption("reply");
    edit.SetName("Response");
    EXPECT_EQ(edit.Caption(), "reply") << "a caption that differs, even in case, stays";
    edit.SetCaption("Response");
    // While loading is on, a rename leaves the caption alone even when the caption equals the old
    // name.
    edit.SetLoading(true);
    edit.SetName("Loaded");
    edit.SetLoading(false);
    EXPECT_EQ(edit.Caption(), "Response") << "never while a template is read";
    // A control on a dialog page is a child widget of that page's window.
    EXPECT_EQ(edit.edit->parentWidget(), &Window());
    EXPECT_EQ(edit.BaseName(), "TestEdit");

    // A control with no parent, or with a parent that is not a dialog page, is placed in the
    // hidden TParentForm. Giving it a dialog page as parent later moves it into that page's
    // window.
    TqbxTestEditControl loose;
    EXPECT_EQ(loose.edit->parentWidget(), &TParentForm());
    TqbxTestEditControl onReportPage(report.FindObject("Page1"));
    EXPECT_EQ(onReportPage.edit->parentWidget(), &TParentForm());
    onReportPage.SetParent(&Page());
    EXPECT_EQ(onReportPage.edit->parentWidget(), &Window());
    // A control whose parent is another control gets the outer control's edit as its parent
    // widget.
    TqbxTestEditControl nested(&edit);
    EXPECT_EQ(nested.edit->parentWidget(), edit.edit);
    EXPECT_EQ(Page().GetDescription(), "obDlgPage");
}

TEST_F(DialogPageTest, ATemplateWithADialogPageRoundTrips)
{
    // These values differ from the defaults, so the round trip has something to carry.
    Page().BorderStyle = bsDialog;
    Page().SetColor(clWhite);
    std::ostringstream saved;
    report.SaveToStream(saved);
    TqbxReport copy;
    copy.EngineOptions.Assign(report.EngineOptions); // the host's options, not the template's
    std::istringstream in(saved.str());
    copy.LoadFromStream(in);
    ASSERT_TRUE(copy.Errors.Empty()) << copy.Errors.Text();
    auto* page = dynamic_cast<TqbxDialogPage*>(copy.FindObject("Ask"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Caption(), "Question");
    EXPECT_EQ(page->BorderStyle, bsDialog);
    EXPECT_EQ(page->Color(), clWhite);
    EXPECT_EQ(page->Width(), 300);
    EXPECT_EQ(page->OnKeyPress, "KeyPress");
    EXPECT_EQ(dynamic_cast<TqbxDialogForm&>(*page->Window()).windowTitle(), "Question");
    ASSERT_TRUE(page->HasControls());
    std::ostringstream again;
    copy.SaveToStream(again);
    // Saving the loaded copy gives exactly the first saved text, so loading neither drops nor adds
    // anything.
    EXPECT_EQ(again.str(), saved.str());
}

TEST_F(DialogPageTest, WithoutADisplayTheRunStopsWithAClearError)
{
    if (CanShowModalWindows())
        GTEST_SKIP() << "on a display the dialog would wait for a user";
    // With no runner, the engine's own dialog step runs. Without a display it must fail with a
    // message naming the dialog.
    report.Engine().DialogRunner = nullptr;
    EXPECT_FALSE(report.PrepareReport(true));
    EXPECT_NE(report.Errors.Text().find("asks for input in its dialog Ask and cannot run without a display"),
        std::string::npos)
        << report.Errors.Text();
    // The window was never shown.
    EXPECT_FALSE(Window().isVisible());

    // The command line answers the dialogs with --var: they are not shown and the run goes on.
    std::ostringstream saved;
    report.SaveToStream(saved);
    std::string file = test::OutputFolder("dialog") + "/dialog.qb3";
    std::ofstream(file) << saved.str();
    cli::Options options;
    options.Input = file;
    // The value is quoted as a script string literal. Answering the dialog by a variable lets the
    // run go on without showing it.
    options.Variables = { { "Answer", "'yes'" } };
    ASSERT_TRUE(cli::LoadForRun(report, options, std::cerr));
    // The script and the silent mode are set again after loading, as in SetUp.
    report.SetScriptTextValue(kScript);
    report.EngineOptions.NewSilentMode = simSilent;
    EXPECT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
    EXPECT_EQ(report.PreviewPages().PageCount(), 1);
}

} // namespace
} // namespace qbx
