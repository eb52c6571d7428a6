// The dialogs library: the common file, colour and font dialogs over Qt's, the printer dialogs, and
// MessageDlg, InputBox and InputQuery through the UI layer (headless: the message goes to standard
// error and the default answer is taken).
#include "base/Exceptions.h"
#include "engine/TqbxPrinters.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "report/TqbxFont.h"
#include "script/TksHelpers.h"
#include "script/lib/TksClassesLibrary.h"
#include "script/qt/TksControls.h"
#include "script/qt/TksFormsLibrary.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qbx {
namespace {

// One common dialog: what it asks for and what the user chose.
class TksCommonDialog : public TksHostObject
{
public:
    using TksHostObject::TksHostObject;
    // Each of these is exposed to scripts through TextProperty below. Execute reads Title,
    // InitialDir and Filter, and writes FileName back only when the user chose a file.
    std::string FileName, Filter, InitialDir, Title, DefaultExt;
    // Holds a colour packed with red in the low byte, green in the next byte and blue in the
    // third, which is how Execute unpacks and repacks it. For example, 0x0000FF is pure red and
    // 0xFF0000 is pure blue.
    int Color = 0;
    // Seeds the font dialog by name and point size; only those two values are copied back after
    // the user accepts.
    TqbxFont Font;
    // Shows the dialog that the script class name selects and returns true only when the user
    // confirmed. On cancel, the fields keep their previous values.
    bool Execute();
};

// The printer setup dialog is the current printer's properties; the print dialog chooses the printer
// that becomes current.
bool ExecutePrinterDialog(bool setup)
{
    // Setup shows the current printer's own properties instead of a Qt dialog, and its result is
    // whatever ShowProperties returns.
    TqbxPrinters& printers = TqbxPrinters::Instance();
    if (setup)
        return printers.Current().ShowProperties();
    // The print dialog opens on the current printer, which is looked up by name.
    QPrinter printer(QPrinterInfo::printerInfo(QString::fromStdString(printers.Current().Name)));
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // If the chosen printer's name is not in the printer list, the index is -1. The current
    // printer then stays as it was, yet the dialog still reports true.
    int index = printers.IndexOf(printer.printerName().toStdString());
    if (index >= 0)
        printers.SetPrinterIndex(index);
    return true;
}

bool TksCommonDialog::Execute()
{
    // The kind is the script class the object was created for (see the factory registered in
    // TFunctions), so one C++ type serves all seven dialog classes.
    std::string kind = ScriptClassName();
    // This check runs before any dispatch, so without a display every kind fails here first, even
    // one with nothing to ask.
    RequireDisplayFor("a " + kind);
    if (kind == "TPrintDialog" || kind == "TPrinterSetupDialog")
        return ExecutePrinterDialog(kind == "TPrinterSetupDialog");
    QString title = QString::fromStdString(Title), dir = QString::fromStdString(InitialDir);
    // Pipes become Qt's filter separator: "Text (*.txt)|All (*)" turns into "Text (*.txt);;All
    // (*)".
    QString filter = QString::fromStdString(Filter).replace('|', ";;");
    if (kind == "TOpenDialog" || kind == "TSaveDialog") {
        QString chosen = kind == "TOpenDialog" ? QFileDialog::getOpenFileName(nullptr, title, dir, filter)
                                               : QFileDialog::getSaveFileName(nullptr, title, dir, filter);
        // Qt returns an empty name when the user cancels, so FileName is left untouched.
        if (chosen.isEmpty())
            return false;
        FileName = chosen.toStdString();
        return true;
    }
    if (kind == "TColorDialog") {
        // Unpacking example: Color 0x336699 gives red 0x99, green 0x66 and blue 0x33.
        QColor chosen
            = QColorDialog::getColor(QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF), nullptr, title);
        // QColorDialog returns an invalid colour on cancel, which leaves Color unchanged.
        if (!chosen.isValid())
            return false;
        // The colour is repacked in the same byte order it was unpacked in, so a colour the user
        // leaves unchanged round-trips to the same integer.
        Color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
        return true;
    }
    if (kind == "TFontDialog") {
        bool ok = false;
        QFont chosen
            = QFontDialog::getFont(&ok, QFont(QString::fromStdString(Font.Name()), Font.Size()), nullptr, title);
        // ok stays false when the user cancels, and the returned font is then ignored.
        if (!ok)
            return false;
        Font.SetName(chosen.family().toStdString());
        Font.SetSize(chosen.pointSize());
        return true;
    }
    // A plain TCommonDialog ends up here, because its factory name matches none of the kinds
    // above.
    throw ENotSupported(kind + " has nothing to ask");
}

