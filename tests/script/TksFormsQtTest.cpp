// The window libraries on the offscreen platform: a form with an edit and a button shown modally and
// closed by a scripted modal result, control events bridged to procedures, the headless refusal, the
// message functions, and drawing on a bitmap's canvas.
#include "ScriptRun.h"
#include "platform/Platform.h"
#include "script/qt/TksControls.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace qbx {
namespace {

using test::RunScript;

// While it lives, modal windows may be shown on the offscreen platform.
struct ModalWindowsAllowed
{
    // ShowModal works on the offscreen platform only while this is set; the destructor clears it
    // so later tests get the headless refusal.
    ModalWindowsAllowed() { SetModalWindowsWhileHeadless(true); }
    ~ModalWindowsAllowed() { SetModalWindowsWhileHeadless(false); }
};

// Runs `act` on the first modal dialog once it is shown.
void WhenShown(std::function<void(QDialog&)> act)
{
    // A zero-delay timer runs once the event loop spins, which is inside the dialog's own modal
    // loop after ShowModal has started, and the first visible QDialog is acted on.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
                act(*dialog);
                return;
            }
        // If no dialog is visible when the timer fires, the test fails and nothing closes the
        // form.
        ADD_FAILURE() << "no dialog was shown";
    });
}

void Type(QWidget& widget, int key, const QString& text)
{
    // Only a key press is sent, synchronously, with no matching release.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&widget, &press);
}

// OnKeyPress is bound by the procedure's name as text and OnKeyDown with @, so both ways of
// binding are covered. Count keeps keys * 1000 + Key, so key-down codes 65 and 113 give 65113.
// Clicking the button runs Clicked first, and then its ModalResult closes the form and gives
// ShowModal 1.
const char* const kFormScript
    = "var f: TForm; e: TEdit; b: TButton; r: String; keys, result: Integer;\r\n"
      "procedure Upper(Sender: TEdit; var Key: Char);\r\n"
      "begin\r\n  Key := Uppercase(Key);\r\nend;\r\n"
      "procedure Count(Sender: TEdit; var Key: Word; Shift: Integer);\r\n"
      "begin\r\n  keys := keys * 1000 + Key;\r\nend;\r\n"
      "procedure Clicked(Sender: TButton);\r\n"
      "begin\r\n  r := 'clicked ' + e.Text;\r\nend;\r\n"
      "begin\r\n"
      "  f := TForm.Create(nil);\r\n  f.Caption := 'Ask';\r\n"
      "  e := TEdit.Create(f);\r\n  e.Name := 'Edit1';\r\n  e.OnKeyPress := 'Upper';\r\n"
      "  e.OnKeyDown := @Count;\r\n"
      "  b := TButton.Create(f);\r\n  b.Name := 'Button1';\r\n  b.Caption := 'OK';\r\n"
      "  b.Top := 40;\r\n  b.ModalResult := mrOk;\r\n  b.OnClick := 'Clicked';\r\n"
      "  keys := 0;\r\n  result := f.ShowModal;\r\n  r := r + ' ' + IntToStr(result) + ' ' + IntToStr(keys);\r\n"
      "  f.Free;\r\nend.";

TEST(TksFormsTest, AFormIsShownAndClosedByAScriptedModalResult)
{
    ModalWindowsAllowed allowed;
    // The handler must change the typed 'a' to 'A' before the button click closes the form.
    WhenShown([](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        Type(*edit, Qt::Key_A, "a");
        Type(*edit, Qt::Key_F2, "");
        EXPECT_EQ(edit->text(), "A") << "the handler changed the key";
        dialog.findChild<QPushButton*>()->click();
    });
    EXPECT_EQ(RunScript("VeradaZurezi", kFormScript), "clicked A 1 65113");
}

TEST(TksFormsTest, CloseQueryKeepsTheFormOpen)
{
    ModalWindowsAllowed allowed;
    int attempts = 0;
    // Each attempt re-arms the timer for the next one, because the script's OnCloseQuery refuses
    // the first two closes. ShowModal then returns 2 with tries 3, giving 2 * 10 + 3 = 23.
    std::function<void(QDialog&)> tryClose = [&](QDialog& dialog) {
        ++attempts;
        dialog.close();
        if (attempts < 3)
            WhenShown(tryClose);
    };
    WhenShown(tryClose);
    EXPECT_EQ(RunScript("JScript",
                  "var tries = 0; function query(sender, canClose) { tries++; canClose = tries >= 3; }\r\n"
                  "var f = new TForm(nil); f.OnCloseQuery = \"query\"; r = f.ShowModal() * 10 + tries; f.Free();"),
        "23");
    EXPECT_EQ(attempts, 3);
}