// The buttons of a message box closest to a set of TMsgDlgButtons (mbYes 1, mbNo 2, mbOK 4, mbCancel 8).
TMsgDlgButtons ButtonsOf(int set)
{
    // Only the yes, no and cancel bits count; the OK bit is never tested. Examples: 11 (yes, no,
    // cancel) gives mbYesNoCancel, 3 gives mbYesNo, 9 (yes without no, plus cancel) gives
    // mbOKCancel, and 4 gives mbOK.
    bool yes = set & 1, no = set & 2, cancel = set & 8;
    if (yes && no)
        return cancel ? mbYesNoCancel : mbYesNo;
    return cancel ? mbOKCancel : mbOK;
}

Ui& TheUi()
{
    // Message boxes and input queries go through the platform's UI layer, so without an installed
    // platform they raise ENotSupported instead.
    if (!HasPlatform())
        throw ENotSupported("Message boxes need a platform, and none is installed");
    return CurrentPlatform().GetUi();
}

template <typename T> T& Dialog(HandleTarget* o, const TksCustomHelper& m)
{
    return HostObject<T>(o, m.Name);
}

// Declares a String property backed by one std::string member of TksCommonDialog, chosen by member
// pointer, so every text property shares the same getter and setter code.
void TextProperty(TksScript& s, TksClassVariable& cls, const char* name, std::string TksCommonDialog::*field)
{
    cls.DeclareProperty(
        s, name, "String",
        [field](HandleTarget* o, const TksCustomHelper& m) { return Variant(Dialog<TksCommonDialog>(o, m).*field); },
        [field](HandleTarget* o, const TksCustomHelper& m, const Variant& v) {
            // Any Variant is accepted and stored in its text form.
            Dialog<TksCommonDialog>(o, m).*field = v.ToText();
        });
}

} // namespace

dialogs_library::TFunctions::TFunctions(TksScript& s)
    : TksRTTIModule(s)
{
    // Declares these option sets and enums so that scripts naming them compile.
    s.DeclareEnumSet("TOpenOptions",
        "ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect, "
        "ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn, "
        "ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks, "
        "ofEnableIncludeNotify, ofEnableSizing");
    s.DeclareEnumSet("TColorDialogOptions", "cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor");
    s.DeclareEnumSet("TFontDialogOptions",
        "fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, fdNoOEMFonts, "
        "fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize, "
        "fdScalableOnly, fdApplyButton");
    s.DeclareEnumSet(
        "TPrintDialogOptions", "poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile");
    s.DeclareEnumSet("TMsgDlgButtons",
        "mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp");
    s.DeclareEnum("TFileEditStyle", "fsEdit, fsComboBox");
    s.DeclareEnum("TFontDialogDevice", "fdScreen, fdPrinter, fdBoth");
    s.DeclareEnum("TPrintRange", "prAllPages, prSelection, prPageNums");
    s.DeclareEnum("TMsgDlgType", "mtWarning, mtError, mtInformation, mtConfirmation, mtCustom");

    // TCommonDialog carries Execute and Title, which all six subclasses inherit.
    TksClassVariable& common = *s.DeclareClass("TCommonDialog", "TComponent");
    common.DeclareMethod(
        s, "function Execute: Boolean", [](HandleTarget* o, TksMethodHelper& call, const std::string&) {
            return Variant(HostObject<TksCommonDialog>(o, call.Name).Execute());
        });
    TextProperty(s, common, "Title", &TksCommonDialog::Title);
    // Open and save dialogs get the same four text properties; the kind tested in Execute tells
    // them apart.
    for (const char* name : { "TOpenDialog", "TSaveDialog" }) {
        TksClassVariable& file = *s.DeclareClass(name, "TCommonDialog");
        TextProperty(s, file, "FileName", &TksCommonDialog::FileName);
        TextProperty(s, file, "Filter", &TksCommonDialog::Filter);
        TextProperty(s, file, "InitialDir", &TksCommonDialog::InitialDir);
        TextProperty(s, file, "DefaultExt", &TksCommonDialog::DefaultExt);
    }
    TksClassVariable& color = *s.DeclareClass("TColorDialog", "TCommonDialog");
    color.DeclareProperty(
        s, "Color", "TColor",
        [](HandleTarget* o, const TksCustomHelper& m) { return Variant(Dialog<TksCommonDialog>(o, m).Color); },
        [](HandleTarget* o, const TksCustomHelper& m, const Variant& v) {
            // Stored as an integer in the packed byte order that Execute uses.
            Dialog<TksCommonDialog>(o, m).Color = v.AsInteger();
        });
    TksClassVariable& font = *s.DeclareClass("TFontDialog", "TCommonDialog");
    // Only a getter is given, and it returns the handle of the dialog's own TqbxFont, so scripts
    // change the font through that object.
    font.DeclareProperty(s, "Font", "TFont",
        [](HandleTarget* o, const TksCustomHelper& m) { return Variant(Dialog<TksCommonDialog>(o, m).Font.Handle()); });
    s.DeclareClass("TPrintDialog", "TCommonDialog");
    s.DeclareClass("TPrinterSetupDialog", "TCommonDialog");
    // Every dialog class gets the same factory. The class being constructed becomes the object's
    // script class name, which is what Execute dispatches on.
    for (const char* name : { "TCommonDialog", "TOpenDialog", "TSaveDialog", "TColorDialog", "TFontDialog",
             "TPrintDialog", "TPrinterSetupDialog" })
        RegisterHostFactory(name, [](TksMethodHelper& call) -> std::unique_ptr<HandleTarget> {
            auto* cls = dynamic_cast<TksClassVariable*>(call.ParentItem);
            // Without a class item, the object falls back to TCommonDialog, whose Execute raises
            // ENotSupported.
            return std::make_unique<TksCommonDialog>(cls ? cls->Name : "TCommonDialog");
        });

    s.DeclareFunction(
        "function MessageDlg(Msg: string; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons; HelpCtx: Longint): Integer",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) {
            // Out-of-range types are clamped to the five TMsgDlgType values; for example, 7
            // becomes 4 (mtCustom).
            int type = std::clamp(call.ArgumentAt(1).AsInteger(), 0, 4);
            // The caption passed is empty, and ButtonsOf reduces the button set. The UI's answer
            // is returned as an integer.
            return Variant(static_cast<int>(TheUi().MessageBox(call.ArgumentAt(0).ToText(), "",
                static_cast<TMsgDlgType>(type), ButtonsOf(call.ArgumentAt(2).AsInteger()))));
        },
        "ctOther");
    s.DeclareFunction(
        "function InputBox(ACaption, APrompt, ADefault: string): string",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) {
            // Seeded with the default. On cancel it is reset to the default, so whatever
            // InputQuery left in value is not returned.
            std::string value = call.ArgumentAt(2).ToText();
            if (!TheUi().InputQuery(call.ArgumentAt(0).ToText(), call.ArgumentAt(1).ToText(), value, false))
                value = call.ArgumentAt(2).ToText();
            return Variant(value);
        },
        "ctOther");
    s.DeclareFunction(
        "function InputQuery(ACaption, APrompt: string; var Value: string): Boolean",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) {
            // The var argument is written back only when the user confirmed, so a cancelled query
            // leaves the script's variable as it was.
            std::string value = call.ArgumentAt(2).ToText();
            bool ok = TheUi().InputQuery(call.ArgumentAt(0).ToText(), call.ArgumentAt(1).ToText(), value, false);
            if (ok)
                call.SetArgumentAt(2, Variant(value));
            return Variant(ok);
        },
        "ctOther");
}

} // namespace qbx