// Without ModalWindowsAllowed, ShowModal and Execute raise a run-time error at the calling
// statement that names the form or dialog class.
TEST(TksFormsTest, WithoutADisplayAModalFormIsAnError)
{
    EXPECT_EQ(
        RunScript("VeradaZurezi", "var f: TForm;\r\nbegin\r\n  f := TForm.Create(nil);\r\n  f.ShowModal;\r\nend."),
        "run-time error at 4:3: The script asks for input in the form TForm and cannot run without a display");
    EXPECT_EQ(
        RunScript("VeradaZurezi",
            "var d: TOpenDialog; r: Boolean;\r\nbegin\r\n  d := TOpenDialog.Create(nil);\r\n  r := d.Execute;\r\nend."),
        "run-time error at 4:3: The script asks for input in a TOpenDialog and cannot run without a display");
}

TEST(TksFormsTest, ControlsKeepTheirProperties)
{
    // Index 1 gives 'two', one item is selected out of three, the memo's lines are joined by \n
    // with no trailing break, 5 + 70 gives 75, and k's parent is the form it was created on.
    EXPECT_EQ(
        RunScript("VeradaZurezi",
            "var f: TForm; c: TComboBox; l: TListBox; m: TMemo; k: TCheckBox; r: String;\r\n"
            "begin\r\n  f := TForm.Create(nil);\r\n  c := TComboBox.Create(f);\r\n  c.Items.Add('one');\r\n"
            "  c.Items.Add('two');\r\n  c.ItemIndex := 1;\r\n  l := TListBox.Create(f);\r\n"
            "  l.Items.CommaText := 'a,b,c';\r\n  l.Selected[2] := True;\r\n  m := TMemo.Create(f);\r\n"
            "  m.Lines.Add('first');\r\n  m.Lines.Add('second');\r\n  k := TCheckBox.Create(f);\r\n"
            "  k.Checked := True;\r\n  k.SetBounds(5, 6, 70, 20);\r\n"
            "  r := c.Text + IntToStr(l.SelCount) + IntToStr(l.Items.Count) + m.Text + IntToStr(k.Left + k.Width);\r\n"
            "  if k.Checked and (k.Parent = f) then r := r + '!';\r\n  f.Free;\r\nend."),
        "two13first\nsecond75!");
}

TEST(TksFormsTest, MessagesTakeTheirDefaultAnswersWithoutADisplay)
{
    // Without a display, MessageDlg gives 6 and InputBox gives its default. InputQuery returns
    // false and leaves v as 'kept'.
    EXPECT_EQ(RunScript("VeradaZurezi",
                  "var r: String; v: String;\r\nbegin\r\n  r := IntToStr(MessageDlg('Sure?', mtConfirmation, mbYes + "
                  "mbNo, 0));\r\n"
                  "  r := r + InputBox('Q', 'Name?', 'nobody');\r\n  v := 'kept';\r\n"
                  "  if not InputQuery('Q', 'Name?', v) then r := r + v;\r\nend."),
        "6nobodykept");
}

TEST(TksFormsTest, BitmapsAreDrawnOnThroughTheirCanvas)
{
    // Colors come back as integers: the filled rectangle at (2,2) gives 255, the set pixel gives
    // 65280, and the untouched pixel at (18,8) gives 16777215. 'WWW' must measure wider than 'i'.
    EXPECT_EQ(
        RunScript("VeradaZurezi",
            "var b: TBitmap; r: String;\r\nbegin\r\n  b := TBitmap.Create;\r\n  b.Width := 20;\r\n  b.Height := 10;\r\n"
            "  b.Canvas.Brush.Color := $0000FF;\r\n  b.Canvas.Pen.Color := $0000FF;\r\n"
            "  b.Canvas.Rectangle(0, 0, 10, 10);\r\n  b.Canvas.Pixels[15, 5] := $00FF00;\r\n"
            "  r := IntToStr(b.Canvas.Pixels[2, 2]) + ' ' + IntToStr(b.Canvas.Pixels[15, 5]) + ' ' + "
            "IntToStr(b.Canvas.Pixels[18, 8]);\r\n  if b.Canvas.TextWidth('WWW') > b.Canvas.TextWidth('i') then r := r "
            "+ ' wide';\r\n"
            "  b.Free;\r\nend."),
        "255 65280 16777215 wide");
}

} // namespace
} // namespace qbx
